import QtQuick
import QtTest
import Vesk.Core
import Vesk.UiKit
import Vesk.Workspaces

// The harness's context properties (harness, screenshotDir) are unknown to qmllint.
// qmllint disable unqualified

// The management dialog over the stand-in's demo account: the owner's settings tab with its
// footer, a save reaching the server and the shell, the members tab's rows and the tabs still
// to come; a plain member's dialog with the members only.
Item {
    id: window
    width: 900
    height: 800

    WorkspaceDialogs {
        id: dialogs
        screens: harness.screens
        context: window
    }

    TestCase {
        name: "WorkspaceManagementDialog"
        when: windowShown

        function typeText(text) {
            for (let i = 0; i < text.length; ++i)
                keyClick(text[i]);
        }

        function openOn(tab) {
            const dialog = dialogs.openManagement(tab);
            verify(dialog, "the dialog opened");
            tryCompare(dialog, "opened", true);
            return dialog;
        }

        function closeDialog(dialog) {
            dialog.close();
            tryVerify(() => !AppDialogs.isOpen("workspace_management"));
        }

        function test_1_the_owner_saves_the_name_and_every_view_follows() {
            tryCompare(harness, "currentWorkspaceId", harness.ownId, 10000);
            const dialog = openOn(WorkspaceManagementController.Settings);
            const content = dialog.contentItem;
            compare(findChild(content, "tabBar").visible, true);
            compare(findChild(content, "logoButton").visible, true);
            tryVerify(() => findChild(content, "nameField") !== null, 10000);
            const footer = findChild(content, "footer");
            compare(footer.visible, false);
            mouseClick(findChild(content, "nameField"));
            keyClick(Qt.Key_End);
            typeText(" 2");
            tryCompare(footer, "visible", true);
            mouseClick(findChild(content, "saveButton"));
            tryCompare(harness, "currentWorkspaceName", dialog.controller.settings.name.text.trim(), 10000);
            compare(harness.storedName(harness.ownId), harness.currentWorkspaceName);
            tryCompare(footer, "visible", false);
            compare(findChild(content, "workspaceName").text, harness.currentWorkspaceName);
            // The stored instructions went back unchanged.
            const body = harness.lastBody("PATCH", "businesses/" + harness.ownId + "/");
            verify(body.instructions.length > 0);

            // The tabs still to come say so and keep the tab shown.
            harness.clearToasts();
            mouseClick(findChild(content, "tab_" + WorkspaceManagementController.Plans));
            compare(dialog.controller.currentTab, WorkspaceManagementController.Settings);
            compare(harness.toasts[0].endsWith(qsTrId("sidebar.coming_soon")), true);

            // The members tab: the owner, the manager and the member, with the owner fixed.
            mouseClick(findChild(content, "tab_" + WorkspaceManagementController.Members));
            tryVerify(() => findChild(content, "memberList") !== null && findChild(content, "memberList").visible, 10000);
            const owner = findChild(content, "member_m-sara");
            verify(owner);
            compare(findChild(owner, "roleDropdown").visible, false);
            compare(findChild(owner, "remove_member_m-sara").visible, false);
            const member = findChild(content, "member_m-maryam");
            compare(findChild(member, "roleDropdown").visible, true);
            // Past the tab's slide.
            wait(300);
            mouseClick(findChild(member, "remove_member_m-maryam"));
            tryVerify(() => findChild(content, "member_m-maryam") === null);
            tryCompare(footer, "visible", true);
            mouseClick(findChild(content, "discardButton"));
            tryVerify(() => findChild(content, "member_m-maryam") !== null);
            closeDialog(dialog);
        }

        function test_2_a_plain_member_sees_the_members_without_the_tab_bar() {
            harness.switchTo(harness.memberOfId);
            tryCompare(harness, "currentWorkspaceId", harness.memberOfId, 10000);
            const dialog = openOn(WorkspaceManagementController.Settings);
            const content = dialog.contentItem;
            compare(dialog.controller.currentTab, WorkspaceManagementController.Members);
            compare(findChild(content, "tabBar").visible, false);
            compare(findChild(content, "logoButton").visible, false);
            compare(findChild(content, "subtitle").text, qsTrId("workspace.colleagues"));
            closeDialog(dialog);
            // Opening on a tab still to come opens nothing.
            compare(dialogs.openManagement(WorkspaceManagementController.Wallet), null);
            compare(AppDialogs.isOpen("workspace_management"), false);
        }
    }
}
