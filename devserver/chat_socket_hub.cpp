/*
 * Sorts accepted web sockets into an inbox list and one list per room, and sends them JSON frames
 * about changes in the chat store. accept checks the token and path and files the socket; what a
 * room socket then sends goes to onCommand, which may update the store before publishing. The REST
 * routes come in through roomChanged and messageAdded. Sockets are held weakly, so a list is
 * pruned before it is sent to or added to.
 */
#include "devserver/chat_socket_hub.h"

#include "devserver/chat_store.h"
#include "devserver/workspace_store.h"

#include <QJsonDocument>
#include <QUrlQuery>
#include <QWebSocket>

namespace vesk::dev {

namespace {

const QString kRoomPrefix = QStringLiteral("/ws/zozizoro/rooms/");
const QString kInboxPath = QStringLiteral("/ws/zozizoro/inbox/");

// The "token" query item wins; the header is read only when that is empty. "Bearer " is 7
// characters, so "Bearer abc" gives "abc".
QString tokenOf(const QWebSocket &socket)
{
    QString token = QUrlQuery(socket.requestUrl()).queryItemValue(QStringLiteral("token"));
    if (token.isEmpty()) {
        const QByteArray header = socket.request().rawHeader("Authorization");
        if (header.startsWith("Bearer "))
            token = QString::fromUtf8(header.mid(7));
    }
    return token;
}

// A QPointer turns null when its socket is destroyed, and a closing socket still exists, so both
// cases are tested.
void prune(QList<QPointer<QWebSocket>> &sockets)
{
    sockets.removeIf([](const QPointer<QWebSocket> &socket) {
        return !socket || socket->state() != QAbstractSocket::ConnectedState;
    });
}

} // namespace

ChatSocketHub::ChatSocketHub(std::shared_ptr<ChatStore> store, QObject *parent)
    : QObject(parent), store_(std::move(store))
{}

// The hub does not keep the shared pointer, so another owner must keep the socket alive after this
// returns.
void ChatSocketHub::accept(std::shared_ptr<QWebSocket> socket, const QString &path)
{
    QWebSocket *raw = socket.get();
    // Recorded before the checks, so refused connections are listed too.
    accepted_.append({path, raw->requestUrl().query(QUrl::FullyEncoded),
                      raw->request().rawHeader("Authorization")});
    if (tokenOf(*raw).isEmpty()) {
        raw->close(QWebSocketProtocol::CloseCode(4401), QStringLiteral("unauthorised"));
        return;
    }
    if (path == kInboxPath) {
        prune(inboxes_);
        inboxes_.append(raw);
        return;
    }
    // Takes the segment after the prefix and decodes it: "/ws/zozizoro/rooms/a%20b/" gives "a b".
    // The value means something only once the prefix test below has passed.
    const QString roomId = QUrl::fromPercentEncoding(
        path.mid(kRoomPrefix.size()).section(QLatin1Char('/'), 0, 0).toUtf8());
    if (!path.startsWith(kRoomPrefix) || !store_->rooms.contains(roomId)) {
        raw->close(QWebSocketProtocol::CloseCode(4404), QStringLiteral("unknown room"));
        return;
    }
    prune(rooms_[roomId]);
    rooms_[roomId].append(raw);
    // Only room sockets are connected, so text arriving on an inbox socket is not handled as a
    // command.
    connect(raw, &QWebSocket::textMessageReceived, this,
            [this, roomId](const QString &text) { onCommand(roomId, text); });
}

int ChatSocketHub::sendTo(QList<QPointer<QWebSocket>> &sockets, const QString &text)
{
    // Pruning first means the pointers below can be used without a test, and the size returned is
    // the number of sockets written to.
    prune(sockets);
    for (const QPointer<QWebSocket> &socket : std::as_const(sockets))
        socket->sendTextMessage(text);
    return static_cast<int>(sockets.size());
}

int ChatSocketHub::publishToRoom(const QString &roomId, const QJsonObject &frame)
{
    return publishRawToRoom(roomId,
                            QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)));
}

int ChatSocketHub::publishToInbox(const QJsonObject &frame)
{
    return publishRawToInbox(
        QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)));
}

int ChatSocketHub::publishRawToRoom(const QString &roomId, const QString &text)
{
    // Uses find, since operator[] would create an empty list for a room nobody has joined.
    auto found = rooms_.find(roomId);
    return found == rooms_.end() ? 0 : sendTo(*found, text);
}

int ChatSocketHub::publishRawToInbox(const QString &text)
{
    const int sent = sendTo(inboxes_, text);
    // Counts frames per socket: one publish to three open inboxes adds 3.
    inboxFramesSent_ += sent;
    return sent;
}

void ChatSocketHub::roomChanged(const QString &roomId, const QString &inboxType,
                                const QJsonObject &roomFrame)
{
    // An empty frame means the room's own sockets have nothing to hear; the inbox is told either
    // way.
    if (!roomFrame.isEmpty())
        publishToRoom(roomId, roomFrame);
    publishToInbox({{QStringLiteral("type"), inboxType}, {QStringLiteral("room_id"), roomId}});
}

void ChatSocketHub::messageAdded(const QString &roomId, const QJsonObject &message)
{
    roomChanged(roomId, QStringLiteral("message.new"),
                {{QStringLiteral("type"), QStringLiteral("message.new")},
                 {QStringLiteral("message"), message}});
}

int ChatSocketHub::dropAll()
{
    int dropped = 0;
    // Works on a copy and clears the hub's lists first, because abort can run handlers at once
    // that reach back into the hub or destroy a socket.
    QList<QPointer<QWebSocket>> all = inboxes_;
    for (const auto &list : std::as_const(rooms_))
        all += list;
    inboxes_.clear();
    rooms_.clear();
    for (const QPointer<QWebSocket> &socket : all) {
        if (socket && socket->state() == QAbstractSocket::ConnectedState) {
            socket->abort();
            ++dropped;
        }
    }
    return dropped;
}

int ChatSocketHub::openRoomSockets(const QString &roomId) const
{
    int open = 0;
    for (const QPointer<QWebSocket> &socket : rooms_.value(roomId))
        open += socket && socket->state() == QAbstractSocket::ConnectedState ? 1 : 0;
    return open;
}

int ChatSocketHub::openInboxSockets() const
{
    int open = 0;
    for (const QPointer<QWebSocket> &socket : inboxes_)
        open += socket && socket->state() == QAbstractSocket::ConnectedState ? 1 : 0;
    return open;
}

void ChatSocketHub::onCommand(const QString &roomId, const QString &text)
{
    const QJsonObject command = QJsonDocument::fromJson(text.toUtf8()).object();
    // Logged before it is understood. Text that is not a JSON object is logged as an empty object
    // and matches no branch.
    commands_.append(command);
    const QString user = QString::fromLatin1(WorkspaceStore::kDemoUserId);
    const QString type = command.value(QStringLiteral("type")).toString();
    if (type == QLatin1String("read.mark")) {
        const qint64 seq = qint64(command.value(QStringLiteral("seq")).toDouble());
        for (QJsonObject &entry : store_->members[roomId])
            if (entry.value(QStringLiteral("user")).toObject().value(QStringLiteral("id")) == user)
                entry.insert(QStringLiteral("last_read_seq"), seq);
        // The room hears who read up to where; the inbox gets only "room.read" and the room id.
        roomChanged(roomId, QStringLiteral("room.read"),
                    {{QStringLiteral("type"), QStringLiteral("read.receipt")},
                     {QStringLiteral("user_id"), user},
                     {QStringLiteral("last_read_seq"), seq},
                     {QStringLiteral("room_id"), roomId}});
    } else if (type == QLatin1String("typing")) {
        // Goes to the room's open sockets, the sender's included, and leaves the store and the
        // inbox alone.
        publishToRoom(roomId, {{QStringLiteral("type"), QStringLiteral("typing")},
                               {QStringLiteral("user_id"), user},
                               {QStringLiteral("display_name"), QString()}});
    }
}

} // namespace vesk::dev
