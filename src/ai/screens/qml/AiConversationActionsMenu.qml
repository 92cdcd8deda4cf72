import QtQuick
import Vesk.Ai
import Vesk.UiKit

// The strip above an open conversation: its title, share and delete at the start, the new-chat
// button at the end. Share copies the conversation's link. Delete asks first and then deletes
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

    readonly property bool hasConversation: typeof conversation.id === "string" && conversation.id !== ""
    // An untitled conversation reads as a new chat; a title that is set stays, even empty.
    readonly property string title: hasConversation && typeof conversation.title === "string" ? conversation.title : qsTrId("ai.new_chat_global")

    function share() {
        const link = AiMessageLooks.conversationLink(root.webAddress, root.conversation.id, root.conversation.projectId || "");
        AiMessageLooks.copyText(link);
        AppToasts.showTranslated("shell.link_copied", ColorRole.Info);
    }

    function confirmDelete() {
        const id = root.conversation.id;
        const chat = root.chat;
        AppDeleteConfirmation.show(root, {
                "subjectName": typeof root.conversation.title === "string" ? root.conversation.title : "",
                "notifySuccess": false
            }, () => {
                // The outcome is told by the start page, which outlives this strip (the
                // conversation page leaves as the deletion starts).
                if (root.deleteAction)
                    root.deleteAction(id);
                else
                    chat.requestDelete(id);
            });
    }

    implicitHeight: 32

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        AiConversationTitlePill {
            title: root.title
        }
        AiConversationHeaderActions {
            visible: root.hasConversation
            shareAction: () => root.share()
            deleteAction: root.chat && root.hasConversation ? () => root.confirmDelete() : null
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
