#pragma once

#include "ai/data/ai_prompt_attachment.h"
#include "chat/data/chat_room_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace vesk {

class ChatInboxViewModel;
class ChatRoomViewModel;
struct ChatRoomState;
class ChatShellLink;
struct ChatShellProject;
class TranslationService;

// What the chat page calls outside the chat's view models: the toast, the new-chat dialog and
// the message list's scroll to the end. The chat screens fill them; empty ones do nothing.
struct ChatPageHooks
{
    std::function<void(const QString &text)> showSuccessToast{};
    // The created or chosen room, or none; `suggestedPeer` is the user to offer first.
    std::function<QCoro::Task<std::optional<ChatRoomModel>>(std::optional<QString> suggestedPeer)>
        showNewChatDialog{};
    // Animates the message list to its end (300 ms, ease out).
    std::function<void()> scrollToEnd{};
};

// The chat page's actions over the room and inbox view models: the composer's send (text, or
// files staged for upload), joining a channel, opening a project's chat and starting a chat.
// The page owns it and clears `mounted` when it goes; an action that finds the page gone or
// another room shown stops.
class ChatPageController : public QObject
{
    Q_OBJECT

public:
    ChatPageController(ChatRoomViewModel &room, ChatInboxViewModel &inbox, ChatShellLink &shell,
                       const TranslationService &translations, ChatPageHooks hooks,
                       QString temporaryFolder, QObject *parent = nullptr);

    // The composer.
    QString composerText;
    QList<AiPromptAttachment> stagedAttachments;
    bool mounted = true;

    QCoro::Task<> sendComposerContent();
    QCoro::Task<> joinChannel();
    QCoro::Task<> openProjectChat(QString projectId);
    // After the page's first frame when it was opened for a project.
    QCoro::Task<> openInitialProjectChat(QString projectId);
    QCoro::Task<> startNewChat();

    // For a direct or convo room without a project the peer's id, else its "dm_peer_id"; none
    // for other rooms.
    static std::optional<QString> directPeerId(const ChatRoomModel &room);
    // On a project's chat, after the shell's project list or the inbox's room list changed:
    // whether the room shown (`open`) still stands for the project — it belongs to it, the
    // project of that id bears the room's title, or the list holds the room under the project.
    static bool projectRoomShown(const QString &projectId, const std::optional<ChatRoomModel> &open,
                                 const QList<ChatShellProject> &projects);
    static bool projectRoomShown(const QString &projectId, const std::optional<ChatRoomModel> &open,
                                 const QList<ChatRoomModel> &rooms);
    // The page's scroll listener asks for older messages near the top of a list long enough to
    // scroll, while nothing loads and older messages may exist.
    static bool shouldLoadOlder(const ChatRoomState &state, double offset, double maxExtent);

    ChatRoomViewModel &room() const { return room_; }
    ChatInboxViewModel &inbox() const { return inbox_; }
    ChatShellLink &shell() const { return shell_; }

private:
    ChatRoomViewModel &room_;
    ChatInboxViewModel &inbox_;
    ChatShellLink &shell_;
    const TranslationService &translations_;
    ChatPageHooks hooks_;
    QString temporaryFolder_;
};

} // namespace vesk
