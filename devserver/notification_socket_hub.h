#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QWebSocket;

namespace vesk::dev {

struct LoggedSocket;

// The notifications socket ("/ws/notifications/"): accepts it with a token in the header or
// the query (without a valid one it is closed with 4401), sends the snapshot on connect,
// answers pings with {"type":"pong"}, and lets
// tests push frames, close every socket with a code or drop them as a broken network would.
// Holding the handshake is the server's (DevServer::setSocketUpgrades).
class NotificationSocketHub : public QObject
{
    Q_OBJECT

public:
    explicit NotificationSocketHub(QObject *parent = nullptr);

    void accept(std::shared_ptr<QWebSocket> socket, const QString &path);
    // Which tokens open a socket; by default any that is not empty (the sign-in routes
    // install the check of the tokens they handed out).
    void setTokenCheck(std::function<bool(const QString &token)> check)
    {
        tokenCheck_ = std::move(check);
    }

    // The frame every new socket gets first; by default an empty snapshot.
    void setSnapshot(const QJsonObject &frame) { snapshot_ = frame; }
    // Sends the frame to every open socket; returns how many got it.
    int publish(const QJsonObject &frame);
    int publishRaw(const QString &text);
    // A "notification.new" frame for an item with these fields.
    int publishNew(const QJsonObject &item, int unreadCount);
    // Closes every open socket with the code; returns how many.
    int closeAll(int code);
    // Aborts every open socket (the network dropped them); returns how many.
    int dropAll();
    int openSockets() const;
    // Sockets accepted since the start, with their query and header.
    QList<LoggedSocket> accepted() const;
    // Text frames the clients sent, oldest first.
    QStringList received() const { return received_; }

Q_SIGNALS:
    void socketAccepted();

private:
    std::function<bool(const QString &)> tokenCheck_;
    QList<QPointer<QWebSocket>> sockets_;
    QJsonObject snapshot_;
    QStringList received_;
    QList<QString> acceptedQueries_;
    QList<QByteArray> acceptedHeaders_;
};

} // namespace vesk::dev
