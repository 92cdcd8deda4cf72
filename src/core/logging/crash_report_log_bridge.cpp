/*
 * Each log record becomes one breadcrumb: the error text is joined to the message and the result
 * is masked before it goes to the client.
 */
#include "crash_report_log_bridge.h"

#include "crash_report_client.h"
#include "log_redaction.h"

namespace vesk {

CrashReportLogBridge::CrashReportLogBridge(CrashReportClient *client) : client_(client) {}

QString CrashReportLogBridge::breadcrumbLevel(LogLevel level)
{
    // The service knows no "critical"; its highest level is "fatal".
    if (level == LogLevel::Critical)
        return QStringLiteral("fatal");
    return logLevelName(level);
}

void CrashReportLogBridge::onRecord(const LogRecord &record)
{
    // client_ is a QPointer, so it turns null once the client is destroyed, and later records are
    // dropped.
    if (!client_)
        return;
    QString message = record.message;
    if (!record.error.isEmpty())
        message += QStringLiteral(" | ") + record.error;
    QJsonObject data{{QStringLiteral("title"), record.title}};
    if (!record.key.isEmpty())
        data.insert(QStringLiteral("key"), record.key);
    client_->addBreadcrumb({record.time, breadcrumbLevel(record.level), record.title,
                            LogRedaction::maskText(message), data});
}

} // namespace vesk
