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
    height: 1150
    color: AppColors.surface
    LayoutMirroring.enabled: I18n.rightToLeft
    LayoutMirroring.childrenInherit: true

    CreateTaskDialog {
        id: dialog
        dialogState: harness.dialogState
    }

    Component {
        id: assigneesDialog
        TaskAssigneesDialog {
        }
    }
    Component {
        id: reminderChip
        TaskReminderChip {
        }
    }
    Component {
        id: dateOption
        TaskDateOptionItem {
        }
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
        // Scrolls the dialog's body until the item is in view, for a click.
        function reveal(item) {
            const scroll = child("createTaskScroll");
            const top = item.mapToItem(scroll.contentItem, 0, 0).y;
            scroll.contentY = Math.max(0, Math.min(top - 40, scroll.contentHeight - scroll.height));
            wait(50);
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

        // A row toggles from its box and from its title; the done one is muted and struck
        // through; the delete mark removes exactly that row.
        function test_checklist_rows() {
            harness.dialogState.addChecklistEntry("Draft copy");
            harness.dialogState.addChecklistEntry("Pick images");
            const items = harness.dialogState.checklistItems;
            const box = child("task_creation_checklist_toggle_" + items[1].id);
            verify(box !== null);
            reveal(box);
            mouseClick(box);
            tryVerify(() => harness.dialogState.checklistItems[1].done);
            const titles = [];
            for (const item of [0, 1])
                titles.push(findChild(child("task_creation_checklist_toggle_" + items[item].id).parent, "checklistTitle"));
            verify(titles[1].font.strikeout);
            verify(!titles[0].font.strikeout);
            reveal(titles[0]);
            mouseClick(titles[0]);
            tryVerify(() => harness.dialogState.checklistItems[0].done);
            const remove = findChild(child("task_creation_checklist_toggle_" + items[1].id).parent, "checklistRemove");
            reveal(remove);
            mouseClick(remove);
            tryCompare(harness.dialogState.checklistItems, "length", 1);
            compare(harness.dialogState.checklistItems[0].title, "Draft copy");
        }

        // The add row opens the input line with the focus in it; Enter adds, a blank line
        // stays open.
        function test_checklist_input_opens_focused() {
            const add = child("createTaskAddChecklist");
            reveal(add);
            mouseClick(add);
            const line = child("createTaskChecklistField");
            tryVerify(() => line.visible && line.activeFocus);
            keyClick(Qt.Key_Space);
            keyClick(Qt.Key_Return);
            verify(line.visible);
            compare(harness.dialogState.checklistItems.length, 0);
            keyClick(Qt.Key_A);
            keyClick(Qt.Key_Return);
            tryCompare(harness.dialogState.checklistItems, "length", 1);
            verify(!line.visible);
        }

        // The pickers hang 6 px under their add control instead of over the chips.
        function test_pickers_open_under_their_trigger_data() {
            return [{
                    "tag": "assignee",
                    "trigger": "createTaskAddAssigneeMore",
                    "picker": "createTaskAssigneePicker"
                }, {
                    "tag": "tag",
                    "trigger": "createTaskAddTag",
                    "picker": "createTaskTagPicker"
                }];
        }
        function test_pickers_open_under_their_trigger(data) {
            const trigger = child(data.trigger);
            verify(trigger !== null && trigger.visible);
            reveal(trigger);
            mouseClick(trigger);
            const picker = findChild(trigger.parent, data.picker);
            tryVerify(() => picker.opened);
            const triggerBottom = trigger.mapToItem(null, 0, trigger.height).y;
            const pickerTop = picker.contentItem.parent.mapToItem(null, 0, 0).y;
            fuzzyCompare(pickerTop, triggerBottom + 6, 1);
            if (data.tag === "tag") {
                // A search no tag has offers the create row.
                picker.picker.searchText = "Brand new";
                tryVerify(() => findChild(picker.contentItem, "labelPickerCreateRow").visible);
            }
            picker.close();
            tryVerify(() => !picker.visible);
        }

        function test_checklist_progress() {
            verify(harness.dialogState.addChecklistEntry("Draft copy"));
            verify(!harness.dialogState.addChecklistEntry("   "));
            harness.dialogState.addChecklistEntry("Pick images");
            harness.dialogState.toggleChecklistEntry(0);
            compare(harness.dialogState.checklistDone, 1);
            compare(harness.dialogState.checklistItems.length, 2);
        }

        function test_assignees_dialog() {
            const people = [{
                    "id": "u1",
                    "display_name": "Sara Ahmadi",
                    "username": "sara",
                    "handle": "@sara",
                    "picture": ""
                }, {
                    "id": "u2",
                    "name": "Reza",
                    "handle": "",
                    "picture": ""
                }];
            const shown = assigneesDialog.createObject(window, {
                    "people": people
                });
            shown.open();
            tryVerify(() => shown.opened);
            compare(findChild(shown.contentItem, "assigneesCount").count, 2);
            verify(!findChild(shown.contentItem, "noAssignees").visible);
            compare(findChild(shown.contentItem, "assigneeList").count, 2);
            grabImage(window).save(screenshotDir + "/task_assignees_dialog.png");
            shown.people = [];
            verify(findChild(shown.contentItem, "noAssignees").visible);
            verify(!findChild(shown.contentItem, "assigneesCount").visible);
            shown.close();
            shown.destroy();
        }

        // A read-only chip shows the reminder with neither the clear mark nor the pick.
        function test_reminder_chip_modes() {
            // The chip stands in the window, under the modal dialog: close that first.
            dialog.close();
            tryVerify(() => !dialog.visible, 2000);
            const at = new Date(Date.now() + 3600 * 1000);
            let changes = 0;
            const chip = createTemporaryObject(reminderChip, window, {
                    "reminder": at,
                    "editable": false,
                    "changeAction": value => changes++
                });
            verify(findChild(chip, "reminderCaption").text.indexOf(" · ") > 0);
            verify(!findChild(chip, "reminderClear").visible);
            mouseClick(chip);
            wait(100);
            compare(changes, 0);
            chip.editable = true;
            verify(findChild(chip, "reminderClear").visible);
            mouseClick(findChild(chip, "reminderClear"));
            compare(changes, 1);
            chip.reminder = null;
            compare(findChild(chip, "reminderCaption").text, qsTrId("tasks.select_reminder"));
        }

        // The priority menu's entries carry their colour marks; the quick date menu opens at
        // the due chip's bottom-right corner and gives tomorrow at midnight.
        function test_menus() {
            const priority = child("createTaskPriority");
            reveal(priority);
            mouseClick(priority);
            const menu = findChild(priority, "menu");
            tryVerify(() => menu.opened);
            grabImage(window).save(screenshotDir + "/create_task_priority_menu.png");
            menu.close();
            tryVerify(() => !menu.visible);
            const due = child("createTaskDueDate");
            let picked = "unset";
            TaskDateMenus.showTaskDateMenu(due, null, day => picked = day);
            const options = [];
            tryVerify(() => {
                    const found = findChild(window.Window.contentItem, "taskDateOption1");
                    if (found)
                        options.push(found);
                    return found !== null && found.visible;
                });
            // Past the menu's entrance.
            wait(300);
            grabImage(window).save(screenshotDir + "/create_task_date_menu.png");
            const corner = due.mapToItem(null, due.width, due.height);
            const row = options[options.length - 1];
            const rowTop = row.mapToItem(null, 0, 0);
            verify(rowTop.y >= corner.y);
            mouseClick(row);
            tryVerify(() => picked !== "unset");
            compare(picked.getTime(), harness.dialogState.quickDay(1).getTime());
            compare(picked.getHours(), 0);
        }

        // A row of a caller's own date menu closes that menu first, then reports its day.
        function test_date_option_select() {
            const steps = [];
            const row = createTemporaryObject(dateOption, window, {
                    "option": 2
                });
            compare(row.label, qsTrId("tasks.day_after_tomorrow"));
            row.select(row, null, () => steps.push("close"), day => steps.push(day));
            compare(steps.length, 2);
            compare(steps[0], "close");
            compare(steps[1].getTime(), harness.dialogState.quickDay(2).getTime());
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
            const reminder = harness.dialogState.quickDay(1);
            reminder.setHours(9, 30);
            harness.dialogState.setReminderAt(reminder);
            if ((harness.dialogState.form.labels || []).length > 0)
                harness.dialogState.toggleLabel(harness.dialogState.form.labels[0].id);
            harness.dialogState.stageUrls([Qt.resolvedUrl("tst_create_task_dialog.qml")]);
            tryVerify(() => harness.dialogState.stagedFiles.length === 1 && !harness.dialogState.stagedFiles[0].preparing);
            wait(400);
            const image = grabImage(window);
            verify(image.width > 0 && image.height > 0);
            image.save(screenshotDir + "/create_task_dialog_" + data.tag + ".png");
        }
    }
}
