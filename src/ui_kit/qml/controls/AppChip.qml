import QtQuick
import Vesk.UiKit

// The pill of filters and choices: selected or not, optionally removable. Hovering changes
// only its border.
Rectangle {
    id: root

    property string label: ""
    property Component leading: null
    property var tapAction: null
    property var removeAction: null
    property int variant: ColorRole.Surface
    property var backgroundColor: undefined
    property var foregroundColor: undefined
    property var borderColor: undefined
    property bool isSelected: false
    property bool isExpanded: false
    property var fixedHeight: undefined
    // Insets {left, top, right, bottom} around the row; undefined: 8, 4, 8, 4.
    property var padding: undefined

    readonly property var insets: padding !== undefined ? padding : {
        "left": 8,
        "top": 4,
        "right": 8,
        "bottom": 4
    }
    // What the row takes besides the label: the leading mark, the remove icon and their gaps.
    readonly property real chromeWidth: (leadingLoader.active ? leadingLoader.implicitWidth + 4 : 0) + (removable ? 14 + 4 : 0)

    readonly property bool tappable: typeof tapAction === "function"
    readonly property bool removable: typeof removeAction === "function"
    readonly property bool hovered: mouse.containsMouse
    readonly property var look: AppChipLook.look(AppColors.colors, variant, isSelected, hovered, backgroundColor, foregroundColor, borderColor)

    signal clicked

    // From the parts' own sizes, never from the laid-out row, so that a label squeezed by a
    // narrow parent does not feed back into the chip's width.
    implicitWidth: insets.left + insets.right + chromeWidth + caption.implicitWidth
    implicitHeight: fixedHeight !== undefined ? fixedHeight : Math.max(caption.implicitHeight, leadingLoader.implicitHeight, removable ? 14 : 0) + insets.top + insets.bottom
    radius: height / 2
    color: look.background
    border.width: 1
    border.color: look.border
    Behavior on color  {
        ColorAnimation {
            duration: AppMotion.hover
        }
    }
    Behavior on border.color  {
        ColorAnimation {
            duration: AppMotion.hover
        }
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: root.tappable || root.removable ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: {
            if (root.tappable) {
                {
                    const action = root.tapAction;
                    action();
                }
                root.clicked();
            }
        }
    }

    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: root.isExpanded ? undefined : parent.left
        anchors.leftMargin: root.insets.left
        anchors.horizontalCenter: root.isExpanded ? parent.horizontalCenter : undefined
        spacing: 4

        Loader {
            id: leadingLoader
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: root.leading
            active: root.leading !== null
            visible: active
        }
        AppText {
            id: caption
            objectName: "chipLabel"
            anchors.verticalCenter: parent.verticalCenter
            // Shrinks when the chip is narrower than its content: first the letters, down to 8
            // px, then an ellipsis.
            width: Math.min(implicitWidth, Math.max(0, root.width - root.insets.left - root.insets.right - root.chromeWidth))
            text: root.label
            fontSize: 12
            weight: 700
            color: root.look.foreground
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 8
            maximumLineCount: 1
            elide: Text.ElideRight
        }
        Item {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.removable
            width: 14
            height: 14
            AppIcon {
                anchors.centerIn: parent
                asset: "assets/icons/common/close_remove_outline.svg"
                size: 10
                color: root.look.foreground
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: {
                    const action = root.removeAction;
                    action();
                }
            }
        }
    }
}
