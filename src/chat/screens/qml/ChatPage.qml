import QtQuick
import QtQuick.Dialogs
import Vesk.Chat
import Vesk.Core
import Vesk.UiKit

// The chat page of "/chat" and "/projects/<id>/chat": the room sidebar (hidden on windows
// narrower than 600) beside the open room's messages, with the composer, or the read-only
// notice or the channel's join prompt, floating over the bottom of the list under the reply
// or forward preview. Files dropped anywhere on the page are staged on the composer.
Item {
    id: root

    required property ChatScreens screens
    property int windowWidth: width
    property bool navigationExpanded: true
    property real topInset: 0
    property real windowBottomPadding: 0
    // The route's "projectId" and "room".
    property string projectId: ""
    property string roomId: ""
    // Goes to a location ("/chat", "/projects/<id>/chat"); none: the page stays where it is.
    property var navigate: null

    readonly property ChatSidebarModel sidebarModel: screens.newSidebar(root)
    readonly property ChatRoomComposer pageState: screens.newComposer(root)
    // The actions on the open room's messages.
    readonly property ChatMessageListState listState: screens.newMessageListState(root)
    property var messageMenu: ({})
    readonly property bool hasRoom: screens.openRoomId !== "" || screens.bottomArea !== ""
    readonly property bool compact: screens.compactWindow(windowWidth)
    readonly property bool canPost: screens.bottomArea === "composer"
    readonly property var preview: screens.preview
    readonly property bool previewShown: preview.shown === true
    property real composerHeight: 52
    readonly property real composerAreaHeight: (canPost ? composerHeight : 48) + (previewShown ? 60 : 0)
    readonly property real bottomInset: screens.bottomInset(compact, windowBottomPadding)
    readonly property var column: screens.bottomColumn(thread.width)
    readonly property bool windowActive: Window.active

    objectName: "chatPage"

    Component.onCompleted: {
        screens.setPageVisible(true);
        screens.setWindowActive(windowActive);
        screens.openRouteRoom(roomId);
    }
    Component.onDestruction: screens.setPageVisible(false)
    onRoomIdChanged: screens.openRouteRoom(roomId)
    onWindowActiveChanged: screens.setWindowActive(windowActive)

    Binding {
        target: root.pageState
        property: "projectId"
        value: root.projectId
    }
    Binding {
        target: root.listState
        property: "canPost"
        value: root.canPost
    }
    Binding {
        target: root.listState
        property: "listModel"
        value: threadModel
    }
    Connections {
        target: root.pageState
        function onChannelJoined(text) {
            AppToasts.showSuccess(text);
        }
        function onScrollToEndRequested() {
            messages.pinToEnd();
        }
    }
    // A new reply target puts the caret in the composer.
    property string replyTargetId: screens.replyTargetId
    onReplyTargetIdChanged: {
        if (replyTargetId !== "")
            focusComposer.restart();
    }
    Timer {
        id: focusComposer
        interval: 0
        onTriggered: {
            if (root.canPost)
                composer.focusField();
        }
    }

    // Only moves of more than half a pixel, so that measuring does not loop.
    function takeComposerHeight(height) {
        if (height > 0 && Math.abs(height - root.composerHeight) > 0.5)
            root.composerHeight = height;
    }

    // Each state lives as long as its dialog; none is made while the dialog is already open.
    function openNewChat() {
        if (AppDialogs.isOpen("new_chat_dialog"))
            return;
        const state = root.screens.newNewChatDialog(root, root.screens.suggestedPeerId());
        const dialog = AppDialogs.showUniqueDialog(newChatComponent, root, "new_chat_dialog", true, {
                "dialogState": state
            });
        state.keepWith(dialog);
    }

    function openRoomDetails(roomId) {
        if (AppDialogs.isOpen("chat_room_details_dialog"))
            return;
        const state = root.screens.newRoomDetails(root, roomId);
        if (!state)
            return;
        // The dialog closes before the leave is answered: a refusal is told here.
        state.leaveFailed.connect(text => AppToasts.showError(text));
        const dialog = AppDialogs.showUniqueDialog(detailsComponent, root, "chat_room_details_dialog", true, {
                "panelState": state
            });
        state.keepWith(dialog);
    }

    // A message's context menu at the pointer (the list state lets one opening of a click
    // through).
    function openMessageMenu(messageId, position) {
        if (!root.listState)
            return;
        // The second ask of one click gets nothing and leaves the open menu as it is.
        const menu = root.listState.openMessageMenu(messageId);
        if (Object.keys(menu).length === 0)
            return;
        root.messageMenu = menu;
        AppContextMenus.showAppContextMenu(root, messageMenuComponent, position, null, null, false, root.messageMenu.estimatedHeight, root.messageMenu.width);
    }

    function openForward(messageId) {
        const state = root.screens.newForwardDialog(root, messageId);
        if (!state)
            return;
        // The state goes with the dialog, which may outlive the page.
        const dialog = AppDialogs.showUniqueDialog(forwardComponent, root, "forward_message_" + messageId, true, {
                "dialogState": state
            });
        state.keepWith(dialog);
    }

    Connections {
        target: root.listState
        function onToastRequested(text, role) {
            AppToasts.show(text, role);
        }
        function onForwardRequested(messageId) {
            root.openForward(messageId);
        }
        function onDeleteConfirmationRequested(messageId, dialog) {
            const state = root.listState;
            AppDeleteConfirmation.show(root, {
                    "title": qsTrId(dialog.title),
                    "message": qsTrId(dialog.message),
                    "confirmLabel": qsTrId(dialog.confirmLabel),
                    "successMessage": qsTrId(dialog.successMessage),
                    "notifySuccess": false,
                    "dialogId": dialog.dialogId
                }, () => state.confirmDelete(messageId));
        }
        function onSaveTargetRequested(path, suggestedName) {
            saveDialog.pick(root.listState.saveTargetFor(suggestedName));
        }
        function onFocusComposerRequested() {
            focusComposer.restart();
        }
    }

    AppFileDialog {
        id: saveDialog
        objectName: "messageSaveDialog"
        titleKey: "image_preview.save_dialog_title"
        fileMode: FileDialog.SaveFile
        onAccepted: root.listState.saveTargetChosen(selectedFile)
        onRejected: root.listState.saveTargetCancelled()
    }

    Component {
        id: messageMenuComponent
        MessageContextMenu {
            // qmllint disable unqualified
            menu: root.messageMenu
            handler: (action, conversationId) => root.listState.runAction(action, root.messageMenu.messageId, conversationId)
            // qmllint enable unqualified
        }
    }
    Component {
        id: forwardComponent
        ForwardMessageDialog {
        }
    }

    Connections {
        target: root.screens
        function onRoomDetailsRequested(roomId) {
            root.openRoomDetails(roomId);
        }
        // A project's room is read on that project's chat, any other on "/chat".
        function onRoomPicked(roomId, projectId) {
            if (typeof root.navigate !== "function")
                return;
            const go = root.navigate;
            if (projectId !== "" && projectId !== root.projectId)
                go("/projects/" + projectId + "/chat");
            else if (projectId === "" && root.projectId !== "")
                go("/chat");
        }
    }

    Component {
        id: newChatComponent
        NewChatDialog {
        }
    }
    Component {
        id: detailsComponent
        ChatRoomDetailsDialog {
        }
    }

    ChatSidebar {
        id: sidebar
        visible: !root.compact
        x: I18n.rightToLeft ? root.width - width - 8 : 8
        width: visible ? implicitWidth : 0
        height: root.height
        model: root.sidebarModel
        topInset: root.topInset + 8
        windowWidth: root.windowWidth
        navigationExpanded: root.navigationExpanded
        newChatAction: root.openNewChat
        roomInfoAction: root.openRoomDetails
    }

    Item {
        id: thread
        objectName: "chatRoomArea"
        x: I18n.rightToLeft || root.compact ? 8 : sidebar.x + sidebar.width + 8
        y: root.topInset + 8
        width: root.width - (root.compact ? 16 : sidebar.width + 24)
        height: root.height - y - 8

        ChatMessageList {
            id: messages
            anchors.fill: parent
            visible: root.hasRoom
            isLoading: root.screens.isLoading
            isLoadingOlder: root.screens.isLoadingOlder
            composerHeight: root.composerAreaHeight
            bottomPadding: root.bottomInset
            canPost: root.canPost
            hasThread: root.hasRoom
            messageMenus: root.listState !== null
            onMessageMenuRequested: (messageId, position) => root.openMessageMenu(messageId, position)
            onTaskActivated: taskId => {
                if (root.listState)
                    root.listState.openTask(taskId);
            }
            listModel: ChatMessageListModel {
                id: threadModel
                Component.onCompleted: root.screens.followThread(threadModel)
            }
        }
        // Near the top the previous page of messages is asked for.
        Connections {
            target: messages.view
            function onContentYChanged() {
                const view = messages.view;
                const top = view.originY - view.topMargin;
                const end = view.contentHeight + view.bottomMargin - view.height + view.originY;
                root.screens.messageListScrolled(view.contentY - top, end - top);
            }
        }
        AppEmptyState {
            anchors.centerIn: parent
            width: parent.width - 48
            visible: !root.hasRoom
            maxContentWidth: 320
            title: qsTrId("chat.no_room_selected_title")
            description: qsTrId("chat.no_room_selected_subtitle")
            icon: "assets/icons/modules/circle_messages_3_bold.svg"
        }

        Column {
            id: bottomColumn
            objectName: "chatBottomColumn"
            visible: root.hasRoom
            x: I18n.rightToLeft ? thread.width - root.column.x - width : root.column.x
            width: root.column.width
            anchors.bottom: parent.bottom
            anchors.bottomMargin: root.bottomInset
            spacing: 4

            ChatReplyPreview {
                id: replyPreview
                objectName: "chatPagePreview"
                visible: root.previewShown
                width: parent.width
                message: root.previewShown ? root.preview.message : ({})
                isReply: root.preview.isReply === true
                // A property of that name, not a signal: given once made.
                Component.onCompleted: replyPreview.onCancel = () => root.screens.cancelPreview()
            }
            ChatComposer {
                id: composer
                objectName: "chatPageComposer"
                visible: root.hasRoom && root.canPost
                width: parent.width
                text: root.pageState ? root.pageState.text : ""
                attachments: root.pageState ? root.pageState.attachments : []
                isSending: root.pageState !== null && root.pageState.isSending
                clearAfterSend: true
                offline: root.screens.offline
                onEdited: text => root.pageState.setText(text)
                onSendRequested: root.pageState.send()
                onVoiceRecordRequested: AppToasts.showInfo(qsTrId("sidebar.coming_soon"))
                onAttachmentAdded: attachment => root.pageState.addAttachment(attachment)
                onAttachmentRemoved: attachment => root.pageState.removeAttachment(attachment)
                // The reported height, and the box's own as it grows with chips and lines.
                onHeightReported: height => root.takeComposerHeight(height)
                onHeightChanged: root.takeComposerHeight(height)
            }
            ChatComposerNotice {
                id: notice
                objectName: "chatPageNotice"
                visible: root.hasRoom && !root.canPost
                width: parent.width
                joinPrompt: root.screens.bottomArea === "join"
                // A property of that name, not a signal: given once made.
                Component.onCompleted: notice.onJoin = () => root.pageState.joinChannel()
            }
        }
    }

    // Files dropped anywhere on the page join the composer's staged files.
    DropArea {
        objectName: "chatPageDropArea"
        anchors.fill: parent
        enabled: root.hasRoom && root.canPost
        keys: ["text/uri-list"]
        onDropped: drop => {
            if (!drop.hasUrls || !root.canPost)
                return;
            composer.composerState.drop(drop.urls);
            drop.acceptProposedAction();
        }
    }
}
