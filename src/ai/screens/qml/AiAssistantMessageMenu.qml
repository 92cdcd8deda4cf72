import QtQuick
import Vesk.Ai

// An answer's menu: like and dislike (in their colours when set), then copy and, for the last
// answer, regenerate. It closes with the chosen action's name.
AiMenuPanel {
    objectName: "assistantMessageMenu"

    property bool isLiked: false
    property bool isDisliked: false
    property bool canRegenerate: false

    sections: AiMessageLooks.assistantMessageMenu(isLiked, isDisliked, canRegenerate)
}
