import QtQuick
import QtTest
import Vesk.Core
import Vesk.UiKit
import Vesk.Shell

// The harness's context properties (menuRecorder, switcherModel, screenshotDir) are unknown
// to qmllint.
// qmllint disable unqualified

// The settings sheet changes the settings file through the window's settings: theme, calendar
// and notifications (without rebuilding the tray menu), and closes before About.
Item {
    id: window
    width: 600
    height: 800

    property int closed: 0

    Component {
        id: sheetComponent
        SettingsSheet {
            width: 420
            closeAction: () => window.closed++
        }
    }

    TestCase {
        name: "SettingsSheet"
        when: windowShown

        function init() {
            menuRecorder.clear();
            window.closed = 0;
        }

        function segments(item, found) {
            for (let i = 0; i < item.children.length; ++i) {
                const child = item.children[i];
                if (child.option !== undefined && child.look !== undefined)
                    found.push(child);
                else
                    segments(child, found);
            }
            return found;
        }

        function test_the_controls_write_the_settings_file() {
            const sheet = createTemporaryObject(sheetComponent, window);
            waitForRendering(sheet);
            mouseClick(findChild(findChild(sheet, "themeToggle"), "theme_dark"));
            compare(menuRecorder.settingsFile().themeMode, "dark");
            compare(AppMenu.themeMode, "dark");
            const calendars = segments(findChild(sheet, "calendarToggle"), []);
            compare(calendars.length, 3);
            mouseClick(calendars[2]);
            compare(menuRecorder.settingsFile().calendarSystem, "lunar");
            menuRecorder.clear();
            const wasOn = AppMenu.notificationsEnabled;
            mouseClick(findChild(sheet, "notificationsSwitch"));
            tryVerify(() => menuRecorder.settingsFile().notificationsEnabled === !wasOn);
            wait(50);
            compare(menuRecorder.calls, []);
            compare(window.closed, 0);
            AppMenu.chooseTheme("system");
            AppMenu.chooseCalendar("shamsi");
        }

        function test_about_closes_the_sheet_and_opens_the_dialog() {
            const sheet = createTemporaryObject(sheetComponent, window);
            waitForRendering(sheet);
            mouseClick(findChild(sheet, "aboutRow"));
            compare(window.closed, 1);
            tryVerify(() => AppDialogs.isOpen("app_about"));
            const about = AppDialogs.dialogFor("app_about") as AppDialog;
            menuRecorder.clear();
            mouseClick(findChild(about.contentItem, "aboutWebsite"));
            compare(menuRecorder.calls, ["open https://vesk.example/"]);
            // The dialog stays open after the site was opened.
            verify(AppDialogs.isOpen("app_about"));
            about.close();
            tryVerify(() => !AppDialogs.isOpen("app_about"));
        }
    }
}
