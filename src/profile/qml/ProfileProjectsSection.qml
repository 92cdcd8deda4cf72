pragma ComponentBehavior: Bound
import QtQuick
import Vesk.UiKit
import Vesk.Projects

// The profile page's projects: the projects page's filter bar (its filter is shared with that
// page), a compact create button and one card per visible project, or the filter's empty state.
// Pin and archive go straight to the projects' view model, without the projects page's offline
// warning and toasts.
Column {
    id: root

    required property ProjectScreens screens
    // Called with the action ("create", "share", "edit", "delete") and the project id; the
    // dialogs are opened by the page's host.
    property var dialogAction: null
    property ProjectsPageModel pageModel: screens.newPage(root)
    // Whether the user may manage projects, asked without a notice when the section is built;
    // the cards' delete uses it.
    property bool mayManage: pageModel.mayManageSilently()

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
        else if (key === "share")
            root.ask("share", projectId);
        else if (key === "edit")
            root.ask("edit", projectId);
        else if (key === "delete" && root.mayManage)
            root.ask("delete", projectId);
    }

    objectName: "projectsSection"
    spacing: 12
    Component.onCompleted: pageModel.quietActions = true

    Item {
        width: parent.width
        height: Math.max(filterBar.implicitHeight, createButton.implicitHeight)
        ProjectsFilterBar {
            id: filterBar
            anchors.left: parent.left
            anchors.right: createButton.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            value: root.pageModel.filter
            activeCount: root.pageModel.statTotal
            pinnedCount: root.pageModel.statPinned
            archivedCount: root.pageModel.statArchived
            changedAction: value => root.pageModel.filter = value
        }
        NewProjectButton {
            id: createButton
            objectName: "profileCreateProjectButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            compact: true
            tooltip: qsTrId("projects.create_dialog.submit")
            pressAction: () => root.create()
        }
    }

    Column {
        objectName: "profileProjectsList"
        width: parent.width
        visible: root.pageModel.projects.length > 0
        spacing: 8
        Repeater {
            model: root.pageModel.entries
            delegate: ProjectCard {
                required property string projectId
                width: parent ? parent.width : 0
                openAction: () => root.pageModel.open(projectId)
                pinAction: () => root.chosen("pin", projectId)
                menuAction: key => root.chosen(key, projectId)
            }
        }
    }

    Item {
        width: parent.width
        height: emptyState.implicitHeight + 40
        visible: root.pageModel.projects.length === 0
        ProjectsEmptyState {
            id: emptyState
            y: 20
            width: parent.width
            filter: root.pageModel.filter
            createAction: () => root.create()
        }
    }
}
