#pragma once

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QTcpServer>

#include <chrono>
#include <functional>
#include <optional>

class QTcpSocket;

namespace vesk {

// Keeps one main instance per user session and carries short line commands between the
// program's processes over loopback TCP (127.0.0.1:58731 for the main instance).
//
// Commands other than FOCUS must carry the per-user secret under "token": the main
// instance writes it to a file in the user's ".vesk" folder that only the user can read,
// so that another account on the machine cannot drive this one's quick prompt.
class SingleInstanceService : public QObject
{
    Q_OBJECT

public:
    static constexpr quint16 kMainPort = 58731;
    static constexpr quint16 kWorkerPort = 58732;
    static constexpr std::chrono::milliseconds kFocusTimeout{800};
    static constexpr std::chrono::milliseconds kBindRetryDelay{250};

    using CommandHandler = std::function<QCoro::Task<std::optional<QString>>(QJsonObject)>;

    explicit SingleInstanceService(quint16 port = kMainPort, QObject *parent = nullptr);

    // True when this process is to go on as the main instance; false when a running
    // instance acknowledged FOCUS and this process is to end with exit code 0.
    QCoro::Task<bool> ensureSingleInstance(std::function<void()> onFocus);
    bool isServing() const { return server_.isListening(); }
    quint16 port() const { return port_; }

    // The process-wide handler of JSON commands (set once by the quick prompt coordinator).
    static CommandHandler &commandHandler();

    // The reply to one received line; nullopt means "no reply, keep the connection open".
    QCoro::Task<std::optional<QString>> handleLine(QString line);

    // Sends one JSON command and returns the first reply line, trimmed; nullopt when nothing
    // usable came back in time. The per-user secret is added when one is readable. Never
    // throws.
    static QCoro::Task<std::optional<QString>> sendJsonCommand(QJsonObject command,
                                                               std::chrono::milliseconds timeout,
                                                               quint16 port = kMainPort);

    // "<home>/.vesk/instance_token".
    static QString secretFilePath();
    static QString readSecret();

private:
    bool listen();
    void serve(QTcpSocket *socket);
    QCoro::Task<> answer(QPointer<QTcpSocket> socket, QString line);
    QCoro::Task<bool> handOverFocus();
    void writeSecret();

    quint16 port_;
    QTcpServer server_;
    std::function<void()> onFocus_;
    QString secret_;
};

} // namespace vesk
