/*
 * Checks how the platform's animations switch becomes the reduced-motion setting. One test drives
 * MotionSettings through an in-process fake; the others, outside Windows, let PortalMotionSetting
 * talk over the session bus to a fake portal with its own connection. Answers and signals from the
 * bus arrive through the event loop, so those tests must keep processing events before they look
 * at a value.
 */
#include "ui_kit/looks/motion_settings.h"
#ifndef Q_OS_WIN
#include "ui_kit/looks/portal_motion_setting.h"
#endif

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace vesk;

namespace {

#ifndef Q_OS_WIN
// The desktop portal's Settings interface as far as the animations switch goes, on the
// session bus of the test under a name of its own.
class FakePortal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    QVariant animations; // unset: the key is unknown to this desktop

public Q_SLOTS:
    // Exported under its own name, so it has to match the portal's method. Qt fills in the
    // trailing message itself; callers send only the two strings.
    QDBusVariant Read(const QString &nameSpace, const QString &key, const QDBusMessage &message)
    {
        if (nameSpace != QLatin1String("org.gnome.desktop.interface") ||
            key != QLatin1String("enable-animations") || !animations.isValid()) {
            // Turns off the automatic reply, so that the error sent next is the only answer and
            // the empty value returned below is dropped.
            message.setDelayedReply(true);
            connection.send(message.createErrorReply(
                QStringLiteral("org.freedesktop.portal.Error.NotFound"), QStringLiteral("none")));
            return {};
        }
        // The portal wraps the value twice.
        return QDBusVariant(QVariant::fromValue(QDBusVariant(animations)));
    }

public:
    // Sends only the signal and leaves the stored value alone, so a later Read would still give
    // the old one.
    void change(bool enabled)
    {
        QDBusMessage signal =
            QDBusMessage::createSignal(QString::fromLatin1(PortalMotionSetting::kPortalPath),
                                       QString::fromLatin1(PortalMotionSetting::kSettingsInterface),
                                       QStringLiteral("SettingChanged"));
        // In the signal the value is wrapped once, not twice as in the answer of Read.
        signal << QStringLiteral("org.gnome.desktop.interface")
               << QStringLiteral("enable-animations") << QVariant::fromValue(QDBusVariant(enabled));
        connection.send(signal);
    }

    // An unconnected placeholder, needed because QDBusConnection has no default constructor; SetUp
    // puts the real one in.
    QDBusConnection connection = QDBusConnection(QString());
};
#endif

class FakeSetting : public PlatformMotionSetting
{
public:
    std::optional<bool> value;
    std::optional<bool> animationsEnabled() const override { return value; }
    // The value is stored before the signal goes out, so a listener that reads it back gets the
    // new one.
    void set(std::optional<bool> v)
    {
        value = v;
        Q_EMIT changed();
    }
};

// Runs the event loop until the condition holds or three seconds have passed, and returns the
// condition's last state, so a timeout shows as false.
bool waitFor(const std::function<bool()> &condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

TEST(MotionSettings, OnlyAnExplicitNoFromThePlatformReducesMotion)
{
    auto fake = std::make_unique<FakeSetting>();
    // Kept because ownership moves into the settings on the next line; the pointer must not be
    // used once they are gone.
    FakeSetting *platform = fake.get();
    MotionSettings settings(std::move(fake), nullptr);
    QSignalSpy changes(&settings, &MotionSettings::reducedMotionChanged);
    EXPECT_FALSE(settings.reducedMotion());
    platform->set(false);
    EXPECT_TRUE(settings.reducedMotion());
    platform->set(true);
    EXPECT_FALSE(settings.reducedMotion());
    // One signal for each real turn: false to true, then back to false.
    EXPECT_EQ(changes.size(), 2);

    MotionSettings without(nullptr, nullptr);
    EXPECT_FALSE(without.reducedMotion());
}

#ifndef Q_OS_WIN
class PortalMotion : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The client has a connection of its own too, so that the test leaves the
        // process-wide bus alone.
        bus_ = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("client"));
        // Skipping here keeps the test body from running, but gtest still calls TearDown, with the
        // portal's connection left as the placeholder.
        if (!bus_.isConnected())
            GTEST_SKIP() << "no session bus";
        // The portal has a connection of its own, as a separate process would.
        portal_.connection =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("portal"));
        // The process id keeps test runs that share a session bus from claiming the same name.
        service_ = QStringLiteral("org.vesk.test.Portal%1").arg(QCoreApplication::applicationPid());
        ASSERT_TRUE(portal_.connection.registerService(service_));
        // Only slots are exported, which makes Read callable over the bus but not change().
        ASSERT_TRUE(
            portal_.connection.registerObject(QString::fromLatin1(PortalMotionSetting::kPortalPath),
                                              &portal_, QDBusConnection::ExportAllSlots));
    }
    void TearDown() override
    {
        portal_.connection.unregisterObject(QString::fromLatin1(PortalMotionSetting::kPortalPath));
        portal_.connection.unregisterService(service_);
        // Connections are kept by name for the whole process; without this the next test would get
        // the old ones back from connectToBus.
        QDBusConnection::disconnectFromBus(QStringLiteral("portal"));
        QDBusConnection::disconnectFromBus(QStringLiteral("client"));
    }

    QDBusConnection bus_ = QDBusConnection(QString());
    QString service_;
    FakePortal portal_;
};

TEST_F(PortalMotion, ReadsTheDesktopsSwitchAndFollowsItsChanges)
{
    // Must be set before the setting is created, as that is when it asks.
    portal_.animations = false;
    PortalMotionSetting setting(bus_, service_);
    EXPECT_FALSE(setting.animationsEnabled().has_value()); // asked without waiting
    ASSERT_TRUE(waitFor([&] { return setting.animationsEnabled().has_value(); }));
    EXPECT_EQ(setting.animationsEnabled(), false);

    // Attached after the first answer, so that only the change below is counted.
    QSignalSpy changes(&setting, &PlatformMotionSetting::changed);
    portal_.change(true);
    // The portal's stored value is still false, so true can only have come from the signal's
    // argument.
    ASSERT_TRUE(waitFor([&] { return setting.animationsEnabled() == true; }));
    EXPECT_EQ(changes.size(), 1);
}

TEST_F(PortalMotion, ADesktopWithoutTheKeyOrWithoutAPortalSaysNothing)
{
    // The fixture's animations value was never set, so the portal answers this one with its
    // NotFound error.
    PortalMotionSetting unknown(bus_, service_);
    PortalMotionSetting absent(bus_, QStringLiteral("org.vesk.test.NoPortal"));
    // Both answers (an error each) arrive; neither sets a value.
    QElapsedTimer timer;
    timer.start();
    // A fixed wait, because nothing observable is expected to change and there is no condition to
    // wait for.
    while (timer.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(unknown.animationsEnabled().has_value());
    EXPECT_FALSE(absent.animationsEnabled().has_value());
}

#endif

} // namespace

#include "motion_settings_test.moc"
