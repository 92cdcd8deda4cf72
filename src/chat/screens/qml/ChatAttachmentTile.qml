import QtQuick
import Vesk.Media

// One attachment in a bubble's attachment group: a grid cell or a line of its own.
Item {
    id: root

    property var attachment: ({})
    property bool gridMode: false
    property bool isOwn: false
    property var contentColor: undefined

    implicitHeight: gridMode ? 0 : view.implicitHeight

    AppChatAttachmentView {
        id: view
        width: root.width
        height: root.gridMode ? root.height : implicitHeight
        attachment: root.attachment
        isOwnMessage: root.isOwn
        foregroundColor: root.contentColor
        inGrid: root.gridMode
    }
}
