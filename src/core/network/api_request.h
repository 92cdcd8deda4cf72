#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QUrlQuery>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QIODevice;

namespace vesk {

class CancelToken;

// One field of a multipart body. Parts are kept as bytes so that the body can be built again
// for a repeated request (after a token refresh).
struct MultipartField
{
    QString name;
    QByteArray value;
    QString fileName;       // empty for a text field
    QByteArray contentType; // empty: text/plain for text fields, octet-stream for files
    // A file field whose bytes are streamed from this local file instead of `value`, so that
    // a large file is never held in memory; opened again for a repeated request.
    QString filePath{};
};

// Request extras read by the interceptors.
namespace RequestExtras {
inline constexpr auto kRequiresAuth = "requiresAuth";
inline constexpr auto kSkipConnectivityCheck = "skipConnectivityCheck";
inline constexpr auto kSilentHeartbeat = "silentHeartbeat";
} // namespace RequestExtras

enum class ResponseKind
{
    Json,
    Bytes,
    Stream
};

// Per-call options that repositories pass to the client (see businessOptions).
struct RequestOptions
{
    QList<QPair<QByteArray, QByteArray>> headers;
    QVariantMap extra;
};

// Builds the options of a workspace-scoped call: "X-Business-Id" when the identifier is set.
RequestOptions businessOptions(const QString &workspaceId);

// One request as it travels through the interceptor chain. Headers are compared without
// regard to case.
struct ApiRequest
{
    QByteArray method = "GET";
    // Relative to the API base address, or an absolute address.
    QString path;
    QUrlQuery query;
    QList<QPair<QByteArray, QByteArray>> headers;
    std::optional<QByteArray> body;
    std::optional<QList<MultipartField>> multipart;
    // Fixed once per request so that a repeated multipart body is byte for byte the same.
    QByteArray multipartBoundary;
    // A streamed body; it can be sent again only when it is seekable.
    std::shared_ptr<QIODevice> stream;
    QVariantMap extra;
    ResponseKind responseKind = ResponseKind::Json;
    // A deadline on this request's whole exchange; none unless set (zero also means none). The
    // transport's own limits are on silence only.
    std::optional<std::chrono::milliseconds> totalTimeout;
    // This request's limits on silence instead of the transport's: while its body goes out
    // (zero means none) and, once it is sent, between two pieces of the reply.
    std::optional<std::chrono::milliseconds> sendTimeout;
    std::optional<std::chrono::milliseconds> receiveTimeout;
    // A download: a successful body is written to this file, whole (QSaveFile) and only when
    // it arrived whole, instead of being kept in memory; the reply size limit does not apply.
    QString saveTo;
    // Stops the request from outside (it then fails as cancelled); a token cancelled before the
    // request starts stops it before anything is sent.
    std::shared_ptr<CancelToken> cancelToken;
    // Bytes of the body sent so far and the body's total, as the transport reports them.
    std::function<void(qint64 sent, qint64 total)> onSendProgress;
    // Bytes of the reply's body received so far and its announced length (-1 when the reply
    // announces none).
    std::function<void(qint64 received, qint64 total)> onReceiveProgress;
    // A streamed reply (ResponseKind::Stream): each piece of a successful body, as it arrives,
    // goes here instead of into the response. A failed status keeps its body for the error.
    std::function<void(const QByteArray &piece)> onBodyPiece;
    // The full address, filled in by the client before the chain runs.
    QUrl url;

    static ApiRequest get(const QString &path);
    static ApiRequest post(const QString &path, const QJsonObject &body);
    static ApiRequest withJson(const QByteArray &method, const QString &path,
                               const QJsonValue &body);

    void apply(const RequestOptions &options);
    QByteArray header(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const;
    void setHeader(const QByteArray &name, const QByteArray &value);
    void removeHeader(const QByteArray &name);
    bool flag(const char *extraKey, bool fallback) const;
    // Whether the body can be sent a second time unchanged.
    bool isReplayable() const;
};

// A response that came back with a status.
struct ApiResponse
{
    int status = 0;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // The decoded body for JSON requests: an object, an array, a text for a body that is not
    // JSON, or undefined when the body is empty.
    QJsonValue data;
    ApiRequest request;

    QByteArray header(const QByteArray &name) const;
};

} // namespace vesk
