import QtQuick
import QtTest
import Vesk.Core
import Vesk.UiKit
import Vesk.Shell

// The harness's context properties (menuRecorder, switcherModel, screenshotDir) are unknown
// to qmllint.
// qmllint disable unqualified

// The calendar entry's side menu: it opens while the pointer rests on the row, survives the
// way over to the panel, and closes 150 ms after the pointer has left both; a choice or a
// press outside closes it at once.
Item {
    id: window
    width: 800
    height: 600

    Component {
        id: panelComponent
        ApplicationMenuPanel {
            x: 20
            y: 20
        }
    }

    TestCase {
        name: "SideMenus"
        when: windowShown

        function openCalendar() {
            const panel = createTemporaryObject(panelComponent, window);
            waitForRendering(panel);
            wait(200);
            const row = findChild(panel, "entry_calendar");
            const side = findChild(row, "calendarSidePanel");
            verify(side);
            mouseMove(row, 40, row.height - 10);
            tryCompare(side, "opacity", 1);
            return {
                "row": row,
                "side": side
            };
        }

        function test_the_panel_closes_150ms_after_the_pointer_leaves() {
            const menu = openCalendar();
            // Away from both.
            mouseMove(window, 700, 550);
            wait(100);
            verify(menu.side.controller.opening, "still open within the delay");
            // Onto the panel before the delay ends: kept open.
            mouseMove(menu.side.contentItem, 20, 10);
            wait(200);
            verify(menu.side.controller.opening);
            compare(menu.side.visible, true);
            mouseMove(window, 700, 550);
            const left = Date.now();
            tryCompare(menu.side, "visible", false);
            verify(Date.now() - left >= 150, "closed after " + (Date.now() - left) + " ms");
        }

        function test_a_choice_is_saved_and_closes_the_panel_at_once() {
            const menu = openCalendar();
            menuRecorder.clear();
            const gregorian = findChild(menu.side.contentItem, "calendar_gregorian");
            verify(gregorian);
            mouseClick(gregorian);
            verify(!menu.side.controller.opening);
            compare(menuRecorder.settingsFile().calendarSystem, "gregorian");
            compare(menuRecorder.calls, ["native fa gregorian system", "tray in language"]);
            tryCompare(menu.side, "visible", false);

            // The current calendar again: still reported, nothing else changes.
            const again = openCalendar();
            menuRecorder.clear();
            mouseMove(again.side.contentItem, 20, 10);
            mouseClick(findChild(again.side.contentItem, "calendar_gregorian"));
            compare(menuRecorder.calls, ["native fa gregorian system", "tray in language"]);
            AppMenu.chooseCalendar("shamsi");
        }

        function test_a_press_outside_closes_at_once() {
            const menu = openCalendar();
            mousePress(window, 700, 550);
            verify(!menu.side.controller.opening);
            mouseRelease(window, 700, 550);
            tryCompare(menu.side, "visible", false);
        }
    }
}
