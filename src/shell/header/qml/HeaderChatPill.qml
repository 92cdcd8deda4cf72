import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Shell

// The chat page's title pill while no room is open.
Rectangle {
    id: root

    property int unreadRooms: 0

    objectName: "headerChatPill"
    width: row.width + 24
    height: 32
    radius: 16
    color: AppColors.card
    border.width: 1
    border.color: AppColors.border

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            asset: "assets/icons/modules/circle_messages_3_outline.svg"
            size: 16
            color: AppColors.info
        }
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            text: qsTrId("sidebar.chat")
            fontSize: 14
            weight: 700
            maximumLineCount: 1
        }
        AppBadge {
            anchors.verticalCenter: parent.verticalCenter
            count: root.unreadRooms > 0 ? root.unreadRooms : undefined
            variant: ColorRole.Info
            badgeStyle: AppBadgeLook.Filled
            size: AppBadgeLook.Xs
        }
    }
}
