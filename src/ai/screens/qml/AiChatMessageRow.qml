import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Ai

// One message of the conversation page: the bubble of its role between one avatar cell per
// side, the avatar shown beside the last message of a run (and left empty for the messages
// whose avatar floats). The page decides the widths, the highlight and the actions.
Item {
    id: root

    property var page: null
    property var message: ({})
    property var previous: null
    property var next: null
    property bool isLast: false

    readonly property bool isUser: message.role === "user"
    readonly property bool groupedWithPrevious: previous !== null && (previous.role === "user") === isUser
    readonly property bool endsRun: next === null || (next.role === "user") !== isUser
    readonly property var values: page ? page.layoutValues : ({})
    readonly property bool compact: values.compact === true
    readonly property real bubbleBox: compact ? values.compactBubbleWidth : values.bubbleWidth
    readonly property bool highlighted: page !== null && page.highlightedMessageId !== "" && page.highlightedMessageId === message.id
    readonly property bool floats: page !== null && ((isUser && page.chosenUser !== null && page.chosenUser.id === message.id) || (!isUser && page.chosenAssistant !== null && page.chosenAssistant.id === message.id))
    readonly property var sender: isUser && page ? page.resolveMessageSender(message) : ({})
    readonly property string modelId: message.modelId ? message.modelId : (page ? page.currentModelId : "")
    readonly property string modelName: message.modelName ? message.modelName : (page ? page.currentModelName : "")
    readonly property var bubble: bubbleLoader.item

    objectName: "aiChatMessageRow"
    width: parent ? parent.width : 0
    height: Math.max(bubbleLoader.height, endsRun ? 32 : 0)

    // The model's cell at the start, the user's at the end (mirrored in right-to-left text).
    Item {
        id: startCell
        x: (root.page ? root.values.startX : 0) + 8
        anchors.bottom: parent.bottom
        width: 32
        height: 32
        visible: !(root.compact && root.isUser)
        AiModelAvatar {
            anchors.fill: parent
            visible: !root.isUser && root.endsRun && !root.floats
            modelId: root.modelId
            modelName: root.modelName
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
        x: (root.page ? root.values.endX : root.width) - 8
        anchors.bottom: parent.bottom
        width: 32
        height: 32
        visible: !(root.compact && !root.isUser)
        AiUserAvatar {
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
            message: root.message
            groupedWithPrevious: root.groupedWithPrevious
            topPadding: root.groupedWithPrevious ? 2 : 10
            highlighted: root.highlighted
            highlightPulse: root.highlighted ? root.page.highlightCount : 0
            editPromptAction: text => root.page.chat.promptText = text
            deleteAction: id => root.page.chat.removeMessageById(id)
        }
    }
    Component {
        id: assistantBubble
        AiAssistantMessageBubble {
            width: root.bubbleBox
            maxWidth: root.bubbleBox
            message: root.message
            displayName: root.modelName
            groupedWithPrevious: root.groupedWithPrevious
            topPadding: root.groupedWithPrevious ? 2 : 10
            highlighted: root.highlighted
            highlightPulse: root.highlighted ? root.page.highlightCount : 0
            reactionAction: (liked, disliked) => root.page.chat.react(root.message.id, liked, disliked)
            regenerateAction: root.isLast ? () => root.page.chat.regenerate() : null
        }
    }
    // qmllint enable unqualified
}
