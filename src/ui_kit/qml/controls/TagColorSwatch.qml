import QtQuick
import Vesk.UiKit

// One colour of the tag editor: a 24 × 24 circle whose ring shows when it is the chosen one.
// The ring keeps its width when hidden, so the filled circle never changes size; the neutral
// swatch is drawn in the theme's text colour.
Item {
    id: root

    required property tagColorChoice choice
    property bool selected: false
    property var chooseAction: null

    readonly property color swatchColor: choice.neutral ? AppColors.text : choice.color

    implicitWidth: 24
    implicitHeight: 24

    Rectangle {
        objectName: "ring"
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: 1.5
        border.color: root.selected ? root.swatchColor : AppColors.withTone(root.swatchColor, 0)
        Behavior on border.color  {
            ColorAnimation {
                duration: 150
            }
        }
    }

    Rectangle {
        anchors.centerIn: parent
        width: 16
        height: 16
        radius: 8
        color: root.swatchColor
    }

    AppIcon {
        objectName: "checkMark"
        anchors.centerIn: parent
        visible: root.selected
        asset: "assets/icons/common/checkmark_outline.svg"
        size: 10
        color: root.choice.neutral ? AppColors.background : AppColors.onPrimary
    }

    // The whole circle takes the tap, its transparent ring included.
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            if (typeof root.chooseAction === "function") {
                const action = root.chooseAction;
                action(root.choice.position);
            }
        }
    }
}
