import QtQuick
import Qt5Compat.GraphicalEffects
import Vesk.UiKit

// One round flag of the language switch: full strength when chosen, dimmed otherwise.
Item {
    id: root

    property string flag: ""
    property bool isSelected: false
    property real flagSize: 14

    signal tapped

    opacity: isSelected ? 1 : 0.45
    Behavior on opacity {
        NumberAnimation { duration: 150 }
    }

    Image {
        id: picture
        anchors.centerIn: parent
        width: root.flagSize
        height: root.flagSize
        source: AppIcons.url(root.flag)
        sourceSize: Qt.size(root.flagSize * 3, root.flagSize * 3)
        fillMode: Image.PreserveAspectCrop
        visible: false
    }
    Rectangle {
        id: mask
        anchors.fill: picture
        radius: width / 2
        visible: false
    }
    OpacityMask {
        anchors.fill: picture
        source: picture
        maskSource: mask
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.tapped()
    }
}
