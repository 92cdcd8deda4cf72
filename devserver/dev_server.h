#pragma once

#include "devserver/ai_store.h"
#include "devserver/auth_routes.h"
#include "devserver/chat_socket_hub.h"
#include "devserver/chat_store.h"
#include "devserver/dev_request.h"
#include "devserver/letter_socket_hub.h"
#include "devserver/letter_store.h"
#include "devserver/notification_socket_hub.h"
#include "devserver/request_hold.h"
#include "devserver/task_store.h"
#include "devserver/user_scope.h"
#include "devserver/workspace_store.h"

#include <QAbstractHttpServer>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QQueue>

#include <functional>
#include <memory>

class QWebSocket;

namespace vesk::dev {

// A reply a test scripts for a path, served instead of the route's own answer.
struct ScriptedReply
{
    int status = 200;
    QByteArray body{};
    int delayMs = 0;
    // Close the connection without answering.
    bool drop = false;
    QByteArray contentType = "application/json";
    // How many requests get this reply; -1 keeps it until clearScripts().
    int times = 1;
    // Answer with the route's own reply (made when the request arrives), held for delayMs:
    // a slow answer that tests can overtake.
    bool passThrough = false;
};

// One request as the server saw it, for tests to assert on.
struct LoggedRequest
{
    QString method;
    QString path;
    bool hasAuthorization = false;
    QString bearerToken;
    QByteArray businessIdHeader;
    QByteArray body;
    // The path below "api/v1/" and the query exactly as they arrived, still encoded.
    QString rawPath{};
    QString rawQuery{};
};

// The local stand-in backend: REST under "/api/v1/" and WebSockets under "/ws/" on one
// loopback port, with in-memory data. Every area of the API adds its routes here.
class DevServer : public QAbstractHttpServer
{
    Q_OBJECT

public:
    // The demo account that scripts/run prints and the sign-in tests use.
    static constexpr auto kDemoPhone = "09120000000";
    static constexpr auto kDemoCode = "123456";

    // What happens to a WebSocket upgrade: served, refused (404, no upgrade), or held: new
    // connections (REST ones too) are left unanswered until upgrades are served again.
    enum class SocketUpgrades
    {
        serve,
        refuse,
        hold
    };

    using Route = std::function<DevResponse(const DevRequest &)>;
    using SocketHandler = std::function<void(std::shared_ptr<QWebSocket>, const QString &path)>;

    explicit DevServer(QObject *parent = nullptr);
    ~DevServer() override;

    // Listens on 127.0.0.1; port 0 picks a free one. Returns the port, 0 on failure.
    quint16 listenLocal(quint16 port = 0);
    quint16 port() const { return port_; }
    // "http://127.0.0.1:<port>"
    QString baseAddress() const;

    // Adds a route: method and a path below "api/v1/" whose "<name>" segments capture.
    void route(const QString &method, const QString &pattern, Route handler);
    // Sockets whose path starts with the prefix (e.g. "/ws/notifications/").
    void onSocket(const QString &pathPrefix, SocketHandler handler);

    // The payment page of a wallet charge lives outside the API at "/pay/<charge>/" (the
    // charge's "payment_url"): a plain GET shows it, "?result=paid", "cancelled" or "failed"
    // settles the charge as the payment provider would, "pending" leaves it open.

    // Serves a file at a path outside the API (e.g. "/media/avatars/demo.png"), as the backend
    // serves uploaded pictures; GET only, logged like API requests.
    void serveMedia(const QString &path, const QByteArray &body, const QByteArray &contentType);

    // Queues a reply for the next request to the path (below "api/v1/", any method).
    void script(const QString &path, ScriptedReply reply);
    void clearScripts();
    int callCount(const QString &path) const;
    QList<LoggedRequest> requests() const;
    void resetCounters();

    // The demo account's workspaces, members, projects, people, wallets and plans; tests read
    // it to see what a call changed, or set it up for a case.
    WorkspaceStore &workspaceStore() { return *workspaceStore_; }
    // The demo account's chat rooms, messages, members and uploads.
    ChatStore &chatStore() { return *chatStore_; }
    // The chat's room and inbox sockets; the chat routes push their events through it.
    ChatSocketHub &chatSockets() { return *chatSockets_; }
    // The demo account's boards, lists, tasks, labels and task people.
    TaskStore &taskStore() { return *taskStore_; }
    NotificationSocketHub &notificationSockets() { return *notificationSockets_; }
    // The demo account's letters, threads, labels, sign-offs and files, and the letters
    // sockets that the letter routes announce changes on.
    LetterStore &letterStore() { return *letterStore_; }
    LetterSocketHub &letterSockets() { return *letterSockets_; }
    // The demo account's AI conversations, their messages and the models on offer.
    AiStore &aiStore() { return *aiStore_; }

    void setSocketUpgrades(SocketUpgrades mode);

    // Who each request comes from, what a number other than the demo's may see, and every
    // identifier each number's requests and sockets named.
    UserScope &userScope() { return userScope_; }
    // Answers held back until the test lets them go (scripted replies are not held).
    RequestHold &holds() { return hold_; }
    // The sign-ins handed out here: a test that replaces the stand-in on the same address
    // carries them over, so that the client stays signed in.
    AuthData &signIns() { return *auth_; }

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    struct RouteEntry
    {
        QString method;
        QStringList segments;
        Route handler;
    };

    void addHealthRoute();
    // The route's answer to the request; 404 when no route matches.
    DevResponse routeAnswer(DevRequest &request, const QStringList &segments) const;
    bool serveMediaRequest(const QHttpServerRequest &request, QTcpSocket *socket,
                           const QString &path);
    bool servePaymentPage(const QHttpServerRequest &request, QTcpSocket *socket,
                          const QString &path);
    void acceptSockets();
    static bool match(const RouteEntry &route, const QStringList &segments,
                      QHash<QString, QString> &params);

    quint16 port_ = 0;
    QList<RouteEntry> routes_;
    QList<QPair<QString, SocketHandler>> socketHandlers_;
    QHash<QString, QQueue<ScriptedReply>> scripts_;
    QHash<QString, int> calls_;
    QList<LoggedRequest> log_;
    QHash<QString, QPair<QByteArray, QByteArray>> media_; // path -> body, content type
    QList<std::shared_ptr<QWebSocket>> sockets_;
    std::shared_ptr<WorkspaceStore> workspaceStore_;
    std::shared_ptr<ChatStore> chatStore_;
    ChatSocketHub *chatSockets_;
    std::shared_ptr<TaskStore> taskStore_;
    NotificationSocketHub *notificationSockets_;
    std::shared_ptr<LetterStore> letterStore_;
    LetterSocketHub *letterSockets_;
    std::shared_ptr<AiStore> aiStore_;
    std::shared_ptr<AuthData> auth_;
    SocketUpgrades upgrades_ = SocketUpgrades::serve;
    UserScope userScope_;
    RequestHold hold_;
};

} // namespace vesk::dev
