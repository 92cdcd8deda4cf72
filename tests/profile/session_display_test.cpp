// How the sessions tab names, draws and dates a signed-in device.

#include "profile/sessions/session_display.h"

#include "core/i18n/translation_service.h"
#include "core/locale/bidi_text.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;

namespace {

// Expected texts come from the same English translation service that the functions under test
// receive, so a reworded translation does not break these cases. Literals are used where the text
// is built from the device's own data.
class SessionDisplayTest : public ::testing::Test
{
protected:
    void SetUp() override { translations.initialize(QStringLiteral("en")); }

    QString tr(const char *key, const QStringList &arguments = {}) const
    {
        return translations.translate(QString::fromLatin1(key), arguments);
    }

    // Members are built in declaration order, so the temporary home exists before the translation
    // service and outlives it.
    TempHome home;
    TranslationService translations;
};

// Fills just the fields that decide title and kind. Id, browser, address, version, last-seen time
// and the current flag keep their defaults, so a test sets those itself when it needs them.
DeviceSession device(const char *name, const char *os = "", std::optional<QString> platform = {},
                     const char *type = "desktop", const char *authType = "mobile_token")
{
    DeviceSession session;
    // The name and OS are read as UTF-8 because some cases pass Persian text; the type and auth
    // type are plain ASCII codes.
    session.deviceName = QString::fromUtf8(name);
    session.osName = QString::fromUtf8(os);
    session.platform = platform;
    session.deviceType = QString::fromLatin1(type);
    session.authType = QString::fromLatin1(authType);
    return session;
}

TEST_F(SessionDisplayTest, Titles)
{
    // The rows run down the fallback order. A name of the user's own wins outright, while the
    // app's generic name gets the OS, or else the platform, put before it. A blank name gives way
    // to the trimmed OS and then to the platform, where known codes get their usual spelling ("
    // MacOS " gives "macOS") and unknown ones are just trimmed. With nothing usable left, the auth
    // type decides between the two translated texts.
    const struct
    {
        DeviceSession session;
        QString title;
    } cases[] = {
        {device("Sara's laptop", "Windows 11"), "Sara's laptop"},
        {device("Vesk Desktop", "Windows 11"), "Windows 11 — Vesk Desktop"},
        {device("Vesk Desktop", "", QStringLiteral("windows")), "Windows — Vesk Desktop"},
        {device("Vesk Desktop"), "Vesk Desktop"},
        {device("  ", " Ubuntu 24.04 "), "Ubuntu 24.04"},
        {device("", "", QStringLiteral(" MacOS ")), "macOS"},
        {device("", "", QStringLiteral("ios")), "iOS"},
        {device("", "", QStringLiteral(" FreeBSD ")), "FreeBSD"},
        {device("", "", QStringLiteral("  ")), tr("user_profile.sessions_tab.vesk_device")},
        {device("", "", {}, "desktop", "web_session"), tr("user_profile.sessions_tab.web_session")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(sessionTitle(c.session, translations), c.title)
            << c.session.deviceName.toStdString();
}

TEST_F(SessionDisplayTest, KindsAndIcons)
{
    const QString earth = QStringLiteral("assets/icons/common/earth_outline.svg");
    const QString tablet = QStringLiteral("assets/icons/common/tablet_outline.svg");
    const QString phone = QStringLiteral("assets/icons/common/iphone_outline.svg");
    const QString monitor =
        QStringLiteral("assets/icons/common/monitor_display_stand_2_outline.svg");
    // The auth type stays at the helper's "mobile_token", so the earth icon for this row can come
    // from nothing but the browser name.
    DeviceSession browser = device("", "", {}, "desktop");
    browser.browserName = QStringLiteral(" Firefox ");
    // The reported type is not the last word: "Office PC" is sent as a tablet yet gets the
    // monitor, and an unknown type with "iPadOS 17" gets the tablet. Plain "Galaxy" keeps the
    // helper's "desktop" type and so the monitor.
    const struct
    {
        const char *name;
        DeviceSession session;
        QString icon;
    } cases[] = {
        {"web session only", device("", "", {}, "desktop", "web_session"), earth},
        {"a browser", browser, earth},
        {"tablet", device("Galaxy Tab S9", "", {}, "tablet"), tablet},
        {"mobile", device("Pixel 8", "", {}, "mobile"), phone},
        {"Persian Android", device("گوشی", "اندروید ۱۴", {}, "phone"), phone},
        {"a pc is a desktop", device("Office PC", "", {}, "tablet"), monitor},
        {"no type reads as desktop", device("Galaxy"), monitor},
        {"ipad os", device("", "iPadOS 17", {}, "unknown"), tablet},
    };
    for (const auto &c : cases)
        EXPECT_EQ(sessionDeviceIcon(c.session), c.icon) << c.name;
    // The predicates must agree with the icons: a name that marks a desktop also takes the session
    // out of the tablets, and a tablet is not counted as mobile as well.
    EXPECT_TRUE(isDesktopSession(device("Office PC", "", {}, "tablet")));
    EXPECT_FALSE(isTabletSession(device("Office PC", "", {}, "tablet")));
    EXPECT_TRUE(isTabletSession(device("Galaxy Tab S9", "", {}, "tablet")));
    EXPECT_FALSE(isMobileSession(device("Galaxy Tab S9", "", {}, "tablet")));
}

TEST_F(SessionDisplayTest, SubtitleAndDetailLine)
{
    // With neither browser nor address the line is empty, with no stray separator.
    DeviceSession session = device("Pixel 8");
    EXPECT_EQ(sessionDetailLine(session, translations), "");
    session.ipAddress = QStringLiteral("10.0.0.2");
    session.browserName = QStringLiteral("Chrome");
    EXPECT_EQ(sessionDetailLine(session, translations),
              isolatedText("Chrome") + " • " + isolatedText("10.0.0.2"));
    // The app version takes the subtitle even though a browser is set. Once it is cleared below,
    // the browser name is used.
    session.appVersion = QStringLiteral("0.1.2");
    EXPECT_EQ(sessionSubtitle(session, translations),
              tr("user_profile.sessions_tab.version", {QStringLiteral("0.1.2")}));
    session.appVersion = QString();
    EXPECT_EQ(sessionSubtitle(session, translations), "Chrome");
}

TEST_F(SessionDisplayTest, LastActiveBoundaries)
{
    // The current time is passed in, so the boundaries do not depend on the clock of the machine
    // running the test.
    const QDateTime now(QDate(2026, 12, 18), QTime(12, 0));
    using namespace std::chrono;
    // Ages are cut down to whole units, not rounded: 23 h 59 min reads as 23 hours, and 6 days 23
    // hours as 6 days. The week text still holds at 7 days 23 hours. A negative age is a last-seen
    // time in the future, as from a clock that runs ahead, and reads as active now.
    const struct
    {
        seconds ago;
        QString text;
    } cases[] = {
        {minutes(4) + seconds(59), tr("user_profile.sessions_tab.active_now")},
        {-hours(2), tr("user_profile.sessions_tab.active_now")},
        {minutes(5), tr("user_profile.sessions_tab.minutes_ago", {"5"})},
        {minutes(59), tr("user_profile.sessions_tab.minutes_ago", {"59"})},
        {hours(23) + minutes(59), tr("user_profile.sessions_tab.hours_ago", {"23"})},
        {hours(6 * 24 + 23), tr("user_profile.sessions_tab.days_ago", {"6"})},
        {hours(7 * 24 + 23), tr("user_profile.sessions_tab.one_week_ago")},
    };
    for (const auto &c : cases) {
        DeviceSession session = device("x");
        session.lastSeenAt = now.addSecs(-c.ago.count());
        EXPECT_EQ(lastActiveText(session, now, translations), c.text) << c.ago.count();
    }
    DeviceSession old = device("x");
    old.lastSeenAt = now.addDays(-8);
    // From eight days on the text is no longer the week's. Its exact wording is left open here; it
    // must just be present and differ from that one.
    const QString dated = lastActiveText(old, now, translations);
    EXPECT_FALSE(dated.isEmpty());
    EXPECT_NE(dated, tr("user_profile.sessions_tab.one_week_ago"));

    // The same eight-day-old time is ignored once the session is flagged as current.
    DeviceSession current = old;
    current.isCurrent = true;
    EXPECT_EQ(lastActiveText(current, now, translations),
              tr("user_profile.sessions_tab.active_now"));
    // A session with no last-seen time also reads as active now rather than giving an empty text.
    EXPECT_EQ(lastActiveText(device("never seen"), now, translations),
              tr("user_profile.sessions_tab.active_now"));
}

TEST_F(SessionDisplayTest, CurrentAndOtherSessions)
{
    // Even an empty list yields a current device, a placeholder with a fixed id and the loopback
    // address, so callers can use the current session without a check.
    const SessionsSplit empty = splitSessions({}, translations);
    EXPECT_EQ(empty.current.id, "current");
    EXPECT_EQ(sessionTitle(empty.current, translations),
              tr("user_profile.sessions_tab.current_device"));
    EXPECT_EQ(sessionDetailLine(empty.current, translations), isolatedText("127.0.0.1"));
    EXPECT_TRUE(empty.others.isEmpty());

    DeviceSession a = device("a"), b = device("b"), c = device("c");
    a.id = QStringLiteral("a");
    b.id = QStringLiteral("b");
    c.id = QStringLiteral("c");
    // With no flag set, the first session stands as the current one and is left out of the others.
    const SessionsSplit unflagged = splitSessions({a, b, c}, translations);
    EXPECT_EQ(unflagged.current.id, "a");
    ASSERT_EQ(unflagged.others.size(), 2);
    EXPECT_EQ(unflagged.others.at(0).id, "b");

    c.isCurrent = true;
    // The flag beats the position: c is taken from the end, and a and b keep their order.
    const SessionsSplit flagged = splitSessions({a, b, c}, translations);
    EXPECT_EQ(flagged.current.id, "c");
    ASSERT_EQ(flagged.others.size(), 2);
    EXPECT_EQ(flagged.others.at(0).id, "a");
    EXPECT_EQ(flagged.others.at(1).id, "b");
}

} // namespace
