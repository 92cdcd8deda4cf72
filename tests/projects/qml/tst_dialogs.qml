import QtQuick
import QtTest
import QtQuick.Controls
import Vesk.Core
import Vesk.UiKit
import Vesk.Projects

// The harness's context property is unknown to qmllint.
// qmllint disable unqualified

// The project dialogs over the demo account's shell: the create dialog's dismissal and submit,
// the delete dialog, the settings dialog's header, tabs and save, and the section and workflow
// dialogs it opens.
Item {
    id: window
    width: 1000
    height: 800

    ProjectDialogs {
        id: dialogs
        screens: harness.screens
        context: window
    }

    Component {
        id: editComponent
        ProjectMemberEditDialog {
        }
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
            compare(String(dialog.form.color).toUpperCase(), "#3D4351");
            compare(dialog.form.name, "");
            compare(dialog.form.description, "");
            compare(dialog.form.errorText, "");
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

        function test_share_dialog_saves_a_role_change() {
            const id = harness.siteId();
            const dialog = dialogs.open("share", id);
            tryCompare(dialog, "opened", true);
            const panel = dialog.panelState;
            tryVerify(() => panel.rows.length === 2, 10000);
            verify(panel.canManage);
            verify(findChild(dialog, "inviteBlock").visible);
            verify(findChild(dialog, "copyLinkButton").visible);
            const reza = panel.rows[1];
            verify(reza.editable);
            verify(!panel.rows[0].editable);
            panel.edit(reza.id, 0, reza.jobTitle);
            verify(findChild(dialog, "saveButton").visible);
            verify(!findChild(dialog, "closeButton").visible);
            panel.save();
            tryVerify(() => !panel.hasPendingChanges, 10000);
            verify(harness.toasts[harness.toasts.length - 1].endsWith(qsTrId("project_share.changes_saved_success")));
            tryVerify(() => panel.rows[1].role === 0, 10000);
            closeAll(dialog, "share_project_" + id);
        }

        function test_member_edit_dialog_is_kept_open_while_changed() {
            const dialog = createTemporaryObject(editComponent, window, {
                    "member": {
                        "id": "m1",
                        "name": "Reza",
                        "email": "",
                        "avatar": "",
                        "role": 1,
                        "jobTitle": "Engineer"
                    }
                });
            dialog.open();
            tryCompare(dialog, "opened", true);
            verify(!findChild(dialog, "saveButton").visible);
            // The job title says it may stay empty; the role menu gives each role its icon.
            tryVerify(() => findChild(dialog, "jobTitleOptional") !== null && findChild(dialog, "jobTitleOptional").visible);
            mouseClick(findChild(dialog, "projectRoleDropdown"));
            const overlay = dialog.Overlay.overlay;
            tryVerify(() => findChild(overlay, "roleIcon_guest") !== null);
            for (const role of ["manager", "member", "guest"])
                verify(findChild(overlay, "roleIcon_" + role).visible, role);
            // The current role's icon in the text colour, the others fainter.
            verify(findChild(overlay, "roleIcon_member").color !== findChild(overlay, "roleIcon_guest").color);
            mouseClick(findChild(dialog, "projectRoleDropdown"));
            tryVerify(() => !findChild(dialog, "projectRoleDropdown").menuShowing);
            verify(dialog.opened);
            findChild(dialog, "jobTitleField").edited(" Engineer ");
            verify(!findChild(dialog, "saveButton").visible);
            findChild(dialog, "jobTitleField").edited("");
            verify(findChild(dialog, "saveButton").visible);
            mouseClick(window, 5, 5);
            verify(dialog.opened);
            mouseClick(findChild(dialog, "saveButton"));
            tryCompare(dialog, "opened", false);
            compare(dialog.result.jobTitle, "");
            compare(dialog.result.role, 1);
        }

        function test_knowledge_files_empty_and_offline() {
            const id = harness.appId();
            const dialog = dialogs.open("edit", id);
            tryCompare(dialog, "opened", true);
            dialog.form.chooseTab("ai");
            tryVerify(() => !dialog.form.loadingFiles, 10000);
            tryVerify(() => findChild(dialog, "knowledgeEmpty") !== null && findChild(dialog, "knowledgeEmpty").visible);
            verify(findChild(dialog, "uploadButton").visible);
            harness.setOffline(true);
            tryVerify(() => findChild(dialog, "knowledgeOffline") !== null);
            harness.setOffline(false);
            closeAll(dialog, "project_settings_" + id);
        }

        function test_settings_dialog_header_tabs_and_save() {
            const id = harness.projectId(0);
            const dialog = dialogs.open("edit", id);
            tryCompare(dialog, "opened", true);
            const form = dialog.form;
            verify(form.canEdit);
            verify(findChild(dialog, "closeButton").visible);
            form.tapAdvanced();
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

        function test_sections_and_workflows_tabs_open_their_dialogs() {
            const id = harness.projectId(0);
            const settings = dialogs.open("edit", id);
            tryCompare(settings, "opened", true);
            const form = settings.form;
            form.chooseTab("sections");
            compare(form.tab, "sections");
            const empty = findChild(settings, "sectionsEmpty");
            tryVerify(() => empty.visible);

            // A touched section dialog ignores a click outside; Enter with a blank name does
            // nothing; the confirm adds the section.
            settings.openSection("");
            let section = AppDialogs.dialogFor("project_section_dialog");
            tryCompare(section, "opened", true);
            verify(!findChild(section, "confirmButton").enabled);
            section.form.name = "   ";
            section.form.submitIfReady();
            compare(section.form.nameError, "");
            section.form.name = "Design";
            mouseClick(window, 5, 5);
            verify(AppDialogs.isOpen("project_section_dialog"));
            verify(findChild(section, "confirmButton").enabled);
            section.form.submit();
            tryVerify(() => !AppDialogs.isOpen("project_section_dialog"));
            compare(form.sectionRows.length, 1);
            verify(!empty.visible);
            verify(findChild(settings, "saveButton").visible);
            settings.openSection("");
            section = AppDialogs.dialogFor("project_section_dialog");
            tryCompare(section, "opened", true);
            section.form.name = "Build";
            section.form.submit();
            tryVerify(() => !AppDialogs.isOpen("project_section_dialog"));

            // The workflow dialog offers both sections and starts on the first.
            form.chooseTab("workflows");
            settings.openWorkflow("");
            let workflow = AppDialogs.dialogFor("project_workflow_dialog");
            tryCompare(workflow, "opened", true);
            const dropdown = findChild(workflow, "sectionDropdown");
            verify(dropdown.visible);
            compare(workflow.form.sectionName, "Design");
            mouseClick(dropdown);
            const menu = findChild(dropdown, "menu");
            tryCompare(menu, "opened", true);
            mouseClick(findChild(menu.contentItem, "option1"));
            compare(workflow.form.sectionName, "Build");
            workflow.form.name = "Review";
            workflow.form.submit();
            tryVerify(() => !AppDialogs.isOpen("project_workflow_dialog"));
            compare(form.workflowRows.length, 1);
            compare(form.workflowRows[0].sectionName, "\u2068Build\u2069");

            // Editing without a change cannot confirm; deleting the section takes its workflow.
            settings.openWorkflow(form.workflowRows[0].id);
            workflow = AppDialogs.dialogFor("project_workflow_dialog");
            tryCompare(workflow, "opened", true);
            verify(!findChild(workflow, "confirmButton").enabled);
            workflow.close();
            tryVerify(() => !AppDialogs.isOpen("project_workflow_dialog"));
            form.deleteSection(form.sectionRows[1].id);
            compare(form.workflowRows.length, 0);
            form.discard();
            closeAll(settings, "project_settings_" + id);
        }
    }
}
