/*
 * Checks how QML warnings are told from other messages and turned into test failures. One table
 * test feeds hand-made messages straight to the classifier. The engine tests build small documents
 * from memory, so that real warnings arise while an object is created, and catch the resulting
 * failures with the gtest-spi macros. The last parts cover a warning that is announced beforehand,
 * the search through a log's text, and messages that must pass.
 */
#include "support/qml_warning_gate.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>

#include <memory>

using vesk::test::ExpectQmlWarning;
using vesk::test::isQmlWarning;
using vesk::test::QmlMessage;

namespace {

TEST(QmlWarningGateTest, TellsQmlWarningsFromOtherMessages)
{
    struct Case
    {
        const char *what;
        QmlMessage message;
        bool qml;
    };
    // Neither category nor text decides alone: console.info has a document and line in its text
    // yet is no warning, while console.warn names no document and still counts.
    const Case cases[] = {
        {"a TypeError the engine reports at its document",
         {QtWarningMsg, "default", "qrc:/Vesk/UiKit/Board.qml",
          "qrc:/Vesk/UiKit/Board.qml:77: TypeError: Cannot read property 'id' of null"},
         true},
        {"a binding loop",
         {QtWarningMsg, "default", "",
          "file:///x/Main.qml:3:5: QML Item: "
          "Binding loop detected for property "
          "\"width\""},
         true},
        {"a module that is not installed",
         {QtWarningMsg, "default", "", "qrc:/A.qml:2:1: module \"Vesk.Nope\" is not installed"},
         true},
        {"console.warn", {QtWarningMsg, "js", "", "careful"}, true},
        {"console.error", {QtCriticalMsg, "qml", "", "broken"}, true},
        {"code without a document", {QtWarningMsg, "default", "", "<Unknown File>: oops"}, true},
        {"a component that did not load",
         {QtWarningMsg, "default", "", "QQmlComponent: Component is not ready"},
         true},
        {"console.log", {QtDebugMsg, "qml", "", "hello"}, false},
        {"console.info", {QtInfoMsg, "js", "qrc:/A.qml", "qrc:/A.qml:4: hello"}, false},
        {"a network warning", {QtWarningMsg, "default", "", "QNetworkReply: timed out"}, false},
        {"an address of a picture",
         {QtWarningMsg, "default", "", "loading qrc:/icons/a.svg"},
         false},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the row's
    // description tells which one failed.
    for (const Case &c : cases)
        EXPECT_EQ(isQmlWarning(c.message), c.qml) << c.what;
}

// The document a QML test engine loads here, with a warning it gives as it is made.
std::unique_ptr<QObject> make(QQmlEngine &engine, const QByteArray &qml)
{
    QQmlComponent component(&engine);
    // The source comes from memory; the URL only gives the document a name for its messages.
    component.setData(qml, QUrl(QStringLiteral("file:///gate/Broken.qml")));
    // The caller owns the object, which must go before its engine; create() gives null when the
    // document did not compile.
    return std::unique_ptr<QObject>(component.create());
}

// The int binding reads a member of null as the object is made, which raises one TypeError.
const QByteArray typeError = "import QtQml\n"
                             "QtObject { property var source: null\n"
                             "           property int value: source.value }\n";

void makeBrokenObject()
{
    QQmlEngine engine;
    make(engine, typeError);
}

void logFromJavaScript()
{
    QQmlEngine engine;
    make(engine, "import QtQml\nQtObject { Component.onCompleted: console.warn('careful') }\n");
}

TEST(QmlWarningGateTest, AWarningOfAnEngineFailsTheTestItHappenedIn)
{
    // The macro wants exactly one non-fatal failure holding this text, so a warning reported twice
    // would fail here too.
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(makeBrokenObject(),
                                           "TypeError: Cannot read property 'value' of null");
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(logFromJavaScript(), "careful");
}

TEST(QmlWarningGateTest, AnExpectedWarningPassesAndOneThatNeverComesFails)
{
    {
        ExpectQmlWarning expected(QRegularExpression(QStringLiteral("TypeError")));
        makeBrokenObject();
        // The one faulty binding is evaluated once, hence 1.
        EXPECT_EQ(expected.seen(), 1);
    }
    // The braces end the expectation's life inside the checked statement, so its failure is caught
    // there.
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(
        { ExpectQmlWarning never(QRegularExpression(QStringLiteral("ReferenceError"))); },
        "the expected QML warning /ReferenceError/ never came");
}

// A program's log: the warning that names its document is found, the rest is not.
TEST(QmlWarningGateTest, FindsTheQmlWarningsOfAProgramsLog)
{
    const QString typeErrorLine =
        "2026-12-27T23:00:00.000 [WARNING] qrc:/Vesk/A.qml:3: TypeError: Cannot read property "
        "'x' of null";
    const QString log = "2026-12-27T23:00:00.000 [INFO] Starting Vesk\n" + typeErrorLine +
                        "\n2026-12-27T23:00:00.001 [QML] a console.log line\n"
                        "2026-12-27T23:00:00.002 [WARNING] Dialog could not be opened\n";
    // The match is the whole line, timestamp included.
    EXPECT_EQ(vesk::test::unexpectedQmlWarningsIn(log), QStringList{typeErrorLine});
}

TEST(QmlWarningGateTest, OtherWarningsPass)
{
    qWarning("a warning of C++ code");
    QQmlEngine engine;
    // Non-null proves the document loaded, so console.log really ran.
    EXPECT_NE(make(engine, "import QtQml\nQtObject { Component.onCompleted: console.log('hi') }\n"),
              nullptr);
}

} // namespace
