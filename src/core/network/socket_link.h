#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace vesk {

class AppLogger;
class AuthorizedSocketChannel;

// The timers a socket link runs on, taken from a module's clock, so that tests move its
// deadlines, pings and back-off by hand.
struct SocketLinkTimers
{
    using Start =
        std::function<std::unique_ptr<QObject>(std::chrono::milliseconds, std::function<void()>)>;
    // Calls the function once after the delay unless the handle is destroyed first.
    Start oneShot{};
    // Calls the function every period until the handle is destroyed.
    Start periodic{};

    // Any clock with startOneShot and startPeriodic.
    template <typename Clock> static SocketLinkTimers of(std::shared_ptr<Clock> clock)
    {
        return {[clock](std::chrono::milliseconds delay, std::function<void()> fire) {
                    return clock->startOneShot(delay, std::move(fire));
                },
                [clock](std::chrono::milliseconds period, std::function<void()> tick) {
                    return clock->startPeriodic(period, std::move(tick));
                }};
    }
};

// What a link needs of its owner: where it connects, with which token, on which timers, and
// the rules of its socket that differ from one socket to the next.
struct SocketLinkSettings
{
    // The socket's address for the token of this attempt; none when no socket may be opened
    // there (a plain "ws" address to another machine), which ends the attempts.
    std::function<std::optional<QUrl>(const std::optional<QString> &token)> address{};
    // Read at every connect, so that a refreshed token is used.
    std::function<QCoro::Task<std::optional<QString>>()> accessToken{};
    // Run at every connect before the token is read; its failure does not stop the connect.
    std::function<QCoro::Task<>()> prepare{};
    // Required: the handshake's deadline runs on them.
    SocketLinkTimers timers{};
    std::shared_ptr<AppLogger> logger{};
    // Starts every line the link writes ("[ChatInboxSocketService] ").
    QString logPrefix{};

    // The wait before the next attempt after `failures` failed attempts or drops in a row (1
    // for the first).
    std::function<std::chrono::milliseconds(int failures)> reconnectDelay{};
    // Kept alive while connected: a protocol ping frame, or `pingText` as a text frame.
    std::optional<std::chrono::milliseconds> pingInterval{};
    QString pingText{};
    // Close codes by which the server refuses the user: reported, never retried.
    QList<int> refusalCodes{};
    // A token that cannot be read yet (a locked keychain) waits for the next attempt instead of
    // connecting without one.
    bool retriesUnreadableToken = false;
    // Writes "Connecting (hasToken: …) ..." at every attempt.
    bool logsConnecting = false;
    // The line written when an open connection ends, by its close code and, when a socket
    // error ended it, the error's kind. None: "socket closed" or "socket error: <kind>".
    std::function<QString(int closeCode, const QString &errorKind)> dropLine{};
};

// One live connection to the backend as the room, inbox, letters and notifications sockets
// share it: opened with the access token through the authorised connect, given up when its
// handshake has not finished within 20 s, reconnected after the owner's back-off (the count
// starts again after a successful connect), pinged while connected to keep it alive, closed at
// sign-out and opened again by the next session. The owner keeps its own messages and paths.
//
// Nothing it logs holds the address (it can carry the token) or a socket's own error text
// (Qt's can echo the address); a failure is logged by its kind only.
class SocketLink : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::seconds kHandshakeTimeout{20};

    explicit SocketLink(SocketLinkSettings settings, QObject *parent = nullptr);
    ~SocketLink() override;

    // Returns when the attempt has ended; never throws. Does nothing once disposed, while
    // connected or while another attempt runs; takes the place of a pending reconnect.
    QCoro::Task<> open();
    bool isConnected() const;
    bool isConnecting() const { return connecting_; }
    bool isDisposed() const { return disposed_; }
    bool isReconnectScheduled() const { return reconnect_ != nullptr; }
    // Failed attempts and drops since the last successful connect.
    int failures() const { return failures_; }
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
    // A connect that followed failed attempts or drops: what was sent meanwhile was missed.
    void reconnected();
    void textReceived(const QString &text);
    // The server closed with one of the refusal codes; nothing is retried.
    void refused(int closeCode);

private:
    void ping();
    void onDropped(const QString &errorKind);
    void scheduleReconnect();
    void releaseChannel();
    void log(const QString &line) const;

    SocketLinkSettings settings_;
    std::unique_ptr<AuthorizedSocketChannel> channel_;
    bool open_ = false;
    std::unique_ptr<QObject> reconnect_;
    std::unique_ptr<QObject> deadline_;
    std::unique_ptr<QObject> ping_;
    int failures_ = 0;
    // Raised by close(): an open() that began before it stops at its next step.
    quint64 generation_ = 0;
    bool connecting_ = false;
    bool disposed_ = false;
};

} // namespace vesk
