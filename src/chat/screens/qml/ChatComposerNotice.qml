pragma ComponentBehavior: Bound
import QtQuick
import Vesk.UiKit

// What stands in the composer's place where the user may not post: the read-only notice, or
// in a channel the user has not joined, the prompt with its join button (`onJoin`).
Item {
    id: root

    property bool joinPrompt: false
    property var onJoin: null

    implicitWidth: 480
    implicitHeight: 48

    AppShadow {
        readonly property var shadow: AppColors.cardShadow()
        anchors.fill: bar
        radius: bar.radius
        blur: shadow.blurRadius
        offsetX: shadow.offsetX
        offsetY: shadow.offsetY
        color: shadow.color
    }
    Rectangle {
        id: bar
        width: root.width
        height: 48
        radius: 24
        color: AppColors.card
        border.width: 1
        border.color: AppColors.border

        AppIcon {
            id: icon
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            asset: root.joinPrompt ? "assets/icons/common/info_square_outline.svg" : "assets/icons/common/lock_bold.svg"
            size: 16
            color: AppColors.text60
        }
        AppText {
            objectName: root.joinPrompt ? "joinPromptText" : "readOnlyText"
            anchors.left: icon.right
            anchors.leftMargin: 8
            anchors.right: root.joinPrompt ? joinButton.left : parent.right
            anchors.rightMargin: root.joinPrompt ? 8 : 16
            anchors.verticalCenter: parent.verticalCenter
            text: root.joinPrompt ? qsTrId("chat.join_channel_prompt") : qsTrId("chat.channel_read_only")
            fontSize: 12
            maximumLineCount: 2
            color: AppColors.text80
        }
        Rectangle {
            id: joinButton
            objectName: "joinChannelButton"
            visible: root.joinPrompt
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            width: joinLabel.implicitWidth + 24
            height: 32
            radius: 16
            color: AppColors.success
            AppText {
                id: joinLabel
                anchors.centerIn: parent
                text: qsTrId("chat.join_channel")
                fontSize: 12
                weight: 600
                color: AppColors.onSuccess
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: {
                    const join = root.onJoin;
                    if (typeof join === "function")
                        join();
                }
            }
        }
    }
}
