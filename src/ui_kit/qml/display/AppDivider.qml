import QtQuick
import Vesk.UiKit

// The theme's divider: a line in the border colour, centred in the room the theme gives it.
// Lies across its width, or down its height when vertical.
Item {
    id: root

    property bool vertical: false

    implicitWidth: vertical ? AppTheme.divider.space : 0
    implicitHeight: vertical ? 0 : AppTheme.divider.space

    Rectangle {
        anchors.centerIn: parent
        width: root.vertical ? AppTheme.divider.thickness : parent.width
        height: root.vertical ? parent.height : AppTheme.divider.thickness
        color: AppTheme.divider.color
    }
}
