#include "crash_report_client.h"

#include "core/network/network_thread_end.h"
#include "log_redaction.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUuid>

namespace vesk {

namespace {

CrashReportClient *g_current = nullptr;

bool isThisMachine(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

CrashReportAddress CrashReportAddress::parse(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return {};
    const bool secure = url.scheme() == QLatin1String("https");
    const bool local = url.scheme() == QLatin1String("http") && isThisMachine(url.host());
    if (!secure && !local)
        return {};
    static const QRegularExpression keyPattern(QStringLiteral("^[0-9a-f]{32}$"));
    if (!keyPattern.match(url.userName()).hasMatch())
        return {};
    QString path = url.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const QString project = path.mid(slash + 1);
    static const QRegularExpression projectPattern(QStringLiteral("^[0-9]+$"));
    if (!projectPattern.match(project).hasMatch())
        return {};

    CrashReportAddress address;
    address.publicKey = url.userName();
    address.project = project;
    QUrl endpoint;
    endpoint.setScheme(url.scheme());
    endpoint.setHost(url.host());
    endpoint.setPort(url.port());
    endpoint.setPath(path.left(slash) + QStringLiteral("/api/v1/crash-reports/") + project +
                     QStringLiteral("/events/"));
    address.endpoint = endpoint;
    return address;
}

CrashReportClient::CrashReportClient(CrashReportOptions options, QObject *parent)
    : QObject(parent), options_(std::move(options)),
      address_(CrashReportAddress::parse(options_.address)),
      network_(new QNetworkAccessManager(this))
{
    endNetworkThreadAtQuit(network_);
}

CrashReportClient::~CrashReportClient()
{
    if (g_current == this)
        g_current = nullptr;
}

CrashReportClient *CrashReportClient::current()
{
    return g_current;
}

void CrashReportClient::setCurrent(CrashReportClient *client)
{
    g_current = client;
}

void CrashReportClient::addBreadcrumb(CrashReportBreadcrumb breadcrumb)
{
    if (!breadcrumb.time.isValid())
        breadcrumb.time = QDateTime::currentDateTimeUtc();
    std::lock_guard lock(breadcrumbsMutex_);
    breadcrumbs_.push_back(std::move(breadcrumb));
    while (int(breadcrumbs_.size()) > options_.maxBreadcrumbs)
        breadcrumbs_.pop_front();
}

std::deque<CrashReportBreadcrumb> CrashReportClient::breadcrumbs() const
{
    std::lock_guard lock(breadcrumbsMutex_);
    return breadcrumbs_;
}

void CrashReportClient::setTag(const QString &key, const QString &value)
{
    tags_.insert(key, value);
}

QString CrashReportClient::captureException(const CrashReportException &exception,
                                            const QMap<QString, QString> &scopeTags)
{
    CrashReportEvent event;
    event.exceptions = {exception};
    event.message = exception.value;
    event.tags = scopeTags;
    return captureEvent(std::move(event));
}

QString CrashReportClient::captureEvent(CrashReportEvent event)
{
    return send(std::move(event));
}

QString CrashReportClient::captureFailedRequest(const QString &method, const QString &maskedUrl,
                                                int status)
{
    CrashReportEvent event;
    event.message =
        QStringLiteral("HTTP request failed: %1 %2 (%3)").arg(method, maskedUrl).arg(status);
    event.exceptions = {{QStringLiteral("HttpRequestFailed"), event.message, {}}};
    event.extra = QJsonObject{{QStringLiteral("method"), method},
                              {QStringLiteral("url"), maskedUrl},
                              {QStringLiteral("status_code"), status}};
    return send(std::move(event));
}

QString CrashReportClient::traceRequest(const QString &method, const QString &maskedUrl, int status,
                                        qint64 durationMs)
{
    // Sampling: every trace at rate 1.0, none at 0.
    if (options_.traceSampleRate <= 0.0 ||
        QRandomGenerator::global()->generateDouble() >= options_.traceSampleRate)
        return {};
    CrashReportEvent event;
    event.kind = QStringLiteral("transaction");
    event.level = QStringLiteral("info");
    event.message = method + QLatin1Char(' ') + maskedUrl;
    event.extra = QJsonObject{{QStringLiteral("op"), QStringLiteral("http.client")},
                              {QStringLiteral("method"), method},
                              {QStringLiteral("url"), maskedUrl},
                              {QStringLiteral("status_code"), status},
                              {QStringLiteral("duration_ms"), double(durationMs)}};
    return send(std::move(event));
}

QJsonObject CrashReportClient::toJson(const CrashReportEvent &event) const
{
    QJsonArray exceptions;
    for (const CrashReportException &e : event.exceptions)
        exceptions.append(QJsonObject{{QStringLiteral("type"), e.type},
                                      {QStringLiteral("value"), e.value},
                                      {QStringLiteral("stacktrace"), e.stackTrace}});
    QJsonArray breadcrumbs;
    for (const CrashReportBreadcrumb &b : event.breadcrumbs) {
        QJsonObject breadcrumb{{QStringLiteral("timestamp"), b.time.toString(Qt::ISODateWithMs)},
                               {QStringLiteral("level"), b.level},
                               {QStringLiteral("category"), b.category},
                               {QStringLiteral("message"), b.message}};
        if (!b.data.isEmpty())
            breadcrumb.insert(QStringLiteral("data"), b.data);
        breadcrumbs.append(breadcrumb);
    }
    QJsonObject tags;
    for (auto it = event.tags.begin(); it != event.tags.end(); ++it)
        tags.insert(it.key(), it.value());
    QJsonObject json{{QStringLiteral("event_id"), event.eventId},
                     {QStringLiteral("type"), event.kind},
                     {QStringLiteral("timestamp"), event.timestamp.toString(Qt::ISODateWithMs)},
                     {QStringLiteral("level"), event.level},
                     {QStringLiteral("message"), event.message},
                     {QStringLiteral("environment"), options_.environment},
                     {QStringLiteral("release"), options_.release},
                     {QStringLiteral("platform"), QStringLiteral("native")},
                     {QStringLiteral("exceptions"), exceptions},
                     {QStringLiteral("breadcrumbs"), breadcrumbs},
                     {QStringLiteral("tags"), tags},
                     {QStringLiteral("extra"), event.extra}};
    if (!options_.distribution.isEmpty())
        json.insert(QStringLiteral("dist"), options_.distribution);
    return json;
}

QString CrashReportClient::send(CrashReportEvent event)
{
    if (!isEnabled())
        return {};
    event.eventId = QUuid::createUuid().toString(QUuid::Id128);
    event.timestamp = QDateTime::currentDateTimeUtc();
    // Process tags first, the event's own scope over them.
    QMap<QString, QString> tags = tags_;
    tags.insert(event.tags);
    event.tags = tags;
    if (event.kind == QLatin1String("event")) {
        std::lock_guard lock(breadcrumbsMutex_);
        event.breadcrumbs = QList<CrashReportBreadcrumb>(breadcrumbs_.begin(), breadcrumbs_.end());
    }
    // Error texts can echo an address with a token in it (Qt's network errors do).
    event.message = LogRedaction::maskText(event.message);
    for (CrashReportException &exception : event.exceptions) {
        exception.value = LogRedaction::maskText(exception.value);
        exception.stackTrace = LogRedaction::maskText(exception.stackTrace);
    }
    if (options_.beforeSend) {
        auto kept = options_.beforeSend(std::move(event));
        if (!kept)
            return {};
        event = std::move(*kept);
    }

    QNetworkRequest request(address_.endpoint);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setRawHeader("X-Crash-Report-Key", address_.publicKey.toLatin1());
    request.setTransferTimeout(30000);
    ++pending_;
    QNetworkReply *reply =
        network_->post(request, QJsonDocument(toJson(event)).toJson(QJsonDocument::Compact));
    // The service's answer does not matter to the program; only the count of sends in flight.
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        --pending_;
        reply->deleteLater();
    });
    return event.eventId;
}

} // namespace vesk
