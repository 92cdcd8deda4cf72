import QtQuick
import Vesk.UiKit

// One round flag of the language switch: full strength when chosen, dimmed to 45 % otherwise,
// so that the chosen language reads at a glance next to the thumb.
Item {
    id: root

    property string flag: ""
    property bool isSelected: false
    property real flagSize: 14

    signal tapped

    opacity: isSelected ? 1 : 0.45
    Behavior on opacity  {
        NumberAnimation {
            duration: 150
        }
    }

    Image {
        anchors.centerIn: parent
        width: root.flagSize
        height: root.flagSize
        source: AppIcons.image(root.flag, "transparent", true, 0, 0, true)
        sourceSize.width: root.flagSize * 3
        sourceSize.height: root.flagSize * 3
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.tapped()
    }
}
