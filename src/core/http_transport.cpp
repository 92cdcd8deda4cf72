/*
 * Sends HTTP requests as coroutines and turns each outcome into an ApiResponse or a thrown
 * ApiError. A request first waits for a slot of its host, then builds the Qt request, runs it
 * under a connect timer followed by a receive timer, and gives the slot back as soon as the reply
 * has finished. The slot counts and the queues of waiting coroutines live in hosts_, keyed by
 * scheme, host and port. They are changed without a lock, so calls belong on the transport's own
 * thread.
 */
#include "core/http_transport.h"

#include "core/log_redaction.h"

#include <QCoro/QCoroNetworkReply>
#include <QHttpMultiPart>
#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

namespace vesk {

// Awaiting this takes a slot at once while the host is below its limit; otherwise the coroutine
// joins the end of the host's queue. A resumed waiter must not raise the count, since it inherits
// a slot that is still counted.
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
    Receive
};

// The caller owns the returned object and must keep it alive until the upload is over. An empty
// boundary leaves the one that Qt generates.
QHttpMultiPart *buildMultipart(const QList<MultipartField> &fields, const QByteArray &boundary)
{
    auto *multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    if (!boundary.isEmpty())
        multipart->setBoundary(boundary);
    for (const MultipartField &field : fields) {
        QHttpPart part;
        // A double quote would end the quoted parameter early, so a"b is sent as a_b; the file
        // name below gets the same treatment.
        QString disposition =
            QStringLiteral("form-data; name=\"%1\"")
                .arg(QString(field.name).replace(QLatin1Char('"'), QLatin1Char('_')));
        if (!field.fileName.isEmpty())
            disposition +=
                QStringLiteral("; filename=\"%1\"")
                    .arg(QString(field.fileName).replace(QLatin1Char('"'), QLatin1Char('_')));
        part.setHeader(QNetworkRequest::ContentDispositionHeader, disposition);
        QByteArray type = field.contentType;
        if (type.isEmpty())
            type =
                field.fileName.isEmpty() ? "text/plain; charset=utf-8" : "application/octet-stream";
        part.setHeader(QNetworkRequest::ContentTypeHeader, type);
        part.setBody(field.value);
        multipart->append(part);
    }
    return multipart;
}

// Sorts Qt's many error codes into the few kinds that execute() decides by. The text is masked
// because Qt's error strings can contain the request URL.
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

} // namespace

HttpTransport::HttpTransport(TransportSettings settings, QObject *parent)
    : QObject(parent), settings_(settings), manager_(new QNetworkAccessManager(this))
{
    // Credentials must never follow a redirect to another origin.
    manager_->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
}

HttpTransport::~HttpTransport() = default;

// The port is spelled out even when the URL omits it, so an https URL without a port and one with
// 443 share their slots, while http on the same host counts separately.
QString HttpTransport::hostKey(const QUrl &url)
{
    const int fallback = url.scheme() == QLatin1String("https") ? 443 : 80;
    return url.scheme() + QStringLiteral("://") + url.host() + QLatin1Char(':') +
           QString::number(url.port(fallback));
}

// Counts slots in use, including one handed to a waiter that has not resumed yet; queued requests
// are not included.
int HttpTransport::activeRequests(const QUrl &url) const
{
    return hosts_.value(hostKey(url)).active;
}

HttpTransport::SlotAwaiter HttpTransport::acquire(const QString &host)
{
    return SlotAwaiter(this, host);
}

// Call this once for each slot taken. With a limit of 2 and one waiter, the first release leaves
// the count at 2 because the waiter takes over the slot; the next, with nobody waiting, lowers it
// to 1.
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
    // Computed once and kept for the whole request, so that the slot is returned under the same
    // key it was taken from.
    const QString host = hostKey(request.url);
    co_await acquire(host);

    QNetworkRequest networkRequest(request.url);
    for (const auto &[name, value] : request.headers)
        networkRequest.setRawHeader(name, value);
    networkRequest.setAttribute(QNetworkRequest::ConnectionCacheExpiryTimeoutSecondsAttribute,
                                settings_.idleTimeoutSeconds);
    // Without HTTP/2, requests are not multiplexed over one connection, so the slot limit also
    // bounds the connections in use.
    networkRequest.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);

    QNetworkReply *reply = nullptr;
    if (request.multipart) {
        QHttpMultiPart *multipart = buildMultipart(*request.multipart, request.multipartBoundary);
        reply = manager_->sendCustomRequest(networkRequest, request.method, multipart);
        // The network manager does not take ownership of the multipart; as a child of the reply it
        // lives as long as the upload needs it and is deleted with it.
        multipart->setParent(reply);
    } else if (request.stream) {
        // A stream that was read before stands at its end and would send nothing, so it is rewound
        // where the device allows it.
        if (!request.stream->isSequential())
            request.stream->seek(0);
        reply = manager_->sendCustomRequest(networkRequest, request.method, request.stream.get());
    } else if (request.body) {
        reply = manager_->sendCustomRequest(networkRequest, request.method, *request.body);
    } else {
        reply = manager_->sendCustomRequest(networkRequest, request.method);
    }

    TimedOut timedOut = TimedOut::None;
    bool certificateRejected = false;
    auto *connectTimer = new QTimer(reply);
    auto *receiveTimer = new QTimer(reply);
    connectTimer->setSingleShot(true);
    receiveTimer->setSingleShot(true);
    receiveTimer->setInterval(settings_.receiveTimeout);
    connect(connectTimer, &QTimer::timeout, reply, [&timedOut, reply] {
        // The reason is recorded before abort(), which finishes the reply with the same error code
        // as an ordinary cancellation; this flag is what tells the two apart.
        timedOut = TimedOut::Connect;
        reply->abort();
    });
    connect(receiveTimer, &QTimer::timeout, reply, [&timedOut, reply] {
        timedOut = TimedOut::Receive;
        reply->abort();
    });
    // Connecting and receiving have separate limits: the receive clock starts only once the
    // request has been sent.
    connect(reply, &QNetworkReply::requestSent, reply, [connectTimer, receiveTimer] {
        connectTimer->stop();
        receiveTimer->start();
    });
    // The receive limit measures silence, not total time: with a limit of 30 s, data arriving at
    // 25 s moves the deadline to 55 s. Progress before the request is sent must not start the
    // clock, hence the check.
    auto activity = [receiveTimer] {
        if (receiveTimer->isActive())
            receiveTimer->start();
    };
    connect(reply, &QNetworkReply::metaDataChanged, reply, activity);
    connect(reply, &QNetworkReply::downloadProgress, reply, activity);
    connect(reply, &QNetworkReply::uploadProgress, reply, activity);
    // The errors are only noted, not ignored, so the handshake still fails; the flag later
    // separates a rejected certificate from other handshake failures.
    connect(reply, &QNetworkReply::sslErrors, reply,
            [&certificateRejected](const QList<QSslError> &) { certificateRejected = true; });
    connectTimer->start(settings_.connectTimeout);

    co_await qCoro(reply).waitForFinished();
    connectTimer->stop();
    receiveTimer->stop();
    // Released before the result is examined, because the throws below would otherwise leave the
    // slot taken for good.
    release(host);

    const QByteArray body = reply->readAll();
    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError code = reply->error();
    const QString errorText = reply->errorString();
    const QList<QPair<QByteArray, QByteArray>> headers = reply->rawHeaderPairs();
    reply->deleteLater();

    // Qt also reports an error code for statuses such as 404, so the presence of a status decides
    // here. A reply that was aborted after its headers arrived is excluded, as its body may be
    // incomplete.
    if (statusAttribute.isValid() && timedOut == TimedOut::None &&
        code != QNetworkReply::OperationCanceledError) {
        ApiResponse response;
        response.status = statusAttribute.toInt();
        response.headers = headers;
        response.body = body;
        response.request = request;
        // A body that does not parse, such as an HTML error page, is kept as text instead of
        // failing the request; an empty body leaves data unset.
        if (request.responseKind == ResponseKind::Json && !body.trimmed().isEmpty()) {
            QJsonParseError parseError;
            const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
            if (parseError.error == QJsonParseError::NoError)
                response.data = document.isObject() ? QJsonValue(document.object())
                                                    : QJsonValue(document.array());
            else
                response.data = QString::fromUtf8(body);
        }
        if (response.status >= 200 && response.status <= 299)
            co_return response;
        throw ApiError(ApiErrorType::badResponse, request,
                       ApiError::technicalMessage(ApiErrorType::badResponse, response.status, {}),
                       response);
    }

    UnderlyingError underlying = underlyingFor(code, errorText);
    ApiErrorType type = ApiErrorType::unknown;
    // The time-outs must be tested before the cancellation, since an abort by a timer carries the
    // cancelled code too.
    if (timedOut == TimedOut::Connect) {
        type = ApiErrorType::connectionTimeout;
        underlying.kind = UnderlyingError::Kind::None;
    } else if (timedOut == TimedOut::Receive) {
        type = ApiErrorType::receiveTimeout;
        underlying.kind = UnderlyingError::Kind::None;
    } else if (code == QNetworkReply::OperationCanceledError) {
        type = ApiErrorType::cancelled;
        underlying.kind = UnderlyingError::Kind::None;
    } else if (code == QNetworkReply::SslHandshakeFailedError && certificateRejected) {
        type = ApiErrorType::badCertificate;
        // A certificate failure alone is not a sign that the backend is unreachable.
        underlying.kind = UnderlyingError::Kind::None;
    } else if (underlying.kind == UnderlyingError::Kind::Socket ||
               underlying.kind == UnderlyingError::Kind::TlsHandshake) {
        // What matches no branch, for example a protocol failure, stays unknown but keeps its
        // underlying kind.
        type = ApiErrorType::connectionError;
    }
    // After a time-out Qt's text describes only the abort, so it is replaced by the actual cause.
    QString detail = underlying.text;
    if (timedOut == TimedOut::Connect)
        detail = QStringLiteral("the connection was not established in time");
    else if (timedOut == TimedOut::Receive)
        detail = QStringLiteral("no data was received in time");
    throw ApiError(type, request, ApiError::technicalMessage(type, 0, detail), std::nullopt,
                   underlying);
}

} // namespace vesk
