import QtQuick
import Vesk.UiKit

// A small two-state icon with a hint; the theme switch of the app menu is three of them.
Item {
    id: root

    property bool isActive: false
    property var tapAction: null
    property string inactiveIcon: ""
    property string activeIcon: ""
    property string tooltip: ""

    signal clicked

    implicitWidth: 12
    implicitHeight: 12
    opacity: isActive ? 1.0 : 0.45
    Behavior on opacity  {
        NumberAnimation {
            duration: 150
        }
    }

    AppIcon {
        anchors.centerIn: parent
        asset: root.isActive ? root.activeIcon : root.inactiveIcon
        size: 12
        color: root.isActive ? AppColors.text : AppColors.text60
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            if (typeof root.tapAction === "function") {
                const action = root.tapAction;
                action();
            }
            root.clicked();
        }
    }

    AppShortcutTooltip {
        message: root.tooltip
        shown: mouse.containsMouse
    }
}
