pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Ai

// The avatars that float beside the run being read on the conversation page, one per side:
// the user's at the end of the message column, the model's at its start. Each rests just above
// the prompt input while its message's end is hidden below it, rides with the message's last
// line once that shows and never rises above the run's first message. A fast scroll hides
// both for a frame.
Item {
    id: root

    property var page: null

    // Placed again after each layout and scroll, and read again after each change of the
    // messages: what they follow takes part in the conditions, since the QML compiler drops a
    // read whose value goes unused.
    readonly property real userOffset: page && page.layoutTick >= 0 && isFinite(page.list.contentY) ? page.stickyAvatarOffset(page.chosenUserId) : -100
    readonly property real modelOffset: page && page.layoutTick >= 0 && isFinite(page.list.contentY) ? page.stickyAvatarOffset(page.chosenAssistantId) : -100
    readonly property var userSender: page && page.chosenUserId !== "" && page.outlineRevision >= 0 ? page.senderOfMessage(page.chosenUserId) : ({})
    // The chosen answer, else the newest one.
    readonly property var modelSource: page && page.outlineRevision >= 0 ? page.outlineOf(page.chosenAssistantId !== "" ? page.chosenAssistantId : page.latestId(false, false)) : ({})

    // Not while the list is still invisible on its way to the conversation's end: an avatar
    // would stand beside messages that are not shown.
    function shows(messageId, offset) {
        return page !== null && !page.isJumping && page.scrolledConversationId === page.conversationId && messageId !== "" && offset > -32 && offset < height + 20;
    }

    AiUserAvatar {
        id: userAvatar
        objectName: "sticky_user_avatar"
        readonly property bool shown: root.shows(root.page ? root.page.chosenUserId : "", root.userOffset)
        x: root.page ? root.page.layoutValues.endX - 8 : 0
        y: root.height - root.userOffset - height
        width: 32
        height: 32
        avatarUrl: root.userSender.avatar || ""
        name: root.userSender.name || ""
        opacity: shown ? 1 : 0
        enabled: shown
        Behavior on opacity  {
            NumberAnimation {
                duration: 150
            }
        }
    }

    AiModelAvatar {
        id: modelAvatar
        objectName: "sticky_model_avatar"
        readonly property bool shown: root.shows(root.page ? root.page.chosenAssistantId : "", root.modelOffset)
        x: root.page ? root.page.layoutValues.startX + 8 : 0
        y: root.height - root.modelOffset - height
        width: 32
        height: 32
        modelId: root.modelSource.modelId ? root.modelSource.modelId : (root.page ? root.page.currentModelId : "")
        modelName: root.modelSource.modelName ? root.modelSource.modelName : (root.page ? root.page.currentModelName : "")
        opacity: shown ? 1 : 0
        enabled: shown
        Behavior on opacity  {
            NumberAnimation {
                duration: 150
            }
        }
    }
}
