import QtQuick
import Vesk.UiKit

// The open conversation's title in a pill: a message icon and the title on one line, at most
// 260 wide.
Rectangle {
    id: root

    property string title: ""

    implicitWidth: row.implicitWidth + 24
    implicitHeight: 32
    radius: height / 2
    color: AppColors.card
    border.width: 1
    border.color: AppColors.border

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            asset: "assets/icons/common/circle_message_2_line_outline.svg"
            size: 16
            color: AppColors.text
        }
        AppText {
            objectName: "conversationTitle"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, 260)
            text: root.title
            fontSize: 14
            lineHeightPx: 18
            weight: 700
        }
    }
}
