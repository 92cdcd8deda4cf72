import QtQuick
import Vesk.Media
import Vesk.UiKit

// The download control of an attachment, by its state: the saving ring, the progress ring with
// a cancel cross, the red retry circle, or the download circle.
Item {
    id: root

    required property AttachmentViewState viewState
    property bool isOwnMessage: false
    property var foregroundColor: undefined

    readonly property color ringColor: foregroundColor !== undefined ? foregroundColor : (isOwnMessage ? AppColors.info : AppColors.text)
    readonly property int control: viewState.control

    implicitWidth: 30
    implicitHeight: 30
    visible: control !== AttachmentViewState.NoControl

    AttachmentProgressRing {
        anchors.centerIn: parent
        visible: root.control === AttachmentViewState.SavingFile || root.control === AttachmentViewState.Progress
        width: 30
        height: 30
        progress: root.control === AttachmentViewState.Progress && root.viewState.sizeKnown ? root.viewState.progress : -1
        color: root.ringColor
        trackColor: root.isOwnMessage ? AppColors.info12 : AppColors.text8
    }
    AppIcon {
        anchors.centerIn: parent
        visible: root.control === AttachmentViewState.Progress
        asset: "assets/icons/common/close_remove_outline.svg"
        size: 14
        color: root.ringColor
    }
    Rectangle {
        anchors.centerIn: parent
        visible: root.control === AttachmentViewState.Retry || root.control === AttachmentViewState.StartDownload
        width: 28
        height: 28
        radius: 14
        color: root.control === AttachmentViewState.Retry ? AppColors.errorSoft : AppColors.infoSoft
        AppIcon {
            anchors.centerIn: parent
            asset: root.control === AttachmentViewState.Retry ? "assets/icons/common/refresh_right_outline.svg" : "assets/icons/common/arrow_down_outline.svg"
            size: root.control === AttachmentViewState.Retry ? 14 : 16
            color: root.control === AttachmentViewState.Retry ? AppColors.error : AppColors.info
        }
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        enabled: root.control !== AttachmentViewState.SavingFile
        cursorShape: Qt.PointingHandCursor
        onClicked: root.viewState.tapControl()
    }
    AppShortcutTooltip {
        shown: mouse.containsMouse
        message: root.control === AttachmentViewState.SavingFile ? qsTrId("loading.saving_file") : root.control === AttachmentViewState.Progress ? qsTrId("chat.cancel_download") : root.control === AttachmentViewState.Retry ? qsTrId("chat.download_failed") : qsTrId("chat.download_file")
    }
}
