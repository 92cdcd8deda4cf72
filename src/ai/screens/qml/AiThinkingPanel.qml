import QtQuick
import Vesk.Ai
import Vesk.UiKit

// An answer's reasoning in a box that opens from its header: the brain, "thinking process" and
// an arrow; below, while open, the thought as plain text by direction. A click on the header
// keeps the bubble from opening its menu for the same click.
Rectangle {
    id: root

    property string thought: ""
    property bool expanded: false
    property var toggleAction: null

    implicitHeight: header.height + (root.expanded ? body.height : 0)
    radius: 10
    clip: true
    color: AppColors.withTone(AppColors.text, 6)
    border.width: 0.6
    border.color: AppColors.border

    Item {
        id: header
        objectName: "thinkingHeader"
        width: parent.width
        height: Math.max(title.implicitHeight, 14) + 16

        AppIcon {
            id: brain
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            asset: "assets/icons/common/brain_outline.svg"
            size: 14
            color: AppColors.primary
        }
        AppText {
            id: title
            anchors.left: brain.right
            anchors.leftMargin: 6
            anchors.right: arrow.left
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            text: qsTrId("ai.thinking_process")
            fontSize: 12
            lineHeightPx: 16
            weight: 600
            color: AppColors.text60
        }
        AppIcon {
            id: arrow
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            asset: root.expanded ? "assets/icons/common/arrow_up_2_outline.svg" : "assets/icons/common/arrow_down_2_outline.svg"
            size: 12
            color: AppColors.text60
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: {
                AiMessageClickGuard.markInteraction();
                const toggle = root.toggleAction;
                if (typeof toggle === "function")
                    toggle();
            }
        }
    }

    Item {
        id: body
        visible: root.expanded
        y: header.height
        width: parent.width
        height: thoughtText.implicitHeight + 16

        Rectangle {
            width: parent.width
            height: 0.5
            color: AppColors.border
        }
        DirectionalPlainText {
            id: thoughtText
            objectName: "thoughtText"
            x: 8
            y: 8
            width: parent.width - 16
            text: root.thought
            fontSize: 12
            textColor: AppColors.text60
        }
    }
}
