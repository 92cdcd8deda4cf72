import QtQuick
import QtTest
import Vesk.Core
import Vesk.UiKit
import Vesk.Projects

// The harness's context property is unknown to qmllint.
// qmllint disable unqualified

// The project dialogs over the demo account's shell: the create dialog's dismissal and submit,
// the delete dialog, and the settings dialog's header, announced tabs and save.
Item {
    id: window
    width: 1000
    height: 800

    ProjectDialogs {
        id: dialogs
        screens: harness.screens
        context: window
    }

    TestCase {
        name: "ProjectDialogs"
        when: windowShown

        function init() {
            harness.clearToasts();
            harness.setOffline(false);
            tryVerify(() => harness.projectCount > 0, 10000);
        }

        function closeAll(dialog, id) {
            dialog.close();
            tryVerify(() => !AppDialogs.isOpen(id));
        }

        function test_create_dialog_keeps_input_and_creates_with_icon_and_colour() {
            const dialog = dialogs.open("create", "");
            tryCompare(dialog, "opened", true);
            compare(dialog.form.iconName, "folder");
            verify(dialog.form.canDismiss);
            // Touched: a click outside no longer closes it.
            dialog.form.iconName = "moon";
            dialog.form.color = ProjectAppearance.swatchValue(3);
            mouseClick(window, 5, 5);
            verify(AppDialogs.isOpen("create_project"));
            verify(!dialog.form.canSubmit);
            dialog.form.name = "Launch";
            const before = harness.projectCount;
            dialog.form.submitForm();
            tryVerify(() => !AppDialogs.isOpen("create_project"), 10000);
            compare(harness.projectCount, before + 1);
            const body = harness.lastBody("POST", "projects/");
            compare(body.icon, "moon");
            compare(String(body.color).toUpperCase(), "#2590B8");
        }

        function test_delete_dialog_deletes_and_closes() {
            const created = harness.projectId(0);
            const dialog = dialogs.open("delete", created);
            tryCompare(dialog, "opened", true);
            verify(dialogs.open("delete", created) === null);
            dialog.form.confirmDelete();
            tryVerify(() => !AppDialogs.isOpen("delete_project_" + created), 10000);
            verify(harness.toasts[harness.toasts.length - 1].endsWith(qsTrId("projects.delete_dialog.success_message")));
        }

        function test_settings_dialog_header_tabs_and_save() {
            const id = harness.projectId(0);
            const dialog = dialogs.open("edit", id);
            tryCompare(dialog, "opened", true);
            const form = dialog.form;
            verify(form.canEdit);
            verify(findChild(dialog, "closeButton").visible);
            form.chooseTab("sections");
            compare(form.tab, "general");
            verify(harness.toasts[0].endsWith(qsTrId("project_settings.coming_soon")));
            form.name = form.name + " v2";
            verify(findChild(dialog, "saveButton").visible);
            verify(!findChild(dialog, "closeButton").visible);
            form.save();
            tryVerify(() => !form.hasUnsavedChanges, 10000);
            verify(findChild(dialog, "closeButton").visible);
            form.chooseTab("ai");
            compare(form.tab, "ai");
            closeAll(dialog, "project_settings_" + id);
        }
    }
}
