import QtQuick
import Vesk.Chat
import Vesk.Core
import Vesk.UiKit

// The chat page of "/chat" and "/projects/<id>/chat": the room sidebar beside the open room's
// messages. Column widths, breakpoints and the composer come later; the composer's place at
// the bottom says so.
Item {
    id: root

    required property ChatScreens screens
    property int windowWidth: width
    property bool navigationExpanded: true
    property real topInset: 0

    readonly property ChatSidebarModel sidebarModel: screens.newSidebar(root)
    readonly property bool hasRoom: screens.openRoomId !== ""

    objectName: "chatPage"

    Component.onCompleted: screens.setPageVisible(true)
    Component.onDestruction: screens.setPageVisible(false)

    function openNewChat() {
        const state = root.screens.newNewChatDialog(root, root.screens.suggestedPeerId());
        AppDialogs.showUniqueDialog(newChatComponent, root, "new_chat_dialog", true, {
                "dialogState": state
            });
    }

    function openRoomDetails(roomId) {
        const state = root.screens.newRoomDetails(root, roomId);
        // The dialog closes before the leave is answered: a refusal is told here.
        if (state)
            state.leaveFailed.connect(text => AppToasts.showError(text));
        if (state)
            AppDialogs.showUniqueDialog(detailsComponent, root, "chat_room_details_dialog", true, {
                    "panelState": state
                });
    }

    Connections {
        target: root.screens
        function onRoomDetailsRequested(roomId) {
            root.openRoomDetails(roomId);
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
        x: I18n.rightToLeft ? root.width - width - 8 : 8
        width: implicitWidth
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
        x: I18n.rightToLeft ? 8 : sidebar.x + sidebar.width + 8
        y: root.topInset + 8
        width: root.width - sidebar.width - 24
        height: root.height - y - 8

        ChatMessageList {
            anchors.fill: parent
            visible: root.hasRoom
            composerHeight: composerNote.height + 8
            listModel: ChatMessageListModel {
                id: threadModel
                currentUserId: root.screens.currentUserId()
                Component.onCompleted: root.screens.followThread(threadModel)
            }
        }
        AppEmptyState {
            anchors.centerIn: parent
            visible: !root.hasRoom
            maxContentWidth: 320
            title: qsTrId("chat.no_room_selected_title")
            description: qsTrId("chat.no_room_selected_subtitle")
            icon: "assets/icons/modules/circle_messages_3_bold.svg"
        }

        // The composer is not built yet: its place says so.
        Rectangle {
            id: composerNote
            objectName: "composerNotBuilt"
            visible: root.hasRoom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 44
            radius: 14
            color: AppColors.card
            border.width: 1
            border.color: AppColors.border
            AppText {
                anchors.centerIn: parent
                text: qsTrId("chat.composer_not_built")
                fontSize: 12
                color: AppColors.text60
            }
        }
    }
}
