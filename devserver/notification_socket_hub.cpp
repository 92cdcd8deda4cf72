/*
 * Takes in notification sockets, checks path and token, and pushes text frames to those still
 * connected. The list holds weak pointers only, so whoever hands a socket over must keep it alive.
 * Sending, closing and counting therefore each skip entries that are gone or no longer connected.
 * Queries, headers and received frames pile up in logs that tests can read back.
 */
#include "devserver/notification_socket_hub.h"

#include "devserver/chat_socket_hub.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>
#include <QWebSocket>

namespace vesk::dev {

namespace {

QString tokenOf(const QWebSocket &socket)
{
    QString token;
    const QByteArray header = socket.request().rawHeader("Authorization");
    if (header.startsWith("Bearer "))
        token = QString::fromUtf8(header.mid(7));
    // The header wins; the query is used when the header is missing, has another scheme or carries
    // an empty token.
    if (token.isEmpty())
        token = QUrlQuery(socket.requestUrl()).queryItemValue(QStringLiteral("token"));
    return token;
}

QString compact(const QJsonObject &frame)
{
    return QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact));
}

} // namespace

NotificationSocketHub::NotificationSocketHub(QObject *parent)
    : QObject(parent), snapshot_{{QStringLiteral("type"), QStringLiteral("notification.snapshot")},
                                 {QStringLiteral("notifications"), QJsonArray()},
                                 {QStringLiteral("unread_count"), 0}}
{}

// Logs the query and header before checking anything, so refused sockets show up in the log too. A
// refused socket is closed with its code and never joins the list, so it gets no frames.
void NotificationSocketHub::accept(std::shared_ptr<QWebSocket> socket, const QString &path)
{
    QWebSocket *raw = socket.get();
    acceptedQueries_.append(raw->requestUrl().query(QUrl::FullyEncoded));
    acceptedHeaders_.append(raw->request().rawHeader("Authorization"));
    if (path != QLatin1String("/ws/notifications/")) {
        raw->close(QWebSocketProtocol::CloseCode(4404), QStringLiteral("unknown socket"));
        return;
    }
    const QString token = tokenOf(*raw);
    // Without an installed check, a token that is not empty is enough.
    if (token.isEmpty() || (tokenCheck_ && !tokenCheck_(token))) {
        raw->close(QWebSocketProtocol::CloseCode(4401), QStringLiteral("unauthorised"));
        return;
    }
    // Dead entries are cleared on each new connection, which keeps reconnecting clients from
    // growing the list.
    sockets_.removeIf([](const QPointer<QWebSocket> &kept) {
        return !kept || kept->state() != QAbstractSocket::ConnectedState;
    });
    sockets_.append(raw);
    connect(raw, &QWebSocket::textMessageReceived, this, [this, raw](const QString &text) {
        received_.append(text);
        // Looks for the quoted word anywhere in the text instead of parsing it; pings are also
        // kept among the received frames.
        if (text.contains(QLatin1String("\"ping\"")))
            raw->sendTextMessage(QStringLiteral(R"({"type":"pong"})"));
    });
    // Setting an empty object as the snapshot turns the first frame off.
    if (!snapshot_.isEmpty())
        raw->sendTextMessage(compact(snapshot_));
    // Emitted last, so a frame published from a connected slot follows the snapshot.
    Q_EMIT socketAccepted();
}

int NotificationSocketHub::publish(const QJsonObject &frame)
{
    return publishRaw(compact(frame));
}

// Sends the text as given, so a test can also push something that is not valid JSON.
int NotificationSocketHub::publishRaw(const QString &text)
{
    int sent = 0;
    for (const QPointer<QWebSocket> &socket : std::as_const(sockets_)) {
        if (socket && socket->state() == QAbstractSocket::ConnectedState) {
            socket->sendTextMessage(text);
            ++sent;
        }
    }
    return sent;
}

int NotificationSocketHub::publishNew(const QJsonObject &item, int unreadCount)
{
    return publish({{QStringLiteral("type"), QStringLiteral("notification.new")},
                    {QStringLiteral("notification"), item},
                    {QStringLiteral("unread_count"), unreadCount}});
}

int NotificationSocketHub::closeAll(int code)
{
    int closed = 0;
    for (const QPointer<QWebSocket> &socket : std::as_const(sockets_)) {
        if (socket && socket->state() == QAbstractSocket::ConnectedState) {
            socket->close(QWebSocketProtocol::CloseCode(code));
            ++closed;
        }
    }
    return closed;
}

int NotificationSocketHub::dropAll()
{
    int dropped = 0;
    for (const QPointer<QWebSocket> &socket : std::as_const(sockets_)) {
        if (socket && socket->state() == QAbstractSocket::ConnectedState) {
            // Unlike a close, an abort ends the connection at once, with no closing handshake or
            // code for the client.
            socket->abort();
            ++dropped;
        }
    }
    return dropped;
}

int NotificationSocketHub::openSockets() const
{
    int open = 0;
    for (const QPointer<QWebSocket> &socket : sockets_)
        if (socket && socket->state() == QAbstractSocket::ConnectedState)
            ++open;
    return open;
}

QList<LoggedSocket> NotificationSocketHub::accepted() const
{
    QList<LoggedSocket> list;
    // Both logs are appended together on accept, so one index describes one socket.
    for (qsizetype i = 0; i < acceptedQueries_.size(); ++i)
        list.append(
            {QStringLiteral("/ws/notifications/"), acceptedQueries_.at(i), acceptedHeaders_.at(i)});
    return list;
}

} // namespace vesk::dev
