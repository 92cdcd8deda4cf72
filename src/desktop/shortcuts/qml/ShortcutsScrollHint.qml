import QtQuick
import Vesk.UiKit

// The edge of the shortcuts list that hides more rows: the rows fade out under it and a round
// arrow button scrolls on. Fades in and out over 150 ms and takes no clicks while hidden.
Item {
    id: root

    property bool shown: false
    property bool atTop: true

    // The arrow was clicked: the list should move on by a step.
    signal stepRequested

    opacity: shown ? 1 : 0
    enabled: shown
    visible: opacity > 0
    Behavior on opacity  {
        NumberAnimation {
            duration: 150
        }
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop {
                position: 0
                color: root.atTop ? AppColors.card : AppColors.withTone(AppColors.card, 0)
            }
            GradientStop {
                position: 1
                color: root.atTop ? AppColors.withTone(AppColors.card, 0) : AppColors.card
            }
        }
    }

    Rectangle {
        objectName: root.atTop ? "scrollUpButton" : "scrollDownButton"
        anchors.centerIn: parent
        width: 24
        height: 24
        radius: 12
        color: AppColors.card
        border.width: 1
        border.color: AppColors.text8

        AppIcon {
            anchors.centerIn: parent
            asset: root.atTop ? "assets/icons/common/arrow_up_2_outline.svg" : "assets/icons/common/arrow_down_2_outline.svg"
            size: 14
            color: AppColors.text80
        }

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: root.stepRequested()
        }
    }
}
