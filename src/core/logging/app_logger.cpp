#include "core/logging/app_logger.h"
#include "core/logging/log_redaction.h"

#include <QLoggingCategory>

#include <atomic>
#include <cstdio>

namespace vesk {

QString logLevelName(LogLevel level)
{
    switch (level) {
    case LogLevel::Debug:
        return QStringLiteral("debug");
    case LogLevel::Info:
        return QStringLiteral("info");
    case LogLevel::Warning:
        return QStringLiteral("warning");
    case LogLevel::Error:
        return QStringLiteral("error");
    case LogLevel::Critical:
        return QStringLiteral("critical");
    }
    return QStringLiteral("debug");
}

QString LogRecord::rendered() const
{
    QString line = time.toString(Qt::ISODateWithMs) + QLatin1String(" [") + title.toUpper() +
                   QLatin1String("] ") + message;
    if (!error.isEmpty())
        line += QLatin1String(" | ") + error;
    if (!stackTrace.isEmpty())
        line += QLatin1Char('\n') + stackTrace;
    return line;
}

LogFacility &LogFacility::instance()
{
    static LogFacility facility;
    return facility;
}

void LogFacility::write(LogRecord record)
{
    if (!record.time.isValid())
        record.time = QDateTime::currentDateTime();
    // The one gate of every line: a phone number a caller or an answer put in never reaches
    // the console, the history or a sink whole.
    record.message = LogRedaction::maskPhoneNumbers(record.message);
    record.error = LogRedaction::maskPhoneNumbers(record.error);
    std::vector<std::shared_ptr<LogSink>> sinks;
    {
        std::lock_guard lock(mutex_);
        history_.push_back(record);
        while (history_.size() > kHistorySize)
            history_.pop_front();
        for (const auto &entry : sinks_)
            sinks.push_back(entry.second);
    }
    if (printing_) {
        const QByteArray line = record.rendered().toUtf8() + '\n';
        std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
        std::fflush(stderr);
    }
    for (const auto &sink : sinks)
        sink->onRecord(record);
}

std::deque<LogRecord> LogFacility::history() const
{
    std::lock_guard lock(mutex_);
    return history_;
}

int LogFacility::addSink(std::shared_ptr<LogSink> sink)
{
    std::lock_guard lock(mutex_);
    const int handle = nextHandle_++;
    sinks_.emplace_back(handle, std::move(sink));
    return handle;
}

void LogFacility::removeSink(int handle)
{
    std::lock_guard lock(mutex_);
    std::erase_if(sinks_, [handle](const auto &entry) { return entry.first == handle; });
}

namespace {
// The handler the facility took the place of, when it is not Qt's own (which would print every
// line a second time): a test's gate in front of the client still sees every message.
std::atomic<QtMessageHandler> handedOnTo = nullptr;

void qtMessageToFacility(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    LogLevel level = LogLevel::Debug;
    switch (type) {
    case QtDebugMsg:
        level = LogLevel::Debug;
        break;
    case QtInfoMsg:
        level = LogLevel::Info;
        break;
    case QtWarningMsg:
        level = LogLevel::Warning;
        break;
    case QtCriticalMsg:
    case QtFatalMsg:
        level = LogLevel::Critical;
        break;
    }
    const QString category = context.category && qstrcmp(context.category, "default") != 0
                                 ? QString::fromUtf8(context.category)
                                 : logLevelName(level);
    LogFacility::instance().write({level, category, text, {}, {}, {}, {}});
    if (QtMessageHandler previous = handedOnTo.load())
        previous(type, context, text);
}
} // namespace

void LogFacility::captureQtMessages()
{
    // Installing no handler puts Qt's own back, and the next install returns it by address.
    const QtMessageHandler current = qInstallMessageHandler(nullptr);
    const QtMessageHandler builtin = qInstallMessageHandler(current);
    const QtMessageHandler previous = qInstallMessageHandler(qtMessageToFacility);
    if (previous != qtMessageToFacility)
        handedOnTo = previous == builtin ? nullptr : previous;
}

namespace {
std::mutex loggerSlotMutex;
std::shared_ptr<AppLogger> &loggerSlot()
{
    static std::shared_ptr<AppLogger> slot;
    return slot;
}
} // namespace

AppLogger::AppLogger(std::shared_ptr<LogSink> crashBridge)
{
    if (crashBridge)
        bridgeHandle_ = LogFacility::instance().addSink(std::move(crashBridge));
}

AppLogger::~AppLogger()
{
    if (bridgeHandle_)
        LogFacility::instance().removeSink(bridgeHandle_);
}

std::shared_ptr<AppLogger> AppLogger::create(std::shared_ptr<LogSink> crashBridge)
{
    std::shared_ptr<AppLogger> logger(new AppLogger(std::move(crashBridge)));
    std::lock_guard lock(loggerSlotMutex);
    loggerSlot() = logger;
    return logger;
}

std::shared_ptr<AppLogger> AppLogger::instance()
{
    {
        std::lock_guard lock(loggerSlotMutex);
        if (loggerSlot())
            return loggerSlot();
    }
    return create();
}

void AppLogger::log(LogLevel level, const QString &title, const QString &message,
                    const QString &error, const QString &stack)
{
    LogFacility::instance().write({level, title, message, error, stack, {}, {}});
}

void AppLogger::debug(const QString &message)
{
    log(LogLevel::Debug, logLevelName(LogLevel::Debug), message);
}

void AppLogger::info(const QString &message)
{
    log(LogLevel::Info, logLevelName(LogLevel::Info), message);
}

void AppLogger::warning(const QString &message, const QString &error, const QString &stack)
{
    log(LogLevel::Warning, logLevelName(LogLevel::Warning), message, error, stack);
}

void AppLogger::error(const QString &message, const QString &error, const QString &stack)
{
    log(LogLevel::Error, logLevelName(LogLevel::Error), message, error, stack);
}

} // namespace vesk
