import QtQuick
import Vesk.Ai
import Vesk.UiKit

// The strip above an open conversation of a project in a wide window: its title, share and
// delete at the start, the new-chat button at the end. Delete asks first and then deletes
// through the view model; it says the conversation is gone only once the server agreed, and
// shows the server's refusal otherwise.
Item {
    id: root

    // The open conversation (AiChatViewModel.conversation), or empty.
    property var conversation: ({})
    // The view model that deletes it; without one the strip offers no delete.
    property AiChatViewModel chat: null
    // The product's web address that links start with.
    property string webAddress: ""
    property var newChatAction: null
    // Optional: deletes the conversation of an id after the confirmation, in place of the view
    // model's delete (a page leaves for the start page first).
    property var deleteAction: null

    implicitHeight: 32

    AiConversationTitleBar {
        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        conversation: root.conversation
        webAddress: root.webAddress
        deleteAction: root.chat === null ? null : id => {
            // The outcome is told by the start page, which outlives this strip (the
            // conversation page leaves as the deletion starts).
            if (root.deleteAction)
                root.deleteAction(id);
            else
                root.chat.requestDelete(id);
        }
    }

    AppButton {
        objectName: "newChatButton"
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        label: qsTrId("sidebar.cta.new_chat")
        leading: "assets/icons/common/plus_outline.svg"
        size: AppButtonLook.Sm
        borderRadius: 999
        pressAction: root.newChatAction
    }
}
