import QtQuick
import Vesk.Chat
import Vesk.UiKit

// The delivery mark of an own message: a small spinner while it is sent, then sent, seen or
// failed; white on a bubble filled with the accent.
Item {
    id: root

    property int status: 1
    property bool white: false

    readonly property var look: ChatThreadLooks.statusIcon(status)
    readonly property color tint: white ? "white" : look.colorRole === "info" ? AppColors.info : look.colorRole === "error" ? AppColors.error : AppColors.text40

    implicitWidth: 13
    implicitHeight: 13

    AppSpinner {
        anchors.centerIn: parent
        visible: root.look.asset === ""
        size: 10
        strokeWidth: 1.5
        color: root.tint
    }
    AppIcon {
        objectName: "statusGlyph"
        anchors.centerIn: parent
        visible: root.look.asset !== ""
        asset: root.look.asset
        size: 13
        color: root.tint
    }
}
