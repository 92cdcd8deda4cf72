#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QWebSocket;

namespace vesk::dev {

struct ChatStore;

// One chat socket as the server accepted it, for tests to assert on.
struct LoggedSocket
{
    QString path;
    // Still encoded, as it arrived.
    QString rawQuery;
    QByteArray authorization;
};

// The chat's room and inbox sockets: accepts them (a token in the query or the header, as the
// backend reads it; without one the socket is closed with 4401), pushes the contract's events
// to every open socket of a room and to every inbox when the chat routes change the store,
// and answers the room commands. Tests drop every open socket at once to force reconnects.
class ChatSocketHub : public QObject
{
    Q_OBJECT

public:
    explicit ChatSocketHub(std::shared_ptr<ChatStore> store, QObject *parent = nullptr);

    // path: "/ws/zozizoro/rooms/<room>/" or "/ws/zozizoro/inbox/".
    void accept(std::shared_ptr<QWebSocket> socket, const QString &path);

    // Sends the frame to every open socket of the room; returns how many got it.
    int publishToRoom(const QString &roomId, const QJsonObject &frame);
    // Sends the frame to every open inbox socket; returns how many got it.
    int publishToInbox(const QJsonObject &frame);
    // The same with a text sent as it is, for frames that are not JSON objects.
    int publishRawToRoom(const QString &roomId, const QString &text);
    int publishRawToInbox(const QString &text);
    // A change of a room as the chat routes report it: the room's own event to its sockets
    // (when given) and a notice naming the room to every inbox.
    void roomChanged(const QString &roomId, const QString &inboxType,
                     const QJsonObject &roomFrame = {});

    // A message the store took: "message.new" to the room's sockets, a notice to every inbox.
    void messageAdded(const QString &roomId, const QJsonObject &message);

    // Aborts every open chat socket (the network dropped them); returns how many.
    int dropAll();
    int openRoomSockets(const QString &roomId) const;
    int openInboxSockets() const;
    // Inbox frames handed to open sockets since the start.
    int inboxFramesSent() const { return inboxFramesSent_; }
    QList<LoggedSocket> accepted() const { return accepted_; }
    // Text frames the clients sent, oldest first.
    QList<QJsonObject> commands() const { return commands_; }
    // Forgets the accepted sockets and commands (long runs keep their memory flat).
    void resetLog()
    {
        accepted_.clear();
        commands_.clear();
    }

private:
    void onCommand(const QString &roomId, const QString &text);
    static int sendTo(QList<QPointer<QWebSocket>> &sockets, const QString &text);

    std::shared_ptr<ChatStore> store_;
    QHash<QString, QList<QPointer<QWebSocket>>> rooms_;
    QList<QPointer<QWebSocket>> inboxes_;
    QList<LoggedSocket> accepted_;
    QList<QJsonObject> commands_;
    int inboxFramesSent_ = 0;
};

} // namespace vesk::dev
