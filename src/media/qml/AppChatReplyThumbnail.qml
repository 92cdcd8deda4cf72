import QtQuick
import Vesk.Media
import Vesk.UiKit

// The small picture of an attachment inside a reply quote: the picture covering the square,
// a small ring while it is fetched, else the icon of the attachment's kind (also when the
// bytes are no picture).
Item {
    id: root

    // The attachment as the wire writes it.
    property var attachment: ({})
    property real size: 34
    property real cornerRadius: 6
    // The colour around the thumbnail, which rounds the picture's corners.
    property color maskColor: AppColors.card

    readonly property ReplyThumbnailState thumbnailState: replyState

    implicitWidth: size
    implicitHeight: size

    ReplyThumbnailState {
        id: replyState
        attachment: root.attachment
    }

    Rectangle {
        anchors.fill: parent
        radius: root.cornerRadius
        color: Qt.rgba(AppColors.text8.r, AppColors.text8.g, AppColors.text8.b, AppColors.text8.a * 0.5)
    }

    Image {
        id: picture
        objectName: "replyThumbnailPicture"
        anchors.fill: parent
        source: replyState.pictureSource
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        cache: false
        smooth: true
        sourceSize.width: width * 2
        sourceSize.height: height * 2
        visible: status === Image.Ready
    }

    AppRoundMask {
        anchors.fill: parent
        visible: picture.visible
        circle: false
        radius: root.cornerRadius
        color: root.maskColor
    }

    Rectangle {
        anchors.fill: parent
        radius: root.cornerRadius
        color: "transparent"
        border.width: 0.5
        border.color: Qt.rgba(AppColors.border.r, AppColors.border.g, AppColors.border.b, AppColors.border.a * 0.4)
        antialiasing: true
    }

    AttachmentProgressRing {
        objectName: "replyThumbnailRing"
        anchors.centerIn: parent
        width: 14
        height: 14
        strokeWidth: 1.5
        color: AppColors.text60
        visible: replyState.isLoading && picture.status !== Image.Ready
    }

    AppIcon {
        objectName: "replyThumbnailIcon"
        anchors.centerIn: parent
        asset: replyState.fallbackIcon
        size: root.size * 0.55
        color: AppColors.text60
        visible: !replyState.isLoading && picture.status !== Image.Ready
    }
}
