/*
 * Passes log records to the crash report client as breadcrumbs, masking message and error text
 * after joining them; a null client means that records are dropped.
 */
#include "crash_report_log_bridge.h"

#include "crash_report_client.h"
#include "log_redaction.h"

namespace vesk {

CrashReportLogBridge::CrashReportLogBridge(CrashReportClient *client) : client_(client) {}

void CrashReportLogBridge::onRecord(const LogRecord &record)
{
    if (!client_)
        return;
    QString message = record.message;
    if (!record.error.isEmpty())
        message += QStringLiteral(" | ") + record.error;
    client_->addBreadcrumb(
        {record.time, logLevelName(record.level), record.title, LogRedaction::maskText(message)});
}

} // namespace vesk
