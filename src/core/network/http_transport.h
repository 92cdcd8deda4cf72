#pragma once

#include "core/network/api_error.h"
#include "core/network/api_request.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>

#include <chrono>
#include <coroutine>
#include <deque>

class QNetworkAccessManager;

namespace vesk {

// The largest reply body kept in memory: VESK_MAX_REPLY_BYTES when set to a positive number,
// else 32 MiB.
qint64 defaultMaxReplyBytes();

struct TransportSettings
{
    // Until the request is on the wire (TCP connect and TLS handshake).
    std::chrono::milliseconds connectTimeout = std::chrono::seconds(30);
    // Silence after the request was sent; any received (or uploaded) data restarts it. There is
    // no limit on the whole exchange: a large upload or a picture on a slow link takes as long
    // as it takes while data flows. A request may set its own (ApiRequest::receiveTimeout,
    // ApiRequest::sendTimeout, ApiRequest::totalTimeout).
    std::chrono::milliseconds receiveTimeout = std::chrono::seconds(30);
    // Silence while the body goes out; zero means none.
    std::chrono::milliseconds sendTimeout = std::chrono::milliseconds(0);
    // Replies held in memory that announce or bring more than this fail with
    // responseTooLarge as soon as that is known; replies saved to a file have no limit.
    qint64 maxReplyBytes = defaultMaxReplyBytes();
    int maxConnectionsPerHost = 4;
    int idleTimeoutSeconds = 60;
};

// Sends one request over Qt's network stack and reports the outcome as the client's own
// types. Qt 6.4 has a single transfer timer, so the connect, receive and overall time-outs are
// timed here; Qt would open six connections per host, so requests beyond the limit wait here,
// in order, for a free one. A reply counts only when it arrived whole: a connection that
// closes before the announced length or the last chunk is a network failure, whatever the
// status line said.
class HttpTransport : public QObject
{
    Q_OBJECT

public:
    explicit HttpTransport(TransportSettings settings = {}, QObject *parent = nullptr);
    ~HttpTransport() override;

    // Statuses 200 to 299 come back as the response; anything else throws ApiError. With
    // ApiRequest::saveTo set, a successful body goes to that file instead of the response.
    QCoro::Task<ApiResponse> execute(ApiRequest request);

    const TransportSettings &settings() const { return settings_; }
    int activeRequests(const QUrl &url) const;

private:
    struct HostSlots
    {
        int active = 0;
        std::deque<std::coroutine_handle<>> waiting;
    };
    class SlotAwaiter;

    SlotAwaiter acquire(const QString &host);
    void release(const QString &host);
    static QString hostKey(const QUrl &url);

    TransportSettings settings_;
    QNetworkAccessManager *manager_;
    QHash<QString, HostSlots> hosts_;
};

} // namespace vesk
