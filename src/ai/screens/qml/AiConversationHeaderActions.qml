import QtQuick
import Vesk.UiKit

// The open conversation's share button and, when it can be deleted, its delete button, in one
// pill.
Rectangle {
    id: root

    property var shareAction: null
    property var deleteAction: null

    implicitWidth: row.implicitWidth + 8
    implicitHeight: 32
    radius: height / 2
    color: AppColors.card
    border.width: 1
    border.color: AppColors.border

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 2
        AppHoverIconButton {
            objectName: "shareConversationButton"
            width: 24
            height: 24
            icon: "assets/icons/common/share_outline.svg"
            iconSize: 16
            tooltip: qsTrId("ai.share_conversation")
            tapAction: root.shareAction
        }
        AppHoverIconButton {
            objectName: "deleteConversationButton"
            visible: typeof root.deleteAction === "function"
            width: 24
            height: 24
            icon: "assets/icons/common/delete_outline.svg"
            iconSize: 16
            tooltip: qsTrId("ai.delete_conversation")
            tapAction: root.deleteAction
        }
    }
}
