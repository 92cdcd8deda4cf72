import QtQuick
import QtTest
import Vesk.Core
import Vesk.UiKit
import Vesk.Projects
import Vesk.Shell

// The harness's context properties (harness, screenshotDir) are unknown to qmllint.
// qmllint disable unqualified

// Renders the projects page as a grid and as a list, and the create, delete, share, edit-member,
// settings (general, AI, sections and workflows tabs), section, workflow and file-delete
// dialogs, in light and dark, Persian and English, to
// <build>/screenshots/projects.
Rectangle {
    id: window
    width: 1100
    height: 720
    color: AppColors.card
    LayoutMirroring.enabled: I18n.rightToLeft
    LayoutMirroring.childrenInherit: true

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
    Component {
        id: fileDeleteComponent
        ProjectFileDeleteDialog {
        }
    }

    // A narrow window's header over the page, with the filter and the sort menu in its second row.
    Component {
        id: narrowHeaderComponent
        Rectangle {
            width: 420
            height: 320
            color: AppColors.surface
            ModuleHeader {
                width: parent.width
                location: "/projects"
                projectScreens: harness.screens
            }
        }
    }

    Component {
        id: pageComponent
        ProjectsPage {
            anchors.fill: parent
            screens: harness.screens
            motionEnabled: false
        }
    }

    TestCase {
        name: "Screenshots"
        when: windowShown

        function cleanupTestCase() {
            AppColors.setDark(false, false);
            I18n.setLocale("fa");
        }

        function rows() {
            const list = [];
            for (const theme of ["light", "dark"])
                for (const language of ["fa", "en"])
                    list.push({
                            "tag": theme + "_" + language,
                            "dark": theme === "dark",
                            "language": language
                        });
            return list;
        }

        function shoot(name, tag) {
            // Past the entrance animations.
            wait(400);
            const image = grabImage(window);
            verify(image.width > 0 && image.height > 0, name);
            image.save(screenshotDir + "/" + name + "_" + tag + ".png");
        }

        function closeAll(dialog, id) {
            dialog.close();
            tryVerify(() => !AppDialogs.isOpen(id));
        }

        function test_dialogs_data() {
            return rows();
        }

        function test_dialogs(data) {
            AppColors.setDark(data.dark, false);
            I18n.setLocale(data.language);
            tryVerify(() => harness.projectCount > 0, 10000);
            const id = harness.projectId(0);
            let dialog = dialogs.open("create", "");
            tryCompare(dialog, "opened", true);
            dialog.form.name = data.language === "fa" ? "راه‌اندازی محصول" : "Product launch";
            dialog.form.iconName = "stars";
            dialog.form.color = ProjectAppearance.swatchValue(1);
            shoot("create_dialog", data.tag);
            dialog.finish(null);
            tryVerify(() => !AppDialogs.isOpen("create_project"));
            dialog = dialogs.open("delete", id);
            tryCompare(dialog, "opened", true);
            shoot("delete_dialog", data.tag);
            closeAll(dialog, "delete_project_" + id);
            dialog = dialogs.open("share", harness.siteId());
            tryCompare(dialog, "opened", true);
            tryVerify(() => dialog.panelState.rows.length > 0, 10000);
            shoot("share_dialog", data.tag);
            const member = dialog.panelState.rows[1];
            const edit = createTemporaryObject(editComponent, window, {
                    "member": member
                });
            edit.open();
            tryCompare(edit, "opened", true);
            shoot("member_edit_dialog", data.tag);
            edit.close();
            tryCompare(edit, "visible", false);
            closeAll(dialog, "share_project_" + harness.siteId());
            dialog = dialogs.open("edit", id);
            tryCompare(dialog, "opened", true);
            tryVerify(() => !dialog.form.loadingFiles, 10000);
            shoot("settings_general", data.tag);
            dialog.form.chooseTab("ai");
            shoot("settings_ai", data.tag);
            const confirm = createTemporaryObject(fileDeleteComponent, window, {
                    "fileName": "brief.pdf"
                });
            confirm.open();
            tryCompare(confirm, "opened", true);
            shoot("file_delete_dialog", data.tag);
            confirm.close();
            tryCompare(confirm, "visible", false);
            const fa = data.language === "fa";
            dialog.form.chooseTab("sections");
            dialog.openSection("");
            const section = AppDialogs.dialogFor("project_section_dialog");
            tryCompare(section, "opened", true);
            section.form.name = fa ? "طراحی" : "Design";
            section.form.description = fa ? "صفحه‌ها و نمونه‌ها" : "Screens and prototypes";
            shoot("section_dialog", data.tag);
            section.form.submit();
            tryVerify(() => !AppDialogs.isOpen("project_section_dialog"));
            shoot("settings_sections", data.tag);
            dialog.form.chooseTab("workflows");
            dialog.openWorkflow("");
            const workflow = AppDialogs.dialogFor("project_workflow_dialog");
            tryCompare(workflow, "opened", true);
            workflow.form.name = fa ? "بازبینی طرح" : "Design review";
            shoot("workflow_dialog", data.tag);
            workflow.form.submit();
            tryVerify(() => !AppDialogs.isOpen("project_workflow_dialog"));
            shoot("settings_workflows", data.tag);
            dialog.form.discard();
            closeAll(dialog, "project_settings_" + id);
        }

        function test_page_data() {
            return rows();
        }

        function test_page(data) {
            AppColors.setDark(data.dark, false);
            I18n.setLocale(data.language);
            const page = createTemporaryObject(pageComponent, window);
            tryVerify(() => harness.projectCount > 0 && !page.pageModel.loading, 10000);
            for (const mode of ["grid", "list"]) {
                page.pageModel.viewMode = mode === "grid" ? ProjectsPageModel.Grid : ProjectsPageModel.List;
                wait(400);
                const image = grabImage(window);
                verify(image.width > 0 && image.height > 0);
                image.save(screenshotDir + "/page_" + mode + "_" + data.tag + ".png");
            }
            page.pageModel.viewMode = ProjectsPageModel.Grid;
        }

        function test_narrow_header_data() {
            return rows();
        }

        function test_narrow_header(data) {
            AppColors.setDark(data.dark, false);
            I18n.setLocale(data.language);
            tryVerify(() => harness.projectCount > 0, 10000);
            const frame = createTemporaryObject(narrowHeaderComponent, window);
            const sort = findChild(frame, "headerProjectsSort");
            mouseClick(sort);
            tryCompare(findChild(sort, "menu"), "opened", true);
            wait(400);
            const image = grabImage(window);
            verify(image.width > 0 && image.height > 0);
            image.save(screenshotDir + "/narrow_header_" + data.tag + ".png");
            findChild(sort, "menu").close();
        }
    }
}
