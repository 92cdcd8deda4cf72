#include "core/network/http_transport.h"

#include "core/logging/log_redaction.h"
#include "core/network/cancel_token.h"
#include "core/network/network_thread_end.h"
#include "core/storage/gui_thread_disk_guard.h"
#include "core/storage/off_thread.h"

#include <QCoro/QCoroNetworkReply>
#include <QFile>
#include <QHttpMultiPart>
#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSaveFile>
#include <QTimer>

#include <algorithm>

namespace vesk {

qint64 defaultMaxReplyBytes()
{
    bool ok = false;
    const qint64 configured = qEnvironmentVariable("VESK_MAX_REPLY_BYTES").toLongLong(&ok);
    return ok && configured > 0 ? configured : qint64(32) * 1024 * 1024;
}

class HttpTransport::SlotAwaiter
{
public:
    SlotAwaiter(HttpTransport *transport, QString host)
        : transport_(transport), host_(std::move(host))
    {}

    bool await_ready()
    {
        HostSlots &entry = transport_->hosts_[host_];
        if (entry.active < transport_->settings_.maxConnectionsPerHost) {
            ++entry.active;
            return true;
        }
        return false;
    }
    // The slot is handed over by release(), which resumes the waiter.
    void await_suspend(std::coroutine_handle<> handle)
    {
        transport_->hosts_[host_].waiting.push_back(handle);
    }
    void await_resume() {}

private:
    HttpTransport *transport_;
    QString host_;
};

namespace {

enum class TimedOut
{
    None,
    Connect,
    Send,
    Receive,
    Deadline
};

// Whether a reply that has a status also arrived whole. Qt reports the failures of the
// status itself (4xx, 5xx, refused redirects) only once the body is complete; any other
// error means the connection broke off mid-reply (before the announced length, inside a
// chunk, TLS cut), and the status line alone proves nothing.
bool isWholeAnswer(QNetworkReply::NetworkError code)
{
    switch (code) {
    case QNetworkReply::NoError:
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::ProtocolInvalidOperationError:
        return true;
    default:
        return (code >= QNetworkReply::ContentAccessDenied &&
                code <= QNetworkReply::UnknownContentError) ||
               (code >= QNetworkReply::InternalServerError &&
                code <= QNetworkReply::UnknownServerError);
    }
}

// A name inside a part's header: quotes and control characters (a file name may hold line
// breaks) become "_", so it can neither end its quotes nor start another header line.
QString headerSafe(QString name)
{
    for (QChar &c : name)
        if (c == u'"' || c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = u'_';
    return name;
}

QHttpMultiPart *buildMultipart(const QList<MultipartField> &fields, const QByteArray &boundary)
{
    auto *multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    if (!boundary.isEmpty())
        multipart->setBoundary(boundary);
    for (const MultipartField &field : fields) {
        QHttpPart part;
        QString disposition = QStringLiteral("form-data; name=\"%1\"").arg(headerSafe(field.name));
        if (!field.fileName.isEmpty())
            disposition += QStringLiteral("; filename=\"%1\"").arg(headerSafe(field.fileName));
        part.setHeader(QNetworkRequest::ContentDispositionHeader, disposition);
        QByteArray type = field.contentType;
        if (type.isEmpty())
            type =
                field.fileName.isEmpty() ? "text/plain; charset=utf-8" : "application/octet-stream";
        part.setHeader(QNetworkRequest::ContentTypeHeader, type);
        if (field.filePath.isEmpty()) {
            part.setBody(field.value);
        } else {
            auto *file = new QFile(field.filePath, multipart);
            if (!file->open(QIODevice::ReadOnly)) {
                delete multipart;
                return nullptr;
            }
            part.setBodyDevice(file);
        }
        multipart->append(part);
    }
    return multipart;
}

UnderlyingError underlyingFor(QNetworkReply::NetworkError code, const QString &text)
{
    UnderlyingError underlying;
    underlying.code = code;
    underlying.text = LogRedaction::maskText(text);
    switch (code) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::TimeoutError:
        underlying.kind = UnderlyingError::Kind::Socket;
        break;
    case QNetworkReply::SslHandshakeFailedError:
        underlying.kind = UnderlyingError::Kind::TlsHandshake;
        break;
    case QNetworkReply::ProtocolFailure:
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::ProtocolInvalidOperationError:
        underlying.kind = UnderlyingError::Kind::HttpProtocol;
        break;
    default:
        underlying.kind = UnderlyingError::Kind::Other;
        break;
    }
    return underlying;
}

// A body to be saved to a file that could not be (opened, written or committed).
ApiError downloadFailure(const ApiRequest &request, QNetworkReply::NetworkError code,
                         const QString &detail)
{
    return ApiError(ApiErrorType::unknown, request,
                    ApiError::technicalMessage(ApiErrorType::unknown, 0, detail), std::nullopt,
                    {UnderlyingError::Kind::Other, code, {}});
}

// A JSON body up to this size is decoded where it arrived, which costs less than the trip to
// the pool and back (a few hundred microseconds at most); a larger one is decoded on the pool.
constexpr qint64 kInlineDecodeBytes = GuiThreadDiskGuard::kParseLimit;

// Whether the body holds anything but white space (without copying a large body to trim it).
bool hasContent(const QByteArray &body)
{
    return std::any_of(body.cbegin(), body.cend(),
                       [](char c) { return c != ' ' && (c < '\t' || c > '\r'); });
}

// The decoded body: an object, an array, or the text of a body that is not JSON.
QJsonValue decodeJsonBody(const QByteArray &body, const QUrl &url)
{
    if (body.size() > GuiThreadDiskGuard::kParseLimit)
        GuiThreadDiskGuard::noteParse(LogRedaction::maskUrl(url), body.size());
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error == QJsonParseError::NoError)
        return document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
    return QString::fromUtf8(body);
}

} // namespace

HttpTransport::HttpTransport(TransportSettings settings, QObject *parent)
    : QObject(parent), settings_(settings), manager_(new QNetworkAccessManager(this))
{
    // Credentials must never follow a redirect to another origin.
    manager_->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
    endNetworkThreadAtQuit(manager_);
}

HttpTransport::~HttpTransport() = default;

QString HttpTransport::hostKey(const QUrl &url)
{
    const int fallback = url.scheme() == QLatin1String("https") ? 443 : 80;
    return url.scheme() + QStringLiteral("://") + url.host() + QLatin1Char(':') +
           QString::number(url.port(fallback));
}

int HttpTransport::activeRequests(const QUrl &url) const
{
    return hosts_.value(hostKey(url)).active;
}

HttpTransport::SlotAwaiter HttpTransport::acquire(const QString &host)
{
    return SlotAwaiter(this, host);
}

void HttpTransport::release(const QString &host)
{
    HostSlots &entry = hosts_[host];
    if (!entry.waiting.empty()) {
        // The slot passes straight to the longest waiter; it resumes from the event loop so
        // that a finishing request never runs the next one inside its own stack.
        const std::coroutine_handle<> next = entry.waiting.front();
        entry.waiting.pop_front();
        QMetaObject::invokeMethod(
            this, [next] { next.resume(); }, Qt::QueuedConnection);
        return;
    }
    entry.active = std::max(0, entry.active - 1);
}

QCoro::Task<ApiResponse> HttpTransport::execute(ApiRequest request)
{
    const QString host = hostKey(request.url);
    co_await acquire(host);

    QNetworkRequest networkRequest(request.url);
    for (const auto &[name, value] : request.headers)
        networkRequest.setRawHeader(name, value);
    networkRequest.setAttribute(QNetworkRequest::ConnectionCacheExpiryTimeoutSecondsAttribute,
                                settings_.idleTimeoutSeconds);
    networkRequest.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);

    // Cancelled while it waited for a connection: nothing goes out.
    if (request.cancelToken && request.cancelToken->isCancelled()) {
        release(host);
        throw ApiError(ApiErrorType::cancelled, request,
                       ApiError::technicalMessage(ApiErrorType::cancelled, 0, {}));
    }

    QNetworkReply *reply = nullptr;
    if (request.multipart) {
        QHttpMultiPart *multipart = buildMultipart(*request.multipart, request.multipartBoundary);
        if (!multipart) {
            release(host);
            const QString detail = QStringLiteral("the file to upload could not be read");
            throw ApiError(
                ApiErrorType::unknown, request,
                ApiError::technicalMessage(ApiErrorType::unknown, 0, detail), std::nullopt,
                {UnderlyingError::Kind::InputOutput, QNetworkReply::UnknownContentError, detail});
        }
        reply = manager_->sendCustomRequest(networkRequest, request.method, multipart);
        multipart->setParent(reply);
    } else if (request.stream) {
        if (!request.stream->isSequential())
            request.stream->seek(0);
        // A stream of announced length goes out as it comes: Qt would otherwise read a
        // sequential one whole before sending its first byte, with no sign of progress
        // while the connect limit runs.
        else if (networkRequest.hasRawHeader("Content-Length"))
            networkRequest.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        reply = manager_->sendCustomRequest(networkRequest, request.method, request.stream.get());
    } else if (request.body) {
        reply = manager_->sendCustomRequest(networkRequest, request.method, *request.body);
    } else {
        reply = manager_->sendCustomRequest(networkRequest, request.method);
    }

    // Everything the reply's handlers record; the handlers die with the reply, before this
    // frame does.
    struct Exchange
    {
        TimedOut timedOut = TimedOut::None;
        bool sent = false;
        bool bodySent = false;
        bool certificateRejected = false;
        bool tooLarge = false;
        bool fileFailed = false;
        qint64 received = 0;
        QByteArray body;
        std::unique_ptr<QSaveFile> file;
    } exchange;
    const qint64 limit = settings_.maxReplyBytes;
    // Stopping from inside one of the reply's own signals would finish the request inside
    // it; the abort waits for the event loop instead.
    auto stop = [reply] {
        QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
    };

    // Each timer ends the exchange as the time-out that `reason` names when it fires.
    auto timeoutTimer = [&exchange, reply](auto reason) {
        auto *timer = new QTimer(reply);
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, reply, [&exchange, reply, reason] {
            exchange.timedOut = reason();
            reply->abort();
        });
        return timer;
    };
    QTimer *connectTimer = timeoutTimer([] { return TimedOut::Connect; });
    QTimer *sendTimer = timeoutTimer([] { return TimedOut::Send; });
    QTimer *receiveTimer = timeoutTimer([] { return TimedOut::Receive; });
    // Before the request is on the wire, running out of time is a connect time-out.
    QTimer *deadlineTimer = timeoutTimer(
        [&exchange] { return exchange.sent ? TimedOut::Deadline : TimedOut::Connect; });
    receiveTimer->setInterval(request.receiveTimeout.value_or(settings_.receiveTimeout));
    sendTimer->setInterval(request.sendTimeout.value_or(settings_.sendTimeout));
    const bool hasBody =
        request.multipart || request.stream || (request.body && !request.body->isEmpty());
    connect(reply, &QNetworkReply::requestSent, reply,
            [&exchange, hasBody, connectTimer, sendTimer, receiveTimer] {
                exchange.sent = true;
                connectTimer->stop();
                receiveTimer->start();
                // Qt may tell that the request is sent while its body still goes out.
                if (hasBody && !exchange.bodySent && sendTimer->interval() > 0)
                    sendTimer->start();
            });
    // Each piece of the body that goes out says that the connection stands and restarts the
    // send limit, until the whole body is out. A stream's own length counts: Qt reports what
    // it has read of one so far as its total.
    bool lengthKnown = false;
    const qint64 announcedLength =
        networkRequest.rawHeader("Content-Length").toLongLong(&lengthKnown);
    const qint64 bodyLength = lengthKnown ? announcedLength : -1;
    connect(reply, &QNetworkReply::uploadProgress, reply,
            [&exchange, connectTimer, sendTimer, bodyLength](qint64 sent, qint64 total) {
                if (sent <= 0)
                    return;
                connectTimer->stop();
                const qint64 whole = bodyLength > 0 ? bodyLength : total;
                if (whole > 0 && sent >= whole) {
                    exchange.bodySent = true;
                    sendTimer->stop();
                } else if (sendTimer->interval() > 0) {
                    sendTimer->start();
                }
            });
    auto activity = [receiveTimer] {
        if (receiveTimer->isActive())
            receiveTimer->start();
    };
    connect(reply, &QNetworkReply::metaDataChanged, reply,
            [&exchange, &request, reply, limit, activity, stop] {
                activity();
                const int status =
                    reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                if (!request.saveTo.isEmpty() && status >= 200 && status <= 299) {
                    if (!exchange.file) {
                        exchange.file = std::make_unique<QSaveFile>(request.saveTo);
                        if (!exchange.file->open(QIODevice::WriteOnly)) {
                            exchange.fileFailed = true;
                            stop();
                        }
                    }
                    return;
                }
                // The announced length tells early; a body that comes without one is counted
                // as it arrives.
                const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
                if (limit > 0 && length.isValid() && length.toLongLong() > limit) {
                    exchange.tooLarge = true;
                    stop();
                }
            });
    // The body is taken as it arrives, so that Qt never holds more than one piece of it.
    auto take = [&exchange, &request, reply, limit, stop] {
        if (exchange.tooLarge || exchange.fileFailed)
            return;
        const QByteArray piece = reply->readAll();
        exchange.received += piece.size();
        if (request.responseKind == ResponseKind::Stream && request.onBodyPiece) {
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            if (status >= 200 && status <= 299) {
                if (!piece.isEmpty())
                    request.onBodyPiece(piece);
                return;
            }
        }
        if (exchange.file) {
            if (exchange.file->write(piece) != piece.size()) {
                exchange.fileFailed = true;
                stop();
            }
            return;
        }
        if (limit > 0 && exchange.body.size() + piece.size() > limit) {
            exchange.tooLarge = true;
            exchange.body.clear();
            stop();
            return;
        }
        exchange.body += piece;
    };
    connect(reply, &QNetworkReply::readyRead, reply, take);
    connect(reply, &QNetworkReply::downloadProgress, reply, activity);
    if (request.cancelToken) {
        if (request.cancelToken->isCancelled())
            stop();
        else
            connect(request.cancelToken.get(), &CancelToken::cancelled, reply, stop);
    }
    connect(reply, &QNetworkReply::uploadProgress, reply, activity);
    if (request.onSendProgress) {
        connect(reply, &QNetworkReply::uploadProgress, reply,
                [progress = request.onSendProgress](qint64 sent, qint64 total) {
                    progress(sent, total);
                });
    }
    if (request.onReceiveProgress) {
        connect(reply, &QNetworkReply::downloadProgress, reply,
                [progress = request.onReceiveProgress](qint64 received, qint64 total) {
                    progress(received, total);
                });
    }
    connect(reply, &QNetworkReply::sslErrors, reply,
            [&exchange](const QList<QSslError> &) { exchange.certificateRejected = true; });
    connectTimer->start(settings_.connectTimeout);
    // Counted from the moment the request has its connection slot: time spent waiting for one
    // is bounded by the deadlines of the requests ahead.
    const std::chrono::milliseconds total =
        request.totalTimeout.value_or(std::chrono::milliseconds(0));
    if (total.count() > 0)
        deadlineTimer->start(total);

    co_await qCoro(reply).waitForFinished();
    connectTimer->stop();
    sendTimer->stop();
    receiveTimer->stop();
    deadlineTimer->stop();
    release(host);

    take();
    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    QNetworkReply::NetworkError code = reply->error();
    QString errorText = reply->errorString();
    // Qt 6.4 can declare a body complete when the connection closes, however many bytes were
    // announced (its reader takes a close in the middle of the body for the end of a body
    // without a length). Qt drops the length of a body it decompresses, so the count below
    // always compares like with like. A chunked body cut off that way cannot be told from
    // outside Qt.
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    const int status = statusAttribute.toInt();
    if (isWholeAnswer(code) && announced.isValid() && request.method != "HEAD" && status != 204 &&
        status != 304 && exchange.received < announced.toLongLong()) {
        code = QNetworkReply::RemoteHostClosedError;
        errorText = QStringLiteral("the connection closed before the reply was complete");
    }
    const QList<QPair<QByteArray, QByteArray>> headers = reply->rawHeaderPairs();
    reply->disconnect();
    if (request.cancelToken)
        QObject::disconnect(request.cancelToken.get(), nullptr, reply, nullptr);
    reply->deleteLater();

    if (statusAttribute.isValid() && exchange.timedOut == TimedOut::None && !exchange.tooLarge &&
        !exchange.fileFailed && isWholeAnswer(code)) {
        ApiResponse response;
        response.status = statusAttribute.toInt();
        response.headers = headers;
        response.request = request;
        if (exchange.file) {
            if (!exchange.file->commit())
                throw downloadFailure(request, code,
                                      QStringLiteral("the download could not be saved"));
            co_return response;
        }
        response.body = std::move(exchange.body);
        const QByteArray &body = response.body;
        if (request.responseKind == ResponseKind::Json && hasContent(body)) {
            if (body.size() <= kInlineDecodeBytes) {
                response.data = decodeJsonBody(body, request.url);
            } else {
                // A feed or a mailbox page of megabytes takes tens of milliseconds to decode:
                // that happens on the pool, and the answer is handed on only if its caller
                // still wants it once it is decoded.
                QPointer<HttpTransport> self(this);
                auto decoding =
                    runOffThread([body, url = request.url] { return decodeJsonBody(body, url); });
                response.data = co_await std::move(decoding);
                if (!self || (request.cancelToken && request.cancelToken->isCancelled()))
                    throw ApiError(ApiErrorType::cancelled, request,
                                   ApiError::technicalMessage(ApiErrorType::cancelled, 0, {}));
            }
        }
        if (response.status >= 200 && response.status <= 299)
            co_return response;
        throw ApiError(ApiErrorType::badResponse, request,
                       ApiError::technicalMessage(ApiErrorType::badResponse, response.status, {}),
                       response);
    }

    if (exchange.tooLarge) {
        const QString detail =
            QStringLiteral("the reply is larger than the limit of %1 bytes").arg(limit);
        throw ApiError(ApiErrorType::responseTooLarge, request,
                       ApiError::technicalMessage(ApiErrorType::responseTooLarge, 0, detail));
    }
    if (exchange.fileFailed)
        throw downloadFailure(request, code, QStringLiteral("the download could not be written"));

    UnderlyingError underlying = underlyingFor(code, errorText);
    ApiErrorType type = ApiErrorType::unknown;
    QString detail = underlying.text;
    switch (exchange.timedOut) {
    case TimedOut::Connect:
        type = ApiErrorType::connectionTimeout;
        detail = QStringLiteral("the connection was not established in time");
        break;
    case TimedOut::Send:
        type = ApiErrorType::sendTimeout;
        detail = QStringLiteral("the request could not be sent in time");
        break;
    case TimedOut::Receive:
        type = ApiErrorType::receiveTimeout;
        detail = QStringLiteral("no data was received in time");
        break;
    case TimedOut::Deadline:
        type = ApiErrorType::receiveTimeout;
        detail = QStringLiteral("the reply did not complete in time");
        break;
    case TimedOut::None:
        break;
    }
    if (exchange.timedOut != TimedOut::None) {
        underlying.kind = UnderlyingError::Kind::None;
    } else if (code == QNetworkReply::OperationCanceledError) {
        type = ApiErrorType::cancelled;
        underlying.kind = UnderlyingError::Kind::None;
    } else if (code == QNetworkReply::SslHandshakeFailedError && exchange.certificateRejected) {
        type = ApiErrorType::badCertificate;
        // A certificate failure alone is not a sign that the backend is unreachable.
        underlying.kind = UnderlyingError::Kind::None;
    } else if (underlying.kind == UnderlyingError::Kind::Socket ||
               underlying.kind == UnderlyingError::Kind::TlsHandshake) {
        type = ApiErrorType::connectionError;
    }
    throw ApiError(type, request, ApiError::technicalMessage(type, 0, detail), std::nullopt,
                   underlying);
}

} // namespace vesk
