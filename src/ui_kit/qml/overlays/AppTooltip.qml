import QtQuick
import QtQuick.Controls.Basic
import Vesk.UiKit

// The theme's plain hover hint. Put it inside the control and bind `shown` to its hover: it
// opens after the theme's wait, centred below the control (above it when the window has no
// room below), and never opens without a message.
ToolTip {
    id: root

    property string message: ""
    property bool shown: false
    // From the control's centre to the near edge of the card.
    property real verticalOffset: 24

    readonly property bool openBelow: {
        if (!parent)
            return true;
        const window = parent.Window.window;
        const bottom = parent.mapToItem(null, 0, parent.height / 2).y + verticalOffset + implicitHeight;
        return !window || bottom <= window.height;
    }

    visible: shown && message.trim() !== ""
    delay: AppTheme.tooltip.waitDuration
    padding: 0
    margins: 4
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (openBelow ? parent.height / 2 + verticalOffset : parent.height / 2 - verticalOffset - implicitHeight) : 0

    background: null
    contentItem: AppTooltipCard {
        message: root.message
    }
}
