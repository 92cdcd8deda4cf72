import QtQuick
import QtTest
import Vesk.Core
import Vesk.UiKit
import Vesk.Tasks

// The harness's context properties (harness, screenshotDir) are unknown to qmllint.
// qmllint disable unqualified

// The create-task dialog over the stand-in: what its buttons allow, Escape with input, the
// checklist row, and its screenshots in Persian and English.
Rectangle {
    id: window
    width: 900
    height: 1000
    color: AppColors.surface
    LayoutMirroring.enabled: I18n.rightToLeft
    LayoutMirroring.childrenInherit: true

    CreateTaskDialog {
        id: dialog
        dialogState: harness.dialogState
    }

    TestCase {
        name: "CreateTaskDialog"
        when: windowShown

        function init() {
            harness.freshDialog();
            dialog.open();
            tryVerify(() => dialog.opened && !harness.dialogState.form.isLoadingMetadata, 10000);
        }

        function cleanup() {
            dialog.close();
            tryVerify(() => !dialog.visible, 2000);
            I18n.setLocale("fa");
        }

        function child(name) {
            return findChild(dialog.contentItem, name);
        }

        function test_title_of_spaces_keeps_create_disabled() {
            harness.dialogState.setTitle("   ");
            verify(!harness.dialogState.canCreate);
            compare(child("createTaskSubmit").pressAction, null);
            harness.dialogState.setTitle("Launch page");
            verify(harness.dialogState.canCreate);
            verify(child("createTaskSubmit").pressAction !== null);
        }

        function test_escape_with_input_keeps_it_open() {
            harness.dialogState.setTitle("Launch page");
            keyClick(Qt.Key_Escape);
            wait(100);
            verify(dialog.opened);
            // The Cancel button closes it.
            child("createTaskCancel").pressAction();
            tryVerify(() => !dialog.visible, 2000);
        }

        function test_checklist_progress() {
            verify(harness.dialogState.addChecklistEntry("Draft copy"));
            verify(!harness.dialogState.addChecklistEntry("   "));
            harness.dialogState.addChecklistEntry("Pick images");
            harness.dialogState.toggleChecklistEntry(0);
            compare(harness.dialogState.checklistDone, 1);
            compare(harness.dialogState.checklistItems.length, 2);
        }

        function test_screenshots_data() {
            return [{
                    "tag": "fa",
                    "language": "fa",
                    "title": "طراحی صفحهٔ اصلی"
                }, {
                    "tag": "en",
                    "language": "en",
                    "title": "Design the landing page"
                }];
        }

        function test_screenshots(data) {
            I18n.setLocale(data.language);
            harness.dialogState.setTitle(data.title);
            harness.dialogState.setPriority("high");
            harness.dialogState.chooseQuickDueDay(1);
            harness.dialogState.addChecklistEntry(data.language === "fa" ? "نوشتن متن" : "Write the copy");
            harness.dialogState.addChecklistEntry(data.language === "fa" ? "انتخاب تصویرها" : "Pick the images");
            harness.dialogState.toggleChecklistEntry(0);
            wait(400);
            const image = grabImage(window);
            verify(image.width > 0 && image.height > 0);
            image.save(screenshotDir + "/create_task_dialog_" + data.tag + ".png");
        }
    }
}
