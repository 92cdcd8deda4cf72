import QtQuick
import Vesk.Core
import Vesk.Media
import Vesk.UiKit

// The compact row of an attachment: a circle with the download control (or the file's icon
// once downloaded), the file name and its size or download progress. Given less than its
// implicit width (a bubble narrower than a long name asks for), the texts take what is left
// beside the circle and elide, so the circle stays inside.
Item {
    id: root

    required property AttachmentViewState viewState
    property bool isOwnMessage: false
    property var foregroundColor: undefined

    readonly property int control: viewState.control
    readonly property color tint: foregroundColor !== undefined ? foregroundColor : AppColors.info

    readonly property real textWidth: Math.min(Math.max(title.implicitWidth, subtitle.implicitWidth), 320 - 8 - 40 - 8)

    implicitWidth: 4 + 40 + 8 + textWidth + 4
    implicitHeight: Math.max(40, texts.implicitHeight) + 2

    Rectangle {
        id: circle
        objectName: "fileRowControl"
        anchors.left: parent.left
        anchors.leftMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        width: 40
        height: 40
        radius: 20
        // literal colour: white at 12 % on the caller's coloured bubble
        color: root.foregroundColor !== undefined ? Qt.rgba(1, 1, 1, 0.12) : AppColors.infoSoft
        AttachmentDownloadControl {
            anchors.centerIn: parent
            visible: root.control === AttachmentViewState.Progress || root.control === AttachmentViewState.SavingFile || root.control === AttachmentViewState.Retry
            viewState: root.viewState
            isOwnMessage: root.isOwnMessage
            foregroundColor: root.foregroundColor
        }
        AppIcon {
            anchors.centerIn: parent
            visible: root.control === AttachmentViewState.StartDownload
            asset: "assets/icons/common/arrow_down_outline.svg"
            size: 20
            color: root.tint
        }
        AppFileTypeIcon {
            objectName: "fileRowTypeIcon"
            anchors.centerIn: parent
            visible: root.control === AttachmentViewState.NoControl
            fileName: root.viewState.presentation.displayName
            isVideo: root.viewState.presentation.isVideo
            isAudio: root.viewState.presentation.isAudio
            size: 20
            color: root.tint
        }
    }

    Column {
        id: texts
        anchors.left: circle.right
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(0, Math.min(root.textWidth, root.width - 4 - 40 - 8 - 4))
        spacing: 2
        AppText {
            id: title
            objectName: "fileRowTitle"
            width: parent.width
            text: root.viewState.presentation.displayName !== "" ? root.viewState.presentation.displayName : qsTrId("chat.unnamed_file")
            fontSize: 12
            weight: 500
            color: root.foregroundColor !== undefined ? root.foregroundColor : AppColors.text
            elide: Text.ElideRight
            maximumLineCount: 2
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            // File names read left to right, aligned to the reading side.
            horizontalAlignment: I18n.rightToLeft ? Text.AlignRight : Text.AlignLeft
            LayoutMirroring.enabled: false
        }
        AppText {
            id: subtitle
            objectName: "fileRowSubtitle"
            width: parent.width
            text: root.viewState.subtitle === AttachmentViewState.SavingSubtitle ? qsTrId("loading.saving_file") : root.viewState.subtitle === AttachmentViewState.ProgressSubtitle ? root.viewState.progressText : root.viewState.subtitle === AttachmentViewState.FailedSubtitle ? qsTrId(root.viewState.failureKey) : root.viewState.sizeText
            fontSize: 10
            weight: 500
            color: root.foregroundColor !== undefined ? root.foregroundColor : root.viewState.subtitle === AttachmentViewState.FailedSubtitle ? AppColors.errorSoftContent : AppColors.infoSoftContent
            elide: Text.ElideRight
            horizontalAlignment: I18n.rightToLeft ? Text.AlignRight : Text.AlignLeft
            LayoutMirroring.enabled: false
        }
    }

    MouseArea {
        anchors.fill: parent
        z: -1
        cursorShape: Qt.PointingHandCursor
        onClicked: root.viewState.tapRow()
    }
}
