import QtQuick
import Vesk.UiKit

// The comment and attachment counters of a task card.
Rectangle {
    id: root

    property int commentCount: 0
    property int loadedComments: 0
    property int attachmentCount: 0
    property int loadedAttachments: 0

    readonly property int comments: commentCount >= 1 ? commentCount : loadedComments
    readonly property int attachments: attachmentCount >= 1 ? attachmentCount : loadedAttachments

    implicitWidth: row.implicitWidth + 12
    implicitHeight: 22
    radius: 11
    color: AppColors.dark ? AppColors.card : "white"
    border.width: 1
    border.color: AppColors.border

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4

        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.comments > 0
            asset: "assets/icons/common/circle_message_2_line_outline.svg"
            size: 12
            color: AppColors.text60
        }
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.comments > 0
            text: root.comments
            fontSize: 10
            weight: 600
            color: AppColors.text80
        }
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.comments > 0 && root.attachments > 0
            width: 1
            height: 10
            color: AppColors.border
        }
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.attachments > 0
            asset: "assets/icons/common/link_outline.svg"
            size: 12
            color: AppColors.text60
        }
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.attachments > 0
            text: root.attachments
            fontSize: 10
            weight: 600
            color: AppColors.text80
        }
    }
}
