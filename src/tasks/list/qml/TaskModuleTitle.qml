import QtQuick
import Vesk.UiKit
import Vesk.Tasks

// The tasks module's title: its icon, "sidebar.tasks" and, above zero, the module's count.
Rectangle {
    id: root

    required property TaskListScreenModel screens

    objectName: "taskModuleTitle"
    implicitWidth: row.implicitWidth + 24
    implicitHeight: 32
    radius: 16
    color: AppColors.card
    border.width: 1
    border.color: AppColors.border

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            asset: "assets/icons/modules/clipboard_check_outline.svg"
            size: 16
            color: AppColors.success
        }
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            text: qsTrId("sidebar.tasks")
            fontSize: 14
            weight: 600
        }
        AppBadge {
            objectName: "titleBadge"
            anchors.verticalCenter: parent.verticalCenter
            count: root.screens.titleCount
            variant: ColorRole.Success
            badgeStyle: AppBadgeLook.Filled
        }
    }
}
