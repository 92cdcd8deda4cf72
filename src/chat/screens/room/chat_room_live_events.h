#pragma once

#include "chat/data/chat_room_socket_service.h"

#include <QList>
#include <QMetaObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace vesk {

class ChatRoomViewModel;

// Merges the open room's socket events into the room view model's state: new, edited and
// deleted messages, reactions, polls, pins, members, typing people (each kept 4 s after their
// last notice), read receipts and the connection. New messages and read receipts also update
// the inbox row. New messages are gathered for a frame and applied together, in seq order and
// each once, however the socket delivers them; any other event first applies the gathered
// ones, so the room sees events in the order they came. Every handler first checks that its room
// and load generation are still the current ones, so events of a room the user has left are
// dropped.
class ChatRoomLiveEvents
{
public:
    explicit ChatRoomLiveEvents(ChatRoomViewModel &room);
    ~ChatRoomLiveEvents();

    // Subscribes to the service's events and starts its connection.
    void listen(const std::shared_ptr<ChatRoomSocketService> &socket, const QString &roomId,
                quint64 generation);
    void cancelSubscriptions();
    void cancelTypingTimers();

    void onConnection(bool connected);
    // How long new messages are gathered before the room shows them: one frame.
    static constexpr std::chrono::milliseconds kFrame{16};

    void applyNewMessage(const ChatMessageModel &message);
    // Applies the messages gathered so far (at the end of the frame, or before another event).
    void applyArrived();
    void applyEditedMessage(const ChatMessageModel &message);
    void removeMessageLocally(const QString &messageId);
    void applyReactions(const ChatReactionUpdateEvent &event);
    void applyTyping(const ChatTypingEvent &event);
    void applyPollUpdate(const ChatPollModel &poll);
    void addPin(const ChatPinnedMessageModel &pin);
    void removePin(const QString &pinId);
    void putMember(const ChatMemberModel &member);
    void removeMember(const QString &memberId);
    void applyReadReceipt(const ChatReadReceiptEvent &event);

private:
    bool isOwnNotice(const QString &userId, const QString &displayName) const;
    void stopTyping(const QString &userId);
    // Publishes the shown messages with each one `change` gives a different form for (none:
    // left as it is); true when one changed.
    bool changeMessages(
        const std::function<std::optional<ChatMessageModel>(const ChatMessageModel &)> &change);

    ChatRoomViewModel &room_;
    QList<QMetaObject::Connection> subscriptions_;
    std::map<QString, std::unique_ptr<QObject>> typingTimers_;
    bool connectedBefore_ = false;
    QList<ChatMessageModel> arrived_;
    QTimer frame_;
};

} // namespace vesk
