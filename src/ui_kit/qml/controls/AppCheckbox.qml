import QtQuick
import Vesk.UiKit

// A square check box. Without a change action it is inert.
Rectangle {
    id: root

    property bool value: false
    property var changedAction: null
    property var activeColor: undefined

    readonly property bool interactive: typeof changedAction === "function"
    readonly property color active: activeColor !== undefined ? activeColor : AppColors.success

    implicitWidth: 22
    implicitHeight: 22
    radius: 4
    color: value ? active : "transparent"
    border.width: 1
    border.color: value ? active : AppColors.text60
    Behavior on color  {
        ColorAnimation {
            duration: 150
        }
    }
    Behavior on border.color  {
        ColorAnimation {
            duration: 150
        }
    }

    AppIcon {
        anchors.centerIn: parent
        visible: root.value
        asset: "assets/icons/common/checkmark_outline.svg"
        size: 10
        color: "white"
    }

    MouseArea {
        anchors.fill: parent
        enabled: root.interactive
        cursorShape: root.interactive ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: {
            const action = root.changedAction;
            action(!root.value);
        }
    }
}
