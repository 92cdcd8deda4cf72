import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Ai

// One message of the conversation page: the bubble of its role between one avatar cell per
// side, the avatar shown beside the last message of a run (and left empty for the messages
// whose avatar floats). The page decides the widths, the highlight and the actions.
Item {
    id: root

    // The message, as the conversation's list model gives its roles. Its content and thought
    // stay in the row's C++ holder, which the bubble reads: a text declared here would be
    // copied onto the script heap with every streamed token.
    required property string messageId
    required property bool isUser
    required property AiMessageTexts texts
    required property string modelId
    required property string modelName
    required property string formattedTime
    required property bool isStreaming
    required property bool isError
    required property string errorMessage
    required property var attachments
    required property bool isLiked
    required property bool isDisliked
    required property string senderId
    required property string senderName
    required property string senderAvatar
    required property bool groupedWithPrevious
    required property bool endsRun
    required property bool isLast

    // What the page decides for every row: the column's geometry (AiPageRules.chatLayout),
    // the highlighted message and its pulse, the messages whose avatars float, the model an
    // answer that names none shows, who wrote a prompt ((senderId, senderName, senderAvatar)
    // to {"name", "avatar"}) and the view model the actions go to.
    property var layoutValues: ({})
    property string highlightedMessageId: ""
    property int highlightCount: 0
    property string floatingUserId: ""
    property string floatingAssistantId: ""
    property string fallbackModelId: ""
    property string fallbackModelName: ""
    property var senderOf: null
    property AiChatViewModel chat: null

    readonly property var values: layoutValues
    readonly property bool compact: values.compact === true
    readonly property real bubbleBox: compact ? values.compactBubbleWidth : values.bubbleWidth
    readonly property bool highlighted: highlightedMessageId !== "" && highlightedMessageId === messageId
    readonly property bool floats: messageId !== "" && messageId === (isUser ? floatingUserId : floatingAssistantId)
    readonly property var sender: {
        const resolve = root.senderOf;
        return root.isUser && typeof resolve === "function" ? resolve(root.senderId, root.senderName, root.senderAvatar) : {};
    }
    readonly property string shownModelId: modelId !== "" ? modelId : fallbackModelId
    readonly property string shownModelName: modelName !== "" ? modelName : fallbackModelName
    readonly property var bubble: bubbleLoader.item

    objectName: "aiChatMessageRow"
    width: parent ? parent.width : 0
    height: Math.max(bubbleLoader.height, endsRun ? 32 : 0)

    // The model's cell at the start, the user's at the end (mirrored in right-to-left text).
    Item {
        id: startCell
        x: (root.values.startX !== undefined ? root.values.startX : 0) + 8
        anchors.bottom: parent.bottom
        width: 32
        height: 32
        visible: !(root.compact && root.isUser)
        AiModelAvatar {
            objectName: "rowModelAvatar"
            anchors.fill: parent
            visible: !root.isUser && root.endsRun && !root.floats
            modelId: root.shownModelId
            modelName: root.shownModelName
        }
    }

    Loader {
        id: bubbleLoader
        x: root.isUser ? endCell.x - 8 - width : startCell.x + (startCell.visible ? 40 : 0)
        anchors.bottom: parent.bottom
        width: root.bubbleBox
        sourceComponent: root.isUser ? userBubble : assistantBubble
    }

    Item {
        id: endCell
        x: (root.values.endX !== undefined ? root.values.endX : root.width) - 8
        anchors.bottom: parent.bottom
        width: 32
        height: 32
        visible: !(root.compact && !root.isUser)
        AiUserAvatar {
            objectName: "rowUserAvatar"
            anchors.fill: parent
            visible: root.isUser && root.endsRun && !root.floats
            avatarUrl: root.sender.avatar || ""
            name: root.sender.name || ""
        }
    }

    // The bubbles reach the row by id: a component bound to this file cannot be made by the
    // loader of a row that a repeater made.
    // qmllint disable unqualified
    Component {
        id: userBubble
        AiUserMessageBubble {
            width: root.bubbleBox
            maxWidth: root.bubbleBox
            texts: root.texts
            messageId: root.messageId
            formattedTime: root.formattedTime
            attachments: root.attachments
            groupedWithPrevious: root.groupedWithPrevious
            topPadding: root.groupedWithPrevious ? 2 : 10
            highlighted: root.highlighted
            highlightPulse: root.highlighted ? root.highlightCount : 0
            editPromptAction: text => root.chat.promptText = text
            deleteAction: id => root.chat.removeMessageById(id)
        }
    }
    Component {
        id: assistantBubble
        AiAssistantMessageBubble {
            width: root.bubbleBox
            maxWidth: root.bubbleBox
            texts: root.texts
            messageId: root.messageId
            modelId: root.modelId
            modelName: root.modelName
            formattedTime: root.formattedTime
            isStreaming: root.isStreaming
            isError: root.isError
            errorMessage: root.errorMessage
            isLiked: root.isLiked
            isDisliked: root.isDisliked
            displayName: root.shownModelName
            groupedWithPrevious: root.groupedWithPrevious
            topPadding: root.groupedWithPrevious ? 2 : 10
            highlighted: root.highlighted
            highlightPulse: root.highlighted ? root.highlightCount : 0
            reactionAction: (liked, disliked) => root.chat.react(root.messageId, liked, disliked)
            regenerateAction: root.isLast ? () => root.chat.regenerate() : null
        }
    }
    // qmllint enable unqualified
}
