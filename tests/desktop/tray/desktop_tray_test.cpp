// The tray's menu and what each of its entries does, over a tray facility of the test's own.

#include "desktop/tray/desktop_tray_service.h"

#include "desktop/desktop_settings_fixture.h"
#include "desktop/menu/desktop_menu_state.h"
#include "support/run_task.h"

using namespace vesk;
using vesk::test::runTask;

namespace {

// Stands in for the system tray and records what the service asks of it. Tests call the inherited
// callbacks themselves to play the user's clicks.
class FakeTray : public TrayFacility
{
public:
    bool isAvailable() const override { return available; }
    bool setIcon(const QString &path) override
    {
        // Noted before the result is known, so failed loads are counted too.
        icons << path;
        return iconLoads;
    }
    void setToolTip(const QString &text) override { toolTip = text; }
    void setMenu(const QList<TrayMenuEntry> &entries) override { menus << entries; }
    void popUpMenu() override {}
    void destroy() override { ++destroyed; }

    // What the check marks of the last menu show, as "key" for each checked entry.
    QStringList checked() const
    {
        QStringList keys;
        // A std::function, because the lambda calls itself to go down into the submenus.
        const std::function<void(const QList<TrayMenuEntry> &)> walk =
            [&](const QList<TrayMenuEntry> &entries) {
                for (const TrayMenuEntry &entry : entries) {
                    if (entry.checked)
                        keys << entry.key;
                    walk(entry.children);
                }
            };
        // Needs at least one menu, so checked() may only be called after a successful init.
        walk(menus.last());
        return keys;
    }

    bool available = true;
    bool iconLoads = true;
    QStringList icons;
    QString toolTip;
    QList<QList<TrayMenuEntry>> menus;
    int destroyed = 0;
};

class DesktopTrayTest : public test::DesktopSettingsTest
{
protected:
    // Builds the service on first use. The service owns the facility, so "fake" is taken before
    // the move; it is null until tray() has run once and valid only as long as the service lives.
    DesktopTrayService &tray()
    {
        if (!tray_) {
            auto facility = std::make_unique<FakeTray>();
            fake = facility.get();
            DesktopTrayService::Hooks hooks;
            hooks.showAbout = [this] { calls << "about"; };
            hooks.checkForUpdates = [this] { calls << "updates"; };
            hooks.showShortcuts = [this] { calls << "shortcuts"; };
            hooks.quit = [this] { calls << "quit"; };
            // Writes the state as one line, with the startup flag as 0 or 1, for example "native
            // en lunar dark 0".
            hooks.syncNativeMenu = [this](const DesktopMenuState &s) {
                calls << QStringLiteral("native %1 %2 %3 %4")
                             .arg(s.language, s.calendar, s.themeMode)
                             .arg(s.isLaunchAtStartup);
            };
            tray_ = std::make_unique<DesktopTrayService>(std::move(facility), window, settings,
                                                         translations, logger, std::move(hooks));
        }
        return *tray_;
    }
    // Runs the dispatch to its end, so the results can be checked right after the click.
    void click(const char *key) { runTask(tray().onTrayMenuItemClick(QString::fromLatin1(key))); }

    FakeTray *fake = nullptr;
    QStringList calls;
    std::unique_ptr<DesktopTrayService> tray_;
};

// Separators appear as "--", so their places are compared along with the entries.
QStringList keysOf(const QList<TrayMenuEntry> &entries)
{
    QStringList keys;
    for (const TrayMenuEntry &entry : entries)
        keys << (entry.kind == TrayMenuEntry::Separator ? QStringLiteral("--") : entry.key);
    return keys;
}

TEST(TrayMenu, listsItsEntriesInOrderWithTheCurrentChoicesChecked)
{
    AppSettings settings;
    settings.calendarSystem = AppCalendarSystem::lunar;
    settings.themeMode = AppThemeMode::dark;
    settings.notificationsEnabled = true;
    // The translator hands back its key, which makes the label checks independent of any language.
    const QList<TrayMenuEntry> menu =
        buildTrayMenu(QStringLiteral("ar"), settings, [](const QString &key) { return key; });
    EXPECT_EQ(keysOf(menu),
              QStringList({"show_window", "--", "about_vesk", "check_updates", "--", "new_window",
                           "--", "language", "calendar", "--", "theme", "toggle_startup",
                           "toggle_notifications", "--", "shortcuts", "--", "exit_app"}));
    EXPECT_EQ(menu[0].label, QStringLiteral("tray.show_window"));
    for (const TrayMenuEntry &entry : menu)
        EXPECT_EQ(entry.disabled, entry.kind == TrayMenuEntry::Separator);
    // Gives the first checked child, or an empty string when none is. The places used below follow
    // the list above: 7 is language, 8 calendar and 10 theme.
    const auto checkedChild = [&](int at) {
        for (const TrayMenuEntry &child : menu[at].children)
            if (child.checked)
                return child.key;
        return QString();
    };
    EXPECT_EQ(checkedChild(7), QStringLiteral("lang_ar"));
    EXPECT_EQ(checkedChild(8), QStringLiteral("cal_lunar"));
    EXPECT_EQ(checkedChild(10), QStringLiteral("theme_dark"));
    EXPECT_FALSE(menu[11].checked);
    EXPECT_TRUE(menu[12].checked);
}

TEST_F(DesktopTrayTest, initialisesOnceAndNotWhereTheDesktopHostsNoTray)
{
    // Only here to create the service, since "fake" is null before.
    tray();
    fake->available = false;
    EXPECT_FALSE(tray().init(QStringLiteral("/icon.png")));
    EXPECT_FALSE(tray().isInitialized());
    EXPECT_TRUE(
        logger->allText().contains(QStringLiteral("DesktopTrayService failed to initialize")));

    fake->available = true;
    fake->iconLoads = false;
    // A failed init leaves the service ready for another try, first without a tray and then with
    // an icon that does not load.
    EXPECT_FALSE(tray().init(QStringLiteral("/missing.png")));
    EXPECT_FALSE(tray().isInitialized());

    fake->iconLoads = true;
    EXPECT_TRUE(tray().init(QStringLiteral("/icon.png")));
    EXPECT_TRUE(tray().init(QStringLiteral("/icon.png")));
    // The try without a tray did not get as far as the icon, and the repeated init after the
    // success did not load it again.
    EXPECT_EQ(fake->icons.size(), 2); // the failed load and the one success
    EXPECT_EQ(fake->toolTip, QStringLiteral("Vesk"));
    // The menu is set only once the icon has loaded, so the failed tries left none behind.
    EXPECT_EQ(fake->menus.size(), 1);
    EXPECT_EQ(fake->checked(), QStringList({"lang_fa", "cal_shamsi", "theme_system"}));

    // A click on the icon brings the window up; an entry reaches the dispatch.
    fake->onClick();
    fake->onEntryClicked(QStringLiteral("new_window"));
    // The icon's click gives "show" and "focus"; the entry gives the second "focus" and "new
    // window", without another "show".
    EXPECT_EQ(window.calls, QStringList({"show", "focus", "focus", "new window"}));
}

TEST_F(DesktopTrayTest, entriesThatOpenSomethingBringTheWindowUpFirst)
{
    ASSERT_TRUE(tray().init(QStringLiteral("/icon.png")));
    // The last three keys are a submenu's parent, an empty key and an unknown one; they must pass
    // without calling a hook.
    for (const char *key : {"show_window", "about_vesk", "check_updates", "shortcuts", "exit_app",
                            "language", "", "unknown"})
        click(key);
    // Eight clicks lead to four hook calls, in the order of the clicks. "show_window" has no hook,
    // as it concerns the window alone.
    EXPECT_EQ(calls, QStringList({"about", "updates", "shortcuts", "quit"}));
    EXPECT_EQ(window.calls.count(QStringLiteral("show")), 4);
}

TEST_F(DesktopTrayTest, choicesChangeTheSettingsAndReachBothMenus)
{
    ASSERT_TRUE(tray().init(QStringLiteral("/icon.png")));
    click("lang_en");
    EXPECT_EQ(translations.language(), QStringLiteral("en"));
    click("cal_lunar");
    click("theme_dark");
    EXPECT_EQ(settings.state().calendarSystem, AppCalendarSystem::lunar);
    EXPECT_EQ(settings.state().themeMode, AppThemeMode::dark);
    // Each choice sends the full state once, so earlier choices stay visible: the calendar is
    // still "shamsi" after the first click and "lunar" from the second on.
    EXPECT_EQ(calls, QStringList({"native en shamsi system 0", "native en lunar system 0",
                                  "native en lunar dark 0"}));
    // Read from the last menu the tray received, so the menu has to be rebuilt after a choice.
    EXPECT_EQ(fake->checked(), QStringList({"lang_en", "cal_lunar", "theme_dark"}));
}

TEST_F(DesktopTrayTest, togglesShowWhatTheChangeLeft)
{
    ASSERT_TRUE(tray().init(QStringLiteral("/icon.png")));
    // Notifications that the platform refuses stay off; granted, they come on.
    permission = false;
    click("toggle_notifications");
    // The click asked for "on", but the mark follows the setting that resulted from it.
    EXPECT_FALSE(fake->checked().contains(QStringLiteral("toggle_notifications")));
    permission = true;
    click("toggle_notifications");
    EXPECT_TRUE(fake->checked().contains(QStringLiteral("toggle_notifications")));

    // Launch at login shows the entry as read back, not as asked for.
    entry->refuses = true;
    click("toggle_startup");
    EXPECT_FALSE(fake->checked().contains(QStringLiteral("toggle_startup")));
    // The native menu is told even when the change was refused, and it gets the 0 that was read
    // back.
    EXPECT_EQ(calls.last(), QStringLiteral("native fa shamsi system 0"));
    entry->refuses = false;
    click("toggle_startup");
    EXPECT_TRUE(fake->checked().contains(QStringLiteral("toggle_startup")));
    // The same click now succeeds, and the tray's mark and the native menu agree on 1.
    EXPECT_EQ(calls.last(), QStringLiteral("native fa shamsi system 1"));
}

} // namespace
