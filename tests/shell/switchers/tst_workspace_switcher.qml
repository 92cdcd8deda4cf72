import QtQuick
import QtTest
import Vesk.Core
import Vesk.UiKit
import Vesk.Shell

// The harness's context properties (menuRecorder, switcherModel, screenshotDir) are unknown
// to qmllint.
// qmllint disable unqualified

// The workspace switcher over the stand-in's demo account: the menu lists the pending
// invitation, whose details open beside it on hover, and accepting it closes the menu and
// takes it off the list once the server agreed.
Item {
    id: window
    width: 900
    height: 700

    property int upgrades: 0

    Component {
        id: switcherComponent
        WorkspaceSwitcher {
            x: 20
            y: 20
            switcher: switcherModel
            subscriptionPlanAction: () => window.upgrades++
        }
    }

    TestCase {
        name: "WorkspaceSwitcher"
        when: windowShown

        function openMenu() {
            const control = createTemporaryObject(switcherComponent, window);
            waitForRendering(control);
            mouseClick(control, 100, 16);
            const menu = findChild(control, "workspaceMenu");
            tryCompare(menu, "opacity", 1);
            return menu;
        }

        // The menu is built once per switcher: a search typed before closing it is gone when
        // it opens again, in the stored text and in the field.
        function test_a_new_opening_starts_without_the_last_search() {
            const control = createTemporaryObject(switcherComponent, window);
            waitForRendering(control);
            mouseClick(control, 100, 16);
            const menu = findChild(control, "workspaceMenu");
            tryCompare(menu, "opacity", 1);
            const search = findChild(menu.contentItem, "workspaceSearch");
            mouseClick(search);
            keyClick(Qt.Key_Z);
            keyClick(Qt.Key_Z);
            compare(switcherModel.searchText, "zz");
            control.toggle();
            tryCompare(menu, "visible", false);
            control.toggle();
            tryCompare(menu, "opacity", 1);
            compare(switcherModel.searchText, "");
            compare(search.text, "");
            control.toggle();
            tryCompare(menu, "visible", false);
        }

        function test_the_menu_shows_the_pending_invitation_and_its_details() {
            compare(switcherModel.invitations.length, 1);
            const menu = openMenu();
            const invitation = switcherModel.invitations[0];
            const row = findChild(menu.contentItem, "invitation_" + invitation.id);
            verify(row, "the invitation's row");
            // Another member's words, shown isolated.
            compare(row.invitation.name, "\u2068Atlas Logistics\u2069");
            mouseMove(row, 40, row.height / 2);
            const details = findChild(row, "invitationSidePanel");
            tryCompare(details, "opacity", 1);

            // Another menu choice closes the menu before it runs.
            mouseClick(findChild(menu.contentItem, "subscriptionPlan"));
            compare(window.upgrades, 1);
            tryCompare(menu, "visible", false);

            // Accepting: a tap opens the details, accept closes the menu, and the invitation
            // leaves the list once the server agreed.
            const again = openMenu();
            const acceptRow = findChild(again.contentItem, "invitation_" + invitation.id);
            mouseClick(acceptRow);
            const acceptDetails = findChild(acceptRow, "invitationSidePanel");
            tryCompare(acceptDetails, "opacity", 1);
            mouseClick(findChild(acceptDetails.contentItem, "acceptButton"));
            tryCompare(again, "visible", false);
            tryCompare(switcherModel.invitations, "length", 0, 10000);
        }
    }
}
