#pragma once

#include "core/logging/app_logger.h"

#include <QList>

namespace vesk::test {

// A logger of a test's own: keeps the lines it is given instead of writing them into the
// process's facility, so a test reads exactly what the class under test logged.
class RecordingLogger : public AppLogger
{
public:
    void log(LogLevel level, const QString &title, const QString &message, const QString &error,
             const QString &stack) override
    {
        records.append({level, title, message, error, stack, {}, {}});
    }

    // Every message and error text, for searching.
    QString allText() const
    {
        QString text;
        for (const LogRecord &record : records)
            text += record.message + QLatin1Char('\n') + record.error + QLatin1Char('\n');
        return text;
    }

    QList<LogRecord> records;
};

} // namespace vesk::test
