import QtQuick
import Vesk.UiKit

// One cell of the theme chooser: the bold icon when chosen, the outline icon dimmed otherwise;
// the label is its hint.
Item {
    id: root

    property bool selected: false
    property var tapAction: null
    property string outlineIcon: ""
    property string boldIcon: ""
    property string label: ""

    implicitWidth: 20
    implicitHeight: 20
    opacity: selected ? 1 : 0.45
    Behavior on opacity  {
        NumberAnimation {
            duration: 150
        }
    }

    AppIcon {
        anchors.centerIn: parent
        asset: root.selected ? root.boldIcon : root.outlineIcon
        size: 12
        color: root.selected ? AppColors.text : AppColors.text60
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

    AppTooltip {
        message: root.label
        shown: mouse.containsMouse
    }
}
