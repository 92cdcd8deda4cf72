#pragma once

#include "core/logging/app_logger.h"

#include <QString>

#include <mutex>
#include <vector>

namespace vesk::test {

// A sink that keeps every record it is handed: attached to the process's log facility it sees
// all that is logged while attached; given to a logger as its crash-report bridge it sees what
// the bridge would. Records may come from other threads (Qt's own messages), hence the lock.
struct CapturedLog : LogSink
{
    std::mutex mutex;
    std::vector<LogRecord> records;

    void onRecord(const LogRecord &record) override
    {
        std::lock_guard lock(mutex);
        records.push_back(record);
    }

    // Whether a record's message, error or title holds the text.
    bool contains(const QString &text)
    {
        std::lock_guard lock(mutex);
        for (const LogRecord &record : records)
            if (record.message.contains(text) || record.error.contains(text) ||
                record.title.contains(text))
                return true;
        return false;
    }

    // How many records' messages hold the text.
    int count(const QString &text)
    {
        std::lock_guard lock(mutex);
        int found = 0;
        for (const LogRecord &record : records)
            found += record.message.contains(text) ? 1 : 0;
        return found;
    }
};

} // namespace vesk::test
