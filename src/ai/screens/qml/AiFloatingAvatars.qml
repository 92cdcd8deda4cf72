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

    readonly property real userOffset: {
        if (!page)
            return -100;
        page.layoutTick;
        page.list.contentY;
        return page.stickyAvatarOffset(page.chosenUser);
    }
    readonly property real modelOffset: {
        if (!page)
            return -100;
        page.layoutTick;
        page.list.contentY;
        return page.stickyAvatarOffset(page.chosenAssistant);
    }
    readonly property var userSender: page && page.chosenUser ? page.resolveMessageSender(page.chosenUser) : ({})
    readonly property var newestAnswer: {
        if (!page)
            return null;
        for (let i = page.messages.length - 1; i >= 0; --i)
            if (page.messages[i].role !== "user")
                return page.messages[i];
        return null;
    }
    readonly property var modelSource: page && page.chosenAssistant ? page.chosenAssistant : newestAnswer

    function shows(message, offset) {
        return page !== null && !page.isJumping && message !== null && offset > -32 && offset < height + 20;
    }

    AiUserAvatar {
        id: userAvatar
        objectName: "sticky_user_avatar"
        readonly property bool shown: root.shows(root.page ? root.page.chosenUser : null, root.userOffset)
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
        readonly property bool shown: root.shows(root.page ? root.page.chosenAssistant : null, root.modelOffset)
        x: root.page ? root.page.layoutValues.startX + 8 : 0
        y: root.height - root.modelOffset - height
        width: 32
        height: 32
        modelId: root.modelSource && root.modelSource.modelId ? root.modelSource.modelId : (root.page ? root.page.currentModelId : "")
        modelName: root.modelSource && root.modelSource.modelName ? root.modelSource.modelName : (root.page ? root.page.currentModelName : "")
        opacity: shown ? 1 : 0
        enabled: shown
        Behavior on opacity  {
            NumberAnimation {
                duration: 150
            }
        }
    }
}
