import QtQuick
import QtQuick.Controls.Basic
import Vesk.Core
import Vesk.Media
import Vesk.UiKit

// The audio preview's own controls: the position slider, the time, rewind, play or pause,
// forward, and the volume.
Column {
    id: root

    required property MediaPreviewState player

    spacing: 12

    component Track: Slider {
        id: track
        background: Rectangle {
            x: track.leftPadding
            y: track.topPadding + track.availableHeight / 2 - height / 2
            width: track.availableWidth
            height: 4
            radius: 2
            color: AppColors.text8
            Rectangle {
                x: track.mirrored ? parent.width - width : 0
                width: track.position * parent.width
                height: parent.height
                radius: 2
                color: track.enabled ? AppColors.primary : AppColors.text40
            }
        }
        handle: Rectangle {
            x: track.leftPadding + track.visualPosition * (track.availableWidth - width)
            y: track.topPadding + track.availableHeight / 2 - height / 2
            width: 14
            height: 14
            radius: 7
            color: AppColors.card
            border.width: 2
            border.color: track.enabled ? AppColors.primary : AppColors.text40
        }
    }

    Track {
        objectName: "positionSlider"
        width: parent.width
        from: 0
        to: root.player.sliderMaximum
        value: root.player.sliderValue
        enabled: root.player.sliderEnabled
        onMoved: root.player.dragSeek(value)
        onPressedChanged: {
            if (!pressed)
                root.player.endDragSeek();
        }
    }

    Item {
        width: parent.width
        height: 40

        AppText {
            objectName: "timeText"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            width: 160
            text: LocaleDigits.localDigits(root.player.timeText, I18n.language)
            fontSize: 12
            weight: 500
            elide: Text.ElideRight
        }

        Row {
            anchors.centerIn: parent
            spacing: 8
            AppIconButton {
                objectName: "rewindButton"
                anchors.verticalCenter: parent.verticalCenter
                icon: "assets/icons/common/replay_10_outline.svg"
                iconSize: 18
                tooltip: qsTrId("chat.rewind")
                pressAction: function () {
                    root.player.rewind();
                }
            }
            AppIconButton {
                objectName: "playButton"
                anchors.verticalCenter: parent.verticalCenter
                size: 40
                icon: root.player.playing ? "assets/icons/common/pause_bold.svg" : "assets/icons/common/play_bold.svg"
                iconSize: 22
                tooltip: qsTrId("chat.play_pause")
                pressAction: function () {
                    root.player.togglePlay();
                }
            }
            AppIconButton {
                objectName: "forwardButton"
                anchors.verticalCenter: parent.verticalCenter
                icon: "assets/icons/common/forward_10_outline.svg"
                iconSize: 18
                tooltip: qsTrId("chat.forward_ten")
                pressAction: function () {
                    root.player.forward();
                }
            }
        }

        Row {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 160
            spacing: 0
            AppIcon {
                objectName: "volumeDown"
                anchors.verticalCenter: parent.verticalCenter
                asset: "assets/icons/common/volume_minus_outline.svg"
                size: 18
                color: AppColors.text60
                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -2
                    onClicked: root.player.volumeDown()
                }
            }
            Track {
                objectName: "volumeSlider"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 44
                from: 0
                to: 100
                value: root.player.volume
                onMoved: root.player.setVolume(value)
            }
            AppIcon {
                objectName: "volumeUp"
                anchors.verticalCenter: parent.verticalCenter
                asset: "assets/icons/common/volume_add_plus_outline.svg"
                size: 18
                color: AppColors.text
                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -2
                    onClicked: root.player.volumeUp()
                }
            }
        }
    }
}
