import QtQuick
import QtTest
import Vesk.UiKit
import Vesk.Tasks

// The harness's context properties (harness, screenshotDir) are unknown to qmllint.
// qmllint disable unqualified

// The task list page over the stand-in: every group in its order with the rows' due chips, a
// closed group staying closed across tabs, the tabs hidden on a wide global page, the linked
// task's detail dialog (the app's own) opening once per id, a row's tap opening it on the row's
// task, ticking a row, and the row menu's delete rule.
Rectangle {
    id: window
    width: 1000
    // Tall enough for every group to be on screen.
    height: 1600
    color: AppColors.surface

    Component {
        id: assigneesDialog
        TaskAssigneesDialog {
        }
    }

    Component {
        id: sortMenu
        TaskSortMenu {
        }
    }

    Component {
        id: anotherPage
        TaskListPage {
            width: 1000
            height: 800
            screens: harness.screens
            windowWidth: 1000
        }
    }

    TaskListPage {
        id: page
        anchors.fill: parent
        screens: harness.screens
        windowWidth: window.width
        navigate: location => page.visited.push(location)
        property var visited: []
    }

    TestCase {
        name: "TaskList"
        when: windowShown

        function initTestCase() {
            harness.useTaskDialogs(assigneesDialog);
            harness.addGroupedTasks();
            harness.makeForeign(harness.designTaskId());
            // The page has followed its (empty) project before the list is loaded again.
            wait(50);
            harness.screens.refresh();
            tryVerify(() => harness.screens.hasTasks && !harness.screens.isRefreshing && !harness.screens.isLoading, 10000);
        }

        function groupKeys() {
            return harness.screens.groups.keys();
        }
        function rowOf(taskId) {
            return harness.screens.groups.row(taskId);
        }

        // "created" has no row: the pill names it and the default row carries the check mark;
        // the menu offers the four other orders and a choice reaches the caller.
        function test_the_sort_control_names_created_and_marks_default() {
            let chosen = "";
            const menu = createTemporaryObject(sortMenu, window, {
                    "sort": "created",
                    "sortChangedAction": value => chosen = value
                });
            const select = menu.dropdown;
            compare(select.label, qsTrId("tasks.sort_created"));
            verify(select.label !== qsTrId("tasks.sort_default"));
            compare(select.selectedIndex, 0);
            mouseClick(select);
            tryVerify(() => select.menuShowing);
            const panel = findChild(select, "menu");
            compare(panel.width, 180);
            const due = findChild(panel.contentItem, "option1");
            verify(due !== null);
            // The rows come in one after another; a row is tapped once it is there.
            tryCompare(due, "opacity", 1);
            mouseClick(due);
            compare(chosen, "due");
            menu.sort = "due";
            compare(select.label, qsTrId("tasks.sort_due"));
            compare(select.selectedIndex, 1);
        }

        function test_everyGroupInOrderWithItsRows() {
            compare(groupKeys(), ["overdue", "today", "unscheduled", "future", "completed"]);
            for (const key of groupKeys())
                verify(findChild(page, "taskGroup_" + key), key);
            // Both tasks of today stay in today; only the one whose time has passed is overdue.
            const today = harness.screens.groups.taskIds("today");
            verify(today.includes("today-early") && today.includes("today-late"));
            compare(rowOf("today-late").overdue, false);
            if (new Date().getHours() > 0 || new Date().getMinutes() > 1)
                compare(rowOf("today-early").overdue, true);
            compare(rowOf("finished").done, true);
            compare(rowOf("finished").priorityRole, "");
            compare(rowOf("today-early").priorityRole, "error");
            verify(findChild(page, "taskRow_loose"));
        }

        function test_closedGroupStaysClosedAcrossTabs() {
            tryVerify(() => findChild(page, "taskGroup_completed"));
            const header = findChild(findChild(page, "taskGroup_completed"), "groupHeader");
            mouseClick(header);
            compare(page.collapsedGroups["completed"], true);
            harness.screens.setTab("following");
            tryVerify(() => !harness.screens.isLoading, 5000);
            harness.screens.setTab("mine");
            tryVerify(() => !harness.screens.isLoading && harness.screens.hasTasks, 5000);
            compare(page.collapsedGroups["completed"], true);
            // The closed group's rows have no views.
            tryVerify(() => findChild(page, "taskRow_finished") === null);
            verify(harness.screens.groups.taskIds("completed").includes("finished"));
            mouseClick(findChild(findChild(page, "taskGroup_completed"), "groupHeader"));
            compare(page.collapsedGroups["completed"], undefined);
        }

        // The global list leads to a project's own tasks and to all projects; a project's
        // list does not offer them.
        function test_projectQuickPicksOnTheGlobalListOnly() {
            const picks = findChild(page, "taskProjectQuickPicks");
            verify(picks.visible);
            const chip = findChild(picks, "projectChip");
            verify(chip !== null && chip.visible);
            page.visited = [];
            mouseClick(chip);
            mouseClick(findChild(picks, "viewAllProjectsChip"));
            compare(page.visited, ["/projects/" + harness.websiteProjectId + "/tasks", "/projects"]);
            page.projectId = harness.websiteProjectId;
            verify(!picks.visible);
            page.projectId = "";
            tryVerify(() => harness.selectedProject === "");
            tryVerify(() => !harness.screens.isLoading && harness.screens.hasTasks, 5000);
        }

        function test_tabsHiddenOnAWideGlobalPage() {
            const bar = findChild(page, "taskFeedFilterBar");
            compare(bar.hideTabs, true);
            compare(findChild(page, "taskTabs"), null, "not made while the header shows them");
            window.width = 560;
            compare(bar.hideTabs, false);
            tryCompare(findChild(page, "taskTabs"), "visible", true);
            window.width = 1000;
            compare(bar.hideTabs, true);
        }

        // The list is made after the page's first frame: the filter bar is there at once, the
        // list with its groups and rows once it is made.
        function test_aNewPageShowsItsListOnceMade() {
            const another = createTemporaryObject(anotherPage, window);
            verify(findChild(another, "taskSearchField"));
            tryVerify(() => findChild(another, "taskListLoader").visible, 5000);
            const list = findChild(another, "taskListScroll");
            verify(list);
            tryVerify(() => findChild(another, "taskRow_loose") !== null, 5000);
            const bar = findChild(another, "taskFeedFilterBar");
            compare(list.mapToItem(another, 0, 0).y, bar.y + bar.height, "under the filter bar");
            compare(list.height, another.height - bar.y - bar.height);
        }

        // "/tasks?task=<id>": the detail opens after the page is shown, and again for a new id.
        function test_linkedTaskOpensItsDetail() {
            page.taskId = "a";
            tryVerify(() => AppDialogs.isOpen("task_detail_a"));
            harness.dialogFor("task_detail_a").finish(null);
            tryVerify(() => !AppDialogs.isOpen("task_detail_a"));
            page.taskId = "b";
            tryVerify(() => AppDialogs.isOpen("task_detail_b"));
            verify(!AppDialogs.isOpen("task_detail_a"));
            harness.dialogFor("task_detail_b").finish(null);
            tryVerify(() => !AppDialogs.isOpen("task_detail_b"));
            page.taskId = "";
        }

        function test_rowTapOpensTheDetailWithTheRowsTask() {
            mouseClick(findChild(page, "taskRow_tomorrow"), 300, 12);
            tryVerify(() => AppDialogs.isOpen("task_detail_tomorrow"));
            const dialog = harness.dialogFor("task_detail_tomorrow");
            compare(dialog.objectName, "taskDetailDialog");
            // The row's task as it came, not its shown (isolated) title.
            compare(rowOf("tomorrow").title, "\u2068" + dialog.initialTask.title + "\u2069");
            // The dialog shows the row's task, the server's copy once it is in.
            tryCompare(dialog.model, "view", "task", 10000);
            tryVerify(() => !dialog.model.isLoading, 10000);
            const title = findChild(dialog.contentItem, "taskDetailTitle");
            verify(title !== null && title.visible);
            compare(title.text, rowOf("tomorrow").title);
            tryVerify(() => dialog.opened, 5000);
            waitForRendering(page);
            grabImage(window).save(screenshotDir + "/task_list_detail_open.png");
            dialog.finish(null);
            tryVerify(() => !AppDialogs.isOpen("task_detail_tomorrow"));
        }

        function test_tickMovesTheRowToCompleted() {
            const row = findChild(page, "taskRow_loose");
            const check = findChild(row, "rowCheck");
            verify(check.interactive);
            mouseClick(check);
            tryVerify(() => harness.screens.groups.taskIds("completed").includes("loose"));
            verify(!harness.screens.groups.taskIds("unscheduled").includes("loose"));
            // The row now stands in the completed group (its old view is gone).
            tryVerify(() => {
                    const moved = findChild(page, "taskRow_loose");
                    return moved !== null && moved.done;
                });
            // Clicked once the new row has been drawn and takes clicks (the first answer is in),
            // scrolled to as a user would: the completed group stands last.
            findChild(page, "taskListScroll").positionViewAtEnd();
            waitForRendering(page);
            tryVerify(() => findChild(findChild(page, "taskRow_loose"), "rowCheck").interactive, 15000);
            mouseClick(findChild(findChild(page, "taskRow_loose"), "rowCheck"));
            tryVerify(() => harness.screens.groups.taskIds("unscheduled").includes("loose"), 15000);
        }

        // A reload with the same tasks keeps the rows' views (and so their hover).
        function test_reloadKeepsTheRows() {
            const before = findChild(page, "taskRow_tomorrow");
            verify(before);
            harness.screens.refresh();
            tryVerify(() => !harness.screens.isRefreshing, 5000);
            compare(findChild(page, "taskRow_tomorrow"), before);
        }

        // Delete from the row menu asks first; confirmed, the row goes.
        function test_confirmedDeleteRemovesTheRow() {
            verify(rowOf("next-month").canDelete);
            mouseClick(findChild(page, "taskRow_next-month"), 300, 12, Qt.RightButton);
            const overlay = page.Window.contentItem;
            tryVerify(() => findChild(overlay, "deleteItem") !== null);
            mouseClick(findChild(overlay, "deleteItem"));
            tryVerify(() => AppDialogs.isOpen("delete-task"));
            harness.dialogFor("delete-task").finish(true);
            tryVerify(() => !harness.screens.groups.taskIds("future").includes("next-month"), 5000);
            tryVerify(() => !harness.screens.isRefreshing, 5000);
            verify(harness.screens.groups.row("next-month").taskId === undefined);
            tryVerify(() => findChild(overlay, "shareItem") === null);
        }

        // The row menu offers delete by the row rule: the user's own task with edit rights and
        // no word from the server offers it, someone else's does not.
        function test_deleteFollowsTheRowRule_data() {
            return [{
                    "tag": "own",
                    "taskId": "tomorrow",
                    "offered": true
                }, {
                    "tag": "someoneElses",
                    "taskId": harness.designTaskId(),
                    "offered": false
                }];
        }
        function test_deleteFollowsTheRowRule(data) {
            compare(rowOf(data.taskId).canDelete, data.offered);
            const overlay = page.Window.contentItem;
            tryVerify(() => findChild(overlay, "shareItem") === null);
            const row = findChild(page, "taskRow_" + data.taskId);
            mouseClick(row, 300, 12, Qt.RightButton);
            tryVerify(() => findChild(overlay, "shareItem") !== null);
            compare(findChild(page, "taskRowMenuOpener").row.taskId, data.taskId);
            const deleteItem = findChild(overlay, "deleteItem");
            compare(deleteItem !== null && deleteItem.visible, data.offered);
            keyClick(Qt.Key_Escape);
            tryVerify(() => findChild(overlay, "shareItem") === null);
        }
    }
}
