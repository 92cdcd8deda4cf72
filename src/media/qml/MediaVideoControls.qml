import QtQuick
import QtQuick.Controls.Basic
import Vesk.Core
import Vesk.Media
import Vesk.UiKit

// The video preview's controls under the picture, the same in the dialog and in full screen:
// the seek bar (accent position and thumb; a drag holds the thumb under the pointer), then play
// or pause, the volume button (a tap mutes; the pointer over it shows its slider), the
// position, a gap, the speed menu and the full-screen button. A player's own chrome: white on
// black in both themes.
Column {
    id: root

    required property MediaPreviewState player
    readonly property Menu speedMenu: speedMenu

    // literal colour: the video's own chrome is white on black in both themes
    readonly property color chromeColor: "white"

    component BarButton: Item {
        id: button
        // literal colour: the video's own chrome is white on black in both themes
        readonly property color chromeColor: "white"
        property string icon: ""
        property real iconSize: 18
        property string tooltip: ""
        signal tapped

        implicitWidth: 36
        implicitHeight: 36

        Rectangle {
            anchors.centerIn: parent
            width: 32
            height: 32
            radius: 16
            color: button.chromeColor
            opacity: hover.containsMouse ? 0.16 : 0
            Behavior on opacity  {
                NumberAnimation {
                    duration: AppMotion.hover
                }
            }
        }
        AppIcon {
            anchors.centerIn: parent
            asset: button.icon
            size: button.iconSize
            color: button.chromeColor
        }
        MouseArea {
            id: hover
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: button.tapped()
        }
        AppShortcutTooltip {
            message: button.tooltip
            shown: hover.containsMouse
            verticalOffset: 16
        }
    }

    component ChromeSlider: Slider {
        id: track
        // literal colour: the video's own chrome is white on black in both themes
        readonly property color chromeColor: "white"
        background: Rectangle {
            x: track.leftPadding
            y: track.topPadding + track.availableHeight / 2 - height / 2
            width: track.availableWidth
            height: 3
            radius: 1.5
            color: track.chromeColor
            opacity: 0.3
        }
        Rectangle {
            x: track.leftPadding + (track.mirrored ? track.availableWidth - width : 0)
            y: track.topPadding + track.availableHeight / 2 - height / 2
            width: track.position * track.availableWidth
            height: 3
            radius: 1.5
            color: AppColors.accent
        }
        handle: Rectangle {
            x: track.leftPadding + track.visualPosition * (track.availableWidth - width)
            y: track.topPadding + track.availableHeight / 2 - height / 2
            width: 12
            height: 12
            radius: 6
            color: AppColors.accent
            visible: track.enabled
        }
    }

    ChromeSlider {
        id: seekBar
        objectName: "videoSeekBar"
        width: parent.width
        height: 20
        leftPadding: 12
        rightPadding: 12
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
        height: 44

        Row {
            anchors.left: parent.left
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4

            BarButton {
                objectName: "videoPlayButton"
                anchors.verticalCenter: parent.verticalCenter
                icon: root.player.playing ? "assets/icons/common/pause_bold.svg" : "assets/icons/common/play_bold.svg"
                tooltip: qsTrId("chat.play_pause")
                onTapped: root.player.togglePlay()
            }

            // The volume button and, while the pointer is over either, its slider.
            Item {
                id: volume
                objectName: "videoVolume"
                readonly property bool open: volumeHover.hovered
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: muteButton.width + (open ? volumeSlider.width : 0)
                implicitHeight: 36
                clip: true
                Behavior on implicitWidth  {
                    NumberAnimation {
                        duration: AppMotion.hover
                    }
                }
                HoverHandler {
                    id: volumeHover
                }
                BarButton {
                    id: muteButton
                    objectName: "videoMuteButton"
                    icon: root.player.volumeLevel === MediaPreviewState.High ? "assets/icons/common/volume_add_plus_outline.svg" : "assets/icons/common/volume_minus_outline.svg"
                    tooltip: root.player.muted ? qsTrId("chat.unmute") : qsTrId("chat.mute")
                    onTapped: root.player.toggleMute()
                    // A muted speaker is struck through.
                    Rectangle {
                        anchors.centerIn: parent
                        width: 22
                        height: 2
                        radius: 1
                        rotation: -45
                        color: root.chromeColor
                        visible: root.player.muted
                    }
                }
                ChromeSlider {
                    id: volumeSlider
                    objectName: "videoVolumeSlider"
                    anchors.left: muteButton.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 80
                    from: 0
                    to: 100
                    value: root.player.volume
                    onMoved: root.player.setVolume(value)
                }
            }

            AppText {
                objectName: "videoTimeText"
                anchors.verticalCenter: parent.verticalCenter
                leftPadding: 4
                text: LocaleDigits.localDigits(root.player.timeText, I18n.language)
                fontSize: 12
                weight: 500
                color: root.chromeColor
            }
        }

        Row {
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4

            Item {
                id: speed
                objectName: "speedButton"
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: speedText.implicitWidth
                implicitHeight: 36

                AppText {
                    id: speedText
                    objectName: "speedText"
                    anchors.centerIn: parent
                    leftPadding: 12
                    rightPadding: 12
                    text: LocaleDigits.localDigits(root.player.rateText, I18n.language)
                    fontSize: 12
                    weight: 600
                    color: root.chromeColor
                }
                MouseArea {
                    id: speedMouse
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: speedMenu.open()
                }
                AppShortcutTooltip {
                    message: speedMenu.opened ? "" : qsTrId("chat.playback_speed")
                    shown: speedMouse.containsMouse
                    verticalOffset: 16
                }
                Menu {
                    id: speedMenu
                    objectName: "speedMenu"
                    y: -height
                    Repeater {
                        model: root.player.rates
                        MenuItem {
                            required property real modelData
                            height: 48
                            text: LocaleDigits.localDigits(MediaFormats.formatPlaybackRate(modelData), I18n.language)
                            checkable: true
                            checked: modelData === root.player.rate // qmllint disable unqualified
                            onTriggered: root.player.setRate(modelData) // qmllint disable unqualified
                        }
                    }
                }
            }

            BarButton {
                objectName: "videoFullScreenButton"
                anchors.verticalCenter: parent.verticalCenter
                icon: root.player.fullScreen ? "assets/icons/common/shrink_outline.svg" : "assets/icons/common/enlarge_outline.svg"
                iconSize: 16
                tooltip: root.player.fullScreen ? qsTrId("chat.exit_full_screen") : qsTrId("chat.full_screen")
                onTapped: root.player.setFullScreen(!root.player.fullScreen)
            }
        }
    }
}
