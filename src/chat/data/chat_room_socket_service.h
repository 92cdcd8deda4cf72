#pragma once

#include "chat_member_model.h"
#include "chat_message_model.h"
#include "chat_pinned_message_model.h"
#include "chat_poll_model.h"
#include "chat_room_socket_events.h"
#include "chat_socket_settings.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace vesk {

class SocketLink;

// The live channel of one open room ("/ws/zozizoro/rooms/<room>/"): kept alive with protocol
// pings every 25 s, reconnected with back-off, each incoming frame turned into one typed
// event, and the room's two commands (read mark, typing) sent while connected. It knows
// nothing of the room's state: the room's view model subscribes to the signals and owns the
// service for as long as the room is open.
//
// A frame that cannot be read is logged by its type and room and dropped; the connection
// stays. After dispose nothing is emitted and nothing reconnects.
class ChatRoomSocketService : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::seconds kPingInterval{25};

    ChatRoomSocketService(QString roomId, ChatSocketSettings settings, QObject *parent = nullptr);
    ~ChatRoomSocketService() override;

    const QString &roomId() const { return roomId_; }

    // Returns when the attempt has ended; never throws.
    QCoro::Task<> connectSocket();
    bool isConnected() const;
    // Dropped, not queued, while not connected.
    void sendCommand(const QJsonObject &command);
    // The sequence number of the newest message the user has seen.
    void sendReadMark(qint64 seq);
    void sendTyping();
    void dispose();

    // Reads one text frame and emits what it holds.
    void handleFrame(const QString &text);

Q_SIGNALS:
    void connectionChanged(bool connected);
    void newMessage(const vesk::ChatMessageModel &message);
    void editedMessage(const vesk::ChatMessageModel &message);
    void deletedMessage(const vesk::ChatDeletedMessageEvent &event);
    void reactionUpdated(const vesk::ChatReactionUpdateEvent &event);
    void typing(const vesk::ChatTypingEvent &event);
    void pollUpdated(const vesk::ChatPollModel &poll);
    void pinAdded(const vesk::ChatPinnedMessageModel &pin);
    void pinRemoved(const QString &pinId);
    void memberChanged(const vesk::ChatMemberModel &member);
    void memberRemoved(const QString &memberId);
    void readReceipt(const vesk::ChatReadReceiptEvent &event);

private:
    void dispatch(const QString &type, const QJsonObject &frame);
    void log(const QString &line) const;

    QString roomId_;
    std::shared_ptr<AppLogger> logger_;
    std::unique_ptr<SocketLink> link_;
    bool disposed_ = false;
};

// Makes a new room socket service for a room; the caller owns it and disposes it.
using ChatRoomSocketFactory =
    std::function<std::unique_ptr<ChatRoomSocketService>(const QString &roomId)>;

// Over the window's socket settings.
extern const Provider<ChatRoomSocketFactory> chatRoomSocketServiceFactoryProvider;

} // namespace vesk
