import QtQuick
import QtTest
import Vesk.Core
import Vesk.UiKit

Item {
    id: window
    width: 800
    height: 600

    AppToastHost {
        id: toasts
    }

    Component {
        id: simpleDialog
        AppDialog {
            contentItem: Item {
                implicitWidth: 100
                implicitHeight: 40
            }
        }
    }

    // A list row that opens its own dialog, as a delegate does: the dialog's component is the
    // row's, and the row may be rebuilt while the dialog is open.
    Component {
        id: rowComponent
        Item {
            id: row
            function openDialog(id, onResult) {
                return AppDialogs.showUniqueDialog(rowDialog, row, id, true, {
                        "label": "row 1"
                    }, onResult);
            }
            Component {
                id: rowDialog
                AppDialog {
                    property string label
                    contentItem: Item {
                        implicitWidth: 100
                        implicitHeight: 40
                    }
                }
            }
        }
    }

    Component {
        id: viewOutsideAnyWindow
        Item {
        }
    }

    AppOverlayPopup {
        id: headerPanel
        width: 100
        height: 60
    }
    AppOverlayPopup {
        id: promptMenu
        width: 100
        height: 60
    }

    TestCase {
        name: "OverlayRegistry"
        when: windowShown

        function test_opening_a_pop_up_closes_the_other() {
            headerPanel.open();
            tryVerify(() => headerPanel.opened);
            compare(AppOverlayRegistry.count(), 1);
            promptMenu.open();
            tryVerify(() => !headerPanel.visible);
            verify(promptMenu.visible);
            compare(AppOverlayRegistry.count(), 1);
            promptMenu.close();
            tryVerify(() => !promptMenu.visible);
            compare(AppOverlayRegistry.count(), 0);
        }
    }

    AppDeferredComponents {
        id: deferred
    }

    TestCase {
        name: "DeferredComponents"

        // A file is named beside this one, made once and kept; a missing one says why.
        function test_components_load_once_from_files_beside_the_declaring_one() {
            const cases = deferred.component("Cases.qml");
            verify(cases !== null);
            compare(cases.status, Component.Ready);
            verify(String(cases.url).endsWith("/Cases.qml"));
            verify(deferred.component("Cases.qml") === cases);
            const missing = deferred.component("NoSuchFile.qml");
            compare(missing.status, Component.Error);
            verify(missing.errorString().indexOf("NoSuchFile.qml") >= 0);
            gc();
            compare(deferred.component("Cases.qml").status, Component.Ready);
        }

        // A type of a module by its name, for a file that lies with another module.
        function test_types_of_modules_load_once_by_name() {
            const divider = deferred.type("Vesk.UiKit", "AppDivider");
            compare(divider.status, Component.Ready);
            verify(deferred.type("Vesk.UiKit", "AppDivider") === divider);
            const made = divider.createObject(window);
            verify(made instanceof AppDivider);
            made.destroy();
            compare(deferred.type("Vesk.UiKit", "NoSuchType").status, Component.Error);
        }
    }

    TestCase {
        name: "UniqueDialogs"
        when: windowShown

        function test_an_identifier_opens_one_dialog_at_a_time() {
            const results = [];
            const first = AppDialogs.showUniqueDialog(simpleDialog, window, "task_detail_1", true, {}, r => results.push(["first", r]));
            const second = AppDialogs.showUniqueDialog(simpleDialog, window, "task_detail_1", true, {}, r => results.push(["second", r]));
            verify(first !== null);
            compare(second, null);
            // The refused request hears null at once.
            compare(results, [["second", null]]);
            verify(AppDialogs.isOpen("task_detail_1"));

            // Another record's dialog may open beside it.
            const other = AppDialogs.showUniqueDialog(simpleDialog, window, "task_detail_2", true, {}, r => results.push(["other", r]));
            verify(other !== null);
            first.finish("done");
            tryVerify(() => !AppDialogs.isOpen("task_detail_1"));
            compare(results[1], ["first", "done"]);
            other.close();
            tryVerify(() => !AppDialogs.isOpen("task_detail_2"));
            compare(results[2], ["other", null]);

            // Once closed, the identifier opens again.
            const again = AppDialogs.showUniqueDialog(simpleDialog, window, "task_detail_1");
            verify(again !== null);
            again.close();
            tryVerify(() => !AppDialogs.isOpen("task_detail_1"));
        }

        function test_a_dialog_that_is_not_barrier_dismissible_stays_on_an_outside_click() {
            const dialog = AppDialogs.showUniqueDialog(simpleDialog, window, "payment_verify", false);
            tryVerify(() => dialog.opened);
            mouseClick(window, 5, 5);
            verify(AppDialogs.isOpen("payment_verify"));
            dialog.close();
            tryVerify(() => !AppDialogs.isOpen("payment_verify"));
        }

        // A view that has left its window (or is gone) still gets its dialog, on the root window.
        function test_a_caller_without_a_window_opens_on_the_root_window_data() {
            return [{
                    "tag": "detached view",
                    "detached": true
                }, {
                    "tag": "no view",
                    "detached": false
                }];
        }

        function test_a_caller_without_a_window_opens_on_the_root_window(data) {
            let result = "unset";
            const caller = data.detached ? createTemporaryObject(viewOutsideAnyWindow, null) : null;
            const dialog = AppDialogs.showUniqueDialog(simpleDialog, caller, "create_task", true, {}, r => result = r);
            verify(dialog !== null);
            tryVerify(() => dialog.opened);
            compare(dialog.parent, window.Window.window.contentItem);
            dialog.finish("created");
            tryVerify(() => result === "created");
            verify(!AppDialogs.isOpen("create_task"));
        }

        // The dialog outlives the row that asked for it: it still closes, gives its identifier
        // back and opens again, and the row, which is gone, hears nothing.
        function test_a_dialog_outlives_the_view_that_opened_it() {
            const row = createTemporaryObject(rowComponent, window);
            const results = [];
            const dialog = row.openDialog("task_detail_9", r => results.push(r));
            verify(dialog !== null);
            tryVerify(() => dialog.opened);
            compare(dialog.label, "row 1");
            row.destroy();
            wait(0);
            verify(dialog.opened);
            dialog.finish("saved");
            tryVerify(() => !AppDialogs.isOpen("task_detail_9"));
            compare(results.length, 0);
            const again = AppDialogs.showUniqueDialog(simpleDialog, window, "task_detail_9");
            verify(again !== null);
            again.close();
            tryVerify(() => !AppDialogs.isOpen("task_detail_9"));
        }

        function test_an_outside_click_closes_with_null() {
            let result = "unset";
            const dialog = AppDialogs.showUniqueDialog(simpleDialog, window, "image_preview", true, {}, r => result = r);
            tryVerify(() => dialog.opened);
            mouseClick(window, 5, 5);
            tryVerify(() => !AppDialogs.isOpen("image_preview"));
            tryVerify(() => result === null);
        }
    }

    TestCase {
        name: "DeleteConfirmation"
        when: windowShown

        function cleanup() {
            AppToasts.dismiss(AppToasts.currentId);
        }

        function test_confirming_runs_the_action_then_reports_success() {
            let confirmed = 0;
            let result = "unset";
            let second = "unset";
            AppDeleteConfirmation.show(window, {
                    "subjectName": "Budget"
                }, () => ++confirmed, r => result = r);
            AppDeleteConfirmation.show(window, {}, () => ++confirmed, r => second = r);
            // Same default identifier: the second request is refused at once.
            compare(second, null);
            const dialog = AppDialogs.dialogFor("delete_conversation");
            verify(dialog !== null);
            verify(dialog.title.endsWith("«Budget»"));
            tryVerify(() => dialog.opened);
            mouseClick(findChild(dialog.contentItem, "confirmButton"));
            tryVerify(() => result === true);
            compare(confirmed, 1);
            compare(AppToasts.variant, ColorRole.Info);
            compare(AppToasts.message, qsTrId("ai.conversation_deleted"));
        }

        function test_cancel_gives_false_and_no_toast() {
            let result = "unset";
            let confirmed = 0;
            AppDeleteConfirmation.show(window, {
                    "dialogId": "delete-task",
                    "notifySuccess": true
                }, () => ++confirmed, r => result = r);
            const dialog = AppDialogs.dialogFor("delete-task");
            tryVerify(() => dialog.opened);
            mouseClick(findChild(dialog.contentItem, "cancelButton"));
            tryVerify(() => result === false);
            compare(confirmed, 0);
            compare(AppToasts.currentId, 0);
        }

        function test_without_success_notice_the_action_still_runs() {
            let confirmed = 0;
            let result = "unset";
            AppDeleteConfirmation.show(window, {
                    "dialogId": "chat-remove-member",
                    "notifySuccess": false
                }, () => ++confirmed, r => result = r);
            const dialog = AppDialogs.dialogFor("chat-remove-member");
            tryVerify(() => dialog.opened);
            mouseClick(findChild(dialog.contentItem, "confirmButton"));
            tryVerify(() => result === true);
            compare(confirmed, 1);
            compare(AppToasts.currentId, 0);
        }
    }
}
