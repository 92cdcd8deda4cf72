import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Shell

// A round 32 px header button with a centred icon: the assistant button and the compact
// layout's logo button.
Rectangle {
    id: root

    property string icon: ""
    property real iconSize: 16
    property color iconColor: AppColors.text60
    property string hint: ""
    property string hintBadge: ""
    property bool ringOnHover: true
    property var tapAction: null

    width: 32
    height: 32
    radius: 16
    color: AppColors.card
    border.width: 1
    border.color: ringOnHover && mouse.containsMouse ? AppColors.textTone(24) : AppColors.border
    opacity: !ringOnHover && mouse.pressed ? 0.92 : 1
    Behavior on border.color  {
        ColorAnimation {
            duration: AppMotion.hover
        }
    }
    Behavior on opacity  {
        NumberAnimation {
            duration: 100
        }
    }

    AppIcon {
        anchors.centerIn: parent
        asset: root.icon
        size: root.iconSize
        color: root.iconColor
    }
    AppShortcutTooltip {
        shown: mouse.containsMouse
        message: root.hint
        badgeLabel: root.hintBadge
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
