import QtQuick
import Vesk.UiKit

// One section or workflow on the settings dialog's tabs: icon, name, a caption under it, and
// with the edit right its edit and delete buttons.
Rectangle {
    id: root

    property string asset: ""
    property string name: ""
    property string caption: ""
    property bool canEdit: false
    property string editTooltip: ""
    property string deleteTooltip: ""
    property var editAction: null
    property var deleteAction: null

    function run(action) {
        if (typeof action === "function")
            action();
    }

    implicitHeight: 52
    radius: 12
    color: AppColors.surface
    border.width: 1
    border.color: AppColors.border

    AppIcon {
        id: icon
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        asset: root.asset
        size: 16
        color: AppColors.text
    }
    Column {
        anchors.left: icon.right
        anchors.leftMargin: 10
        anchors.right: buttons.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        AppText {
            width: parent.width
            text: root.name
            fontSize: 13
            weight: 600
        }
        AppText {
            width: parent.width
            visible: text !== ""
            text: root.caption
            fontSize: 11
            color: AppColors.text60
        }
    }
    Row {
        id: buttons
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        visible: root.canEdit
        AppTooltipIconButton {
            objectName: "editButton"
            icon: "assets/icons/common/pencil_outline.svg"
            iconSize: 14
            tooltip: root.editTooltip
            tapAction: () => root.run(root.editAction)
        }
        AppTooltipIconButton {
            objectName: "deleteButton"
            icon: "assets/icons/common/delete_outline.svg"
            iconSize: 14
            iconColor: AppColors.error
            tooltip: root.deleteTooltip
            tapAction: () => root.run(root.deleteAction)
        }
    }
}
