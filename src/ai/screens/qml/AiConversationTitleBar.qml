import QtQuick
import Vesk.Ai
import Vesk.UiKit

// The open conversation's title pill with its share and delete buttons, for the strip above a
// project's conversation and for the window header. Share copies the conversation's link.
// Delete is offered only while a conversation is open: it asks first, showing the title, and
// then hands the id to `deleteAction`, which leaves the page and deletes; the outcome is told
// once the server answered, by the start page that outlives the conversation's page.
Row {
    id: root

    // The open conversation (AiChatViewModel.conversation), or empty.
    property var conversation: ({})
    // The product's web address that links start with.
    property string webAddress: ""
    // Deletes the conversation of an id after the confirmation; without one there is no delete.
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
        const action = root.deleteAction;
        AppDeleteConfirmation.show(root, {
                "subjectName": typeof root.conversation.title === "string" ? root.conversation.title : "",
                "notifySuccess": false
            }, () => action(id));
    }

    spacing: 8

    AiConversationTitlePill {
        anchors.verticalCenter: parent.verticalCenter
        title: root.title
    }
    AiConversationHeaderActions {
        anchors.verticalCenter: parent.verticalCenter
        visible: root.hasConversation
        shareAction: () => root.share()
        deleteAction: typeof root.deleteAction === "function" && root.hasConversation ? () => root.confirmDelete() : null
    }
}
