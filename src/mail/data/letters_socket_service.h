#pragma once

#include "chat/data/chat_socket_settings.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace vesk {

class SocketLink;

// One live letters connection: the inbox channel of the signed-in user, or the thread channel
// of one letter. It authenticates with the access token in its "Authorization" header only
// (never in the address), pings every 25 s, turns every relevant notice into one refresh
// 300 ms after the last, reconnects after 1, 2, 4, 8, 16 and then 30 s, and reports a refusal
// (close code 4401 or 4403) once instead of reconnecting. The connection itself is a
// SocketLink; this service holds the letters' paths, notices and refusals.
//
// Nothing it logs holds the address or a socket's own error text; a failure is logged by its
// kind only. A plain "ws" address is used for loopback hosts only.
class LettersSocketService : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::seconds kPingInterval{25};
    static constexpr std::chrono::milliseconds kRefreshDelay{300};
    static constexpr int kSessionExpired = 4401;
    static constexpr int kAccessDenied = 4403;

    // letterId: none for the inbox channel.
    LettersSocketService(ChatSocketSettings settings, std::optional<QString> letterId,
                         std::function<void()> onRefresh, std::function<void(int)> onAuthError,
                         QObject *parent = nullptr);
    ~LettersSocketService() override;

    // "/ws/letters/inbox/" or "/ws/letters/thread/<letter, encoded>/".
    static QString socketPath(const std::optional<QString> &letterId);
    // The warning a refusal shows: "mail.session_expired" for 4401, "mail.access_denied" for
    // any other code.
    static QString refusalMessageKey(int closeCode);
    // 2 to the power of the attempts (held to 0 … 5), held to 1 … 30 seconds.
    static std::chrono::seconds reconnectDelay(int attempts);

    // Opens the connection; does nothing when disposed, connecting or connected.
    QCoro::Task<> connect();
    // Ends the service for good.
    void dispose();

    bool isConnected() const;
    bool isConnecting() const;
    bool isDisposed() const;
    // Reconnect attempts since the last successful connect.
    int attempts() const;

private:
    void onMessage(const QString &text);
    void scheduleRefresh();

    std::shared_ptr<AppClock> clock_;
    std::optional<QString> letterId_;
    std::function<void()> onRefresh_;
    std::function<void(int)> onAuthError_;
    std::unique_ptr<SocketLink> link_;
    std::unique_ptr<QObject> refreshTimer_;
};

} // namespace vesk
