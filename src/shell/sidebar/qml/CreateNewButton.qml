import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Shell

// The pill button of the create-new control: the card colour, a faint ring while hovered or
// active, a hint with the shortcut caption.
Rectangle {
    id: root

    property string tooltip: ""
    property string shortcut: ""
    property bool active: false
    property bool tooltipEnabled: true
    property var tapAction: null
    default property alias content: inner.data

    readonly property bool hovered: mouse.containsMouse

    height: 32
    radius: 16
    color: AppColors.card
    border.width: 1
    border.color: active || hovered ? AppColors.textTone(24) : "transparent"
    Behavior on border.color  {
        ColorAnimation {
            duration: AppMotion.hover
        }
    }

    Item {
        id: inner
        anchors.fill: parent
        anchors.leftMargin: root.width === 32 ? 0 : 10
        anchors.rightMargin: root.width === 32 ? 0 : 10
    }

    AppShortcutTooltip {
        shown: root.tooltipEnabled && root.hovered
        message: root.tooltip
        shortcut: root.shortcut
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            const action = root.tapAction;
            if (typeof action === "function")
                action();
        }
    }
}
