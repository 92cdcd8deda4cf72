import QtQuick
import Vesk.UiKit

// The card the kit's list menus draw their rows on: a bordered card with the card shadow and
// 6 of padding, as narrow as its widest row allows, rows stretched to its width.
Item {
    id: root

    default property alias rows: column.data
    property alias spacing: column.spacing
    // The width each row takes.
    readonly property real rowWidth: width - 12

    // From the rows' own widths, never from their laid-out ones (those follow the panel's).
    implicitWidth: {
        let widest = 0;
        const rows = column.children;
        for (let i = 0; i < rows.length; ++i) {
            if (rows[i].visible)
                widest = Math.max(widest, rows[i].implicitWidth);
        }
        return widest + 12;
    }
    implicitHeight: column.implicitHeight + 12

    AppShadow {
        readonly property var shadow: AppColors.cardShadow()
        anchors.fill: parent
        radius: 16
        blur: shadow.blurRadius
        offsetX: shadow.offsetX
        offsetY: shadow.offsetY
        color: shadow.color
    }
    Rectangle {
        anchors.fill: parent
        radius: 16
        color: AppColors.card
        border.width: 1
        border.color: AppColors.border
    }
    Column {
        id: column
        x: 6
        y: 6
        width: root.rowWidth
    }
}
