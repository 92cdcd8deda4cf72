#pragma once

#include "desktop/line_reader.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QTcpServer>

#include <chrono>
#include <functional>
#include <list>
#include <optional>

class QTcpSocket;
class QTimer;

namespace vesk {

// A loopback server for one request line per connection, as the program's processes
// speak to each other: the handler gets the first non-blank line (strict UTF-8) and its
// reply, when it gives one, is written back followed by "\n" before the connection closes.
//
// Any local program can reach the port, so what one connection can cost is bounded: a line
// longer than LineReader's cap closes the connection, a connection that has not delivered
// its request within the request time-out is closed, and at most kMaxConnections are open
// at once. A new connection beyond that replaces the oldest one still waiting for its
// request, so that connections held open by someone else cannot keep a real request out.
class LoopbackLineServer : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaxConnections = 32;
    static constexpr std::chrono::milliseconds kRequestTimeout{5000};

    // The reply to one line; nullopt means no reply.
    using LineHandler = std::function<QCoro::Task<std::optional<QString>>(QString)>;

    explicit LoopbackLineServer(LineHandler handler, QObject *parent = nullptr);

    bool listen(quint16 port);
    bool isListening() const { return server_.isListening(); }
    quint16 port() const { return server_.serverPort(); }
    // Why the last listen failed.
    QString errorString() const { return server_.errorString(); }

    void setRequestTimeout(std::chrono::milliseconds timeout) { requestTimeout_ = timeout; }

    // What the server holds, for tests and diagnostics.
    int connectionCount() const { return int(connections_.size()); }
    int peakConnectionCount() const { return peakConnections_; }
    qsizetype peakBufferedBytes() const { return peakBuffered_; }

Q_SIGNALS:
    void serverError(const QString &error);

private:
    struct Connection
    {
        QTcpSocket *socket = nullptr;
        QTimer *deadline = nullptr;
        LineReader reader;
        bool answering = false;
    };

    void accept(QTcpSocket *socket);
    void read(QTcpSocket *socket);
    void drop(QTcpSocket *socket);
    bool makeRoom();
    std::list<Connection>::iterator find(QTcpSocket *socket);
    QCoro::Task<> answer(QPointer<QTcpSocket> socket, QString line);

    LineHandler handler_;
    QTcpServer server_;
    std::list<Connection> connections_; // oldest first
    std::chrono::milliseconds requestTimeout_ = kRequestTimeout;
    int peakConnections_ = 0;
    qsizetype peakBuffered_ = 0;
};

} // namespace vesk
