import QtQuick
import Vesk.UiKit

// A tap on empty space (one that no control inside takes; the empty space of a scrolling
// view counts) takes the keyboard focus away from the focused field, so that the caret goes
// and the window's shortcuts work again. The shell wraps its content in it.
Item {
    id: root

    default property alias content: holder.data

    Item {
        id: holder
        anchors.fill: parent
    }

    FocusDismissal {
        area: root
    }
}
