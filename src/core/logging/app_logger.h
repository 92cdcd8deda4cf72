#pragma once

#include <QDateTime>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace vesk {

enum class LogLevel
{
    Debug,
    Info,
    Warning,
    Error,
    Critical
};

QString logLevelName(LogLevel level);

// One record of the logging facility.
struct LogRecord
{
    LogLevel level = LogLevel::Info;
    // "debug", "info", "warning", "error" for the app's own lines; the HTTP request logger
    // writes "http-request", "http-response" and "http-error"; Qt's own messages carry
    // their category.
    QString title;
    QString message;
    QString error;
    QString stackTrace;
    QString key;
    QDateTime time;

    // The record as one printed line: time, level and source, text, error.
    QString rendered() const;
};

// Receives every record of the facility (the crash-report bridge, test captures).
class LogSink
{
public:
    virtual ~LogSink() = default;
    virtual void onRecord(const LogRecord &record) = 0;
};

// The process's leveled logging facility: keeps recent records, prints them to standard
// error and hands each to its sinks. Qt's own messages are routed into it as well.
class LogFacility
{
public:
    static LogFacility &instance();

    void write(LogRecord record);
    std::deque<LogRecord> history() const;

    // Returns a handle; the sink stays attached until removeSink.
    int addSink(std::shared_ptr<LogSink> sink);
    void removeSink(int handle);

    void setPrinting(bool enabled) { printing_ = enabled; }
    // Routes qDebug/qInfo/qWarning/qCritical into the facility.
    void captureQtMessages();

    static constexpr std::size_t kHistorySize = 1000;

private:
    LogFacility() = default;

    mutable std::recursive_mutex mutex_;
    std::deque<LogRecord> history_;
    std::vector<std::pair<int, std::shared_ptr<LogSink>>> sinks_;
    int nextHandle_ = 1;
    bool printing_ = true;
};

// The one logger of a process. Creating one makes it the process-wide logger; reading the
// process-wide logger before any was created creates a default one without a bridge. Classes
// receive it from their constructor or the provider container; a test may hand them a logger
// of its own that overrides `log`.
class AppLogger
{
public:
    // crashBridge: the crash-report breadcrumb bridge, present only when crash reporting
    // is on.
    static std::shared_ptr<AppLogger> create(std::shared_ptr<LogSink> crashBridge = nullptr);
    // For the composition root and the start's error path, which run before any container
    // exists; everything else is handed its logger.
    static std::shared_ptr<AppLogger> instance();

    virtual ~AppLogger();

    void debug(const QString &message);
    void info(const QString &message);
    void warning(const QString &message, const QString &error = {}, const QString &stack = {});
    void error(const QString &message, const QString &error = {}, const QString &stack = {});
    virtual void log(LogLevel level, const QString &title, const QString &message,
                     const QString &error = {}, const QString &stack = {});

    bool hasCrashBridge() const { return bridgeHandle_ != 0; }

protected:
    explicit AppLogger(std::shared_ptr<LogSink> crashBridge = nullptr);

private:
    int bridgeHandle_ = 0;
};

} // namespace vesk
