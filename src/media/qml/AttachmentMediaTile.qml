import QtQuick
import Vesk.Media
import Vesk.UiKit

// The tile of a picture or video attachment: its picture (blurred, by drawing it from a few
// pixels, until the file is downloaded), the download control in its centre, the zoom or play
// badge once downloaded and the size badge before.
Rectangle {
    id: root

    required property AttachmentViewState viewState
    property bool isOwnMessage: false
    property var foregroundColor: undefined
    property bool inGrid: false

    readonly property bool downloaded: viewState.downloaded
    readonly property bool isVideo: viewState.presentation.isVideo
    readonly property bool hovered: mouse.containsMouse

    implicitWidth: viewState.presentation.tileSize.width
    implicitHeight: viewState.presentation.tileSize.height
    radius: inGrid ? 4 : 12
    color: AppColors.text8
    border.width: 1
    border.color: isOwnMessage ? AppColors.infoSoft : AppColors.border
    clip: true

    // The sharp picture once downloaded; before, the same picture from 12 pixels across,
    // smoothed up to the tile: a blur without shaders.
    Image {
        id: picture
        anchors.fill: parent
        anchors.margins: 1
        source: root.viewState.pictureSource
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        cache: false
        smooth: true
        sourceSize.width: root.downloaded ? width * 2 : 12
        visible: status === Image.Ready
    }
    SkeletonShimmer {
        anchors.fill: parent
        visible: root.viewState.isLoading && picture.status !== Image.Ready
    }
    Column {
        anchors.centerIn: parent
        width: parent.width - 16
        spacing: 4
        visible: !root.isVideo && picture.status !== Image.Ready && !root.viewState.isLoading
        AppIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            asset: "assets/icons/common/image_close_outline.svg"
            size: 28
            color: AppColors.text80
        }
        AppText {
            width: parent.width
            text: root.viewState.presentation.displayName
            fontSize: 10
            weight: 500
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            maximumLineCount: 2
            wrapMode: Text.Wrap
            LayoutMirroring.enabled: false
        }
    }

    AttachmentDownloadControl {
        anchors.centerIn: parent
        visible: !root.downloaded
        viewState: root.viewState
        isOwnMessage: root.isOwnMessage
        foregroundColor: root.foregroundColor
    }

    Rectangle {
        objectName: "attachment_zoom_hover"
        anchors.centerIn: parent
        visible: root.downloaded && (root.hovered || root.isVideo)
        width: 40
        height: 40
        radius: 20
        color: AppColors.card
        border.width: 1
        border.color: AppColors.border
        AppIcon {
            anchors.centerIn: parent
            asset: root.isVideo ? "assets/icons/common/play_bold.svg" : "assets/icons/common/zoom_in_outline.svg"
            size: 18
            color: AppColors.text
        }
    }

    AppBadge {
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.leftMargin: 6
        anchors.bottomMargin: 6
        visible: !root.downloaded && root.viewState.hasFileSize && (!root.inGrid || root.hovered)
        label: root.viewState.sizeText
        variant: ColorRole.Info
        size: AppBadgeLook.Xs
        badgeStyle: AppBadgeLook.Soft
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        z: -1
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.viewState.openMedia()
    }
    AppShortcutTooltip {
        shown: mouse.containsMouse
        message: root.downloaded ? (root.isVideo ? qsTrId("chat.play_video") : qsTrId("chat.zoom_image")) : (root.viewState.tooltipLabel !== "" ? root.viewState.tooltipLabel : qsTrId("chat.view_image"))
    }
}
