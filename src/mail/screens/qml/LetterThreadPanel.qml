pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Chat
import Vesk.UiKit
import Vesk.Mail

// A letter's replies as a conversation: the chat's message list over the mail pattern, the
// letter's recipients in the header, and at the bottom the reply field with its files. The
// reply goes out through the letter's view model, which reloads the letter afterwards.
Rectangle {
    id: root

    required property LetterViewModel letter

    // The recipients as the avatar stack takes them.
    function stackPeople() {
        const people = [];
        const recipients = root.letter.recipients;
        for (let i = 0; i < recipients.length; ++i)
            people.push({
                    "name": recipients[i].name,
                    "imageUrl": recipients[i].avatar
                });
        return people;
    }

    objectName: "letterThreadPanel"
    radius: 24
    color: AppColors.card
    border.width: 1
    border.color: AppColors.border
    clip: true

    AppPatternBackground {
        anchors.fill: parent
        radius: 24
        colorBuilder: tone => AppColors.withTone(AppColors.error, tone)
    }

    ChatMessageList {
        id: messages
        objectName: "letterThreadList"
        anchors.fill: parent
        anchors.topMargin: 52
        listModel: root.letter.thread
        isStandalone: true
        accentColor: AppColors.error
        emptyTitle: qsTrId("mail.no_replies")
        emptySubtitle: qsTrId("mail.replies_empty_subtitle")
        // The last message stays above the composer, and above the reply bar while it shows.
        composerHeight: field.height + (replyBar.visible ? replyBar.height : 0)
        bottomPadding: 8

        // A secondary click on a message makes it the one the reply answers.
        TapHandler {
            acceptedButtons: Qt.RightButton
            onTapped: eventPoint => {
                const view = messages.view;
                const at = view.mapFromItem(messages, eventPoint.position.x, eventPoint.position.y);
                root.letter.setReplyTargetRow(view.indexAt(at.x + view.contentX, at.y + view.contentY));
            }
        }
    }

    Item {
        id: headerRow
        x: 8
        y: 8
        width: parent.width - 16
        height: 32
        Rectangle {
            anchors.left: parent.left
            width: caption.implicitWidth + 24
            height: 32
            radius: 16
            color: AppColors.card
            border.width: 1
            border.color: AppColors.border
            AppText {
                id: caption
                anchors.centerIn: parent
                text: qsTrId("mail.correspondence")
                fontSize: 12
                weight: 700
                maximumLineCount: 1
            }
        }
        Rectangle {
            anchors.right: parent.right
            visible: root.letter.recipients.length > 0
            width: people.width + 16
            height: 32
            radius: 16
            color: AppColors.card
            border.width: 1
            border.color: AppColors.border
            AppAvatarStack {
                id: people
                objectName: "threadRecipients"
                anchors.centerIn: parent
                people: root.stackPeople()
                size: 24
                maxVisible: 12
                overlap: 8
                nameTooltips: true
                overflowAction: function () {
                    root.letter.showRecipients(qsTrId("mail.recipients"));
                }
            }
        }
    }

    // The reply: the chat's reply bar for the answered message, then the composer with the
    // staged files, the text and the send button.
    Column {
        id: composer
        objectName: "letterReplyComposer"
        x: 8
        width: parent.width - 16
        y: parent.height - height - 8

        ChatReplyPreview {
            id: replyBar
            objectName: "letterReplyBar"
            visible: root.letter.replyTargetId !== ""
            width: parent.width
            message: root.letter.replyTargetMessage
            isReply: true
            // A property of that name, not a signal: given once made.
            Component.onCompleted: replyBar.onCancel = () => root.letter.clearReplyTarget()
        }

        // The chat's composer: the same line breaks, paste and send button as a message. It
        // keeps its input when it hands the reply over; the draft is cleared by the view model
        // once the reply went out.
        ChatComposer {
            id: field
            objectName: "replyField"
            width: parent.width
            text: root.letter.draftText
            attachments: root.letter.stagedAttachments
            isSending: root.letter.composerBusy
            clearAfterSend: false
            offline: root.letter.offline
            accentColor: AppColors.error
            onEdited: text => root.letter.draftText = text
            onAttachmentAdded: attachment => root.letter.stageAttachment(attachment)
            onAttachmentRemoved: attachment => root.letter.unstageAttachment(attachment)
            onSendRequested: root.letter.sendReply()
        }
    }

    Connections {
        target: root.letter
        function onReplySent() {
            field.focusField();
        }
    }
}
