#include "support/qml_warning_gate.h"

#include "core/storage/gui_thread_disk_guard.h"

#include <QTest>
#include <QtTest/private/qabstracttestlogger_p.h>
#include <QtTest/private/qtestlog_p.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace vesk::test {

namespace {

// A QML document or script named as the place a message comes from: "qrc:/Vesk/X.qml:12:5:",
// "file:///…/tst_x.qml:3:", or the engine's "<Unknown File>:" for code without a document.
const QRegularExpression &qmlLocation()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"((?:qrc:|file:)\S*\.(?:qml|js|mjs)\b|^<Unknown File>:)"));
    return pattern;
}

// What the engine and the views say about QML in messages that carry no document.
const QRegularExpression &qmlMessage()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^QQml|^QQuick|Binding loop detected|is not installed|)"
                       R"(Cannot instantiate|failed to load component|)"
                       R"(\b(?:TypeError|ReferenceError|SyntaxError|RangeError): )"));
    return pattern;
}

QString describe(const QmlMessage &message)
{
    if (isGuiThreadDiskMessage(message))
        return QStringLiteral("GUI thread on the disk: ") + message.text;
    return QStringLiteral("QML warning [%1]%2: %3")
        .arg(message.category,
             message.file.isEmpty() ? QString() : QStringLiteral(" at ") + message.file,
             message.text);
}

struct Expectation
{
    QRegularExpression pattern;
    int seen = 0;
};

struct Gate
{
    std::mutex mutex;
    QmlWarningReporter reporter;
    QtMessageHandler previous = nullptr;
    std::map<int, Expectation> expectations;
    int nextId = 1;
    int stopped = 0;
    bool installed = false;

    // Whether the message passes; a stopped one is counted and reported.
    bool pass(const QmlMessage &message)
    {
        const bool disk = isGuiThreadDiskMessage(message);
        if (!disk && !isQmlWarning(message))
            return true;
        QmlWarningReporter report;
        {
            std::lock_guard lock(mutex);
            for (auto &[id, expectation] : expectations)
                if (expectation.pattern.match(message.text).hasMatch()) {
                    ++expectation.seen;
                    return false;
                }
            if (disk ? isAllowedGuiThreadDiskAccess(message.text)
                     : isAllowedQmlWarning(message.text))
                return true;
            ++stopped;
            report = reporter;
        }
        if (report)
            report(describe(message), message.text);
        return true;
    }
};

Gate &gate()
{
    static Gate instance;
    return instance;
}

void gateHandler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    const QmlMessage message{type, QString::fromUtf8(context.category ? context.category : ""),
                             QString::fromUtf8(context.file ? context.file : ""), text};
    if (!gate().pass(message))
        return;
    if (QtMessageHandler previous = gate().previous)
        previous(type, context, text);
}

} // namespace

bool isGuiThreadDiskMessage(const QmlMessage &message)
{
    return message.category == QLatin1String("vesk.gui_thread_disk");
}

bool isQmlWarning(const QmlMessage &message)
{
    if (message.type == QtDebugMsg || message.type == QtInfoMsg)
        return false;
    if (message.category == QLatin1String("qml") || message.category == QLatin1String("js") ||
        message.category.startsWith(QLatin1String("qt.qml")))
        return true;
    if (message.file.endsWith(QLatin1String(".qml")) || message.file.endsWith(QLatin1String(".js")))
        return true;
    return qmlLocation().match(message.text).hasMatch() ||
           qmlMessage().match(message.text).hasMatch();
}

QmlWarningReporter installQmlWarningGate(QmlWarningReporter reporter)
{
    Gate &g = gate();
    std::lock_guard lock(g.mutex);
    std::swap(g.reporter, reporter);
    if (!g.installed) {
        g.installed = true;
        g.previous = qInstallMessageHandler(gateHandler);
    }
    return reporter;
}

namespace {

// A warning stopped while QtTest logs nothing (before the first test case starts, after the
// last ends) fails the run rather than a test function; those before the start wait for it,
// since the start resets the counts.
struct OutsideTests
{
    std::mutex mutex;
    bool started = false;
    std::vector<std::pair<QByteArray, QByteArray>> pending; // description, file
};

OutsideTests &outsideTests()
{
    static OutsideTests instance;
    return instance;
}

// QtTest hands every message a test does not ignore to its loggers; this one logs nothing
// and fails the current test function on a QML warning or a GUI-thread disk access.
class QmlWarningLogger : public QAbstractTestLogger
{
public:
    QmlWarningLogger() : QAbstractTestLogger(nullptr) {}

    void startLogging() override
    {
        std::vector<std::pair<QByteArray, QByteArray>> pending;
        {
            std::lock_guard lock(outsideTests().mutex);
            outsideTests().started = true;
            pending.swap(outsideTests().pending);
        }
        for (const auto &[description, file] : pending)
            QTestLog::addFail(description.constData(), file.constData(), 0);
    }
    void stopLogging() override
    {
        std::lock_guard lock(outsideTests().mutex);
        outsideTests().started = false;
    }
    void enterTestFunction(const char *) override {}
    void leaveTestFunction() override {}
    void addIncident(IncidentTypes, const char *, const char *, int) override {}
    void addBenchmarkResult(const QBenchmarkResult &) override {}
    void addMessage(MessageTypes, const QString &, const char *, int) override {}

    void addMessage(QtMsgType type, const QMessageLogContext &context, const QString &text) override
    {
        const QmlMessage message{type, QString::fromUtf8(context.category ? context.category : ""),
                                 QString::fromUtf8(context.file ? context.file : ""), text};
        if (isGuiThreadDiskMessage(message) ? isAllowedGuiThreadDiskAccess(text)
                                            : !isQmlWarning(message) || isAllowedQmlWarning(text))
            return;
        {
            std::lock_guard lock(gate().mutex);
            ++gate().stopped;
        }
        QTest::qFail(describe(message).toUtf8().constData(), context.file, context.line);
    }
};

} // namespace

void installQuickTestQmlWarningGate()
{
    // Before the first test case starts QtTest's handler (and after the last one ends it),
    // the gate's own is in front; in between QtTest's is, which gives its loggers only what
    // a test did not ignore (TestCase.ignoreWarning) or already failed on.
    static bool added = false;
    if (!added) {
        added = true;
        QTestLog::addLogger(new QmlWarningLogger());
    }
    // The views' files stay off the GUI thread here as in the GoogleTest binaries; a client
    // the test starts as a program carries the guard through the environment.
    qputenv(GuiThreadDiskGuard::kEnvironmentVariable, "1");
    GuiThreadDiskGuard::setEnabled(true);
    installQmlWarningGate([](const QString &description, const QString &) {
        const QByteArray text = description.toUtf8();
        {
            std::lock_guard lock(outsideTests().mutex);
            if (!outsideTests().started) {
                outsideTests().pending.emplace_back(text, QByteArray());
                return;
            }
        }
        QTestLog::addFail(text.constData(), nullptr, 0);
    });
}

QStringList unexpectedQmlWarningsIn(const QString &log)
{
    // A rendered line: "<time> [TITLE] message".
    static const QRegularExpression rendered(QStringLiteral(R"(^\S+ \[[^\]]*\] )"));
    QStringList found;
    for (const QString &line : log.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QString text = line;
        text.remove(rendered);
        if (isQmlWarning({QtWarningMsg, {}, {}, text}) && !isAllowedQmlWarning(text))
            found.append(line);
    }
    return found;
}

int stoppedQmlWarnings()
{
    std::lock_guard lock(gate().mutex);
    return gate().stopped;
}

ExpectQmlWarning::ExpectQmlWarning(QRegularExpression pattern)
{
    std::lock_guard lock(gate().mutex);
    id_ = gate().nextId++;
    gate().expectations.emplace(id_, Expectation{std::move(pattern)});
}

ExpectQmlWarning::~ExpectQmlWarning()
{
    Expectation expectation;
    QmlWarningReporter report;
    {
        std::lock_guard lock(gate().mutex);
        auto it = gate().expectations.find(id_);
        expectation = it->second;
        gate().expectations.erase(it);
        report = gate().reporter;
    }
    if (expectation.seen == 0 && report)
        report(QStringLiteral("the expected QML warning /%1/ never came")
                   .arg(expectation.pattern.pattern()),
               {});
}

int ExpectQmlWarning::seen() const
{
    std::lock_guard lock(gate().mutex);
    return gate().expectations.at(id_).seen;
}

} // namespace vesk::test
