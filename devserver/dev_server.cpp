/*
 * Answers the HTTP API, the media files and the payment page, and passes WebSockets to their hubs.
 * handleRequest sorts a request by path prefix; an API call is logged and counted, then answered
 * by a queued script or by the first matching route, at once or later. Upgraded sockets arrive in
 * acceptSockets instead and go to a handler by path prefix. The constructor creates the stores
 * that the routes share. An answer may run after its client has left, so each one checks a guarded
 * socket pointer first.
 */
#include "devserver/dev_server.h"
#include "devserver/ai_routes.h"
#include "devserver/auth_routes.h"
#include "devserver/chat_routes.h"
#include "devserver/crash_report_routes.h"
#include "devserver/hostile_content.h"
#include "devserver/letter_routes.h"
#include "devserver/media_files.h"
#include "devserver/task_routes.h"
#include "devserver/workspace_routes.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>
#include <QWebSocket>

namespace vesk::dev {

namespace {
const QString kApiPrefix = QStringLiteral("/api/v1/");

// A method not listed becomes "OTHER", so it is still logged and then normally finds no route.
QString methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return QStringLiteral("GET");
    case QHttpServerRequest::Method::Put:
        return QStringLiteral("PUT");
    case QHttpServerRequest::Method::Delete:
        return QStringLiteral("DELETE");
    case QHttpServerRequest::Method::Post:
        return QStringLiteral("POST");
    case QHttpServerRequest::Method::Head:
        return QStringLiteral("HEAD");
    case QHttpServerRequest::Method::Options:
        return QStringLiteral("OPTIONS");
    case QHttpServerRequest::Method::Patch:
        return QStringLiteral("PATCH");
    default:
        return QStringLiteral("OTHER");
    }
}

// Path segments, each percent-decoded, without empty ones.
QStringList decodedSegments(const QString &path)
{
    // Splitting comes before decoding, so an encoded slash stays within its segment: "a%2Fb/c"
    // gives "a/b" and "c". Dropping empty segments makes "health", "/health" and "health/" equal.
    QStringList segments;
    for (const QString &raw : path.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        segments.append(QUrl::fromPercentEncoding(raw.toUtf8()));
    return segments;
}

void respond(QHttpServerResponder &responder, int status, const QByteArray &contentType,
             const QByteArray &body)
{
    responder.write(body, contentType, QHttpServerResponder::StatusCode(status));
}

// Writes a streamed body in chunked transfer encoding, one piece after another; owned by the
// server, gone when the body is written or the client went away.
class PieceWriter : public QObject
{
public:
    PieceWriter(std::shared_ptr<QHttpServerResponder> responder, QTcpSocket *socket,
                QList<DevStreamPiece> pieces, QObject *parent)
        : QObject(parent), responder_(std::move(responder)), socket_(socket),
          pieces_(std::move(pieces))
    {
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, this, &PieceWriter::writeNext);
        // Even the first piece goes through the timer, so nothing is written before the event loop
        // runs again.
        timer_.start(pieces_.isEmpty() ? 0 : pieces_.constFirst().delayMs);
    }

private:
    void writeNext()
    {
        // The pointer is null once the socket is destroyed, and the state check covers one that is
        // closing. deleteLater is needed because this runs inside the object's own timer signal.
        if (!socket_ || socket_->state() != QAbstractSocket::ConnectedState) {
            deleteLater();
            return;
        }
        if (at_ >= pieces_.size()) {
            // A chunk of length zero is what ends a chunked body; without it the client would go
            // on waiting.
            responder_->writeBody("0\r\n\r\n");
            deleteLater();
            return;
        }
        const QByteArray &bytes = pieces_.at(at_).bytes;
        // An empty piece must not be written, as its zero length would end the body early; it acts
        // as a pause only. Lengths are in hexadecimal, so 26 bytes are announced as "1a".
        if (!bytes.isEmpty())
            responder_->writeBody(QByteArray::number(bytes.size(), 16) + "\r\n" + bytes + "\r\n");
        ++at_;
        // After the last piece the timer fires once more without delay, and that round writes the
        // closing chunk.
        timer_.start(at_ < pieces_.size() ? pieces_.at(at_).delayMs : 0);
    }

    // Keeps the responder alive for as long as pieces remain, since handleRequest has long
    // returned by then.
    std::shared_ptr<QHttpServerResponder> responder_;
    QPointer<QTcpSocket> socket_;
    QList<DevStreamPiece> pieces_;
    qsizetype at_ = 0;
    QTimer timer_;
};

void respondInPieces(std::shared_ptr<QHttpServerResponder> responder, QTcpSocket *socket,
                     const DevResponse &response, QObject *server)
{
    responder->writeStatusLine(QHttpServerResponder::StatusCode(response.status));
    responder->writeHeaders({{"Content-Type", response.contentType},
                             {"Transfer-Encoding", "chunked"},
                             {"Cache-Control", "no-cache"}});
    // Not a leak: the writer deletes itself when done, or goes with the server that is its parent.
    new PieceWriter(std::move(responder), socket, response.stream, server);
}

} // namespace

// Members are initialised in the order the class declares them, so chatStore_ has to be declared
// before chatSockets_, which receives it. The hub and the chat routes share that one store, so
// both see the same rooms.
DevServer::DevServer(QObject *parent)
    : QAbstractHttpServer(parent),
      workspaceStore_(std::make_shared<WorkspaceStore>(WorkspaceStore::demo())),
      chatStore_(std::make_shared<ChatStore>(ChatStore::demo())),
      chatSockets_(new ChatSocketHub(chatStore_, this)),
      taskStore_(std::make_shared<TaskStore>(TaskStore::demo())),
      notificationSockets_(new NotificationSocketHub(this)),
      letterStore_(std::make_shared<LetterStore>(LetterStore::demo())),
      letterSockets_(new LetterSocketHub(this)),
      aiStore_(std::make_shared<AiStore>(AiStore::demo())), auth_(std::make_shared<AuthData>())
{
    addHealthRoute();
    addCrashReportRoutes(*this);
    addAuthRoutes(*this, auth_);
    addMediaFiles(*this);
    addWorkspaceRoutes(*this, workspaceStore_);
    addChatRoutes(*this, chatStore_, *chatSockets_);
    addTaskRoutes(*this, taskStore_);
    addLetterRoutes(*this, letterStore_, workspaceStore_, *letterSockets_);
    addAiRoutes(*this, aiStore_);
    // None of the three prefixes is the start of another, so the order of these registrations
    // doesn't matter.
    onSocket(QStringLiteral("/ws/zozizoro/"),
             [this](std::shared_ptr<QWebSocket> socket, const QString &path) {
                 chatSockets_->accept(std::move(socket), path);
             });
    onSocket(QStringLiteral("/ws/notifications/"),
             [this](std::shared_ptr<QWebSocket> socket, const QString &path) {
                 notificationSockets_->accept(std::move(socket), path);
             });
    onSocket(QStringLiteral("/ws/letters/"),
             [this](std::shared_ptr<QWebSocket> socket, const QString &path) {
                 letterSockets_->accept(std::move(socket), path);
             });
    connect(this, &QAbstractHttpServer::newWebSocketConnection, this, &DevServer::acceptSockets);
    if (HostileContent::requested())
        HostileContent::add(*this);
}

DevServer::~DevServer() = default;

// Binds to the loopback address only. Port 0 lets the system choose a free one, and the port
// returned is the one baseAddress uses, so ask for the address after this call. A result of 0
// means listening failed.
quint16 DevServer::listenLocal(quint16 port)
{
    port_ = listen(QHostAddress::LocalHost, port);
    return port_;
}

QString DevServer::baseAddress() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port_);
}

void DevServer::addHealthRoute()
{
    route(QStringLiteral("GET"), QStringLiteral("health/"), [](const DevRequest &) {
        return DevResponse::json({{QStringLiteral("status"), QStringLiteral("ok")}});
    });
}

// Holding pauses the listeners themselves, so new plain HTTP connections wait as well, while those
// already open are still served. Refusing is done in handleRequest. Only listeners that exist now
// are affected, so call this after listenLocal.
void DevServer::setSocketUpgrades(SocketUpgrades mode)
{
    upgrades_ = mode;
    for (QTcpServer *listener : findChildren<QTcpServer *>()) {
        if (mode == SocketUpgrades::hold)
            listener->pauseAccepting();
        else
            listener->resumeAccepting();
    }
}

// Routes are tried in the order they are added and the first match answers. The pattern is cut up
// like a request's path, so outer slashes don't matter, and the method is put in capitals because
// it is compared exactly.
void DevServer::route(const QString &method, const QString &pattern, Route handler)
{
    routes_.append({method.toUpper(), decodedSegments(pattern), std::move(handler)});
}

// Matched as a plain text prefix, first registered first, so end it with a slash to keep longer
// names from matching.
void DevServer::onSocket(const QString &pathPrefix, SocketHandler handler)
{
    socketHandlers_.append({pathPrefix, std::move(handler)});
}

// Queues the reply under the decoded path without its outer slashes, the same key handleRequest
// looks up. The method plays no part: a script for a path answers GET and POST alike.
void DevServer::script(const QString &path, ScriptedReply reply)
{
    scripts_[decodedSegments(path).join(QLatin1Char('/'))].enqueue(std::move(reply));
}

void DevServer::clearScripts()
{
    scripts_.clear();
}

// API paths are counted without "/api/v1/", media and payment paths in full, such as
// "media/chat/att-1/board.png".
int DevServer::callCount(const QString &path) const
{
    return calls_.value(decodedSegments(path).join(QLatin1Char('/')));
}

QList<LoggedRequest> DevServer::requests() const
{
    return log_;
}

// Queued scripts stay in place; clearScripts removes those.
void DevServer::resetCounters()
{
    calls_.clear();
    log_.clear();
}

// The pattern "crash-reports/<project>/events/" matches "crash-reports/web/events/" and sets
// project to "web". A failed match can leave some params behind, so the caller passes a fresh hash
// for each route.
bool DevServer::match(const RouteEntry &route, const QStringList &segments,
                      QHash<QString, QString> &params)
{
    if (route.segments.size() != segments.size())
        return false;
    for (qsizetype i = 0; i < segments.size(); ++i) {
        const QString &part = route.segments.at(i);
        if (part.startsWith(QLatin1Char('<')) && part.endsWith(QLatin1Char('>')))
            params.insert(part.mid(1, part.size() - 2), segments.at(i));
        else if (part != segments.at(i))
            return false;
    }
    return true;
}

// Returning true means the request has been taken over, even if its answer comes later; false
// leaves it to missingHandler.
bool DevServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    // Kept encoded so that an encoded slash survives until the path is split.
    const QString fullPath = request.url().path(QUrl::FullyEncoded);
    // Qt 6.4 upgrades a WebSocket request only when this handler claims it.
    if (fullPath.startsWith(QLatin1String("/ws/")) &&
        request.value("Upgrade").compare("websocket", Qt::CaseInsensitive) == 0)
        return upgrades_ != SocketUpgrades::refuse;
    if (fullPath.startsWith(QLatin1String("/media/")))
        return serveMediaRequest(request, socket, fullPath);
    if (fullPath.startsWith(QLatin1String("/pay/")))
        return servePaymentPage(request, socket, fullPath);
    if (!fullPath.startsWith(kApiPrefix))
        return false;

    DevRequest devRequest;
    devRequest.method = methodName(request.method());
    const QStringList segments = decodedSegments(fullPath.mid(kApiPrefix.size()));
    // Ends in a slash however the client wrote it, so "auth/request-otp" is seen as
    // "auth/request-otp/".
    devRequest.path = segments.join(QLatin1Char('/')) + QLatin1Char('/');
    devRequest.query = request.query();
    devRequest.headers = request.headers();
    devRequest.body = request.body();

    const QString key = segments.join(QLatin1Char('/'));
    // Counted and logged before an answer is chosen, so scripted, refused and held requests show
    // up too.
    calls_[key] += 1;
    log_.append({devRequest.method, devRequest.path, !devRequest.header("Authorization").isEmpty(),
                 devRequest.bearerToken(), devRequest.header("X-Business-Id"), devRequest.body,
                 fullPath.mid(kApiPrefix.size()), request.url().query(QUrl::FullyEncoded)});

    // A responder can be moved but not copied; sharing it lets the lambdas below be copied and run
    // later.
    auto responder = std::make_shared<QHttpServerResponder>(makeResponder(request, socket));
    // Becomes null when the socket is destroyed, which tells a late answer not to write.
    QPointer<QTcpSocket> guard(socket);
    // Recorded for every request; a test's scripted reply still wins over the refusal.
    const std::optional<DevResponse> refused =
        userScope_.admit(devRequest.method, segments, devRequest.query,
                         devRequest.header("X-Business-Id"), devRequest.bearerToken());

    auto scripted = scripts_.find(key);
    if (scripted != scripts_.end() && !scripted->isEmpty()) {
        ScriptedReply &head = scripted->head();
        // Copied before the dequeue, which destroys the queued original.
        const ScriptedReply reply = head;
        // With times 2 the reply serves two requests and is then removed. With 0 it is never
        // counted down, so it stays at the head and replies queued behind it wait until the
        // scripts are cleared.
        if (head.times > 0 && --head.times == 0)
            scripted->dequeue();
        std::optional<DevResponse> own;
        // The route runs now and only its answer waits for the delay. Combined with drop, the
        // request takes effect although the client never hears of it.
        if (reply.passThrough)
            own = routeAnswer(devRequest, segments);
        auto send = [responder, guard, reply, own] {
            if (!guard)
                return;
            // Aborting closes the connection without any status, so the client sees a network
            // failure and not an HTTP error.
            if (reply.drop) {
                guard->abort();
                return;
            }
            if (own)
                respond(*responder, own->status, own->contentType, own->body);
            else
                respond(*responder, reply.status, reply.contentType, reply.body);
        };
        // Tied to the server, so a delayed reply is discarded if the server is destroyed first.
        if (reply.delayMs > 0)
            QTimer::singleShot(reply.delayMs, this, send);
        else
            send();
        return true;
    }

    // The route runs when this is called, not when the request arrives, so a held request changes
    // no store yet, and none at all if its client has gone. It is mutable because routeAnswer
    // writes the params into the captured request.
    auto answer = [this, devRequest, segments, responder, guard, refused]() mutable {
        if (!guard)
            return;
        const DevResponse response = refused ? *refused : routeAnswer(devRequest, segments);
        if (!response.stream.isEmpty())
            respondInPieces(responder, guard, response, this);
        else
            respond(*responder, response.status, response.contentType, response.body);
    };
    // Parked under method and path, for example "GET health/".
    if (hold_.holds(segments))
        hold_.park(devRequest.method + QLatin1Char(' ') + devRequest.path, std::move(answer));
    else
        answer();
    return true;
}

// A path known only under another method ends in the same 404 as an unknown one.
DevResponse DevServer::routeAnswer(DevRequest &request, const QStringList &segments) const
{
    for (const RouteEntry &entry : routes_) {
        QHash<QString, QString> params;
        if (entry.method != request.method || !match(entry, segments, params))
            continue;
        request.params = params;
        return entry.handler(request);
    }
    return DevResponse::json({{QStringLiteral("detail"), QStringLiteral("Not found.")}}, 404);
}

// The path is the key and is compared with the request's encoded path, so give it percent-encoded,
// with the leading "/media/". A second call for the same path replaces the file.
void DevServer::serveMedia(const QString &path, const QByteArray &body,
                           const QByteArray &contentType)
{
    media_.insert(path, {body, contentType});
}

// Media requests are logged and counted but pass by the scripts, the account check and the hold
// that API requests go through.
bool DevServer::serveMediaRequest(const QHttpServerRequest &request, QTcpSocket *socket,
                                  const QString &path)
{
    const QString method = methodName(request.method());
    const QByteArray authorization = request.value("Authorization");
    log_.append({method, path, !authorization.isEmpty(), QString(), request.value("X-Business-Id"),
                 request.body(), path, request.url().query(QUrl::FullyEncoded)});
    calls_[decodedSegments(path).join(QLatin1Char('/'))] += 1;
    auto responder = makeResponder(request, socket);
    // Attachments, and the seeded files of rooms, tasks, letters and projects that no upload
    // registered, are drawn on request.
    const auto seededFile = [&path] {
        for (const char *folder :
             {"/media/chat/", "/media/tasks/", "/media/letters/", "/media/files/"})
            if (path.startsWith(QLatin1String(folder)))
                return true;
        return false;
    };
    // An attachment path is drawn even if a file was registered for it, whereas in the seeded
    // folders a registered file wins. "/media/chat/att-1/board.png" from the demo store is
    // therefore drawn until something is registered there.
    const bool drawn = path.startsWith(QLatin1String("/media/attachments/")) ||
                       (seededFile() && !media_.contains(path));
    if (drawn && method == QLatin1String("GET")) {
        serveAttachment(std::move(responder), socket, path, request.query(), this);
        return true;
    }
    const auto file = media_.constFind(path);
    // Other methods end here as well, including those on paths that a GET would have drawn.
    if (method != QLatin1String("GET") || file == media_.constEnd())
        respond(responder, 404, "application/json", R"({"detail":"Not found."})");
    else
        respond(responder, 200, file->second, file->first);
    return true;
}

bool DevServer::servePaymentPage(const QHttpServerRequest &request, QTcpSocket *socket,
                                 const QString &path)
{
    const QString method = methodName(request.method());
    const QUrlQuery query(request.url());
    log_.append({method, path, !request.value("Authorization").isEmpty(), QString(),
                 request.value("X-Business-Id"), request.body(), path,
                 request.url().query(QUrl::FullyEncoded)});
    const QStringList segments = decodedSegments(path);
    calls_[segments.join(QLatin1Char('/'))] += 1;
    auto responder = makeResponder(request, socket);
    // value() gives an empty id for "/pay/" alone, where at() would be out of range.
    const QString chargeId = segments.value(1);
    const QString result = query.queryItemValue(QStringLiteral("result"));
    // The order of the tests matters: settleCharge comes last, so a wrong method or a longer path
    // can't change a charge. It is called on a plain view of the page too, with an empty result.
    if (method != QLatin1String("GET") || segments.size() != 2 ||
        !workspaceStore_->settleCharge(chargeId, result)) {
        respond(responder, 404, "text/html; charset=utf-8", "<html><body>Not found</body></html>");
        return true;
    }
    // Read after settling, so the page shows the charge as it now stands. The links on it hold
    // only a query and so lead back to this same page.
    const QJsonObject charge = workspaceStore_->charges.value(chargeId);
    const QString status = charge.value(QStringLiteral("status")).toString();
    const QString page =
        QStringLiteral(
            "<html><body><h1>Vesk stand-in payment</h1><p>Charge %1: %2 toman, %3.</p>"
            "<p><a href=\"?result=paid\">Pay</a> <a href=\"?result=cancelled\">Cancel</a> "
            "<a href=\"?result=failed\">Fail</a></p></body></html>")
            .arg(chargeId.toHtmlEscaped())
            .arg(charge.value(QStringLiteral("amount")).toInteger())
            .arg(status.toHtmlEscaped());
    respond(responder, 200, "text/html; charset=utf-8", page.toUtf8());
    return true;
}

// Reached when handleRequest returns false, as for a path outside the prefixes it knows. Such
// requests are neither logged nor counted.
void DevServer::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    auto responder = makeResponder(request, socket);
    respond(responder, 404, "application/json", R"({"detail":"Not found."})");
}

void DevServer::acceptSockets()
{
    // One signal may stand for several waiting sockets, so the queue is emptied each time.
    while (hasPendingWebSocketConnections()) {
        std::shared_ptr<QWebSocket> socket = nextPendingWebSocketConnection();
        if (!socket)
            continue;
        const QString path = socket->requestUrl().path();
        const QUrlQuery query(socket->requestUrl());
        const QByteArray authorization = socket->request().rawHeader("Authorization");
        // A bearer header wins; the query's token is read only without one.
        const QString token = authorization.startsWith("Bearer ")
                                  ? QString::fromUtf8(authorization.mid(7))
                                  : query.queryItemValue(QStringLiteral("token"));
        // A refused socket is closed before any hub sees it and isn't kept in sockets_.
        if (!userScope_.admitSocket(path, query, token)) {
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated,
                          QStringLiteral("not this account's socket"));
            continue;
        }
        bool handled = false;
        for (const auto &[prefix, handler] : std::as_const(socketHandlers_)) {
            if (path.startsWith(prefix)) {
                // Holds a reference for as long as the connection is open, whatever the handler
                // does with its own.
                sockets_.append(socket);
                // Forgotten once closed, on the next turn: the signal's sender is the socket.
                QWebSocket *raw = socket.get();
                // Captures the bare pointer, because a shared one stored in the socket's own
                // connection would keep the socket alive. It is only compared, never followed.
                connect(raw, &QWebSocket::disconnected, this, [this, raw] {
                    QTimer::singleShot(0, this, [this, raw] {
                        sockets_.removeIf([raw](const std::shared_ptr<QWebSocket> &kept) {
                            return kept.get() == raw;
                        });
                    });
                });
                // Called after the cleanup is connected, so a handler that closes the socket at
                // once still gets it removed.
                handler(socket, path);
                handled = true;
                break;
            }
        }
        // No handler's prefix matched, so the socket is closed with a reason and the client isn't
        // left waiting on a silent connection.
        if (!handled)
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated,
                          QStringLiteral("unknown socket path"));
    }
}

} // namespace vesk::dev
