import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Shell

// The page header's round back button, its arrow pointing against the reading direction.
Rectangle {
    id: root

    property var backAction: null

    objectName: "headerBackButton"
    width: 32
    height: 32
    radius: 16
    color: mouse.pressed ? AppColors.withTone(AppColors.card, 80) : AppColors.card
    border.width: 1
    border.color: mouse.containsMouse || mouse.pressed ? AppColors.textTone(24) : AppColors.border
    Behavior on border.color  {
        ColorAnimation {
            duration: AppMotion.hover
        }
    }

    AppIcon {
        anchors.centerIn: parent
        asset: I18n.rightToLeft ? "assets/icons/common/arrow_right_2_outline.svg" : "assets/icons/common/arrow_left_2_outline.svg"
        size: 16
        color: AppColors.text60
    }
    AppShortcutTooltip {
        shown: mouse.containsMouse
        message: qsTrId("shell.navigate_back")
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            const action = root.backAction;
            if (typeof action === "function")
                action();
        }
    }
}
