#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QWebSocket;

namespace vesk::dev {

struct LoggedSocket;

// The letters sockets: "/ws/letters/inbox/" and "/ws/letters/thread/<letter>/". A socket is
// accepted with a bearer token in its "Authorization" header only (without one it is closed
// with 4401); the letter routes announce every change of the store ("inbox.update" to every
// inbox, "thread.update" to the sockets of the changed thread). Tests refuse new sockets with
// a close code, close or drop the open ones, and push frames of their own.
class LetterSocketHub : public QObject
{
    Q_OBJECT

public:
    explicit LetterSocketHub(QObject *parent = nullptr);

    void accept(std::shared_ptr<QWebSocket> socket, const QString &path);

    // New sockets are closed with this code right after the upgrade; 0 accepts them again.
    void refuseWith(int closeCode) { refusal_ = closeCode; }
    // A change of the store: "inbox.update" to every inbox, and "thread.update" to the
    // thread sockets of the letter when one is named.
    void changed(const QString &letterId = {});
    int publishToInbox(const QString &text);
    int publishToThread(const QString &letterId, const QString &text);
    int closeAll(int code);
    // Aborts every open socket (the network dropped them); returns how many.
    int dropAll();
    int openInboxSockets() const;
    int openThreadSockets(const QString &letterId) const;
    QList<LoggedSocket> accepted() const;

Q_SIGNALS:
    void socketAccepted();

private:
    static int sendTo(const QList<QPointer<QWebSocket>> &sockets, const QString &text);

    QList<QPointer<QWebSocket>> inboxes_;
    QHash<QString, QList<QPointer<QWebSocket>>> threads_;
    QList<QString> paths_;
    QList<QString> queries_;
    QList<QByteArray> headers_;
    int refusal_ = 0;
};

} // namespace vesk::dev
