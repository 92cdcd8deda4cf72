#include "desktop/loopback_line_server.h"

#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

namespace vesk {

namespace {

// A line of nothing but ASCII white space is skipped without decoding it.
bool isBlank(const QByteArray &bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) {
        return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n';
    });
}

} // namespace

LoopbackLineServer::LoopbackLineServer(LineHandler handler, QObject *parent)
    : QObject(parent), handler_(std::move(handler))
{
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = server_.nextPendingConnection())
            accept(socket);
    });
    connect(&server_, &QTcpServer::acceptError, this,
            [this] { Q_EMIT serverError(server_.errorString()); });
}

bool LoopbackLineServer::listen(quint16 port)
{
    return server_.listen(QHostAddress::LocalHost, port);
}

void LoopbackLineServer::accept(QTcpSocket *socket)
{
    socket->setParent(this);
    if (int(connections_.size()) >= kMaxConnections && !makeRoom()) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    // Qt reads no more than one line's worth ahead of what has been taken.
    socket->setReadBufferSize(LineReader::kMaxLineBytes);
    auto *deadline = new QTimer(socket);
    deadline->setSingleShot(true);
    deadline->setInterval(requestTimeout_);
    connections_.push_back(Connection{socket, deadline, LineReader(), false});
    peakConnections_ = std::max(peakConnections_, int(connections_.size()));

    connect(deadline, &QTimer::timeout, this, [this, socket] { drop(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] { drop(socket); });
    connect(socket, &QTcpSocket::errorOccurred, this, [this, socket] { drop(socket); });
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
    deadline->start();
}

// Makes one place free by closing the oldest connection that is still waiting for its
// request; false when every connection is being answered.
bool LoopbackLineServer::makeRoom()
{
    const auto oldest = std::find_if(connections_.begin(), connections_.end(),
                                     [](const Connection &c) { return !c.answering; });
    if (oldest == connections_.end())
        return false;
    drop(oldest->socket);
    return true;
}

std::list<LoopbackLineServer::Connection>::iterator LoopbackLineServer::find(QTcpSocket *socket)
{
    return std::find_if(connections_.begin(), connections_.end(),
                        [socket](const Connection &c) { return c.socket == socket; });
}

void LoopbackLineServer::drop(QTcpSocket *socket)
{
    const auto it = find(socket);
    if (it == connections_.end())
        return;
    connections_.erase(it);
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

void LoopbackLineServer::read(QTcpSocket *socket)
{
    const auto it = find(socket);
    // While a request is answered the rest stays unread, held back by the read buffer.
    if (it == connections_.end() || it->answering)
        return;
    Connection &connection = *it;
    QByteArray bytes;
    for (;;) {
        const LineReader::Status status = connection.reader.next(bytes);
        if (status == LineReader::Status::TooLong) {
            drop(socket);
            return;
        }
        if (status == LineReader::Status::NeedMore) {
            if (socket->bytesAvailable() <= 0)
                return;
            connection.reader.append(socket->read(LineReader::kMaxLineBytes));
            peakBuffered_ = std::max(peakBuffered_, connection.reader.bufferedBytes());
            continue;
        }
        if (isBlank(bytes))
            continue;
        const std::optional<QString> line = LineReader::decodeUtf8(bytes);
        if (!line) {
            drop(socket);
            return;
        }
        connection.answering = true;
        connection.deadline->stop();
        answer(socket, *line);
        return;
    }
}

QCoro::Task<> LoopbackLineServer::answer(QPointer<QTcpSocket> socket, QString line)
{
    QPointer<LoopbackLineServer> self(this);
    std::optional<QString> reply;
    bool failed = false;
    try {
        auto result = co_await handler_(std::move(line));
        reply = std::move(result);
    } catch (...) {
        failed = true;
    }
    if (!self || !socket)
        co_return;
    const auto it = find(socket);
    if (it == connections_.end())
        co_return;
    if (failed) {
        drop(socket);
        co_return;
    }
    // The deadline now also bounds a peer that never lets the connection close.
    it->deadline->start();
    if (!reply) {
        // No reply means the connection waits for its next line.
        it->answering = false;
        read(socket);
        co_return;
    }
    socket->write(reply->toUtf8() + '\n');
    socket->flush();
    socket->disconnectFromHost();
}

} // namespace vesk
