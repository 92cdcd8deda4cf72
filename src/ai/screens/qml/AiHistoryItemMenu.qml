import QtQuick
import Vesk.Ai

// A conversation history row's menu: share, then delete. It closes with "share" or "delete".
AiMenuPanel {
    objectName: "historyItemMenu"
    sections: AiMessageLooks.historyItemMenu()
}
