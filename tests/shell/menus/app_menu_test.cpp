// The app menu's rows and what each entry does to the settings file and the desktop menus,
// and the hover side menus' opening, delayed closing and placement.

#include "shell/menus/app_menu_actions.h"
#include "shell/menus/app_menu_entry.h"
#include "shell/menus/hover_menu_controller.h"

#include "core/i18n/translation_service.h"
#include "core/logging/app_logger.h"
#include "core/storage/app_settings_file.h"
#include "profile/app_settings_notifier.h"
#include "profile/launch_at_startup_service.h"
#include "support/manual_clock.h"
#include "support/run_task.h"
#include "support/temp_home.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace vesk;
using namespace std::chrono_literals;
using vesk::test::runTask;

namespace {

QStringList rowsOf(const QList<AppMenuEntry> &entries)
{
    QStringList rows;
    for (const AppMenuEntry &e : entries) {
        if (e.dividerBefore)
            rows.append(QStringLiteral("--"));
        rows.append(e.id);
    }
    return rows;
}

TEST(AppMenuEntries, TheTitleBarsModesListTheirRowsInGroups)
{
    EXPECT_EQ(rowsOf(appMenuEntries(true, true, true)),
              QStringList({"about", "check_updates", "--", "new_window", "--", "language",
                           "calendar", "--", "theme", "launch_at_startup", "notifications", "--",
                           "shortcuts", "--", "exit"}));
    // The minimal bar's menu: no new window, calendar or shortcuts, nor their dividers.
    EXPECT_EQ(rowsOf(appMenuEntries(false, false, false)),
              QStringList({"about", "check_updates", "--", "language", "--", "theme",
                           "launch_at_startup", "notifications", "--", "exit"}));

    // The entries that open something close the menu; the settings keep it open; only
    // notifications shows without an entrance; exit alone has the error look.
    for (const AppMenuEntry &e : appMenuEntries(true, true, true)) {
        const bool opensSomething =
            QStringList({"about", "check_updates", "new_window", "shortcuts", "exit"})
                .contains(e.id);
        EXPECT_EQ(e.closesPanel, opensSomething) << e.id.toStdString();
        EXPECT_EQ(e.delay < 0, e.id == QLatin1String("notifications")) << e.id.toStdString();
        EXPECT_EQ(e.isExit, e.id == QLatin1String("exit")) << e.id.toStdString();
    }
}

// A start-at-login entry held in memory.
class FakeStartupEntry : public LaunchAtStartupService
{
public:
    QCoro::Task<bool> enable(bool inBackground) override
    {
        present = true;
        background = inBackground;
        ++writes;
        co_return true;
    }
    QCoro::Task<bool> disable() override
    {
        present = false;
        ++writes;
        co_return true;
    }
    QCoro::Task<bool> isEnabled() override { co_return present && !refuses; }

    bool present = false;
    bool background = false;
    // The platform keeps no entry whatever is written.
    bool refuses = false;
    int writes = 0;
};

// The actions over a real settings notifier and file, with every outside hook recorded.
class AppMenuActionsTest : public ::testing::Test
{
protected:
    AppMenuActions::Hooks hooks()
    {
        AppMenuActions::Hooks h;
        h.openNewWindow = [this] { calls.append(QStringLiteral("new window")); };
        h.quit = [this] { calls.append(QStringLiteral("quit")); };
        h.syncNativeMenu = [this](const DesktopMenuState &s) {
            calls.append(QStringLiteral("native %1 %2 %3 %4 %5")
                             .arg(s.isLaunchAtStartup)
                             .arg(s.isStartInBackground)
                             .arg(s.language, s.calendar, s.themeMode));
        };
        h.updateTrayMenu = [this](bool inCurrentLanguage) {
            calls.append(inCurrentLanguage ? QStringLiteral("tray in language")
                                           : QStringLiteral("tray"));
        };
        h.openInBrowser = [this](const QUrl &url) { opened.append(url.toString()); };
        return h;
    }

    AppMenuActions &actions(AppMenuActions::Hooks h)
    {
        actions_ = std::make_unique<AppMenuActions>(notifier, translations, std::move(h));
        return *actions_;
    }
    AppMenuActions &actions() { return actions(hooks()); }

    QJsonObject file() const { return readAppSettingsFile(*logger); }

    test::TempHome home;
    std::shared_ptr<AppLogger> logger = AppLogger::create();
    TranslationService translations;
    std::shared_ptr<FakeStartupEntry> entry = std::make_shared<FakeStartupEntry>();
    bool permission = true;
    AppSettingsNotifier notifier{[this]() -> QCoro::Task<bool> { co_return permission; }, logger,
                                 entry};
    QStringList calls;
    QStringList opened;
    std::unique_ptr<AppMenuActions> actions_;
};

TEST_F(AppMenuActionsTest, ThemeAndCalendarAreSavedThenPublishedToBothDesktopMenus)
{
    AppMenuActions &menu = actions();
    menu.chooseTheme(QStringLiteral("dark"));
    EXPECT_EQ(file()["themeMode"], "dark");
    EXPECT_EQ(menu.themeMode(), "dark");
    EXPECT_EQ(calls, QStringList({"native 0 1 fa shamsi dark", "tray in language"}));

    // The theme already chosen: nothing stored, nothing published.
    calls.clear();
    menu.chooseTheme(QStringLiteral("dark"));
    EXPECT_TRUE(calls.isEmpty());

    // The calendar already chosen still publishes.
    menu.chooseCalendar(QStringLiteral("shamsi"));
    EXPECT_EQ(calls, QStringList({"native 0 1 fa shamsi dark", "tray in language"}));
    calls.clear();
    menu.chooseCalendar(QStringLiteral("gregorian"));
    EXPECT_EQ(file()["calendarSystem"], "gregorian");
    EXPECT_EQ(calls, QStringList({"native 0 1 fa gregorian dark", "tray in language"}));

    calls.clear();
    menu.languageChosen(QStringLiteral("en"));
    EXPECT_EQ(calls, QStringList({"native 0 1 en gregorian dark", "tray in language"}));
}

TEST_F(AppMenuActionsTest, StartAtLoginPublishesTheRequestedValueOrTheToggledAnswer)
{
    AppMenuActions &menu = actions();
    runTask(menu.applyLaunchAtStartup(true));
    EXPECT_TRUE(entry->present);
    EXPECT_TRUE(entry->background);
    EXPECT_EQ(file()["isLaunchAtStartupEnabled"], true);
    EXPECT_EQ(calls, QStringList({"native 1 1 fa shamsi system", "tray"}));

    // The switch asks for what is already there: the entry is not written again.
    runTask(menu.applyLaunchAtStartup(true));
    EXPECT_EQ(entry->writes, 1);

    // A tap on the row toggles and publishes what the platform reports afterwards.
    calls.clear();
    entry->refuses = true;
    runTask(menu.applyLaunchAtStartupToggle());
    EXPECT_FALSE(entry->present);
    EXPECT_EQ(calls, QStringList({"native 0 1 fa shamsi system", "tray"}));
    runTask(menu.applyLaunchAtStartupToggle());
    EXPECT_TRUE(entry->present);
    EXPECT_FALSE(menu.launchAtStartup());
    EXPECT_EQ(file()["isLaunchAtStartupEnabled"], false);
    EXPECT_EQ(calls.last(), "tray");
    EXPECT_EQ(calls[calls.size() - 2], "native 0 1 fa shamsi system");
}

TEST_F(AppMenuActionsTest, NotificationsFollowThePermissionAndRebuildOnlyTheTrayOfTheMenu)
{
    struct Case
    {
        const char *name;
        bool permission;
        bool wanted;
        bool rebuildTray;
        bool expectedEnabled;
        QStringList expectedCalls;
    } cases[] = {
        {"granted, from the app menu", true, true, true, true, {"tray"}},
        {"refused by the platform", false, true, true, false, {"tray"}},
        {"switched off from the sheet", true, false, false, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        permission = c.permission;
        AppMenuActions &menu = actions();
        runTask(menu.applyNotifications(c.wanted, c.rebuildTray));
        EXPECT_EQ(menu.notificationsEnabled(), c.expectedEnabled);
        EXPECT_EQ(file()["notificationsEnabled"], c.expectedEnabled);
        EXPECT_EQ(file()["notificationsRequestedEnabled"], c.wanted);
        EXPECT_EQ(calls, c.expectedCalls);
    }
}

TEST_F(AppMenuActionsTest, EntriesThatLeaveTheMenuRunTheirHookOrSayComingSoon)
{
    AppMenuActions::Hooks h = hooks();
    h.checkForUpdates = [this] { calls.append(QStringLiteral("updates")); };
    AppMenuActions &menu = actions(h);
    EXPECT_EQ(menu.activate(QStringLiteral("check_updates")), QString());
    EXPECT_EQ(menu.activate(QStringLiteral("new_window")), QString());
    // No shortcuts dialog in this build.
    EXPECT_EQ(menu.activate(QStringLiteral("shortcuts")), "sidebar.coming_soon");
    EXPECT_EQ(menu.activate(QStringLiteral("exit")), QString());
    EXPECT_EQ(calls, QStringList({"updates", "new window", "quit"}));
}

TEST_F(AppMenuActionsTest, TheWebSiteOpensOnlyFromAWebAddress)
{
    const struct
    {
        const char *setting;
        const char *opened;
    } cases[] = {
        {"", nullptr},
        {"   ", nullptr},
        {"not an address", nullptr},
        {"file:///etc/passwd", nullptr},
        {"javascript:alert(1)", nullptr},
        {"  https://vesk.example/about  ", "https://vesk.example/about"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.setting);
        opened.clear();
        AppMenuActions::Hooks h = hooks();
        h.website = QString::fromLatin1(c.setting);
        actions(h).openWebsite();
        EXPECT_EQ(opened, c.opened ? QStringList{QString::fromLatin1(c.opened)} : QStringList());
    }
}

// The side menus on a clock the test moves.
class HoverMenuTest : public ::testing::Test
{
protected:
    std::shared_ptr<test::ManualClock> clock = std::make_shared<test::ManualClock>();
    HoverMenuController menu{clock};
};

TEST_F(HoverMenuTest, LeavingClosesAfter150MsUnlessThePointerComesBack)
{
    menu.show();
    EXPECT_TRUE(menu.showing());
    EXPECT_TRUE(menu.opening());

    menu.hide();
    clock->advance(149ms);
    EXPECT_TRUE(menu.opening());
    // Onto the panel within the delay: the close is called off.
    menu.show();
    clock->advance(500ms);
    EXPECT_TRUE(menu.opening());
    EXPECT_FALSE(menu.closePending());

    menu.hide();
    clock->advance(150ms);
    EXPECT_FALSE(menu.opening());
    // The panel stays in the overlay until its closing run has ended.
    EXPECT_TRUE(menu.showing());
    menu.closingFinished();
    EXPECT_FALSE(menu.showing());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(clock->pendingTimers(), 0);
}

// A move straight from the row onto its panel is told to the panel first and to the row after:
// the panel must stay for the choice, in either order, and go once the pointer is on neither.
TEST_F(HoverMenuTest, AMoveStraightFromTheRowOntoThePanelKeepsItOpen)
{
    struct Case
    {
        const char *name;
        bool panelHearsFirst;
    };
    for (const Case c : {Case{"panel entered, then row left", true},
                         Case{"row left, then panel entered", false}}) {
        SCOPED_TRACE(c.name);
        menu.pointerOnRow(true);
        if (c.panelHearsFirst) {
            menu.pointerOnPanel(true);
            menu.pointerOnRow(false);
        } else {
            menu.pointerOnRow(false);
            menu.pointerOnPanel(true);
        }
        clock->advance(500ms);
        EXPECT_TRUE(menu.opening());
        EXPECT_FALSE(menu.closePending());

        // Back onto the row and off it again: still on the panel's side of the move.
        menu.pointerOnRow(true);
        menu.pointerOnPanel(false);
        clock->advance(500ms);
        EXPECT_TRUE(menu.opening());

        menu.pointerOnRow(false);
        clock->advance(150ms);
        EXPECT_FALSE(menu.opening());
        menu.closingFinished();
        EXPECT_FALSE(menu.showing());
    }
}

TEST_F(HoverMenuTest, TapsAndChoicesCloseAtOnceAndReentryPlaysForwardAgain)
{
    menu.toggle();
    EXPECT_TRUE(menu.opening());
    menu.hide();
    // A second tap on an open row closes it at once, whatever was pending.
    menu.toggle();
    EXPECT_FALSE(menu.opening());
    EXPECT_FALSE(menu.closePending());

    // Back on the row while the closing run plays: forwards again, and the run's end is
    // no longer a reason to leave the overlay.
    menu.show();
    menu.closingFinished();
    EXPECT_TRUE(menu.showing());
    EXPECT_TRUE(menu.opening());

    menu.hide(true);
    menu.closingFinished();
    EXPECT_FALSE(menu.showing());
}

TEST(HoverMenuPlacement, PanelsSitBesideTheirRowAndInvitationsOpenUpwardsNearTheBottom)
{
    const QRectF row(100, 200, 180, 32);
    EXPECT_EQ(HoverMenuController::calendarPanelPosition(row, 175, false), QPointF(286, 200));
    EXPECT_EQ(HoverMenuController::calendarPanelPosition(row, 175, true), QPointF(-81, 200));

    const QSizeF panel(248, 150);
    const QRectF low(100, 300, 180, 32);
    const struct
    {
        QRectF row;
        double windowHeight;
        bool rightToLeft;
        QPointF expected;
    } cases[] = {
        // 304 below the row's top: downwards.
        {low, 604, false, {300, 300}},
        {low, 604, true, {-168, 300}},
        // 303 below it and more room above: upwards, the bottom 12 below the row's.
        {low, 603, false, {300, 332 + 12 - 150}},
        {low, 603, true, {-168, 332 + 12 - 150}},
        // A short window, but the row near its top: more room below than above.
        {QRectF(100, 10, 180, 32), 100, false, {300, 10}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.windowHeight);
        EXPECT_EQ(HoverMenuController::invitationPanelPosition(c.row, panel, c.windowHeight,
                                                               c.rightToLeft),
                  c.expected);
    }
}

} // namespace
