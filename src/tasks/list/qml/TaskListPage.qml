import QtQuick
import Vesk.UiKit
import Vesk.Ai
import Vesk.Tasks

// "/tasks" and a project's tasks: the filter bar, then the list that can always be pulled to
// refresh: the loading skeleton, the empty or offline state, or the groups of tasks. After its
// first frame the page makes the shell follow its project and opens the linked task; new route
// inputs run the affected step again (the task first). Collapsed groups live with the page.
// The file does without bound components: Qt 6.4's Loader refuses a component bound to its
// file, and the list's loader reaches the page by id (the linter's unqualified-access check is
// off around it).
Rectangle {
    id: root

    required property TaskListScreenModel screens
    // The route's project; empty on "/tasks".
    property string projectId: ""
    // The task a link names ("/tasks?task=<id>"); its detail opens once per id.
    property string taskId: ""
    property real windowWidth: root.Window.window ? root.Window.window.width : root.width
    // The platform's padding around the view (zero on a desktop window).
    property real topPadding: 0
    property real bottomPadding: 0
    // Group keys that are closed.
    property var collapsedGroups: ({})
    // Opens a location of the app (the project chips and their "more").
    property var navigate: null

    readonly property bool narrow: windowWidth < 600
    readonly property bool hasProject: projectId !== ""

    function toggleGroup(key) {
        const next = Object.assign({}, root.collapsedGroups);
        if (next[key] === true)
            delete next[key];
        else
            next[key] = true;
        root.collapsedGroups = next;
    }
    onCollapsedGroupsChanged: root.screens.groups.setCollapsedKeys(Object.keys(root.collapsedGroups))
    function showMenu(row, point) {
        root.menuWorkspace = root.screens.currentWorkspaceId();
        rowMenu.open(root, point, row);
    }
    function confirmDelete(row, workspaceId) {
        AppDeleteConfirmation.show(root, {
                "dialogId": "delete-task",
                "title": qsTrId("tasks.delete_task"),
                "message": qsTrId("tasks.delete_task_confirm"),
                "confirmLabel": qsTrId("common.delete"),
                "subjectName": row.title,
                "notifySuccess": false
            }, () => root.screens.deleteTask(row.taskId, workspaceId));
    }

    // The workspace the open row menu was opened in.
    property string menuWorkspace: ""

    objectName: "taskListPage"
    color: AppColors.card
    onTaskIdChanged: taskTimer.restart()
    onProjectIdChanged: projectTimer.restart()
    Component.onCompleted: {
        root.screens.groups.setCollapsedKeys(Object.keys(root.collapsedGroups));
        taskTimer.stop();
        projectTimer.stop();
        startTimer.restart();
    }

    // After the first frame the project is followed, then the linked task opens.
    Timer {
        id: startTimer
        interval: 0
        onTriggered: {
            root.screens.syncProject(root.projectId);
            root.screens.openRequestedTask(root, root.taskId);
        }
    }
    // Later route changes are followed after the frame, the task before the project.
    Timer {
        id: taskTimer
        interval: 0
        onTriggered: root.screens.openRequestedTask(root, root.taskId)
    }
    Timer {
        id: projectTimer
        interval: 1
        onTriggered: root.screens.syncProject(root.projectId)
    }

    Connections {
        target: root.screens
        function onFailureNotice(text) {
            AppToasts.show(text, ColorRole.Error);
        }
        // The create-task dialog arrives with task creation.
        function onDialogUnavailable() {
            AppToasts.showInfo(qsTrId("sidebar.coming_soon"));
        }
    }

    TaskRowMenu {
        id: rowMenu
        objectName: "taskRowMenuOpener"
        shareAction: row => {
            root.screens.copyLink(row.taskId);
            AppToasts.showTranslated("shell.link_copied", ColorRole.Success);
        }
        deleteAction: row => root.confirmDelete(row, root.menuWorkspace)
    }

    TaskFeedFilterBar {
        id: filterBar
        x: 12
        y: 52 + (root.narrow ? root.topPadding : 0)
        width: parent.width - 24
        screens: root.screens
        hideTabs: !root.hasProject && !root.narrow
        createAction: () => root.screens.openCreateTask()
    }

    // The list is made in the frames' spare time once the page's first frame is out: made with
    // the page (its view, the header's states and the pull to refresh), it held the window on
    // the way to the tasks. Until then the filter bar stands over the page's own colour, and the
    // list shows only once it is whole (its parts are in the scene while they are being made).
    // qmllint disable unqualified
    Loader {
        id: listLoader
        objectName: "taskListLoader"
        anchors.top: filterBar.bottom
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        asynchronous: true
        visible: listLoader.status === Loader.Ready
        // The task dialogs load once the page is whole.
        onLoaded: root.screens.prepareDialogs()
        sourceComponent: Component {
            TaskListView {
                screens: root.screens
                showProject: !root.hasProject
                footerHeight: root.narrow ? 96 + root.bottomPadding : 48
                toggleAction: key => root.toggleGroup(key)
                tapAction: taskId => root.screens.openTaskDetail(root, taskId)
                menuAction: (row, point) => root.showMenu(row, point)
                assigneesAction: taskId => root.screens.openAssignees(root, taskId)
                showQuickPicks: !root.hasProject
                projectAction: project => {
                    if (root.navigate)
                        root.navigate(root.screens.projectTasksLocation(project.id));
                }
                viewAllAction: () => {
                    if (root.navigate)
                        root.navigate("/projects");
                }
            }
        }
    }
    // qmllint enable unqualified
}
