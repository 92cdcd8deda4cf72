pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Dialogs
import Vesk.Core
import Vesk.UiKit
import Vesk.Ai

// One AI conversation on a page of its own: the messages over the pattern, the prompt input at
// the bottom, the scroll navigator at the end edge, the conversation's strip at the top and the
// avatars that float beside the run being read. The page asks the view model to open the
// route's conversation, follows a streaming answer while the reader is at the end, pages in
// older messages near the top and keeps the message being read in place when they arrive. A
// draft that the server gave its id replaces the route with the conversation's own.
Item {
    id: root

    property AiChatViewModel chat: null
    // The route's conversation ("new" for a draft) and project ("" on the global form).
    property string conversationId: "new"
    property string projectId: ""
    // The shell's selected project ("" for none) and its project list (maps with "id",
    // "title", "icon" and "color").
    property string selectedProjectId: ""
    property var projects: []
    // The signed-in user: a map with "id", "name", "handle" and "avatar".
    property var user: ({})
    property string webAddress: ""
    property bool offline: false
    // Route changes: go to a location, and replace the current one.
    property var navigate: null
    property var replaceRoute: null
    property var clearSelectedProject: null
    // The window's header shows the conversation's title, actions and new-chat button itself
    // (a workspace-wide conversation, a narrow window): the page's strip stands back.
    property bool headerHoldsConversation: false

    readonly property var conversation: chat ? chat.conversation : ({})
    readonly property bool isCurrent: typeof conversation.id === "string" && (conversation.id === conversationId || (conversationId === "new" && conversation.id !== ""))
    readonly property bool generating: chat !== null && chat.isGenerating
    // The open conversation's messages (the view model's list model) and how many of them
    // the page shows: none while the view model holds another conversation.
    readonly property AiMessageListModel messageModel: chat ? chat.messages : null
    readonly property int messageCount: isCurrent && messageModel ? messageModel.count : 0
    // Raised by the messages' comings, goings and ids, not by a streamed token's text.
    readonly property int outlineRevision: messageModel ? messageModel.outlineRevision : 0
    readonly property bool showContent: isCurrent && (messageCount > 0 || generating || !(chat && chat.isLoading))
    // The route's conversation could not be loaded (unknown, deleted, or out of reach with
    // nothing cached): the page says why and offers to ask again.
    readonly property bool unavailable: chat !== null && !chat.isLoading && !isCurrent && conversationId !== "new" && chat.unavailableConversationId === conversationId
    // The conversation's creator, for the prompts that do not name their sender.
    readonly property string creatorId: typeof conversation.createdById === "string" ? conversation.createdById : ""
    readonly property string creatorName: typeof conversation.createdByName === "string" ? conversation.createdByName : ""
    readonly property string creatorAvatar: typeof conversation.createdByAvatar === "string" ? conversation.createdByAvatar : ""
    readonly property var layoutValues: AiPageRules.chatLayout(width)
    readonly property bool compact: layoutValues.compact
    readonly property string conversationProject: typeof conversation.projectId === "string" ? conversation.projectId : "global"
    readonly property bool hasHeader: AiPageRules.projectScope(projectId) || (isCurrent && conversationProject !== "global") || selectedProjectId !== ""
    // The strip over a project's conversation, in a window at least 600 wide (the page itself
    // is narrower beside the sidebar).
    readonly property bool showsStrip: hasHeader && !headerHoldsConversation && (root.Window.window ? root.Window.width : root.width) >= 600
    readonly property real topInset: hasHeader ? 112 : 56
    readonly property real topFade: hasHeader ? 104 : 64
    property real promptHeight: 52
    property real shownPromptHeight: promptHeight
    readonly property real bottomReserve: shownPromptHeight + 20
    readonly property bool showsHistoryRow: (conversation.hasMoreBefore === true || (chat !== null && chat.historyError !== ""))

    // View state of the open conversation.
    property string scrolledConversationId: ""
    property bool isScrollToBottomScheduled: false
    property bool isAwayFromBottom: false
    property bool isRestoringAnchor: false
    property bool isJumping: false
    property real lastScrollOffset: 0
    property int layoutTick: 0
    property string highlightedMessageId: ""
    property int highlightCount: 0
    // The messages whose avatars float while the reader is away from the end ("" for none).
    property string stickyUserId: ""
    property string stickyAssistantId: ""
    readonly property alias list: list
    readonly property alias promptInput: promptInput
    readonly property alias navigator: navigator
    readonly property alias avatars: avatarLayer
    readonly property alias attachments: attachments

    // What the state was at the last publish, to tell merges, growth and streaming apart.
    property int previousRevision: -1
    property int previousCount: 0
    property string previousId: ""

    objectName: "aiChatPage"

    Behavior on shownPromptHeight  {
        NumberAnimation {
            duration: 200
            easing.type: Easing.OutCubic
        }
    }

    // Runs the functions once the current event has been handled.
    property var pendingCalls: []
    function later(fn) {
        // Once per turn: a route that is set and changed at once loads once.
        if (!root.pendingCalls.includes(fn))
            root.pendingCalls.push(fn);
        laterTimer.restart();
    }
    Timer {
        id: laterTimer
        interval: 0
        onTriggered: {
            const calls = root.pendingCalls;
            root.pendingCalls = [];
            calls.forEach(fn => fn());
        }
    }

    // Runs the function once the next frame is drawn, when the rows are laid out; nothing when
    // the page is gone by then (the window outlives it).
    function afterFrame(fn) {
        const w = root.Window.window;
        if (!w) {
            root.later(fn);
            return;
        }
        const once = () => {
            w.frameSwapped.disconnect(once);
            if (root)
                fn();
        };
        w.frameSwapped.connect(once);
        w.update();
    }

    // The laid-out row of the message at an index, or of a message by id; null for none.
    function rowAt(index: int): AiChatMessageRow {
        return index >= 0 && index < root.messageCount ? rows.rowAt(index) : null;
    }
    function rowOf(id: string): AiChatMessageRow {
        const row = root.rowAt(root.messageCount > 0 ? root.messageModel.indexOf(id) : -1);
        return row && row.messageId === id ? row : null;
    }
    // A shown message without its texts (AiMessageListModel.outlineAt), an empty map for none.
    function outlineOf(id: string): var {
        return root.messageCount > 0 && id !== "" ? root.messageModel.outlineAt(root.messageModel.indexOf(id)) : ({});
    }
    function latestId(user: bool, withText: bool): string {
        return root.messageCount > 0 ? root.messageModel.latestId(user, withText) : "";
    }

    function maxExtent() {
        return Math.max(0, list.contentHeight - list.height);
    }

    function scrollToEnd(animated) {
        if (animated) {
            endAnimation.to = root.maxExtent();
            endAnimation.restart();
        } else {
            endAnimation.stop();
            list.contentY = root.maxExtent();
        }
    }

    // A freshly opened conversation jumps to its end (again while its content still grows, at
    // most six times) before the list is shown.
    // A route change to another conversation stops the jumps made for the previous one.
    property int positioningSerial: 0
    function scrollToBottom(attempt) {
        if (root.isScrollToBottomScheduled && attempt === 0)
            return;
        root.isScrollToBottomScheduled = true;
        const serial = root.positioningSerial;
        const current = () => serial === root.positioningSerial;
        root.afterFrame(() => {
                if (!current())
                    return;
                if (!root.visible && root.width === 0) {
                    root.isScrollToBottomScheduled = false;
                    return;
                }
                // The hidden list is not laid out by the frame.
                rows.forceLayout();
                column.forceLayout();
                list.contentY = root.maxExtent();
                root.afterFrame(() => {
                        // The page may have gone by the next frame (a test's or a closed
                        // window's), its ids with it.
                        if (rows === null || column === null || !current())
                            return;
                        rows.forceLayout();
                        column.forceLayout();
                        if (list.contentY < root.maxExtent() - 0.5 && attempt < 5) {
                            root.scrollToBottom(attempt + 1);
                            return;
                        }
                        // The route as it is now: a draft whose server id replaced "new" in
                        // the route meanwhile is the same conversation under its own id.
                        root.scrolledConversationId = root.conversationId;
                        root.isScrollToBottomScheduled = false;
                        root.isAwayFromBottom = false;
                        root.stickyUserId = root.latestId(true, false);
                        root.stickyAssistantId = root.latestId(false, false);
                        root.afterFrame(root.afterLayout);
                    });
            });
    }

    function afterLayout() {
        root.updateStickyAvatarMessages();
        root.layoutTick += 1;
    }

    // The messages whose avatars float in this layout (AiMessageListModel.shownFloatingId),
    // chosen again after each layout and each change of the messages. The tick and the
    // revision take part in the conditions: the QML compiler drops a read whose value goes
    // unused, and with it what the binding follows.
    readonly property string chosenUserId: root.messageCount > 0 && root.layoutTick >= 0 && root.outlineRevision >= 0 ? root.messageModel.shownFloatingId(true, root.stickyUserId, root.isAwayFromBottom) : ""
    readonly property string chosenAssistantId: root.messageCount > 0 && root.layoutTick >= 0 && root.outlineRevision >= 0 ? root.messageModel.shownFloatingId(false, root.stickyAssistantId, root.isAwayFromBottom) : ""
    readonly property var chosenAssistant: root.outlineRevision >= 0 ? root.outlineOf(root.chosenAssistantId) : ({})
    readonly property string currentModelId: chosenAssistant.modelId ? chosenAssistant.modelId : (chat && chat.selectedModel.id ? chat.selectedModel.id : "")
    readonly property string currentModelName: chosenAssistant.modelName ? chosenAssistant.modelName : (chat && chat.selectedModel.displayName ? chat.selectedModel.displayName : "")

    // The picture and name shown for a user message of that sender (each "" when the message
    // does not say).
    function resolveMessageSender(senderId: string, senderName: string, senderAvatar: string): var {
        const me = root.user || {};
        const myId = me.id || "";
        const myName = me.name || "";
        const handle = me.handle || "";
        const sameAsMe = value => value !== "" && ((myName !== "" && value === myName) || (handle !== "" && (value === handle || value === "@" + handle)));
        const creatorName = root.creatorName;
        let mine;
        if (senderId !== "")
            mine = myId !== "" && senderId === myId;
        else if (root.creatorId !== "")
            mine = myId !== "" && root.creatorId === myId;
        else if (senderName !== "")
            mine = sameAsMe(senderName);
        else
            mine = !root.isCurrent || creatorName === "" || sameAsMe(creatorName) || creatorName === myName;
        const name = senderName !== "" ? senderName : creatorName !== "" ? creatorName : mine && myName !== "" ? myName : qsTrId("common.user");
        const picture = senderAvatar !== "" ? senderAvatar : root.creatorAvatar !== "" ? root.creatorAvatar : mine ? (me.avatar || "") : "";
        return {
            "name": name,
            "avatar": picture
        };
    }
    // The same for a shown message by id.
    function senderOfMessage(id: string): var {
        const o = root.outlineOf(id);
        return root.resolveMessageSender(o.senderId || "", o.senderName || "", o.senderAvatar || "");
    }

    function highlightMessage(messageId) {
        highlightTimer.stop();
        root.highlightedMessageId = messageId;
        root.highlightCount += 1;
        highlightTimer.restart();
    }

    function submitPrompt() {
        if (!root.chat)
            return;
        root.isAwayFromBottom = false;
        root.chat.send(root.chat.promptText);
        root.afterFrame(() => root.scrollToEnd(true));
    }

    function scopeProject() {
        return root.projectId !== "" ? root.projectId : root.conversationProject;
    }

    function go(location) {
        const navigate = root.navigate;
        if (typeof navigate === "function")
            navigate(location);
    }

    function openNewChat() {
        root.go(AiPageRules.startPath(root.scopeProject()));
    }

    function deleteOpenConversation(conversationId) {
        root.go(AiPageRules.startPath(root.scopeProject()));
        if (root.chat && conversationId !== "" && conversationId !== "new")
            root.chat.requestDelete(conversationId);
    }

    function loadForRoute() {
        if (!root.chat)
            return;
        if (root.conversationId === "new" && (root.chat.isGenerating || root.chat.messages.count > 0))
            return;
        root.chat.openConversation(root.conversationId, false);
    }

    // The conversation whose route replaced the draft's, so that it is replaced once.
    property string routeReplacedFor: ""
    function openRouteForConversation() {
        const id = root.conversation.id;
        if (root.conversationId !== "new" || root.routeReplacedFor === id)
            return;
        root.routeReplacedFor = id;
        const project = AiPageRules.projectScope(root.conversationProject) ? root.conversationProject : root.projectId;
        const target = AiPageRules.conversationPath(project, id);
        // The route change that follows keeps this view and loads nothing (routeChanged).
        if (root.replaceRoute)
            root.replaceRoute(target);
    }

    // The reading position before older messages are merged: the first shown message in the
    // viewport and its distance from the viewport's top.
    function captureMessageAnchor() {
        for (let i = 0; i < root.messageCount; ++i) {
            const row = root.rowAt(i);
            if (!row)
                continue;
            const top = row.mapToItem(list, 0, 0).y;
            if (top + row.height > 0 && top < list.height)
                return {
                    "id": row.messageId,
                    "offset": top
                };
        }
        return null;
    }

    function restoreMessageAnchor(anchor) {
        const row = root.rowOf(anchor.id);
        if (!row)
            return;
        const top = row.mapToItem(list, 0, 0).y;
        const target = Math.max(0, Math.min(root.maxExtent(), list.contentY + top - anchor.offset));
        if (Math.abs(target - list.contentY) > 0.1)
            list.contentY = target;
    }

    function onChatStateChanged() {
        const c = root.conversation;
        const id = typeof c.id === "string" ? c.id : "";
        const count = root.messageModel ? root.messageModel.count : 0;
        const revision = root.chat ? root.chat.historyRevision : 0;
        const merge = root.previousRevision >= 0 && revision !== root.previousRevision && id === root.previousId;
        const grew = count > root.previousCount && id === root.previousId;
        if (root.conversationId === "new" && id !== "" && c.isDraft === false)
            root.later(root.openRouteForConversation);
        if (merge) {
            const anchor = root.pendingAnchor;
            root.pendingAnchor = null;
            root.isRestoringAnchor = true;
            root.afterFrame(() => {
                    if (anchor && root.conversation.id === id) {
                        root.restoreMessageAnchor(anchor);
                        // The merged rows settle their heights over the next frames (answers
                        // lay out their text after they are made): the message stays put
                        // meanwhile, unless the reader moves the list.
                        root.heldAnchor = anchor;
                        anchorHold.restart();
                    }
                    root.afterLayout();
                    root.isRestoringAnchor = false;
                });
        } else if (!root.isRestoringAnchor) {
            if (grew) {
                root.stickyUserId = "";
                root.stickyAssistantId = "";
            }
            const newestIsUser = count > 0 && root.messageModel.isUserAt(count - 1);
            if ((root.generating || grew) && (!root.isAwayFromBottom || (grew && newestIsUser))) {
                root.isAwayFromBottom = false;
                root.afterFrame(() => {
                        root.scrollToEnd(false);
                        root.afterLayout();
                    });
            } else if (grew) {
                root.afterFrame(root.afterLayout);
            }
        }
        const project = c.projectId || "";
        if (id !== root.previousId)
            root.askedProjectId = "";
        // Asked once per conversation and project: a project the shell cannot find is not
        // looked up again with every streamed word.
        if (AiPageRules.projectScope(project) && project !== root.selectedProjectId && project !== root.askedProjectId) {
            root.askedProjectId = project;
            root.later(() => {
                    if (root.chat)
                        root.chat.selectConversationProject();
                });
        } else if (id !== "" && !AiPageRules.projectScope(project) && root.selectedProjectId !== "" && root.projectId === "" && root.clearSelectedProject)
            // A conversation of the workspace-wide space on the global route.
            root.later(() => root.clearSelectedProject());
        root.previousRevision = revision;
        root.previousCount = count;
        root.previousId = id;
    }

    // The project last handed to the shell's selection for the open conversation.
    property string askedProjectId: ""

    // The reading position when older messages were asked for: the rows show the merged list
    // by the time the merge is published.
    property var pendingAnchor: null
    // The reading position kept while the merged rows settle.
    property var heldAnchor: null
    Timer {
        id: anchorHold
        interval: 600
        onTriggered: root.heldAnchor = null
    }
    // Each frame of the hold puts the message back where it was read.
    Connections {
        target: root.Window.window
        enabled: root.heldAnchor !== null
        function onFrameSwapped() {
            if (root.heldAnchor)
                root.restoreMessageAnchor(root.heldAnchor);
        }
    }
    function loadOlderOnce() {
        if (root.chat && !root.chat.isLoadingOlder && root.chat.historyError === "" && root.conversation.hasMoreBefore === true)
            root.chat.loadOlder();
    }
    // The paging row's button: after a failed page it asks again (the error stays until then).
    function loadOlderOrRetry() {
        if (root.chat && root.chat.historyError !== "" && !root.chat.isLoadingOlder)
            root.chat.loadOlder();
        else
            root.loadOlderOnce();
    }
    // The reading position is taken just before older messages go in above it, so that a
    // scroll while the page was on its way, or a page that failed, leaves no stale position.
    Connections {
        target: root.messageModel
        function onRowsAboutToBeInserted(parent, first, last) {
            if (first === 0 && root.messageCount > 0)
                root.pendingAnchor = root.captureMessageAnchor();
        }
    }

    function onScrolled() {
        const offset = list.contentY;
        const extent = root.maxExtent();
        root.isAwayFromBottom = extent - offset > 120;
        const positioned = root.scrolledConversationId === root.conversationId && !root.isScrollToBottomScheduled;
        if (positioned && !root.isRestoringAnchor && offset <= 100 && extent > 0 && root.chat && root.chat.historyError === "" && !root.chat.isLoadingOlder && root.conversation.hasMoreBefore === true)
            root.later(root.loadOlderOnce);
        if (Math.abs(offset - root.lastScrollOffset) > 80 && !root.isJumping)
            root.isJumping = true;
        tickTimer.start();
    }

    // After a scroll, a jump to the end or a merge: the message whose run's avatar floats is
    // the last one of the newest run whose top is above the page's bottom, for each side.
    function updateStickyAvatarMessages() {
        if (root.messageCount === 0) {
            root.stickyUserId = "";
            root.stickyAssistantId = "";
            return;
        }
        // The rows stand in order: the last one whose top is above the page's bottom.
        let lastAbove = root.messageCount - 1;
        for (; lastAbove >= 0; --lastAbove) {
            const row = root.rowAt(lastAbove);
            if (row && row.mapToItem(root, 0, 0).y < root.height)
                break;
        }
        const userChoice = root.messageModel.floatingId(true, lastAbove);
        const modelChoice = root.messageModel.floatingId(false, lastAbove);
        if (userChoice !== root.stickyUserId || modelChoice !== root.stickyAssistantId) {
            root.stickyUserId = userChoice;
            root.stickyAssistantId = modelChoice;
        }
        root.layoutTick += 1;
    }

    // The distance from the content's bottom to the bottom of the floating avatar of the run
    // that holds the message; −100 hides it.
    function stickyAvatarOffset(messageId: string): real {
        const index = messageId !== "" && root.messageCount > 0 ? root.messageModel.indexOf(messageId) : -1;
        if (index < 0 || avatarLayer.height <= 0)
            return -100;
        const continuesAfter = root.messageModel.runEnd(index) > index;
        const first = root.rowAt(root.messageModel.runStart(index));
        const own = root.rowAt(index);
        if (!first && !own)
            return -100;
        const firstBox = first || own;
        const ownBox = own || first;
        const runTop = firstBox.mapToItem(avatarLayer, 0, 0).y;
        const msgBottom = ownBox.mapToItem(avatarLayer, 0, ownBox.height).y;
        const h = avatarLayer.height;
        const room = h - runTop - 10;
        if (!(room > 0))
            return -100;
        const atMessage = h - msgBottom + (continuesAfter ? 2 : 10);
        if (atMessage >= root.bottomReserve)
            return atMessage;
        return Math.max(atMessage, Math.min(root.bottomReserve, Math.max(atMessage, room - 32)));
    }

    onConversationIdChanged: routeChanged()
    onProjectIdChanged: root.later(root.loadForRoute)

    property string lastRouteId: ""
    function routeChanged() {
        const previous = root.lastRouteId;
        root.lastRouteId = root.conversationId;
        if (previous === "new" && root.conversation.id === root.conversationId) {
            root.scrolledConversationId = root.conversationId;
            return;
        }
        root.positioningSerial += 1;
        root.scrolledConversationId = "";
        root.isScrollToBottomScheduled = false;
        root.stickyUserId = "";
        root.stickyAssistantId = "";
        root.later(root.loadForRoute);
    }

    Component.onCompleted: {
        root.lastRouteId = root.conversationId;
        root.later(root.loadForRoute);
        // A page made for a conversation that is already open (a prompt handed over from the
        // start page) has its content from the start: no change announces it.
        root.beginShowing();
    }

    // The content can be shown but the list is not yet at the conversation's end: it stays
    // invisible until the first jump there has been made. Followed through the values it
    // depends on rather than a binding of its own, which marking an empty conversation shown
    // would change from inside its own notification.
    onShowContentChanged: root.beginShowing()
    onMessageCountChanged: root.beginShowing()
    onScrolledConversationIdChanged: root.beginShowing()
    function beginShowing() {
        if (!root.showContent || root.scrolledConversationId === root.conversationId)
            return;
        if (root.messageCount === 0)
            root.scrolledConversationId = root.conversationId;
        else if (root.scrolledConversationId !== root.conversationId)
            root.scrollToBottom(0);
    }

    Connections {
        target: root.chat
        function onStateChanged() {
            root.onChatStateChanged();
        }
    }
    onSelectedProjectIdChanged: if (!root.isAwayFromBottom)
        root.later(() => root.scrollToEnd(false))

    Timer {
        id: highlightTimer
        interval: 1750
        onTriggered: root.highlightedMessageId = ""
    }
    // The end-of-frame bookkeeping of scrolling, once per frame.
    Timer {
        id: tickTimer
        interval: 16
        onTriggered: {
            root.lastScrollOffset = list.contentY;
            root.isJumping = false;
            root.updateStickyAvatarMessages();
        }
    }

    // Picked and dropped files join the conversation's staged attachments.
    AiPageAttachments {
        id: attachments
        chat: root.chat
        shown: root.visible
        onFileDialogRequested: extensions => {
            fileDialog.extensions = extensions;
            fileDialog.pick();
        }
        onErrorNoticeRequested: key => AppToasts.showTranslated(key, ColorRole.Error)
    }
    AppFileDialog {
        id: fileDialog
        objectName: "attachmentFileDialog"
        fileMode: FileDialog.OpenFiles
        filterKey: "file_dialog.filter_images"
        onAccepted: attachments.answerFileDialog(selectedFiles)
        onRejected: attachments.answerFileDialog([])
    }

    AiFileDropZone {
        objectName: "aiChatDropZone"
        anchors.fill: parent
        onFilesDropped: urls => attachments.drop(urls)

        AppPatternBackground {
            anchors.fill: parent

            AppLoadingSkeleton {
                objectName: "conversationLoading"
                anchors.fill: parent
                anchors.leftMargin: 24
                anchors.rightMargin: 24
                anchors.topMargin: 100
                anchors.bottomMargin: 120
                visible: !root.showContent && !root.unavailable
                layout: AppLoadingSkeleton.Conversation
                itemCount: 4
            }

            AppEmptyState {
                objectName: "conversationUnavailable"
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 460)
                visible: root.unavailable
                title: root.chat ? root.chat.errorMessage : ""
                description: qsTrId("ai.conversation_unavailable_desc")
                icon: "assets/icons/common/error_circle_outline.svg"
                iconColor: AppColors.error
                actionLabel: qsTrId("common.retry")
                actionHandler: function () {
                    if (root.chat)
                        root.chat.openConversation(root.conversationId, true);
                }
                maxContentWidth: 460
            }

            Item {
                id: content
                anchors.fill: parent
                // Hidden by opacity: the rows of a hidden item are not laid out.
                opacity: root.showContent ? 1 : 0
                enabled: root.showContent
                clip: true

                // Content passing under the prompt input and the top strip is blurred, over a
                // background of its own that the blur reads.
                EdgeBlur {
                    objectName: "blurredMessages"
                    anchors.fill: parent
                    visible: root.messageCount > 0 || root.generating
                    edges: [EdgeBlurLayout.edge(EdgeBlurSide.Top, root.topFade, 3), EdgeBlurLayout.edge(EdgeBlurSide.Bottom, 24 + root.bottomReserve, 6)]

                    AppPatternBackground {
                        anchors.fill: parent
                        margin: 0
                        radius: 0
                        endTone: 24
                        // Wheel steps glide, as the kit's other lists do.
                        AppScrollbar {
                            anchors.fill: parent
                            flickable: list

                            Flickable {
                                id: list
                                objectName: "messageList"
                                anchors.fill: parent
                                enabled: root.messageCount > 0 || root.generating
                                opacity: enabled && root.scrolledConversationId === root.conversationId ? 1 : 0
                                contentWidth: width
                                contentHeight: column.y + column.height + root.bottomReserve
                                boundsBehavior: Flickable.StopAtBounds
                                interactive: contentHeight > height
                                onContentYChanged: root.onScrolled()
                                onMovementStarted: root.heldAnchor = null
                                // Answers finish their layout over a few frames (and a streamed one keeps
                                // growing): a reader at the end stays there.
                                onContentHeightChanged: {
                                    if (root.heldAnchor) {
                                        root.restoreMessageAnchor(root.heldAnchor);
                                        return;
                                    }
                                    if (root.isRestoringAnchor || root.isAwayFromBottom || endAnimation.running)
                                        return;
                                    if (root.isScrollToBottomScheduled || root.scrolledConversationId === root.conversationId)
                                        list.contentY = root.maxExtent();
                                }

                                NumberAnimation {
                                    id: endAnimation
                                    target: list
                                    property: "contentY"
                                    duration: 300
                                    easing.type: Easing.OutCubic
                                }

                                Item {
                                    id: historyRow
                                    objectName: "historyRow"
                                    y: root.topInset
                                    width: list.width
                                    height: root.showsHistoryRow ? 64 : 0
                                    visible: root.showsHistoryRow

                                    AppSpinner {
                                        anchors.centerIn: parent
                                        visible: root.chat !== null && root.chat.isLoadingOlder
                                        size: 20
                                        Accessible.name: qsTrId("ai.history.loading_older")
                                    }
                                    Row {
                                        anchors.centerIn: parent
                                        spacing: 8
                                        visible: root.chat !== null && !root.chat.isLoadingOlder
                                        AppText {
                                            objectName: "historyError"
                                            anchors.verticalCenter: parent.verticalCenter
                                            visible: text !== ""
                                            text: root.chat ? root.chat.historyError : ""
                                            color: AppColors.error
                                            elide: Text.ElideRight
                                            maximumLineCount: 1
                                            width: Math.min(implicitWidth, list.width - 160)
                                        }
                                        AppButton {
                                            objectName: "ai-load-older"
                                            anchors.verticalCenter: parent.verticalCenter
                                            variant: AppButtonLook.Ghost
                                            size: AppButtonLook.Sm
                                            label: root.chat && root.chat.historyError !== "" ? qsTrId("ai.history.retry") : qsTrId("ai.history.load_older")
                                            pressAction: () => root.loadOlderOrRetry()
                                        }
                                    }
                                }

                                Column {
                                    id: column
                                    y: historyRow.y + historyRow.height
                                    width: list.width
                                    // A short conversation sits just above the prompt input.
                                    topPadding: Math.max(0, Math.max(0, list.height - root.topInset - root.bottomReserve - historyRow.height) - rows.implicitHeight)

                                    AiChatMessageColumn {
                                        id: rows
                                        width: parent.width
                                        messages: root.isCurrent ? root.messageModel : null
                                        layoutValues: root.layoutValues
                                        highlightedMessageId: root.highlightedMessageId
                                        highlightCount: root.highlightCount
                                        floatingUserId: root.chosenUserId
                                        floatingAssistantId: root.chosenAssistantId
                                        fallbackModelId: root.currentModelId
                                        fallbackModelName: root.currentModelName
                                        senderOf: (id, name, avatar) => root.resolveMessageSender(id, name, avatar)
                                        chat: root.chat
                                    }
                                }
                            }
                        }
                    }
                }

                // The bottom fade under the prompt input, and the top fade.
                Rectangle {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: root.bottomReserve
                    gradient: Gradient {
                        GradientStop {
                            position: 0
                            color: AppColors.withTone(AppColors.card, 0)
                        }
                        GradientStop {
                            position: 1
                            color: AppColors.card
                        }
                    }
                }

                AiFloatingAvatars {
                    id: avatarLayer
                    anchors.fill: parent
                    page: root
                }

                AiChatScrollNavigator {
                    id: navigator
                    visible: root.messageCount > 0
                    width: 16
                    y: root.hasHeader ? 112 : 72
                    height: Math.max(0, parent.height - y - root.bottomReserve - 12)
                    x: root.LayoutMirroring.enabled ? 6 : parent.width - width - 6
                    page: root
                }

                Rectangle {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    height: root.topFade
                    gradient: Gradient {
                        GradientStop {
                            position: 0
                            color: AppColors.card
                        }
                        GradientStop {
                            position: 1
                            color: AppColors.withTone(AppColors.card, 0)
                        }
                    }
                }

                AiConversationActionsMenu {
                    objectName: "conversationStrip"
                    visible: root.showsStrip
                    anchors.left: parent.left
                    anchors.right: parent.right
                    y: 48
                    conversation: root.conversation
                    chat: root.chat
                    webAddress: root.webAddress
                    newChatAction: () => root.openNewChat()
                    deleteAction: id => root.deleteOpenConversation(id)
                }
            }

            AiPromptInput {
                id: promptInput
                x: root.layoutValues.promptLeft
                width: root.layoutValues.promptWidth
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 12
                visible: root.showContent
                projectName: root.conversation.projectName || ""
                selectedModel: root.chat ? root.chat.selectedModel : ({})
                models: root.chat ? root.chat.models : []
                text: root.chat ? root.chat.promptText : ""
                attachments: root.chat ? root.chat.stagedAttachments : []
                projects: root.projects
                taggedProject: root.chat ? root.chat.taggedProject : ({})
                isGenerating: root.generating
                hintText: qsTrId("ai.prompt_hint")
                menusOpenUpward: true
                allowProjectMentions: false
                offline: root.offline
                stopAction: () => root.chat.stop()
                onEdited: text => root.chat.promptText = text
                onSubmitted: root.submitPrompt()
                onModelSelected: model => root.chat.selectModelById(model.id)
                onModelPinToggled: model => root.chat.toggleModelPinById(model.id)
                onProjectTagged: project => root.chat.tagProjectValue(project)
                onProjectTagCleared: root.chat.untagProject()
                onPickImages: attachments.pickImages()
                onPickFiles: attachments.pickFiles()
                onAttachmentAdded: attachment => root.chat.addStagedAttachmentValue(attachment)
                onAttachmentRemoved: attachment => root.chat.removeStagedAttachmentById(attachment.id)
                onHeightReported: height => {
                    if (Math.abs(height - root.promptHeight) > 0.5) {
                        const wasAtEnd = list.contentY >= root.maxExtent() - 80;
                        root.promptHeight = height;
                        if (wasAtEnd)
                            root.later(() => root.scrollToEnd(true));
                    }
                }
            }
        }
    }
}
