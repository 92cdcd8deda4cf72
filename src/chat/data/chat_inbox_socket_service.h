#pragma once

#include "chat_socket_settings.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <memory>

namespace vesk {

class AppLogger;
class SocketLink;

// The signed-in user's chat inbox ("/ws/zozizoro/inbox/"): the server pushes a frame whenever
// something changes in one of the user's rooms, and the service reduces each to the id of
// the room concerned (empty when the frame names none, which asks for the whole list). It
// reconnects with back-off and reports its connection state; the inbox view model reloads
// after a reconnection. One per window container.
class ChatInboxSocketService : public QObject
{
    Q_OBJECT

public:
    explicit ChatInboxSocketService(ChatSocketSettings settings, QObject *parent = nullptr);
    ~ChatInboxSocketService() override;

    // Returns when the attempt has ended; never throws.
    QCoro::Task<> connectSocket();
    bool isConnected() const;
    // Closes the socket until connectSocket() opens it again (the next session's).
    void close();
    void dispose();

    // Reads one text frame and emits its room id.
    void handleFrame(const QString &text);

    // The frame's room id: the first present, non-null value of "room_id", "roomId", "room",
    // then of "data"'s "room_id" or "roomId" (when "data" is an object), then of "message"'s
    // (when "message" is an object); numbers give their text. Empty when none is there.
    static QString roomIdOf(const QJsonObject &frame);

Q_SIGNALS:
    void roomEvent(const QString &roomId);
    void connectionChanged(bool connected);

private:
    void log(const QString &line) const;

    std::shared_ptr<AppLogger> logger_;
    std::unique_ptr<SocketLink> link_;
    bool disposed_ = false;
};

// Made on first use over the window's socket settings; disposed with the container.
extern const Provider<ChatInboxSocketService> chatInboxSocketServiceProvider;

} // namespace vesk
