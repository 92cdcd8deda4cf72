#pragma once

#include "app_logger.h"

#include <QPointer>

namespace vesk {

class CrashReportClient;

// Turns every log record into a breadcrumb of the crash-reporting client, with secrets masked
// (a log line may carry an address with a token). Attached by AppLogger::create(bridge).
class CrashReportLogBridge : public LogSink
{
public:
    explicit CrashReportLogBridge(CrashReportClient *client);
    void onRecord(const LogRecord &record) override;

    // The breadcrumb level of a record: its level's name, "fatal" for critical records.
    static QString breadcrumbLevel(LogLevel level);

private:
    QPointer<CrashReportClient> client_;
};

} // namespace vesk
