import QtQuick
import QtTest
import Vesk.Core
import Vesk.UiKit
import Vesk.Shell

// The harness's context properties (menuRecorder, switcherModel, screenshotDir) are unknown
// to qmllint.
// qmllint disable unqualified

// The app menu's entries as the title bar's two modes list them, and what a tap on each does:
// the entries that open something close the menu first, the settings keep it open and reach
// the settings file and the desktop menus.
Item {
    id: window
    width: 800
    height: 800

    property int closed: 0

    Component {
        id: panelComponent
        ApplicationMenuPanel {
            closeAction: () => window.closed++
        }
    }

    Component {
        id: titleBarComponent
        WindowTitleBar {
            width: 900
        }
    }

    TestCase {
        name: "AppMenu"
        when: windowShown

        function init() {
            menuRecorder.clear();
            window.closed = 0;
        }

        function cleanup() {
            const about = AppDialogs.dialogFor("app_about") as AppDialog;
            if (about)
                about.close();
            tryVerify(() => !AppDialogs.isOpen("app_about"));
        }

        function openPanel(minimal) {
            const panel = createTemporaryObject(panelComponent, window, {
                    "showNewWindowItem": !minimal,
                    "showCalendarItem": !minimal,
                    "showShortcutsItem": !minimal
                });
            waitForRendering(panel);
            // Past the last row's entrance.
            wait(200);
            return panel;
        }

        function row(panel, id) {
            const entry = findChild(panel, "entry_" + id);
            verify(entry, id);
            return entry;
        }

        function test_the_title_bar_opens_the_menu_of_its_mode() {
            for (const minimal of [false, true]) {
                const bar = createTemporaryObject(titleBarComponent, window, {
                        "minimal": minimal
                    });
                waitForRendering(bar);
                mouseClick(findChild(bar, "appMenuButton"));
                const popup = findChild(bar, "appMenuPopup");
                tryCompare(popup, "opened", true);
                wait(200);
                compare(findChild(popup.contentItem, "entry_new_window") === null, minimal);
                verify(findChild(popup.contentItem, "entry_exit") !== null);
                // A second click closes it.
                mouseClick(findChild(bar, "appMenuButton"));
                tryCompare(popup, "visible", false);
            }
        }

        function test_the_minimal_bar_leaves_out_window_calendar_and_shortcuts() {
            const full = openPanel(false);
            const minimal = openPanel(true);
            for (const id of ["new_window", "calendar", "shortcuts"]) {
                verify(findChild(full, "entry_" + id) !== null, id);
                compare(findChild(minimal, "entry_" + id), null, id);
            }
            for (const id of ["about", "check_updates", "language", "theme", "launch_at_startup", "notifications", "exit"])
                verify(findChild(minimal, "entry_" + id) !== null, id);
        }

        function test_entries_that_open_something_close_the_menu_first_data() {
            return [{
                    "tag": "new window",
                    "entry": "new_window",
                    "calls": ["new window"]
                }, {
                    "tag": "exit",
                    "entry": "exit",
                    "calls": ["quit"]
                }, {
                    "tag": "shortcuts (coming soon here)",
                    "entry": "shortcuts",
                    "calls": []
                }];
        }

        function test_entries_that_open_something_close_the_menu_first(data) {
            const panel = openPanel(false);
            mouseClick(row(panel, data.entry));
            compare(window.closed, 1);
            compare(menuRecorder.calls, data.calls);
        }

        function test_about_opens_one_dialog() {
            const panel = openPanel(false);
            mouseClick(row(panel, "about"));
            compare(window.closed, 1);
            tryVerify(() => AppDialogs.isOpen("app_about"));
            const dialog = AppDialogs.dialogFor("app_about") as AppDialog;
            mouseClick(row(panel, "about"));
            compare(AppDialogs.dialogFor("app_about"), dialog);
        }

        function test_theme_is_saved_and_published_and_the_menu_stays_open() {
            const panel = openPanel(false);
            const light = findChild(row(panel, "theme"), "theme_light");
            verify(light);
            mouseClick(light);
            compare(menuRecorder.settingsFile().themeMode, "light");
            compare(menuRecorder.calls, ["native fa shamsi light", "tray in language"]);
            // The chosen mode again: nothing.
            mouseClick(light);
            compare(menuRecorder.calls.length, 2);
            compare(window.closed, 0);
        }

        function test_notifications_switch_and_row_reach_the_file_and_the_tray() {
            const panel = openPanel(false);
            const entry = row(panel, "notifications");
            const wasOn = AppMenu.notificationsEnabled;
            mouseClick(findChild(entry, "notificationsSwitch"));
            tryCompare(menuRecorder.settingsFile(), "notificationsEnabled", !wasOn);
            tryCompare(menuRecorder, "calls", ["tray"]);
            // A tap beside the switch asks for the opposite of what is shown.
            mouseClick(entry, 30, entry.height - 10);
            tryVerify(() => menuRecorder.settingsFile().notificationsEnabled === wasOn);
            compare(window.closed, 0);
        }
    }
}
