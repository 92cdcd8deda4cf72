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
    property Component trailing: plusMark
    property var tapAction: null

    implicitWidth: content.implicitWidth + 16
    implicitHeight: 24
    radius: height / 2
    color: fillColor

    Component {
        id: plusMark
        Item {
            implicitWidth: 4 + 10
            implicitHeight: 10
            AppIcon {
                anchors.right: parent.right
                asset: "assets/icons/common/plus_4_outline.svg"
                size: 10
                color: root.textColor
            }
        }
    }

    Row {
        id: content
        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, root.width - 16)
        spacing: 4

        AppText {
            objectName: "label"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, content.width - (trailingLoader.item ? trailingLoader.width + content.spacing : 0))
            text: root.label
            fontSize: 12
            weight: 600
            color: root.textColor
        }
        Loader {
            id: trailingLoader
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: root.trailing
        }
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
