import QtQuick
import QtTest
import Vesk.Core
import Vesk.UiKit
import Vesk.Workspaces

// The harness's context properties (harness, screenshotDir) are unknown to qmllint.
// qmllint disable unqualified

// The management dialog over the stand-in's demo account: the members tab offline with its
// retry, the owner's settings tab with its footer, a save reaching the server and the shell,
// the members tab's rows and the tabs still to come; a plain member's dialog with the members
// only; a new logo picked, cropped and uploaded.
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

        function test_0_members_that_cannot_load_offline_show_the_offline_state_until_a_retry_reloads_them() {
            tryCompare(harness, "currentWorkspaceId", harness.ownId, 10000);
            const path = "businesses/" + harness.ownId + "/members/";
            harness.dropRequests(path);
            const dialog = openOn(WorkspaceManagementController.Members);
            const content = dialog.contentItem;
            tryCompare(harness, "offline", true, 10000);
            tryVerify(() => findChild(content, "membersOffline") !== null && findChild(content, "membersOffline").visible, 10000);
            const offline = findChild(content, "membersOffline");
            compare(findChild(content, "memberList").visible, false);
            compare(findChild(content, "noMembers").visible, false);
            // A search finds nothing instead.
            dialog.controller.members.searchText = "x";
            tryCompare(findChild(content, "noMembers"), "visible", true);
            compare(offline.visible, false);
            dialog.controller.members.searchText = "";
            tryCompare(offline, "visible", true);

            // Back on the line, the retry reloads the app and the members.
            harness.serveRequests();
            wait(300);
            mouseClick(findChild(offline, "emptyStateAction"));
            tryCompare(harness, "offline", false, 10000);
            tryVerify(() => findChild(content, "memberList") !== null && findChild(content, "memberList").visible, 10000);
            verify(findChild(content, "member_m-sara"));
            closeDialog(dialog);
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
            compare(findChild(content, "workspaceName").text, "\u2068" + harness.currentWorkspaceName + "\u2069");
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
            // The scroll-edge buttons stand over the scroll view, not in its content: they stay
            // at the edges however far the list scrolls.
            const scroller = findChild(content, "membersScroller");
            const down = findChild(content, "scrollDown");
            compare(down.parent, scroller.parent);
            const downAt = down.mapToItem(scroller.parent, 0, 0).y;
            scroller.contentY = Math.max(0, scroller.contentHeight - scroller.height);
            compare(down.mapToItem(scroller.parent, 0, 0).y, downAt);
            scroller.contentY = 0;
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

        function test_3_a_picked_logo_is_cropped_and_uploaded() {
            harness.switchTo(harness.ownId);
            tryCompare(harness, "currentWorkspaceId", harness.ownId, 10000);
            const dialog = openOn(WorkspaceManagementController.Settings);
            const content = dialog.contentItem;
            const before = harness.storedLogo(harness.ownId);
            // The file the user would choose; the picker frames it in its cropper.
            const picker = findChild(content, "logoPicker");
            dialog.pickLogoAction = done => picker.showImageCropperDialog(harness.pictureBytes(), done);
            harness.clearToasts();
            mouseClick(findChild(content, "logoButton"));
            tryVerify(() => AppDialogs.isOpen("image_cropper"));
            const cropper = AppDialogs.dialogFor("image_cropper");
            tryCompare(cropper, "opened", true);
            tryVerify(() => cropper.cropper.hasSourceImage, 5000);
            mouseClick(findChild(cropper.contentItem, "saveButton"));
            tryVerify(() => !AppDialogs.isOpen("image_cropper"));
            tryVerify(() => harness.storedLogo(harness.ownId) !== before, 10000);
            tryCompare(dialog.controller, "avatarUrl", harness.storedLogo(harness.ownId), 10000);
            compare(harness.toasts, ["4 " + qsTrId("workspace.management.logo_updated_success")]);

            // Cancelling the cropper uploads nothing.
            const uploaded = harness.storedLogo(harness.ownId);
            harness.clearToasts();
            mouseClick(findChild(content, "logoButton"));
            tryVerify(() => AppDialogs.isOpen("image_cropper"));
            const second = AppDialogs.dialogFor("image_cropper");
            tryCompare(second, "opened", true);
            mouseClick(findChild(second.contentItem, "cancelButton"));
            tryVerify(() => !AppDialogs.isOpen("image_cropper"));
            wait(200);
            compare(harness.storedLogo(harness.ownId), uploaded);
            compare(harness.toasts.length, 0);
            closeDialog(dialog);
        }
    }
}
