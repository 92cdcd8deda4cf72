import QtQuick
import QtTest
import Vesk.Core
import Vesk.UiKit
import Vesk.Shell

// The component's bindings reach the window by its id.
// qmllint disable unqualified

// The user button's menu: 240 wide, its entries coming in one after the other (the sign-out
// only fading), never taller than the window less 64 (within 240..720), and each entry
// closing the menu before its action runs.
Item {
    id: window
    width: 900
    height: 700

    property var ran: []

    Component {
        id: buttonComponent
        UserProfileButton {
            x: window.width - 60
            y: 20
            displayName: "Sara Ahmadi"
            subtitle: "09120000000"
            profileAction: () => window.ran.push("profile")
            sessionsAction: () => window.ran.push("sessions")
            signOutAction: () => window.ran.push("logout")
        }
    }

    TestCase {
        name: "UserMenu"
        when: windowShown

        function init() {
            window.ran = [];
        }

        function openMenu() {
            const button = createTemporaryObject(buttonComponent, window);
            waitForRendering(button);
            mouseClick(button);
            const menu = findChild(button, "userMenu");
            tryCompare(menu, "visible", true);
            return menu;
        }

        function test_entries_come_in_one_after_the_other() {
            const menu = openMenu();
            const profile = findChild(menu.contentItem, "profileDetailsItem");
            const sessions = findChild(menu.contentItem, "activeSessionsItem");
            const logout = findChild(menu.contentItem, "logoutItem");
            // Early on the later entries have not begun.
            verify(logout.opacity < 1, "the sign-out is still fading in");
            verify(sessions.opacity < 1, "the sessions entry is still coming in");
            tryCompare(logout, "opacity", 1, 1000);
            compare(profile.opacity, 1);
            compare(sessions.opacity, 1);
            for (const entry of [profile, sessions, logout])
                compare(entry.transform[0] ? entry.transform[0].x : 0, 0);
            compare(menu.contentItem.width, 240);
        }

        function test_height_follows_the_window() {
            const cases = [{
                    "height": 700,
                    "max": 636
                }, {
                    "height": 200,
                    "max": 240
                }, {
                    "height": 1200,
                    "max": 720
                }];
            const menu = openMenu();
            for (const c of cases) {
                // The test's window follows its root item's size.
                window.height = c.height;
                tryCompare(menu, "maxHeight", c.max, 1000, "window " + c.height);
                verify(menu.contentItem.height <= c.max);
            }
            window.height = 700;
        }

        function test_entries_close_the_menu_first() {
            for (const name of ["profileDetailsItem", "activeSessionsItem", "logoutItem"]) {
                const menu = openMenu();
                tryCompare(findChild(menu.contentItem, "logoutItem"), "opacity", 1);
                mouseClick(findChild(menu.contentItem, name));
                tryCompare(menu, "visible", false);
            }
            compare(window.ran, ["profile", "sessions", "logout"]);
        }
    }
}
