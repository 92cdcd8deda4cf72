/*
 * Keeps track of the open letters sockets and sends them small JSON frames that say something
 * changed, without the changed data. A new socket is logged, checked for path, token and refusal
 * in that order, and then filed under the inbox list or under its letter id. Frames for a thread
 * reach a socket only if the id in its path equals the id passed to the publishing call. Closed
 * sockets stay in the lists, so each send, close and count skips those that are gone.
 */
#include "devserver/letter_socket_hub.h"

#include "devserver/chat_socket_hub.h"

#include <QUrl>
#include <QWebSocket>

namespace vesk::dev {

namespace {

const QString kInboxPath = QStringLiteral("/ws/letters/inbox/");
const QString kThreadPrefix = QStringLiteral("/ws/letters/thread/");

// A QPointer turns null once its socket is deleted, and one that still exists may be closing, so
// both are tested.
int countOpen(const QList<QPointer<QWebSocket>> &sockets)
{
    int open = 0;
    for (const QPointer<QWebSocket> &socket : sockets)
        if (socket && socket->state() == QAbstractSocket::ConnectedState)
            ++open;
    return open;
}

} // namespace

LetterSocketHub::LetterSocketHub(QObject *parent) : QObject(parent) {}

// The lists receive only a QPointer, so the hub does not keep the socket alive; its owner has to.
void LetterSocketHub::accept(std::shared_ptr<QWebSocket> socket, const QString &path)
{
    QWebSocket *raw = socket.get();
    // Logged before any check, so refused sockets appear in accepted() too.
    paths_.append(path);
    queries_.append(raw->requestUrl().query(QUrl::FullyEncoded));
    const QByteArray header = raw->request().rawHeader("Authorization");
    headers_.append(header);

    QString letterId;
    const bool inbox = path == kInboxPath;
    // "/ws/letters/thread/41/" gives "41". The id is decoded before the slash test below, so
    // "a%2Fb" is refused as well.
    if (!inbox && path.startsWith(kThreadPrefix) && path.endsWith(QLatin1Char('/'))) {
        letterId = QUrl::fromPercentEncoding(
            path.mid(kThreadPrefix.size(), path.size() - kThreadPrefix.size() - 1).toUtf8());
    }
    if (!inbox && (letterId.isEmpty() || letterId.contains(QLatin1Char('/')))) {
        raw->close(QWebSocketProtocol::CloseCode(4404), QStringLiteral("unknown socket"));
        return;
    }
    // "Bearer " has seven characters, so a header of that length carries no token.
    if (!header.startsWith("Bearer ") || header.size() <= 7) {
        raw->close(QWebSocketProtocol::CloseCode(4401), QStringLiteral("unauthorised"));
        return;
    }
    if (refusal_ != 0) {
        raw->close(QWebSocketProtocol::CloseCode(refusal_), QStringLiteral("refused"));
        return;
    }
    if (inbox)
        inboxes_.append(raw);
    else
        threads_[letterId].append(raw);
    // Emitted only for sockets that passed all checks and are already filed, so a listener can
    // publish at once.
    Q_EMIT socketAccepted();
}

void LetterSocketHub::changed(const QString &letterId)
{
    publishToInbox(QStringLiteral(R"({"type":"inbox.update"})"));
    if (!letterId.isEmpty())
        publishToThread(letterId, QStringLiteral(R"({"type":"thread.update"})"));
}

int LetterSocketHub::sendTo(const QList<QPointer<QWebSocket>> &sockets, const QString &text)
{
    int sent = 0;
    for (const QPointer<QWebSocket> &socket : sockets)
        if (socket && socket->state() == QAbstractSocket::ConnectedState) {
            socket->sendTextMessage(text);
            ++sent;
        }
    return sent;
}

int LetterSocketHub::publishToInbox(const QString &text)
{
    return sendTo(inboxes_, text);
}

int LetterSocketHub::publishToThread(const QString &letterId, const QString &text)
{
    // value() gives an empty list for an unknown letter without adding it to the hash.
    return sendTo(threads_.value(letterId), text);
}

int LetterSocketHub::closeAll(int code)
{
    int closed = 0;
    auto closeEach = [&](const QList<QPointer<QWebSocket>> &sockets) {
        for (const QPointer<QWebSocket> &socket : sockets)
            if (socket && socket->state() == QAbstractSocket::ConnectedState) {
                socket->close(QWebSocketProtocol::CloseCode(code), QStringLiteral("closed"));
                ++closed;
            }
    };
    closeEach(inboxes_);
    for (const auto &sockets : std::as_const(threads_))
        closeEach(sockets);
    return closed;
}

int LetterSocketHub::dropAll()
{
    int dropped = 0;
    auto dropEach = [&](const QList<QPointer<QWebSocket>> &sockets) {
        for (const QPointer<QWebSocket> &socket : sockets)
            if (socket && socket->state() == QAbstractSocket::ConnectedState) {
                // Ends the connection at once, without the closing handshake that close()
                // performs.
                socket->abort();
                ++dropped;
            }
    };
    dropEach(inboxes_);
    for (const auto &sockets : std::as_const(threads_))
        dropEach(sockets);
    return dropped;
}

int LetterSocketHub::openInboxSockets() const
{
    return countOpen(inboxes_);
}

int LetterSocketHub::openThreadSockets(const QString &letterId) const
{
    return countOpen(threads_.value(letterId));
}

QList<LoggedSocket> LetterSocketHub::accepted() const
{
    QList<LoggedSocket> list;
    // The three lists share one index because accept() appends to all of them together.
    for (qsizetype i = 0; i < paths_.size(); ++i)
        list.append({paths_[i], queries_[i], headers_[i]});
    return list;
}

} // namespace vesk::dev
