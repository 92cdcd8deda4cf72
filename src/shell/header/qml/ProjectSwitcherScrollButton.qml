import QtQuick
import Vesk.UiKit

// The button over one end of the project switcher's list that scrolls towards that end: a
// fade from the card colour with an arrow, shown while rows hide past that end.
Item {
    id: scrollButton

    required property bool atTop
    required property bool shownNow
    required property var scrollAction
    width: parent ? parent.width : 0
    height: atTop ? 24 : 28
    opacity: shownNow ? 1 : 0
    enabled: shownNow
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
                color: scrollButton.atTop ? AppColors.card : AppColors.withTone(AppColors.card, 0)
            }
            GradientStop {
                position: 1
                color: scrollButton.atTop ? AppColors.withTone(AppColors.card, 0) : AppColors.card
            }
        }
    }
    AppIcon {
        anchors.horizontalCenter: parent.horizontalCenter
        y: scrollButton.atTop ? 4 : parent.height - 4 - height
        asset: scrollButton.atTop ? "assets/icons/common/arrow_up_2_outline.svg" : "assets/icons/common/arrow_down_2_outline.svg"
        size: 12
        color: AppColors.text60
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            const action = scrollButton.scrollAction;
            if (typeof action === "function")
                action(scrollButton.atTop ? -60 : 60);
        }
    }
}
