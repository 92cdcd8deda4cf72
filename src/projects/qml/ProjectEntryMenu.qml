pragma ComponentBehavior: Bound
import QtQuick
import Vesk.UiKit

// The menu of a project entry: pin or unpin, archive or bring back, share, edit and delete.
// Choosing an item closes the menu first, then runs the action, so that a dialog the action
// opens lies above the page.
Rectangle {
    id: root

    property bool isPinned: false
    property bool isArchived: false
    // Called with "pin", "archive", "share", "edit" or "delete".
    property var chosenAction: null

    signal closeRequested

    function choose(key) {
        root.closeRequested();
        const action = root.chosenAction;
        if (typeof action === "function")
            action(key);
    }

    implicitWidth: 210
    implicitHeight: column.implicitHeight + 12
    radius: 12
    color: AppColors.card
    border.width: 1
    border.color: AppColors.border

    component MenuItem: Rectangle {
        id: item
        property string key
        property string label
        property string icon
        property color tint: AppColors.text
        width: parent ? parent.width : 198
        height: 32
        radius: 8
        color: mouse.containsMouse ? AppColors.text8 : "transparent"
        Behavior on color  {
            ColorAnimation {
                duration: AppMotion.hover
            }
        }
        Row {
            anchors.left: parent.left
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                asset: item.icon
                size: 15
                color: item.tint
            }
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                text: item.label
                fontSize: 12
                weight: 600
                color: item.tint
            }
        }
        MouseArea {
            id: mouse
            objectName: "menuItem_" + item.key
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: root.choose(item.key)
        }
    }

    Column {
        id: column
        anchors.fill: parent
        anchors.margins: 6

        MenuItem {
            key: "pin"
            label: root.isPinned ? qsTrId("projects.unpin_project") : qsTrId("projects.pin_project")
            icon: root.isPinned ? "assets/icons/common/pin-bold.svg" : "assets/icons/common/pin-outline.svg"
        }
        MenuItem {
            key: "archive"
            label: root.isArchived ? qsTrId("projects.unarchive_project") : qsTrId("projects.archive_project")
            icon: "assets/icons/common/document_zip_outline.svg"
        }
        MenuItem {
            key: "share"
            label: qsTrId("projects.share_project")
            icon: "assets/icons/common/share_outline.svg"
        }
        MenuItem {
            key: "edit"
            label: qsTrId("projects.edit_project")
            icon: "assets/icons/common/edit_square_outline.svg"
        }
        MenuItem {
            key: "delete"
            label: qsTrId("projects.delete_project")
            icon: "assets/icons/common/delete_outline.svg"
            tint: AppColors.error
        }
    }
}
