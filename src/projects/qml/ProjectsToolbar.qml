import QtQuick
import Vesk.UiKit
import Vesk.Projects

// Above the page's content on a wide page: the sort menu and the layout toggle at the start,
// the new-project button at the end.
Item {
    id: root

    required property ProjectsPageModel page
    property var createAction: null
    // The window's width decides whether the button shows its label.
    property real windowWidth: width

    objectName: "projectsToolbar"
    implicitHeight: 32

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        ProjectsSortDropdown {
            anchors.verticalCenter: parent.verticalCenter
            sort: root.page.sort
            sortChangedAction: value => root.page.sort = value
        }
        ProjectsViewModeToggle {
            anchors.verticalCenter: parent.verticalCenter
            value: root.page.viewMode
            changedAction: value => root.page.viewMode = value
        }
    }

    NewProjectButton {
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        compact: !root.page.newProjectButtonShowsLabel(root.windowWidth)
        pressAction: root.createAction
    }
}
