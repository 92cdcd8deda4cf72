import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Dialogs
import QtMultimedia
import Vesk.Core
import Vesk.Media
import Vesk.UiKit

// Plays one downloaded audio or video file: the program's own controls for audio, the video
// with its seek bar, play, volume, position, the speed menu and full screen for video, and a
// right-click menu on the video to copy or save the file. Full screen fills the window with
// the video and its controls; Esc leaves it before it closes the dialog. A file that cannot
// be played shows "chat.media_error" and no controls.
AppDialog {
    id: root

    property string filePath: ""
    property string title: ""
    property bool isVideo: true

    readonly property MediaPreviewState player: playerState

    readonly property real windowWidth: parent ? parent.width : 1048
    readonly property real windowHeight: parent ? parent.height : 768

    width: playerState.fullScreen ? windowWidth : Math.min(windowWidth - 48, isVideo ? 1000 : 520)
    height: playerState.fullScreen ? windowHeight : implicitHeight
    // A popup sizes itself by its content only when that is a single item; the save dialog is
    // an item beside the column, so the column's height is given here.
    contentHeight: body.implicitHeight
    padding: isVideo ? 0 : 20
    closePolicy: playerState.fullScreen ? Popup.NoAutoClose : Popup.CloseOnEscape | Popup.CloseOnPressOutside

    background: Rectangle {
        radius: playerState.fullScreen ? 0 : 16
        color: AppColors.card
        border.width: playerState.fullScreen ? 0 : 1
        border.color: AppColors.border
    }

    MediaPreviewState {
        id: playerState
        filePath: root.filePath
        isVideo: root.isVideo
    }

    onClosed: playerState.close()

    Shortcut {
        sequence: "Esc"
        enabled: playerState.fullScreen
        onActivated: playerState.setFullScreen(false)
    }

    Component {
        id: fileMenu
        ImagePreviewMenu {
            forFile: true
            copyAction: function () {
                if (playerState.copyFileToClipboard())
                    AppToasts.showTranslated("chat.text_copied", ColorRole.Success);
                else
                    AppToasts.showTranslated("image_preview.copy_failed", ColorRole.Error);
            }
            saveAction: function () {
                // The file's own name (the last segment of its path), made safe.
                saveDialog.pick(MediaFormats.suggestedSaveFile(playerState.filePath));
            }
        }
    }

    AppFileDialog {
        id: saveDialog
        objectName: "mediaSaveDialog"
        titleKey: "image_preview.save_dialog_title"
        fileMode: FileDialog.SaveFile
        // The copy runs off the window's thread; its answer names the target it was for.
        property string savingTo
        onAccepted: {
            savingTo = String(selectedFile);
            MediaFiles.saveCopy(playerState.filePath, selectedFile);
        }
    }

    Connections {
        target: MediaFiles
        function onSaveFinished(target, saved) {
            if (String(target) !== saveDialog.savingTo)
                return;
            saveDialog.savingTo = "";
            if (saved)
                AppToasts.showTranslated("image_preview.saved_success", ColorRole.Success);
            else
                AppToasts.showTranslated("image_preview.save_failed", ColorRole.Error);
        }
    }

    Column {
        id: body
        width: parent.width
        spacing: root.isVideo ? 0 : 12
        LayoutMirroring.enabled: I18n.rightToLeft
        LayoutMirroring.childrenInherit: true

        Item {
            visible: !playerState.fullScreen
            width: parent.width
            height: root.isVideo ? 80 : 40
            AppIcon {
                id: headerIcon
                anchors.left: parent.left
                anchors.leftMargin: root.isVideo ? 20 : 0
                anchors.verticalCenter: parent.verticalCenter
                asset: root.isVideo ? "assets/icons/common/video_outline.svg" : "assets/icons/common/song_bold.svg"
                size: 20
                color: AppColors.text
            }
            Column {
                anchors.left: headerIcon.right
                anchors.leftMargin: 12
                anchors.right: closeButton.left
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                AppText {
                    width: parent.width
                    text: root.title
                    fontSize: 14
                    weight: 700
                    elide: Text.ElideRight
                }
                AppText {
                    width: parent.width
                    text: root.isVideo ? qsTrId("chat.video_preview") : qsTrId("chat.audio_preview")
                    fontSize: 12
                    color: AppColors.text60
                }
            }
            AppIconButton {
                id: closeButton
                objectName: "mediaPreviewClose"
                anchors.right: parent.right
                anchors.rightMargin: root.isVideo ? 20 : 0
                anchors.verticalCenter: parent.verticalCenter
                size: 28
                iconSize: 14
                pressAction: function () {
                    root.close();
                }
            }
        }

        AppText {
            objectName: "mediaError"
            visible: playerState.hasError
            width: parent.width
            height: 60
            text: qsTrId("chat.media_error")
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            maximumLineCount: 2
            elide: Text.ElideRight
            wrapMode: Text.Wrap
        }

        AppSpinner {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: !playerState.hasError && !playerState.hasPlayer
        }

        MediaAudioControls {
            objectName: "audioControls"
            visible: !playerState.hasError && playerState.hasPlayer && !root.isVideo
            width: parent.width
            player: playerState
        }

        Rectangle {
            objectName: "videoArea"
            visible: !playerState.hasError && playerState.hasPlayer && root.isVideo
            width: parent.width
            height: playerState.fullScreen ? root.availableHeight : Math.min(width / playerState.aspectRatio + controls.height, root.windowHeight * 0.85 - 80)
            // literal colour: the black behind a playing video, in both themes
            color: "black"

            VideoOutput {
                id: video
                anchors.fill: parent
                anchors.bottomMargin: controls.height
                fillMode: VideoOutput.PreserveAspectFit
                Component.onCompleted: playerState.attachVideoOutput(video)
            }

            MediaVideoControls {
                id: controls
                objectName: "videoControls"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                player: playerState
            }

            TapHandler {
                acceptedButtons: Qt.RightButton
                onPressedChanged: {
                    if (pressed && playerState.takeContextMenu())
                        AppContextMenus.showAppContextMenu(video, fileMenu, video.mapToGlobal(point.position.x, point.position.y));
                }
            }
        }
    }
}
