#pragma once

// Every test that loads QML fails on a QML or JavaScript warning it did not expect: a
// TypeError, a ReferenceError, a binding loop, a type that cannot be made, a module that is
// not installed or a component that fails to load is a defect of the view, not noise. The
// gate sits in front of the process's message handler (the client's log facility, once the
// client starts in the test, hands every Qt message on to it), reports each such message and
// fails the test case it happened in. The few warnings that are not ours to mend
// are named, each with its reason, in qml_warning_allowlist.cpp; a test that provokes one on
// purpose declares it where it does (ExpectQmlWarning in C++, TestCase.ignoreWarning in QML).

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <vector>

namespace vesk::test {

// One message as it reaches the gate.
struct QmlMessage
{
    QtMsgType type = QtWarningMsg;
    QString category;
    // The source location Qt gave the message (a QML warning names its document here).
    QString file;
    QString text;
};

// Whether the message is a warning (or worse) whose source is QML or JavaScript.
bool isQmlWarning(const QmlMessage &message);

// Whether the allow-list names the message.
bool isAllowedQmlWarning(const QString &text);

// Whether a pattern of an allow-list (entries with a `pattern`, compiled once per list type)
// matches the text.
template <typename Entries> bool anyPatternMatches(const Entries &entries, const QString &text)
{
    static const std::vector<QRegularExpression> patterns = [&entries] {
        std::vector<QRegularExpression> compiled;
        for (const auto &entry : entries)
            compiled.emplace_back(QString::fromUtf8(entry.pattern));
        return compiled;
    }();
    for (const QRegularExpression &pattern : patterns)
        if (pattern.match(text).hasMatch())
            return true;
    return false;
}

// Whether the message is the GUI-thread disk guard's (core/storage/gui_thread_disk_guard.h): a
// file written, or a large file read, on the GUI thread. The gate stops these as it stops QML
// warnings, so they fail the test they happened in.
bool isGuiThreadDiskMessage(const QmlMessage &message);
// Whether gui_thread_disk_allowlist.cpp names the message.
bool isAllowedGuiThreadDiskAccess(const QString &text);

// How a stopped message fails the test it happened in: a description to report and the
// message's own text (empty when an expected warning never came).
using QmlWarningReporter = std::function<void(const QString &description, const QString &text)>;

// Installs the gate in front of the current message handler, once per process; the GoogleTest
// main does so before the first test.
// Installing again only replaces the reporter; the one replaced is returned.
QmlWarningReporter installQmlWarningGate(QmlWarningReporter reporter);

// The gate of a Quick Test, installed by its setup when the engine is there: a QML warning
// fails the current test function through QtTest, which hears of it only when the test did not
// ignore it (TestCase.ignoreWarning); one outside every test function fails the run. It turns
// the GUI-thread disk guard on, whose messages fail the test the same way (a setup's own files
// written after this call go inside GuiThreadDiskGuard::Allow).
void installQuickTestQmlWarningGate();

// The lines of another process's log (the client started as a program) that are QML warnings
// the allow-list does not name. Judged by their text alone: a rendered log line keeps neither
// the message's level nor its source location, so only warnings that name their document or
// say what failed are found.
QStringList unexpectedQmlWarningsIn(const QString &log);

// The messages stopped since the process started.
int stoppedQmlWarnings();

// A warning the test provokes on purpose, expected while the object lives: a matching message
// neither fails the test nor is printed, and one that never comes fails it.
class ExpectQmlWarning
{
public:
    explicit ExpectQmlWarning(QRegularExpression pattern);
    ~ExpectQmlWarning();
    ExpectQmlWarning(const ExpectQmlWarning &) = delete;
    ExpectQmlWarning &operator=(const ExpectQmlWarning &) = delete;

    int seen() const;

private:
    int id_;
};

} // namespace vesk::test
