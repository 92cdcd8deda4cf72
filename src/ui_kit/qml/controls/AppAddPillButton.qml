import QtQuick
import Vesk.Core
import Vesk.UiKit

// The small "add" pill that opens a chooser: a label and a trailing mark (a plus unless
// given another) on a fill of the caller's colour.
Rectangle {
    id: root

    property color fillColor: AppColors.text8
    property color textColor: AppColors.text
    property string label: ""
    // Null: the plus mark.
    property Component trailing: null
    property var tapAction: null

    readonly property real trailingSpace: 4 + (trailing !== null ? trailingLoader.width : plus.width + 4)

    implicitWidth: 16 + labelText.implicitWidth + trailingSpace
    implicitHeight: 24
    radius: height / 2
    color: fillColor

    AppText {
        id: labelText
        objectName: "label"
        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(0, Math.min(implicitWidth, root.width - 16 - root.trailingSpace))
        text: root.label
        fontSize: 12
        weight: 600
        color: root.textColor
    }
    Loader {
        id: trailingLoader
        anchors.left: labelText.right
        anchors.leftMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        sourceComponent: root.trailing
    }
    AppIcon {
        id: plus
        anchors.left: labelText.right
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        visible: root.trailing === null
        asset: "assets/icons/common/plus_4_outline.svg"
        size: 10
        color: root.textColor
    }

    HoverHandler {
        cursorShape: typeof root.tapAction === "function" ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
    TapHandler {
        enabled: typeof root.tapAction === "function"
        onTapped: {
            const action = root.tapAction;
            action();
        }
    }
}
