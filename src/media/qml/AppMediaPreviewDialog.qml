import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Dialogs
import QtMultimedia
import Vesk.Core
import Vesk.Media
import Vesk.UiKit

// Plays one downloaded audio or video file: the program's own controls for audio, the video
// with its seek bar, play, volume, position, the speed menu and full screen for video, and a
// right-click menu on the video to copy or save the file. A file that cannot be played shows
// "chat.media_error" and no controls.
AppDialog {
    id: root

    property string filePath: ""
    property string title: ""
    property bool isVideo: true

    readonly property MediaPreviewState player: playerState

    width: Math.min((parent ? parent.width : 1048) - 48, isVideo ? 1000 : 520)
    padding: isVideo ? 0 : 20

    MediaPreviewState {
        id: playerState
        filePath: root.filePath
        isVideo: root.isVideo
    }

    onClosed: playerState.close()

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
                saveDialog.open();
            }
        }
    }

    FileDialog {
        id: saveDialog
        title: qsTrId("image_preview.save_dialog_title")
        fileMode: FileDialog.SaveFile
        onAccepted: {
            if (MediaFiles.copyFile(playerState.filePath, selectedFile))
                AppToasts.showTranslated("image_preview.saved_success", ColorRole.Success);
            else
                AppToasts.showTranslated("image_preview.save_failed", ColorRole.Error);
        }
    }

    Column {
        width: parent.width
        spacing: root.isVideo ? 0 : 12
        LayoutMirroring.enabled: I18n.rightToLeft
        LayoutMirroring.childrenInherit: true

        Item {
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
            height: Math.min(width / playerState.aspectRatio, (root.parent ? root.parent.height : 768) * 0.85 - 140)
            // literal colour: the black behind a playing video, in both themes
            color: "black"

            VideoOutput {
                id: video
                anchors.fill: parent
                anchors.bottomMargin: 44
                fillMode: VideoOutput.PreserveAspectFit
                Component.onCompleted: playerState.attachVideoOutput(video)
            }

            Row {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: 44
                spacing: 8
                leftPadding: 12
                rightPadding: 12
                AppIconButton {
                    anchors.verticalCenter: parent.verticalCenter
                    icon: playerState.playing ? "assets/icons/common/pause_bold.svg" : "assets/icons/common/play_bold.svg"
                    iconSize: 18
                    tooltip: qsTrId("chat.play_pause")
                    pressAction: function () {
                        playerState.togglePlay();
                    }
                }
                Slider {
                    id: seek
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 240
                    from: 0
                    to: playerState.sliderMaximum
                    value: playerState.sliderValue
                    enabled: playerState.sliderEnabled
                    onMoved: playerState.seekTo(value)
                    handle: Rectangle {
                        x: seek.leftPadding + seek.visualPosition * (seek.availableWidth - width)
                        y: seek.topPadding + seek.availableHeight / 2 - height / 2
                        width: 12
                        height: 12
                        radius: 6
                        color: AppColors.accent
                    }
                }
                AppText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: LocaleDigits.localDigits(playerState.timeText, I18n.language)
                    fontSize: 12
                    color: "white"
                }
                AppButton {
                    id: speedButton
                    objectName: "speedButton"
                    anchors.verticalCenter: parent.verticalCenter
                    label: playerState.rateText
                    variant: AppButtonLook.Ghost
                    pressAction: function () {
                        speedMenu.open();
                    }
                    Menu {
                        id: speedMenu
                        Repeater {
                            model: playerState.rates
                            MenuItem {
                                required property real modelData
                                height: 48
                                text: MediaFormats.formatPlaybackRate(modelData)
                                checkable: true
                                checked: modelData === playerState.rate // qmllint disable unqualified
                                onTriggered: playerState.setRate(modelData) // qmllint disable unqualified
                            }
                        }
                    }
                }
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
