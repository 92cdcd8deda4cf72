#pragma once

#include "chat_socket_settings.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

namespace vesk {

class AuthorizedSocketChannel;

// One of the chat's live connections, as the room and inbox services share it: opened with
// the access token (query and "Authorization" header) through the authorised connect, given
// up when its handshake has not finished within 20 s, reconnected after 2, 4, 6 … 30 s
// (the count starts again after a successful connect), pinged on the clock when asked to.
//
// Nothing it logs holds the address (it carries the token) or a socket's own error text
// (Qt's can echo the address); a failure is logged by its kind only. A plain "ws" address to
// a host other than loopback is refused and not retried.
class ChatSocketLink : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::seconds kHandshakeTimeout{20};

    // `path` is the socket's path below the backend ("/ws/…/"); `tag` starts each log line.
    ChatSocketLink(ChatSocketSettings settings, QString path, QString tag,
                   std::optional<std::chrono::milliseconds> pingInterval = {},
                   QObject *parent = nullptr);
    ~ChatSocketLink() override;

    // The wait before reconnect attempt `attempt` (1 for the first): 2 × attempt seconds,
    // held to 2 … 30.
    static std::chrono::seconds reconnectDelay(int attempt);

    // Returns when the attempt has ended; never throws. Does nothing once disposed, while
    // connected or while another attempt runs.
    QCoro::Task<> open();
    bool isConnected() const;
    bool isConnecting() const { return connecting_; }
    bool isDisposed() const { return disposed_; }
    // Sends one text frame when connected; false when it was dropped.
    bool sendText(const QString &text);
    // Closes the connection, drops a connect under way and stops the reconnects, without
    // disposing: open() starts again (a sign-out ends the session's socket; the next user's
    // session opens its own). Emits false when it was connected.
    void close();
    // Closes the connection and stops every timer for good; emits nothing afterwards.
    void dispose();

Q_SIGNALS:
    // True after a connect; false when the connection is lost or an attempt fails.
    void connectionChanged(bool connected);
    void textReceived(const QString &text);

private:
    void onDropped(const QString &reason);
    void scheduleReconnect();
    void releaseChannel();
    void log(const QString &line) const;

    ChatSocketSettings settings_;
    QString path_;
    QString tag_;
    std::optional<std::chrono::milliseconds> pingInterval_;
    std::unique_ptr<AuthorizedSocketChannel> channel_;
    bool open_ = false;
    std::unique_ptr<QObject> reconnect_;
    std::unique_ptr<QObject> deadline_;
    std::unique_ptr<QObject> ping_;
    int attempts_ = 0;
    // Raised by close(): an open() that began before it stops at its next step.
    quint64 generation_ = 0;
    bool connecting_ = false;
    bool disposed_ = false;
};

} // namespace vesk
