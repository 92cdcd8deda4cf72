import QtQuick
import Vesk.Chat
import Vesk.Core
import Vesk.UiKit

// The rows' parts are unbound components that reach the row (Qt 6.4 refuses a bound component
// that a loader makes inside a list delegate), so the linter is told.
// qmllint disable unqualified

// The scrolling thread of a chat room, a letter's replies or a task's reports: oldest at the
// top, pinned to the newest unless the user scrolled away, with date separators, grouped
// bubbles, the avatar of the lowest visible group of each side floating at the bottom edge,
// and jumps to a quoted message that flash it. Rows are laid out left to right in every
// language: others on the left, the user's own messages on the right.
// The host owns the messages and feeds `listModel`; grouping, separators, row geometry,
// anchors and jump positions come from the model.
Item {
    id: root

    required property ChatMessageListModel listModel
    property bool isLoading: false
    property bool isLoadingOlder: false
    property real composerHeight: 0
    property real bottomPadding: 0
    property bool canPost: true
    property bool hasThread: true
    property var accentColor: undefined
    // Embedded under a letter or a task rather than in a chat room.
    property bool isStandalone: false
    property string emptyTitle: ""
    property string emptySubtitle: ""
    // The user is more than 40 px above the newest message.
    property bool awayFromBottom: false
    property bool hideStickyAvatars: false

    readonly property real bottomInset: bottomPadding + composerHeight + 8
    readonly property bool narrow: width < 600
    readonly property color accent: accentColor !== undefined ? accentColor : AppColors.info
    readonly property bool showsLoading: isLoading && listModel.count === 0
    readonly property bool showsEmpty: hasThread && !showsLoading && listModel.count === 0
    readonly property ListView view: list
    readonly property bool settling: settle.running
    readonly property bool resizing: resizeTimer.running

    // Secondary presses on regular bubbles ask for the message's menu.
    property bool messageMenus: false

    signal taskActivated(string taskId)
    // At the pointer's global position; the press and the tap of one click both ask.
    signal messageMenuRequested(string messageId, point position)

    // The whole of a message too long to be drawn in its bubble, in the long-text dialog.
    function showWholeText(key) {
        wholeTextDialog.text = root.listModel.wholeBody(key);
        wholeTextDialog.open();
    }

    function scrollToMessage(messageId) {
        root.listModel.scrollToMessage(messageId);
    }
    function pinToEnd() {
        if (list)
            list.toEnd();
    }
    // The rows the jump passed were measured on the way: centre the message exactly, then
    // highlight it.
    function finishJump() {
        const row = root.listModel.rowOfMessage(jump.messageId);
        if (row >= 0)
            list.positionViewAtIndex(row, ListView.Center);
        root.awayFromBottom = (list.contentHeight + list.bottomMargin - list.height + list.originY) - list.contentY > 40;
        root.listModel.jumpReached(jump.generation, jump.messageId);
    }
    // Stays at the newest message unless the user has scrolled away by then.
    function followEnd() {
        if (list && !root.awayFromBottom && !jump.running)
            list.toEnd();
    }
    function keepEndThroughLayout() {
        if (root.awayFromBottom || jump.running)
            return;
        list.resizePinned = true;
        resizeTimer.restart();
    }
    function settleAtBottom() {
        settle.frames = 0;
        settle.restart();
        list.toEnd();
    }
    function updateAnchors() {
        if (list.count === 0) {
            root.listModel.updateAnchors(-1, -1);
            return;
        }
        const x = list.width / 2;
        const first = list.indexAt(x, list.contentY + 1);
        let last = list.indexAt(x, list.contentY + list.height - 1);
        if (last < 0)
            last = list.count - 1;
        root.listModel.updateAnchors(first < 0 ? 0 : first, last);
    }
    // Distance of a floating avatar's bottom from the list's bottom, or -100.
    function stickyBottom(anchorKey) {
        const row = root.listModel.rowOfMessage(anchorKey);
        if (row < 0 || list.height <= 0)
            return -100;
        const start = root.listModel.groupStartRow(row);
        const measure = index => {
            const item = list.itemAtIndex(index);
            if (!item)
                return null;
            const top = item.mapToItem(list, 0, item.bubbleTop).y;
            return {
                "top": top,
                "bottom": top + item.bubbleHeight
            };
        };
        const first = measure(start);
        const anchor = measure(row);
        const anchorItem = list.itemAtIndex(row);
        return ChatThreadLooks.stickyAvatarBottom({
                "firstTop": first ? first.top : null,
                "firstBottom": first ? first.bottom : null,
                "anchorTop": anchor ? anchor.top : null,
                "anchorBottom": anchor ? anchor.bottom : null,
                "anchorIsFirst": start === row,
                "anchorGroupedWithNext": anchorItem ? anchorItem.groupedWithNext : false,
                "listHeight": list.height,
                "bottomInset": root.bottomInset
            });
    }

    LayoutMirroring.enabled: I18n.rightToLeft
    LayoutMirroring.childrenInherit: true
    clip: true

    onWidthChanged: root.listModel.listWidth = width
    Component.onCompleted: {
        root.listModel.listWidth = width;
        if (list.count > 0)
            root.settleAtBottom();
    }

    Connections {
        target: root.listModel
        function onThreadReset() {
            // A jump in the room that closed ends where it is.
            jump.stop();
            root.awayFromBottom = false;
        }
        function onCountChanged() {
            if (settle.pendingThread && list.count > 0) {
                settle.pendingThread = false;
                root.settleAtBottom();
            }
        }
        // Rows that come or go change the groups, and with them the floating avatars' places.
        // The view may move its offset as it lays them out (rows put above the only one keep
        // it at the top): a reader at the newest message stays there.
        function onRowsInserted() {
            anchorsLater.restart();
            root.keepEndThroughLayout();
        }
        function onRowsRemoved() {
            anchorsLater.restart();
            root.keepEndThroughLayout();
        }
        function onAppendedAtEnd(own) {
            if (!root.awayFromBottom || own) {
                root.awayFromBottom = false;
                pinTimer.restart();
            }
        }
        function onJumpRequested(row, generation, messageId) {
            const from = list.contentY;
            list.positionViewAtIndex(row, ListView.Center);
            const to = list.contentY;
            list.contentY = from;
            jump.generation = generation;
            jump.messageId = messageId;
            jump.to = to;
            jump.restart();
        }
    }
    // Every row is laid out again in the new language's texts and direction.
    Connections {
        target: I18n
        function onLanguageChanged() {
            list.noteResize();
        }
    }
    Connections {
        target: root.listModel
        function onThreadKeyChanged() {
            settle.pendingThread = true;
        }
    }

    // Applied again for a few frames: rows built at the new size change the content's height.
    // Once the rows of a change are laid out.
    Timer {
        id: anchorsLater
        interval: 0
        onTriggered: root.updateAnchors()
    }
    // A pass counts only after a frame since the one before: the rows' own layouts settle in
    // the frame's polish, and a busy machine can run the timer's passes back to back before
    // any frame, keeping the place among rows not yet measured.
    Timer {
        id: resizeTimer
        property int passes: 0
        property int frames: 0
        property int framesAtPass: -1
        interval: 16
        repeat: true
        onRunningChanged: {
            passes = 0;
            framesAtPass = -1;
        }
        onTriggered: {
            // A busy machine can run the passes before the view has laid out its new size.
            list.forceLayout();
            if (list.resizePinned)
                list.toEnd();
            else if (list.resizeDistance > 40)
                list.contentY = Math.max(list.originY - list.topMargin, list.endY - list.resizeDistance);
            const window = root.Window.window;
            if (window && frames === framesAtPass) {
                window.update();
                return;
            }
            framesAtPass = frames;
            if (++passes < 3)
                return;
            stop();
            list.distanceFromBottom = Math.max(list.endY - list.contentY, 0);
            list.updateAway();
        }
    }
    Connections {
        target: root.Window.window
        enabled: resizeTimer.running
        function onFrameSwapped() {
            resizeTimer.frames += 1;
        }
    }
    Timer {
        id: frameCheck
        interval: 0
        onTriggered: {
            list.lastRecordedOffset = list.contentY;
            root.hideStickyAvatars = false;
        }
    }
    // One turn of the event loop later, once the rows are laid out.
    Timer {
        id: followTimer
        interval: 0
        onTriggered: root.followEnd()
    }
    Timer {
        id: pinTimer
        interval: 0
        onTriggered: root.pinToEnd()
    }

    // The first frames after a thread opens: stay at the end while rows build.
    Timer {
        id: settle
        property int frames: 0
        property bool pendingThread: true
        interval: 16
        repeat: true
        onTriggered: {
            list.toEnd();
            root.updateAnchors();
            if (++frames >= 5) {
                stop();
                root.awayFromBottom = false;
            }
        }
    }

    SequentialAnimation {
        id: jump
        property int generation: 0
        property string messageId: ""
        property real to: 0
        NumberAnimation {
            target: list
            property: "contentY"
            to: jump.to
            duration: 300
            easing.type: Easing.BezierSpline
            easing.bezierCurve: AppMotion.easeInOutCubic
        }
        ScriptAction {
            script: root.finishJump()
        }
    }

    // Loading a thread with nothing to show yet.
    AppLoadingSkeleton {
        objectName: "loadingPlaceholder"
        visible: root.showsLoading
        x: 24
        y: 100
        width: parent.width - 48
        height: Math.max(0, parent.height - 100 - root.composerHeight - 24)
        clip: true
        layout: AppLoadingSkeleton.Conversation
        itemCount: 4
    }

    // An empty chat room stands on the room's patterned backdrop.
    AppPatternBackground {
        objectName: "emptyBackdrop"
        anchors.fill: parent
        visible: root.showsEmpty && !root.isStandalone
        margin: 0
        radius: 0
        colorBuilder: tone => AppColors.withTone(root.accent, tone)
    }

    AppEmptyState {
        objectName: "noThread"
        visible: !root.hasThread && !root.showsLoading
        anchors.centerIn: parent
        width: parent.width - 48
        maxContentWidth: 420
        title: qsTrId("chat.no_room_selected_title")
        description: qsTrId("chat.no_room_selected_subtitle")
        icon: "assets/icons/modules/circle_messages_3_bold.svg"
        iconColor: AppColors.info
    }

    AppEmptyState {
        objectName: "emptyThread"
        visible: root.showsEmpty
        anchors.centerIn: parent
        width: parent.width - 48
        maxContentWidth: 420
        title: root.emptyTitle !== "" ? root.emptyTitle : qsTrId("chat.empty_messages_title")
        description: root.emptySubtitle !== "" ? root.emptySubtitle : (root.canPost ? qsTrId("chat.empty_messages_subtitle") : qsTrId("chat.channel_empty_subtitle"))
        icon: "assets/icons/modules/circle_messages_3_bold.svg"
        iconColor: root.accent
    }

    // The list blurs away under the header and behind the composer where the renderer runs
    // shaders; the shades below fade it on the software renderer.
    EdgeBlur {
        id: blurredList
        objectName: "blurredList"
        anchors.fill: parent
        visible: root.hasThread && root.listModel.count > 0
        edges: [EdgeBlurLayout.edge(EdgeBlurSide.Top, root.narrow ? 84 : 64, 5), EdgeBlurLayout.edge(EdgeBlurSide.Bottom, root.bottomInset + 24, 6)]

        AppPatternBackground {
            anchors.fill: parent
            margin: 0
            radius: 0
            colorBuilder: tone => AppColors.withTone(root.accent, tone)
        }

        AppScrollbar {
            anchors.fill: parent
            flickable: list

            ListView {
                id: list
                objectName: "messageList"
                anchors.fill: parent
                // A list view whose direction changes builds its rows afresh from the top, losing
                // the reading place at every language switch; its rows span its width, so only
                // they follow the language.
                LayoutMirroring.enabled: false
                LayoutMirroring.childrenInherit: false
                model: root.listModel
                // A short thread sits just above the composer.
                function fitTopMargin() {
                    const wanted = Math.max(56, height - contentHeight - bottomMargin);
                    if (Math.abs(wanted - topMargin) > 0.5)
                        topMargin = wanted;
                }
                topMargin: 56
                bottomMargin: root.bottomInset + 12
                // A resize keeps the newest message at the bottom when the user was there, else the
                // distance the user read above it; the offset moves meanwhile without the user.
                property bool resizePinned: true
                property real resizeDistance: 0
                function noteResize() {
                    if (!resizeTimer.running) {
                        resizePinned = !root.awayFromBottom;
                        resizeDistance = distanceFromBottom;
                    }
                    resizeTimer.restart();
                }
                onHeightChanged: {
                    fitTopMargin();
                    noteResize();
                }
                // Rows reflow at a new width, so the reading place is kept the same way.
                onWidthChanged: noteResize()
                boundsBehavior: Flickable.StopAtBounds
                cacheBuffer: 400
                reuseItems: true

                // The offset at the newest message, and how far above it the user reads.
                readonly property real endY: contentHeight + bottomMargin - height + originY
                property real distanceFromBottom: 0

                // The newest message just above the composer (positionViewAtEnd leaves out the
                // bottom margin).
                function toEnd() {
                    positionViewAtEnd();
                    contentY = endY;
                    root.awayFromBottom = false;
                }

                function updateAway() {
                    if (!settle.running && !jump.running)
                        root.awayFromBottom = endY - contentY > 40;
                }

                // The offset at the last frame check: a jump of more than 800 px hides the floating
                // avatars until the frame is drawn.
                property real lastRecordedOffset: 0

                onContentYChanged: {
                    if (Math.abs(contentY - lastRecordedOffset) > 800 && !root.hideStickyAvatars)
                        root.hideStickyAvatars = true;
                    if (!frameCheck.running)
                        frameCheck.restart();
                    if (resizeTimer.running) {
                        root.updateAnchors();
                        return;
                    }
                    distanceFromBottom = Math.max(endY - contentY, 0);
                    updateAway();
                    root.updateAnchors();
                }
                onContentHeightChanged: {
                    fitTopMargin();
                    if (!root.awayFromBottom && !jump.running)
                        followTimer.restart();
                }

                delegate: Item {
                    id: rowItem

                    required property int index
                    required property string key
                    required property bool own
                    required property bool groupedWithPrev
                    required property bool groupedWithNext
                    required property int topGap
                    required property int bottomGap
                    required property bool dateSeparator
                    required property date createdAt
                    required property bool showAvatar
                    required property string avatarName
                    required property string avatarUrl
                    required property string avatarSeed
                    required property string cardAvatarSeed
                    required property int kind
                    required property string timeText
                    required property string body
                    required property bool bodyCut
                    required property string senderId
                    required property string senderName
                    required property int status
                    required property bool forwarded
                    required property string forwardFromName
                    required property bool hasQuote
                    required property string quoteTargetId
                    required property string quoteText
                    required property string quoteName
                    required property var quoteAttachment
                    required property var attachments
                    required property int imageCount
                    required property int otherAttachmentCount
                    required property var metadata

                    readonly property real bubbleTop: bubble.y
                    readonly property real bubbleHeight: bubble.height

                    objectName: "row_" + key
                    width: list.width
                    LayoutMirroring.enabled: I18n.rightToLeft
                    LayoutMirroring.childrenInherit: true
                    height: bubble.y + bubble.height
                    // A row parked for reuse is only culled; hidden, nothing in it (a sending
                    // spinner) keeps the edge blur redrawing.
                    ListView.onPooled: visible = false
                    ListView.onReused: visible = true

                    // Made only for the rows that show them: a long thread builds rows while it scrolls.
                    Loader {
                        id: separator
                        active: rowItem.dateSeparator
                        anchors.horizontalCenter: parent.horizontalCenter
                        sourceComponent: DateSeparatorChip {
                            date: rowItem.createdAt
                        }
                    }

                    ChatMessageBubble {
                        id: bubble
                        x: root.listModel.bubbleAreaX(rowItem.own) + (0 * root.listModel.listWidth)
                        y: separator.item ? separator.height + 8 : 0
                        maxWidth: root.listModel.bubbleArea
                        kind: rowItem.kind
                        own: rowItem.own
                        groupedWithPrev: rowItem.groupedWithPrev
                        topGap: rowItem.topGap
                        bottomGap: rowItem.bottomGap
                        body: rowItem.body
                        bodyCut: rowItem.bodyCut
                        timeText: LocaleDigits.localDigits(rowItem.timeText, I18n.language)
                        senderId: rowItem.senderId
                        senderName: rowItem.senderName
                        senderAvatar: rowItem.avatarUrl
                        senderAvatarSeed: rowItem.cardAvatarSeed
                        status: rowItem.status
                        forwarded: rowItem.forwarded
                        forwardFromName: rowItem.forwardFromName
                        hasQuote: rowItem.hasQuote
                        quoteTargetId: rowItem.quoteTargetId
                        quoteText: rowItem.quoteText
                        quoteName: rowItem.quoteName
                        quoteAttachment: rowItem.quoteAttachment
                        attachments: rowItem.attachments
                        imageCount: rowItem.imageCount
                        otherAttachmentCount: rowItem.otherAttachmentCount
                        metadata: rowItem.metadata
                        accentColor: root.accentColor
                        highlighted: root.listModel.highlightedMessageId === rowItem.key
                        jumpGeneration: root.listModel.jumpGeneration
                        onQuoteActivated: messageId => root.scrollToMessage(messageId)
                        onTaskActivated: taskId => root.taskActivated(taskId)
                        onWholeTextRequested: root.showWholeText(rowItem.key)

                        TapHandler {
                            enabled: root.messageMenus && rowItem.kind === ChatBubbleKind.Regular
                            acceptedButtons: Qt.RightButton
                            onPressedChanged: {
                                if (pressed)
                                    root.messageMenuRequested(rowItem.key, bubble.mapToGlobal(point.position.x, point.position.y));
                            }
                            onTapped: eventPoint => root.messageMenuRequested(rowItem.key, bubble.mapToGlobal(eventPoint.position.x, eventPoint.position.y))
                        }
                    }

                    Loader {
                        active: rowItem.showAvatar && (rowItem.own ? root.listModel.hasRightSlot(true) : true)
                        x: rowItem.own ? root.listModel.rightAvatarX(true) + (0 * root.listModel.listWidth) : root.listModel.outerMargin
                        y: parent.height - rowItem.bottomGap - 32
                        sourceComponent: ChatSenderAvatar {
                            objectName: "rowAvatar"
                            name: rowItem.avatarName
                            imageUrl: rowItem.avatarUrl
                            colorSeed: rowItem.avatarSeed
                        }
                    }
                }
            }
        }
    }

    // Shades under the header and over the composer; they take no input.
    Rectangle {
        visible: list.visible
        width: parent.width
        height: root.narrow ? 80 : 64
        gradient: Gradient {
            GradientStop {
                position: 0
                color: AppColors.card
            }
            GradientStop {
                position: 1
                color: Qt.rgba(AppColors.card.r, AppColors.card.g, AppColors.card.b, 0)
            }
        }
    }
    Rectangle {
        visible: list.visible || root.showsEmpty
        anchors.bottom: parent.bottom
        width: parent.width
        height: root.bottomInset + 12
        gradient: Gradient {
            GradientStop {
                position: 0
                color: Qt.rgba(AppColors.card.r, AppColors.card.g, AppColors.card.b, 0)
            }
            GradientStop {
                position: 1
                color: AppColors.card
            }
        }
    }

    // The floating avatars of the lowest visible group of each side.
    Repeater {
        model: [{
                "own": false
            }, {
                "own": true
            }]
        ChatSenderAvatar {
            id: floating
            required property var modelData
            // The host's thread goes before this view when the host closes (a letter or a
            // task left, the window shut): the avatars then stand for nobody.
            readonly property bool hasThread: root.listModel !== null
            readonly property string anchorKey: !hasThread ? "" : modelData.own ? root.listModel.ownAnchorKey : root.listModel.peerAnchorKey
            readonly property int anchorRow: hasThread ? root.listModel.rowOfMessage(anchorKey) : -1
            // Placed again as the list scrolls, grows or changes its rows: what it follows
            // takes part in the condition, since the QML compiler drops a read whose value
            // goes unused.
            readonly property real bottomDistance: hasThread && isFinite(list.contentY + list.contentHeight) && root.listModel.count >= 0 ? root.stickyBottom(anchorKey) : -100
            readonly property bool shown: hasThread && !root.hideStickyAvatars && anchorKey !== "" && list.visible && bottomDistance > -32 && bottomDistance < list.height + 20 && (!modelData.own || root.listModel.hasRightSlot(true))

            objectName: modelData.own ? "ownFloatingAvatar" : "peerFloatingAvatar"
            LayoutMirroring.enabled: false
            x: !hasThread ? 0 : modelData.own ? root.listModel.rightAvatarX(true) + (0 * root.listModel.listWidth) : root.listModel.outerMargin
            y: root.height - bottomDistance - height
            opacity: shown ? 1 : 0
            enabled: shown
            name: {
                const item = list.itemAtIndex(anchorRow);
                return item ? item.avatarName : "";
            }
            imageUrl: {
                const item = list.itemAtIndex(anchorRow);
                return item ? item.avatarUrl : "";
            }
            colorSeed: {
                const item = list.itemAtIndex(anchorRow);
                return item ? item.avatarSeed : "";
            }
            Behavior on opacity  {
                NumberAnimation {
                    duration: 100
                }
            }
        }
    }

    // It takes no input.
    AppLoadingProgress {
        objectName: "refreshing"
        visible: blurredList.visible && (root.isLoadingOlder || root.isLoading)
        x: 24
        y: 56
        width: parent.width - 48
        enabled: false
        label: root.isLoadingOlder ? qsTrId("loading.older_messages") : qsTrId("loading.refreshing")
    }

    AppLongTextDialog {
        id: wholeTextDialog
        objectName: "wholeTextDialog"
        title: qsTrId("common.whole_text_title")
        onClosed: text = ""
    }
}
