import QtQuick
import Vesk.Ai

// A prompt's menu: edit, copy and regenerate, then delete. It closes with the chosen action's
// name ("editPrompt", "copy", "regenerate", "delete").
AiMenuPanel {
    objectName: "userMessageMenu"
    sections: AiMessageLooks.userMessageMenu()
}
