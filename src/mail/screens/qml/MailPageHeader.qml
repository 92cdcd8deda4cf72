import QtQuick
import Vesk.UiKit

// The mail page's title in the window header: the mail icon in the mail accent, the title and,
// while there are unread letters, their number.
Rectangle {
    id: root

    property int unreadCount: 0

    objectName: "mailPageHeader"
    implicitWidth: content.implicitWidth + 24
    implicitHeight: 32
    radius: 16
    color: AppColors.card
    border.width: 1
    border.color: AppColors.border

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 8
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            asset: "assets/icons/modules/message_outline.svg"
            size: 16
            color: AppColors.error
        }
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            text: qsTrId("mail.title")
            fontSize: 14
            weight: 700
            maximumLineCount: 1
        }
        AppBadge {
            objectName: "mailUnreadBadge"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.unreadCount > 0
            count: root.unreadCount
            variant: ColorRole.Error
            badgeStyle: AppBadgeLook.Filled
            size: AppBadgeLook.Xs
        }
    }
}
