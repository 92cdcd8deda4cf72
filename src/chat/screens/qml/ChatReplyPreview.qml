pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Chat
import Vesk.Core
import Vesk.Media
import Vesk.UiKit

// The bar above a composer while the user replies to a message or forwards one: who is
// replied to (or that a message is forwarded), a one-line preview, the first picture of the
// message, and a close button whose tap calls `onCancel`.
Item {
    id: root

    // The message as the wire writes it.
    property var message: ({})
    property bool isReply: true
    property var onCancel: null

    readonly property var preview: ChatThreadLooks.replyPreview(message)
    readonly property string senderName: preview.senderName !== undefined ? preview.senderName : ""
    readonly property color senderColor: AppAvatarLook.colorForName(AppColors.colors, senderName)

    implicitHeight: 52 + 8
    implicitWidth: 320

    AppShadow {
        readonly property var shadow: AppColors.cardShadow()
        width: bar.width
        height: bar.height
        radius: bar.radius
        blur: shadow.blurRadius
        offsetX: shadow.offsetX
        offsetY: shadow.offsetY
        color: shadow.color
    }

    Rectangle {
        id: bar
        width: parent.width
        height: 52
        radius: height / 2
        color: AppColors.card
        border.width: 1
        border.color: AppColors.border

        Row {
            anchors.fill: parent
            anchors.leftMargin: 10
            anchors.rightMargin: 10
            anchors.topMargin: 6
            anchors.bottomMargin: 6
            spacing: 0

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 36
                height: 36
                radius: 18
                color: Qt.rgba(root.senderColor.r, root.senderColor.g, root.senderColor.b, 0.2)
                AppIcon {
                    anchors.centerIn: parent
                    asset: root.isReply ? "assets/icons/common/reply_share_left_outline.svg" : "assets/icons/common/corner_right_up_outline.svg"
                    size: root.isReply ? 18 : 16
                    color: root.senderColor
                }
            }
            Item {
                width: 10
                height: 1
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 36 - 10 - 32 - (thumbnail.visible ? 34 + 8 : 0)
                AppText {
                    objectName: "replyTitle"
                    width: parent.width
                    textFormat: Text.StyledText
                    text: root.isReply ? I18n.fill(qsTrId("chat.replying_to"), [""]) + "<font color=\"" + root.senderColor + "\">" + root.senderName.replace(/&/g, "&amp;").replace(/</g, "&lt;") + "</font>" : qsTrId("chat.forwarded_message")
                    fontSize: 10
                    lineHeightPx: 14
                    weight: 700
                    color: AppColors.text60
                    elide: Text.ElideRight
                }
                AppText {
                    objectName: "replyPreviewText"
                    width: parent.width
                    text: root.preview.previewText !== undefined ? root.preview.previewText : ""
                    fontSize: 12
                    lineHeightPx: 16
                    weight: 500
                    color: AppColors.text60
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
            }
            AppChatReplyThumbnail {
                id: thumbnail
                objectName: "replyThumbnail"
                anchors.verticalCenter: parent.verticalCenter
                visible: root.preview.thumbnail !== undefined
                attachment: root.preview.thumbnail !== undefined ? root.preview.thumbnail : ({})
                size: 34
                cornerRadius: 6
            }
            Item {
                visible: thumbnail.visible
                width: 8
                height: 1
            }
            Rectangle {
                objectName: "replyClose"
                anchors.verticalCenter: parent.verticalCenter
                width: 32
                height: 32
                radius: 16
                color: AppColors.text8
                AppIcon {
                    anchors.centerIn: parent
                    asset: "assets/icons/common/close_remove_outline.svg"
                    size: 14
                    color: AppColors.text60
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: {
                        if (typeof root.onCancel === "function") {
                            const cancel = root.onCancel;
                            cancel();
                        }
                    }
                }
            }
        }
    }
}
