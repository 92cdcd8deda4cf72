pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Ai

// The conversation's messages one under another: a row per row of the list model, each given
// what the page decides for all of them. A streamed token changes one row's text; the other
// rows stay as they are. The answer rendering benchmark makes its rows here too, so that it
// measures the rows the page shows.
Column {
    id: root

    property AiMessageListModel messages: null
    // What every row takes from the page (AiChatMessageRow).
    property var layoutValues: ({})
    property string highlightedMessageId: ""
    property int highlightCount: 0
    property string floatingUserId: ""
    property string floatingAssistantId: ""
    property string fallbackModelId: ""
    property string fallbackModelName: ""
    property var senderOf: null
    property AiChatViewModel chat: null

    // The row of the message at that index, or null.
    function rowAt(index: int): AiChatMessageRow {
        return repeater.itemAt(index) as AiChatMessageRow;
    }

    Repeater {
        id: repeater
        model: root.messages
        delegate: AiChatMessageRow {
            layoutValues: root.layoutValues
            highlightedMessageId: root.highlightedMessageId
            highlightCount: root.highlightCount
            floatingUserId: root.floatingUserId
            floatingAssistantId: root.floatingAssistantId
            fallbackModelId: root.fallbackModelId
            fallbackModelName: root.fallbackModelName
            senderOf: root.senderOf
            chat: root.chat
        }
    }
}
