// The native application menu's commands and the state sent back, over real settings.

#include "desktop/menu/native_menu_channel.h"

#include "desktop/desktop_settings_fixture.h"
#include "support/run_task.h"

#include <QJsonDocument>

using namespace vesk;
using vesk::test::runTask;

namespace {

// Plays the native menu against a real channel: a test names a command, the channel acts on the
// settings, translations and window, and its hooks record what they were asked. Hook requests land
// in one list, and messages back to the menu land in another as text. Two flags, which the hooks
// read at the moment they run, let a test withdraw the usable context or make sending fail halfway
// through.
class NativeMenuChannelTest : public test::DesktopSettingsTest
{
protected:
    // Built on first use and then kept, so successive commands in a test meet the same channel and
    // the settings earlier ones left.
    NativeMenuChannel &channel()
    {
        if (!channel_) {
            NativeMenuChannel::Hooks hooks;
            hooks.goBack = [this] { calls << "back"; };
            hooks.goForward = [this] { calls << "forward"; };
            hooks.showShortcuts = [this] { calls << "shortcuts"; };
            hooks.showAbout = [this] { calls << "about"; };
            hooks.checkForUpdates = [this] { calls << "updates"; };
            hooks.isContextUsable = [this] { return usable; };
            hooks.send = [this](const QString &method, const QJsonObject &argument) {
                // Thrown before anything is recorded, so a refused message never appears in the
                // list.
                if (refuse)
                    throw std::runtime_error("no receiver");
                // QJsonObject keeps its keys sorted and the compact form has no spaces, so tests
                // can compare the whole text exactly.
                sent << method + QLatin1Char(' ') +
                            QString::fromUtf8(
                                QJsonDocument(argument).toJson(QJsonDocument::Compact));
            };
            channel_ = std::make_unique<NativeMenuChannel>(window, settings, translations, logger,
                                                           std::move(hooks));
        }
        return *channel_;
    }
    // Without an argument the channel gets an invalid QVariant, which is how a command carrying no
    // value is played.
    void call(const char *method, const QVariant &argument = {})
    {
        runTask(channel().handleCall(QString::fromLatin1(method), argument));
    }

    bool usable = true;
    bool refuse = false;
    QStringList calls;
    QStringList sent;
    // Declared last, so it is destroyed first, while the lists and flags its hooks reach through
    // this still exist.
    std::unique_ptr<NativeMenuChannel> channel_;
};

TEST_F(NativeMenuChannelTest, choicesAreReadExactlyAndSentBack)
{
    // The rows share one channel and build on each other, so their order matters: "dark" in the
    // second row is still expected in the last. An unknown calendar does not keep the current one:
    // "julian" follows gregorian and yields shamsi.
    const struct
    {
        const char *method;
        const char *argument;
        const char *sent;
    } cases[] = {
        // Only the exact texts choose a theme.
        {"onSelectTheme", "Dark",
         R"({"calendar":"shamsi","isLaunchAtStartup":false,"isStartInBackground":true,"language":"fa","notificationsEnabled":false,"themeMode":"system"})"},
        {"onSelectTheme", "dark",
         R"({"calendar":"shamsi","isLaunchAtStartup":false,"isStartInBackground":true,"language":"fa","notificationsEnabled":false,"themeMode":"dark"})"},
        {"onSelectCalendar", "hijri",
         R"({"calendar":"lunar","isLaunchAtStartup":false,"isStartInBackground":true,"language":"fa","notificationsEnabled":false,"themeMode":"dark"})"},
        {"onSelectCalendar", "Gregorian",
         R"({"calendar":"gregorian","isLaunchAtStartup":false,"isStartInBackground":true,"language":"fa","notificationsEnabled":false,"themeMode":"dark"})"},
        {"onSelectCalendar", "julian",
         R"({"calendar":"shamsi","isLaunchAtStartup":false,"isStartInBackground":true,"language":"fa","notificationsEnabled":false,"themeMode":"dark"})"},
        {"onSelectLanguage", "en",
         R"({"calendar":"shamsi","isLaunchAtStartup":false,"isStartInBackground":true,"language":"en","notificationsEnabled":false,"themeMode":"dark"})"},
    };
    for (const auto &c : cases) {
        // Emptied for each row, so the comparison also proves that one command sends exactly one
        // message.
        sent.clear();
        call(c.method, QString::fromLatin1(c.argument));
        EXPECT_EQ(sent, QStringList{QStringLiteral("syncMenuState ") + QString::fromLatin1(c.sent)})
            << c.method << " " << c.argument;
    }
    EXPECT_EQ(translations.language(), QStringLiteral("en"));
}

// A change of the notifications setting made anywhere else reaches the native menu once;
// other changes leave it to their own senders.
TEST_F(NativeMenuChannelTest, theNotificationsSettingIsFollowed)
{
    channel().followNotificationsSetting();
    // Following twice must not add a second sender; the count of one after the change below would
    // otherwise be two.
    channel().followNotificationsSetting();
    settings.setThemeMode(AppThemeMode::dark);
    EXPECT_TRUE(sent.isEmpty());
    permission = true;
    runTask(settings.setNotificationsEnabled(true));
    ASSERT_EQ(sent.size(), 1);
    // Unlike the answer to a choice, this message carries neither the calendar nor the theme.
    EXPECT_EQ(
        sent.first(),
        R"(syncMenuState {"isLaunchAtStartup":false,"isStartInBackground":true,"language":"fa","notificationsEnabled":true})");
    settings.setThemeMode(AppThemeMode::light);
    EXPECT_EQ(sent.size(), 1);
}

TEST_F(NativeMenuChannelTest, togglesSendWhatTheChangeLeft)
{
    // With permission denied the setting stays off, yet the state is still sent, so the menu hears
    // the value that holds and not the one asked for.
    permission = false;
    call("onToggleNotifications");
    EXPECT_FALSE(settings.state().notificationsEnabled);
    EXPECT_TRUE(sent.last().contains(QStringLiteral("\"notificationsEnabled\":false")));
    permission = true;
    call("onToggleNotifications");
    EXPECT_TRUE(sent.last().contains(QStringLiteral("\"notificationsEnabled\":true")));
    EXPECT_FALSE(sent.last().contains(QStringLiteral("calendar")));

    // The startup entry refuses the change, so the answer still reports false after a toggle from
    // false.
    entry->refuses = true;
    call("onToggleStartup");
    EXPECT_TRUE(sent.last().contains(QStringLiteral("\"isLaunchAtStartup\":false")));

    call("onToggleStartInBackground");
    EXPECT_FALSE(settings.state().isStartInBackgroundEnabled);
    EXPECT_TRUE(sent.last().contains(QStringLiteral("\"isStartInBackground\":false")));
}

TEST_F(NativeMenuChannelTest, commandsWithoutAUsableContextDoOnlyWhatNeedsNone)
{
    usable = false;
    // The calendar changes even without a usable context, while the language below stays "fa";
    // neither sends a message.
    call("onSelectCalendar", QStringLiteral("gregorian"));
    EXPECT_EQ(settings.state().calendarSystem, AppCalendarSystem::gregorian);
    call("onSelectLanguage", QStringLiteral("en"));
    EXPECT_EQ(translations.language(), QStringLiteral("fa"));
    // None of these three may reach its hook, which is why "back" ends up as the sole recorded
    // call.
    for (const char *method : {"onShortcuts", "onAbout", "onCheckUpdates"})
        call(method);
    call("onNavigateBack");
    call("onAppReopen");
    call("onNewWindow");
    call("somethingElse");
    call("onSelectTheme"); // no argument: nothing
    EXPECT_EQ(calls, QStringList({"back"}));
    EXPECT_EQ(window.calls, QStringList({"show", "focus", "focus", "new window"}));
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_EQ(settings.state().themeMode, AppThemeMode::system);

    // A channel without a receiver swallows the failure.
    usable = true;
    refuse = true;
    // The setting is changed although the send throws, and the exception must not escape the
    // command, or the test would fail here.
    call("onSelectTheme", QStringLiteral("light"));
    EXPECT_EQ(settings.state().themeMode, AppThemeMode::light);
}

} // namespace
