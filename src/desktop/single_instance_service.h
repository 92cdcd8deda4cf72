#pragma once

#include "desktop/instance_proof.h"
#include "desktop/loopback_line_server.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace vesk {

class AppLogger;

// Keeps one main instance per user session and carries short line commands between the
// program's processes over loopback TCP (127.0.0.1:58731 for the main instance).
//
// The port is one for the whole machine, so the per-user secret decides whose instance
// answers: the main instance writes it to a file in the user's ".vesk" folder that only the
// user can read. Commands other than FOCUS must be sealed with it (desktop/instance_proof.h),
// so that another account cannot drive this one's quick prompt; a second start seals its
// FOCUS, and an instance that does not know the secret refuses, so that another user's start
// runs on its own instead of ending; only an answer sealed in turn ends the start. A sealed
// PING is answered "PONG" with the same proof, for a worker to ask before it sends a prompt. A
// FOCUS without a token only raises the window and is answered "OK".
class SingleInstanceService : public QObject
{
    Q_OBJECT

public:
    static constexpr quint16 kMainPort = 58731;
    static constexpr quint16 kWorkerPort = 58732;
    static constexpr std::chrono::milliseconds kFocusTimeout{800};
    static constexpr std::chrono::milliseconds kBindRetryDelay{250};

    using CommandHandler = std::function<QCoro::Task<std::optional<QString>>(QJsonObject)>;

    explicit SingleInstanceService(std::shared_ptr<AppLogger> logger, quint16 port = kMainPort,
                                   QObject *parent = nullptr);

    // True when this process is to go on as the main instance; false when this user's
    // running instance acknowledged FOCUS and this process is to end with exit code 0.
    QCoro::Task<bool> ensureSingleInstance(std::function<void()> onFocus);
    bool isServing() const { return server_.isListening(); }
    quint16 port() const { return port_; }
    const LoopbackLineServer &server() const { return server_; }
    LoopbackLineServer &server() { return server_; }

    // The process-wide handler of JSON commands (set once by the quick prompt coordinator).
    static CommandHandler &commandHandler();

    // The reply to one received line; nullopt means "no reply, keep the connection open".
    QCoro::Task<std::optional<QString>> handleLine(QString line);

    // Sends one JSON command and returns the first reply line, trimmed; nullopt when nothing
    // usable came back in time (a failed send is logged). The command is sealed with the
    // per-user secret when one is readable. Never throws.
    struct CommandOutcome
    {
        std::optional<QString> reply;
        // Why the command was not sent; empty when it was.
        QString failure;
    };
    // The same without a log line, for a sender that decides what to say itself.
    static QCoro::Task<CommandOutcome> tryJsonCommand(QJsonObject command,
                                                      std::chrono::milliseconds timeout,
                                                      quint16 port = kMainPort);
    static QCoro::Task<std::optional<QString>> sendJsonCommand(QJsonObject command,
                                                               std::chrono::milliseconds timeout,
                                                               AppLogger &logger,
                                                               quint16 port = kMainPort);
    // The same for the end of the process, when no event loop runs again to carry an
    // asynchronous send: it blocks, at most the time-out for the connect and again for the
    // reply. True when the command was written and the peer answered. Never throws.
    static bool deliverJsonCommand(QJsonObject command, std::chrono::milliseconds timeout,
                                   AppLogger &logger, quint16 port);

    // "<home>/.vesk/instance_token".
    static QString secretFilePath();
    static QString readSecret();
    // Whether this user's other processes can read the secret this instance answers to: its
    // file holds it, or it could be written there now. False when this instance serves no
    // port (it has no secret of its own).
    bool shareSecret();

private:
    enum class HandOver
    {
        Acknowledged, // this user's instance came forward
        Refused,      // the instance on the port is not this user's
        NoSecret,     // this user has no running instance to hand over to
        Unreachable,  // nothing accepted the connection in time
        Unanswered,   // connected, but no answer that a main instance gives
    };

    bool listen();
    QCoro::Task<HandOver> handOverFocus();
    bool authorised(const QJsonObject &command);
    void makeSecret();
    bool writeSecret();

    std::shared_ptr<AppLogger> logger_;
    quint16 port_;
    LoopbackLineServer server_;
    std::function<void()> onFocus_;
    QString secret_;
    InstanceProof::Verifier verifier_;
};

} // namespace vesk
