import QtQuick

// A tap on empty space (one that no control inside takes) takes the keyboard focus away from
// the focused field, so that the caret goes and the window's shortcuts work again. The shell
// wraps its content in it.
Item {
    id: root

    default property alias content: holder.data

    Item {
        id: holder
        anchors.fill: parent
    }

    TapHandler {
        // Controls under the pointer take the press first; only a tap nothing took lands here.
        onTapped: {
            const focused = root.Window.activeFocusItem;
            if (focused && focused !== root.Window.contentItem && focused.activeFocus)
                focused.focus = false;
        }
    }
}
