import QtQuick
import Vesk.UiKit

// One round flag of the language switch: full strength when chosen, slightly dimmed
// otherwise (the thumb's ring marks the choice; a deeper dimming sank the flags into the
// dark theme's pill).
Item {
    id: root

    property string flag: ""
    property bool isSelected: false
    property real flagSize: 14

    signal tapped

    opacity: isSelected ? 1 : 0.8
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
