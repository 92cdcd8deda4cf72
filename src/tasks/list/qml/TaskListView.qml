import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Ai
import Vesk.Tasks

// The scrolling part of the task list: one list of group headers and rows (the groups model),
// so that only the rows on screen have views, always pulled to refresh; the loading skeleton,
// the empty or offline state and the refreshing line ride in its header.
// The file does without bound components: Qt 6.4 refuses to make a list's header or a
// delegate's loaded component from a bound one. Its components reach the view by id, so the
// linter's unqualified-access check is off for it.
// qmllint disable unqualified
ListView {
    id: view

    required property TaskListScreenModel screens
    property bool showProject: true
    property real footerHeight: 48
    // (key) for a header; (taskId) for the rows' taps; (row, globalPoint) for the menu.
    property var toggleAction: null
    property var tapAction: null
    property var menuAction: null
    property var assigneesAction: null
    // The global list's project chips lead to a project's own tasks (project), or to all
    // projects.
    property bool showQuickPicks: false
    property var projectAction: null
    property var viewAllAction: null

    objectName: "taskListScroll"
    clip: true
    flickableDirection: Flickable.VerticalFlick
    boundsBehavior: Flickable.DragOverBounds
    model: view.screens.hasTasks ? view.screens.groups : null

    AppRefreshIndicator {
        parent: view
        flickable: view
        refreshing: view.screens.isRefreshing
        refreshAction: () => view.screens.refresh()
    }

    header: Column {
        x: 16
        width: view.width - 32
        topPadding: 16
        spacing: 16
        // Without tasks the states fill the page, so that it can still be pulled.
        height: view.screens.hasTasks ? implicitHeight : Math.max(implicitHeight, view.height + 1 - view.footerHeight)

        ProjectQuickPickRow {
            objectName: "taskProjectQuickPicks"
            width: parent.width
            visible: view.showQuickPicks && projects.length > 0
            projects: view.screens.quickPicks
            maxCount: 7
            projectAction: project => {
                if (typeof view.projectAction === "function")
                    view.projectAction(project);
            }
            viewAllAction: () => {
                if (typeof view.viewAllAction === "function")
                    view.viewAllAction();
            }
        }

        Row {
            objectName: "refreshingLine"
            visible: (view.screens.isLoading || view.screens.isRefreshing) && view.screens.hasTasks
            spacing: 8
            AppSpinner {
                anchors.verticalCenter: parent.verticalCenter
                size: 14
            }
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTrId("loading.refreshing")
                fontSize: 12
                color: AppColors.text60
            }
        }

        // The states are made only when shown: a feed with tasks never pays for them.
        Loader {
            active: view.screens.isLoading && !view.screens.hasTasks
            visible: active
            width: parent.width
            sourceComponent: Component {
                AppLoadingSkeleton {
                    objectName: "taskListSkeleton"
                    layout: AppLoadingSkeleton.Cards
                    itemCount: 4
                }
            }
        }

        Loader {
            active: !view.screens.hasTasks && !view.screens.isLoading && view.screens.error === ""
            visible: active
            width: parent.width
            sourceComponent: Component {
                AppEmptyState {
                    objectName: "taskListEmpty"
                    maxContentWidth: 460
                    title: qsTrId("tasks.no_tasks_found")
                    description: qsTrId("tasks.no_tasks_desc")
                    icon: "assets/icons/modules/clipboard_check_outline.svg"
                    actionLabel: qsTrId("tasks.create_task")
                    actionIcon: "assets/icons/common/plus_outline.svg"
                    actionVariant: AppButtonLook.Success
                    actionHandler: () => view.screens.openCreateTask()
                }
            }
        }

        Loader {
            active: !view.screens.hasTasks && !view.screens.isLoading && view.screens.error !== ""
            visible: active
            width: parent.width
            sourceComponent: Component {
                AppEmptyState {
                    objectName: "taskListOffline"
                    maxContentWidth: 460
                    offline: true
                    title: view.screens.error
                    description: qsTrId("common.offline_desc")
                    actionLabel: qsTrId("common.retry")
                    actionVariant: AppButtonLook.Outline
                    actionHandler: () => view.screens.refresh()
                }
            }
        }

        // Keeps the spacing after a shown state.
        Item {
            width: 1
            height: 0
        }
    }

    footer: Item {
        width: 1
        height: view.footerHeight
    }

    // A page of rows shown anew (the first feed, a tab, a search) takes rows parked for reuse.
    reuseItems: true

    // A group's header (32 below the group before it), or one of its rows (the first 8 below
    // the header, the others under a divider). A row's parts are made in the frames' spare
    // time, a few rows a frame, so that the first screen of a feed never holds the window; until
    // then the row keeps the height its parts will have, so the list does not shift under them.
    delegate: Item {
        id: entry

        required property string kind
        required property string key
        required property string titleKey
        required property int count
        required property bool collapsed
        required property bool first
        required property var row

        readonly property real gap: kind === "group" ? (first ? 0 : 32) : (first ? 8 : 0)
        readonly property real pendingHeight: kind === "group" ? 28 : (first ? 0 : AppTheme.divider.space) + (row && row.showDetails === true ? 76 : 48)

        width: view.width
        height: gap + (shown.status === Loader.Ready ? shown.height : pendingHeight)

        Loader {
            id: shown
            x: 16
            y: entry.gap
            width: entry.width - 32
            asynchronous: entry.kind !== "group"
            sourceComponent: entry.kind === "group" ? groupHeader : taskRow
        }

        Component {
            id: groupHeader
            TaskListGroupHeader {
                key: entry.key
                titleKey: entry.titleKey
                count: entry.count
                collapsed: entry.collapsed
                height: 28
                toggleAction: view.toggleAction
            }
        }

        Component {
            id: taskRow
            Column {
                AppDivider {
                    visible: !entry.first
                    width: parent.width
                }
                TaskListRow {
                    width: parent.width
                    row: entry.row
                    showProject: view.showProject
                    tapAction: view.tapAction
                    toggleAction: taskId => view.screens.toggleCompletion(taskId)
                    menuAction: point => view.menuAction(entry.row, point)
                    assigneesAction: view.assigneesAction
                }
            }
        }
    }
}
