#pragma once

#include "chat/screens/actions/chat_message_list_state.h"
#include "chat/screens/details/chat_room_info_panel_state.h"
#include "chat/screens/dialogs/forward_message_dialog_state.h"
#include "chat/screens/dialogs/new_chat_dialog_state.h"
#include "chat/screens/sidebar/chat_sidebar_model.h"
#include "chat/screens/thread/chat_message_list_model.h"
#include "workspaces/data/workspace_member.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantMap>

#include <functional>

namespace vesk {

class ChatFilterCategoryHolder;
class ChatRoomComposer;
class ChatInboxViewModel;
struct ChatInboxServices;
class ChatRoomViewModel;
class ChatSelectedRoom;

// What the chat page needs of the window; each is read only when the page first asks, so a
// window that never shows the chat starts none of it.
struct ChatScreensServices
{
    std::function<ChatInboxViewModel &()> inbox{};
    std::function<ChatInboxServices &()> inboxServices{};
    std::function<ChatRoomViewModel &()> room{};
    std::function<ChatSelectedRoom &()> selectedRoom{};
    std::function<ChatFilterCategoryHolder &()> category{};
    std::function<QCoro::Task<QList<WorkspaceMember>>(QString workspaceId)> loadMembers{};
    // The product's public web address, for invite links.
    QString webAppBaseUrl{};
    // Gives a message list's actions what the window holds beside the chat: the AI chat, the
    // downloads, the clipboard and the task dialogs.
    std::function<void(ChatMessageListServices &)> completeMessageActions{};
};

// The window's way into the chat page: it makes the sidebar, the new-chat dialog's and the
// room details' states for the page (each owned by the view that asked), opens a picked room
// in the room view and keeps a message list model in step with the open room.
class ChatScreens : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the window's start")
    Q_PROPERTY(QString openRoomId READ openRoomId NOTIFY openRoomChanged)
    // The window header's pill of the selected room: shown, roomId, title, avatarUrl, isSelf,
    // isProject, oneToOne, online, topic, typingText, presenceText, tappable, opensDetails,
    // opensPreview (the peer's picture in large), previewTitle and tooltipKey.
    Q_PROPERTY(QVariant headerChip READ headerChip NOTIFY headerChipChanged)
    // What stands at the bottom of the open room: "composer", "join" (the channel's join
    // prompt) or "readOnly" (the notice); "" while no room is open.
    Q_PROPERTY(QString bottomArea READ bottomArea NOTIFY openRoomChanged)
    // The reply or forward preview over the composer: shown, isReply and message.
    Q_PROPERTY(QVariantMap preview READ preview NOTIFY openRoomChanged)
    Q_PROPERTY(QString replyTargetId READ replyTargetId NOTIFY openRoomChanged)
    // The open room's first page, and a page of older messages, on their way.
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY openRoomChanged)
    Q_PROPERTY(bool isLoadingOlder READ isLoadingOlder NOTIFY openRoomChanged)
    // The backend cannot be reached: the composer's send button waits for it.
    Q_PROPERTY(bool offline READ offline NOTIFY offlineChanged)

public:
    explicit ChatScreens(ChatScreensServices services, QObject *parent = nullptr);
    ~ChatScreens() override;

    QString openRoomId() const;

    Q_INVOKABLE vesk::ChatSidebarModel *newSidebar(QObject *owner);
    Q_INVOKABLE vesk::NewChatDialogState *newNewChatDialog(QObject *owner,
                                                           const QString &initialPeerId);
    // Null when the inbox does not hold the room.
    Q_INVOKABLE vesk::ChatRoomInfoPanelState *newRoomDetails(QObject *owner, const QString &roomId);
    // The actions of the open room's message list, owned by `owner`.
    Q_INVOKABLE vesk::ChatMessageListState *newMessageListState(QObject *owner);
    // The forward dialog's state for a message of the open room; null when the room does not
    // hold it.
    Q_INVOKABLE vesk::ForwardMessageDialogState *newForwardDialog(QObject *owner,
                                                                  const QString &messageId);
    // Opens the room in the room view (the page's answer to a pick).
    Q_INVOKABLE void openRoom(const QString &roomId);
    // Keeps `list` showing the open room's messages while it lives.
    Q_INVOKABLE void followThread(vesk::ChatMessageListModel *list);
    // The peer of the open direct or convo room, for the new-chat dialog; empty for none.
    Q_INVOKABLE QString suggestedPeerId() const;
    Q_INVOKABLE QString currentUserId() const;
    QVariant headerChip() const;
    // The header's pill asks for the room's details; the chat page opens them.
    Q_INVOKABLE void requestRoomDetails(const QString &roomId);
    // The page is shown (read marks count only then).
    Q_INVOKABLE void setPageVisible(bool visible);
    // The window has the focus and the application is in front (read marks need both).
    Q_INVOKABLE void setWindowActive(bool active);

    // The page's own state: the composer's text and staged files, its sends, its project's
    // chat; owned by `owner`.
    Q_INVOKABLE vesk::ChatRoomComposer *newComposer(QObject *owner);
    // "/chat?room=<id>": the room is selected in the inbox and opened.
    Q_INVOKABLE void openRouteRoom(const QString &roomId);
    QString bottomArea() const;
    QVariantMap preview() const;
    QString replyTargetId() const;
    bool isLoading() const;
    bool isLoadingOlder() const;
    bool offline() const { return offline_; }
    void setOffline(bool offline);
    // The preview's close button: the reply or the forward is dropped.
    Q_INVOKABLE void cancelPreview();
    // The message list scrolled: near its top the previous page is asked for.
    Q_INVOKABLE void messageListScrolled(double offset, double maxExtent);
    // The page's geometry: compact (no sidebar) below a window 600 wide; the bottom column's
    // x, width and gutter in a room area `areaWidth` wide; its distance from the bottom.
    Q_INVOKABLE static bool compactWindow(double windowWidth);
    Q_INVOKABLE static QVariantMap bottomColumn(double areaWidth);
    Q_INVOKABLE static double bottomInset(bool compact, double windowBottomPadding);

Q_SIGNALS:
    void openRoomChanged();
    void offlineChanged();
    void headerChipChanged();
    void roomDetailsRequested(const QString &roomId);
    // A room picked in the sidebar, with its project ("" for none): the page moves between
    // "/chat" and the project's chat to match.
    void roomPicked(const QString &roomId, const QString &projectId);

private:
    void connectRoom();
    void connectInbox();
    void pickRoom(const QString &roomId);
    std::optional<ChatRoomModel> shownRoom() const;

    ChatScreensServices services_;
    bool roomConnected_ = false;
    bool inboxConnected_ = false;
    bool offline_ = false;
    QMetaObject::Connection lifecycle_;
};

} // namespace vesk
