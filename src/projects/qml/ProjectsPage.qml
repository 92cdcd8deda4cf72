pragma ComponentBehavior: Bound
import QtQuick
import Vesk.UiKit
import Vesk.Projects

// The page of "/projects": the current workspace's projects as a grid of tiles or a list of
// rows, with the statistics above them and, on a wide page, the toolbar floating over the top;
// an empty state for each filter, or the offline state. The window's header carries the title
// and the filter bar.
Item {
    id: root

    required property ProjectScreens screens
    // The window's width: below 600 the page is compact and shows no toolbar.
    property real windowWidth: width
    // Called with the project id and the action: "share", "edit", "delete"; and with "create".
    // The dialogs are opened by the page's host.
    property var dialogAction: null
    property bool motionEnabled: true
    // The height of the window's header over a compact page (it carries the filter and sort).
    property real topInset: 0

    readonly property ProjectsPageModel page: pageModel
    readonly property bool compact: root.pageModel.isCompact(windowWidth)
    readonly property bool listMode: pageModel.viewMode === ProjectsPageModel.List
    property ProjectsPageModel pageModel: screens.newPage(root)

    function ask(action, projectId) {
        const open = root.dialogAction;
        if (typeof open === "function")
            open(action, projectId);
    }
    function create() {
        if (root.pageModel.mayManage())
            root.ask("create", "");
    }
    function chosen(key, projectId) {
        if (key === "pin")
            root.pageModel.togglePin(projectId);
        else if (key === "archive")
            root.pageModel.toggleArchive(projectId);
        else if (key === "share") {
            if (root.pageModel.mayShare())
                root.ask("share", projectId);
        } else if (key === "edit")
            root.ask("edit", projectId);
        else if (key === "delete") {
            if (root.pageModel.mayManage())
                root.ask("delete", projectId);
        }
    }

    objectName: "projectsPage"

    Flickable {
        id: scroller
        anchors.fill: parent
        anchors.topMargin: root.compact ? Math.max(8, root.topInset) : 52 + toolbar.height + 12
        contentHeight: body.implicitHeight + 24
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: body
            x: 16
            width: scroller.width - 32
            spacing: 12

            AppLoadingProgress {
                objectName: "refreshingLine"
                width: parent.width
                visible: root.pageModel.loading && root.pageModel.hasProjects
                label: qsTrId("loading.refreshing")
                motionEnabled: root.motionEnabled
            }

            ProjectsStatsCard {
                width: parent.width
                page: root.pageModel
            }

            AppLoadingSkeleton {
                objectName: "projectsSkeleton"
                width: parent.width
                visible: root.pageModel.loading && !root.pageModel.hasProjects
                layout: root.listMode ? AppLoadingSkeleton.Rows : AppLoadingSkeleton.Grid
                itemCount: 6
                motionEnabled: root.motionEnabled
            }

            ProjectsEmptyState {
                width: parent.width
                visible: !(root.pageModel.loading && !root.pageModel.hasProjects) && root.pageModel.projects.length === 0
                filter: root.pageModel.filter
                offline: root.pageModel.offline
                createAction: () => root.create()
                retryAction: () => root.pageModel.retry()
            }

            Grid {
                id: grid
                objectName: "projectsGrid"
                readonly property real cellWidth: (width - (columns - 1) * columnSpacing) / columns
                width: parent.width
                visible: !root.listMode && root.pageModel.projects.length > 0
                columns: root.pageModel.gridColumns(width)
                columnSpacing: 12
                rowSpacing: 12
                Repeater {
                    model: grid.visible ? root.pageModel.entries : null
                    delegate: ProjectGridCard {
                        required property string projectId
                        width: grid.cellWidth
                        openAction: () => root.pageModel.open(projectId)
                        pinAction: () => root.chosen("pin", projectId)
                        menuAction: key => root.chosen(key, projectId)
                    }
                }
            }

            Column {
                objectName: "projectsList"
                width: parent.width
                visible: root.listMode && root.pageModel.projects.length > 0
                spacing: 8
                Repeater {
                    model: parent.visible ? root.pageModel.entries : null
                    delegate: ProjectCard {
                        required property string projectId
                        width: parent ? parent.width : 0
                        openAction: () => root.pageModel.open(projectId)
                        pinAction: () => root.chosen("pin", projectId)
                        menuAction: key => root.chosen(key, projectId)
                    }
                }
            }
        }
    }

    ProjectsToolbar {
        id: toolbar
        y: 52
        width: parent.width
        visible: !root.compact
        page: root.pageModel
        windowWidth: root.windowWidth
        createAction: () => root.create()
    }
}
