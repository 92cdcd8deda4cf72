#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QUrl>

#include <deque>
#include <functional>
#include <mutex>
#include <optional>

class QNetworkAccessManager;

namespace vesk {

struct CrashReportException
{
    QString type;
    QString value;
    QString stackTrace;
};

struct CrashReportBreadcrumb
{
    QDateTime time;
    QString level;
    QString category;
    QString message;
    // Sent only when not empty.
    QJsonObject data;
};

// One report: an error, a failed request or a finished trace.
struct CrashReportEvent
{
    // "event" for errors, "transaction" for request traces.
    QString kind = QStringLiteral("event");
    QString eventId;
    QString level = QStringLiteral("error");
    QString message;
    QList<CrashReportException> exceptions;
    QMap<QString, QString> tags;
    QJsonObject extra;
    QList<CrashReportBreadcrumb> breadcrumbs;
    QDateTime timestamp;
};

struct CrashReportOptions
{
    // "<scheme>://<public key>@<host>[:port]/<project number>"
    QString address;
    QString environment;
    QString release;
    QString distribution;
    double traceSampleRate = 0.0;
    bool appHangTracking = true;
    // Decides whether an event is sent; none drops it.
    std::function<std::optional<CrashReportEvent>(CrashReportEvent)> beforeSend;
    int maxBreadcrumbs = 100;
};

// The parts of a crash-reporting address; invalid when the address is not one.
struct CrashReportAddress
{
    QUrl endpoint;
    QString publicKey;
    QString project;
    bool isValid() const { return endpoint.isValid() && !publicKey.isEmpty(); }

    // Accepts https, and plain http only towards this machine (the stand-in service): reports
    // carry stack traces and breadcrumbs that must not cross a network in the clear.
    static CrashReportAddress parse(const QString &address);
};

// The small client of the crash-reporting service: keeps breadcrumbs and tags, and posts events
// and request traces as JSON to the configured project. Sending is fire-and-forget: a failure
// of the service never reaches the caller.
class CrashReportClient : public QObject
{
    Q_OBJECT

public:
    explicit CrashReportClient(CrashReportOptions options, QObject *parent = nullptr);
    ~CrashReportClient() override;

    // The process's client, once runWithCrashReporting has started it; nullptr otherwise.
    static CrashReportClient *current();
    static void setCurrent(CrashReportClient *client);

    const CrashReportOptions &options() const { return options_; }
    bool isEnabled() const { return address_.isValid(); }

    // Any thread: the log lines that become breadcrumbs include Qt's messages, which come from
    // the render, loader and network threads too.
    void addBreadcrumb(CrashReportBreadcrumb breadcrumb);
    std::deque<CrashReportBreadcrumb> breadcrumbs() const;
    void setTag(const QString &key, const QString &value);

    // Returns the event id, or an empty text when nothing was sent.
    QString captureException(const CrashReportException &exception,
                             const QMap<QString, QString> &scopeTags = {});
    QString captureEvent(CrashReportEvent event);
    // A request that failed (status 0 for transport failures); the address must be masked.
    QString captureFailedRequest(const QString &method, const QString &maskedUrl, int status);
    // A finished request as a trace: method, masked address, status and duration.
    QString traceRequest(const QString &method, const QString &maskedUrl, int status,
                         qint64 durationMs);

    // Sends still in flight (tests wait for zero).
    int pendingSends() const { return pending_; }

private:
    QString send(CrashReportEvent event);
    QJsonObject toJson(const CrashReportEvent &event) const;

    CrashReportOptions options_;
    CrashReportAddress address_;
    QNetworkAccessManager *network_;
    mutable std::mutex breadcrumbsMutex_;
    std::deque<CrashReportBreadcrumb> breadcrumbs_;
    QMap<QString, QString> tags_;
    int pending_ = 0;
};

} // namespace vesk
