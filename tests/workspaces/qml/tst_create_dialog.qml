import QtQuick
import QtTest
import Vesk.Core
import Vesk.UiKit
import Vesk.Workspaces

// The harness's context properties (harness, screenshotDir) are unknown to qmllint.
// qmllint disable unqualified

// End to end on the stand-in: the create dialog with a typed name (the address follows it) and
// an invitee creates the workspace with that member and makes it the current one; an untouched
// dialog closes on Escape, a touched one does not.
Item {
    id: window
    width: 900
    height: 760

    WorkspaceDialogs {
        id: dialogs
        screens: harness.screens
        context: window
    }

    TestCase {
        name: "CreateWorkspaceDialog"
        when: windowShown

        function typeText(text) {
            for (let i = 0; i < text.length; ++i)
                keyClick(text[i]);
        }

        function test_an_untouched_form_closes_on_escape_and_a_touched_one_does_not() {
            let result = "none";
            const dialog = dialogs.openCreate(value => result = value);
            verify(dialog);
            tryCompare(dialog, "opened", true);
            compare(AppDialogs.isOpen("create_workspace"), true);
            mouseClick(findChild(dialog.contentItem, "descriptionField"));
            typeText("x");
            keyClick(Qt.Key_Escape);
            wait(50);
            compare(dialog.visible, true);
            mouseClick(findChild(dialog.contentItem, "cancelButton"));
            tryVerify(() => !AppDialogs.isOpen("create_workspace"));
            compare(result, null);
        }

        function test_a_created_workspace_with_an_invitee_becomes_current() {
            let result = "none";
            const dialog = dialogs.openCreate(value => result = value);
            tryCompare(dialog, "opened", true);
            const content = dialog.contentItem;
            mouseClick(findChild(content, "nameField"));
            typeText("Atlas Team");
            compare(dialog.form.slug.text, "atlas-team");
            const picker = findChild(content, "invitePicker");
            mouseClick(picker);
            typeText("reza@example.com");
            mouseClick(findChild(content, "addButton"));
            tryVerify(() => findChild(content, "invitee_reza@example.com") !== null);
            compare(dialog.form.invitees.length, 1);
            mouseClick(findChild(content, "createButton"));
            tryCompare(harness, "currentWorkspaceName", "Atlas Team", 10000);
            tryVerify(() => !AppDialogs.isOpen("create_workspace"));
            compare(result, harness.currentWorkspaceId);
            const body = harness.lastBody("POST", "businesses/");
            compare(body.name, "Atlas Team");
            compare(body.member_user_ids.length, 1);
            verify(harness.toasts[harness.toasts.length - 1].indexOf("Atlas Team") >= 0);
        }
    }
}
