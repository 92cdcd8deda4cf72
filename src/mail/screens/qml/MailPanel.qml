import QtQuick
import Vesk.UiKit

// The card mail screens put around blocks of content: the card colour, a thin border, round
// corners and the given padding around what it holds.
Rectangle {
    id: root

    default property alias content: holder.data
    property real padding: 16

    implicitWidth: holder.childrenRect.width + 2 * padding
    implicitHeight: holder.childrenRect.height + 2 * padding
    radius: 16
    color: AppColors.card
    border.width: 1
    border.color: AppColors.border

    Item {
        id: holder
        x: root.padding
        y: root.padding
        width: root.width - 2 * root.padding
        height: childrenRect.height
    }
}
