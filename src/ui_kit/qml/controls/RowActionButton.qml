import QtQuick
import Vesk.UiKit

// The small square edit or delete button at the end of a list row (the two stand 2 apart);
// hovering tints it, in the error colours for delete. The hover never hides the pointer from
// the row below it, so the row keeps its own hover; a tap stays with the button.
Item {
    id: root

    property var tapAction: null
    // No hint when empty.
    property string tooltip: ""
    property bool isDelete: false

    readonly property bool hovered: hover.hovered
    readonly property rowActionButtonLook look: AppControlLooks.rowActionButton(AppColors.colors, isDelete, hovered)

    implicitWidth: 20
    implicitHeight: 20

    Rectangle {
        objectName: "rowActionBox"
        anchors.fill: parent
        radius: 4
        color: root.look.background
    }

    AppIcon {
        objectName: "rowActionIcon"
        anchors.centerIn: parent
        asset: root.look.icon
        size: 14
        color: root.look.iconColor
    }

    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }

    MouseArea {
        anchors.fill: parent
        onClicked: {
            const action = root.tapAction;
            if (typeof action === "function")
                action();
        }
    }

    AppShortcutTooltip {
        objectName: "rowActionTooltip"
        message: root.tooltip
        shown: root.hovered && root.tooltip !== ""
    }
}
