import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Shell

// The round refresh button of the title bar and the page headers. While the backend cannot be
// reached it widens into a pill in the warning colour that says so; a tap then checks again
// before refreshing. The icon turns while anything refreshes or checks. What it shows and
// whether it may be tapped come from its RefreshPillState.
Item {
    id: root

    property ShellChrome chrome: null
    // The page header's pill: takes no space while online.
    property bool onlyWhenOffline: false

    readonly property RefreshPillState pillState: pillState

    implicitWidth: pillState.absent ? 0 : pillBox.width
    implicitHeight: pillState.absent ? 0 : 28
    visible: !pillState.absent

    RefreshPillState {
        id: pillState
        chrome: root.chrome
        onlyWhenOffline: root.onlyWhenOffline
    }

    Rectangle {
        id: pillBox
        objectName: "refreshPillBox"
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: pillState.pillWidth
        height: 28
        radius: height / 2
        clip: true
        antialiasing: true
        color: pillState.offline || pillState.highlighted ? AppColors.card : "transparent"
        border.width: 1
        border.color: !pillState.highlighted ? "transparent" : pillState.offline ? AppColors.warning40 : AppColors.cardBorder

        Behavior on width  {
            NumberAnimation {
                duration: 150
                easing.type: Easing.BezierSpline
                easing.bezierCurve: AppMotion.easeOutCubic
            }
        }

        // Laid out at the pill's full width from the start, so that the text does not reflow
        // while the pill widens.
        Item {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            width: pillState.offline ? 194 : pillBox.width
            height: 26

            Row {
                anchors.left: parent.left
                anchors.leftMargin: pillState.offline ? 7 : (pillBox.width - 14) / 2
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6

                AppIcon {
                    id: icon
                    anchors.verticalCenter: parent.verticalCenter
                    asset: "assets/icons/common/refresh_right_outline.svg"
                    size: 14
                    color: pillState.offline ? AppColors.warning : AppColors.text80

                    RotationAnimator on rotation  {
                        id: spin
                        from: 0
                        to: 360
                        duration: 750
                        loops: Animation.Infinite
                        // Only while it can be seen: a pill off screen costs nothing at rest.
                        running: pillState.busy && OnScreen.shown
                        onRunningChanged: if (!running)
                            icon.rotation = 0
                    }
                }
                AppText {
                    objectName: "refreshPillLabel"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: pillState.offline
                    width: 194 - 7 - 10 - 14 - 6
                    text: pillState.labelKey === "" ? "" : qsTrId(pillState.labelKey)
                    fontSize: 12
                    weight: 600
                    lineHeightPx: 16
                    // One line in the pill's fixed width: a longer text ends in an ellipsis
                    // rather than being cut through a letter.
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    color: AppColors.warning
                }
            }
        }
    }

    MouseArea {
        id: pillMouse
        anchors.fill: pillBox
        hoverEnabled: true
        cursorShape: pillState.clickable ? Qt.PointingHandCursor : Qt.ArrowCursor
        onContainsMouseChanged: pillState.hovered = containsMouse
        onClicked: pillState.tap()
    }

    AppShortcutTooltip {
        message: pillState.tooltipKey === "" ? "" : qsTrId(pillState.tooltipKey)
        shortcut: pillState.shortcut
        shown: pillMouse.containsMouse
        preferBelow: true
        verticalOffset: 16
    }
}
