// Qt Quick Test main of the gate's own cases: nothing but the gate in front of QtTest, and a
// file the GUI thread can be made to write.

#include "core/logging/app_logger.h"
#include "core/storage/json_file.h"
#include "support/qml_warning_gate.h"

#include <QDir>
#include <QObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQuickTest>

// Writes a file through the client's helpers on the thread that calls it, as a view that
// forgot the file pool would.
class GuiThreadFiles : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE bool write(const QString &name)
    {
        return vesk::JsonFile::writeBytes(QDir(folder_.path()).filePath(name), "{}",
                                          *vesk::AppLogger::instance());
    }

private:
    QTemporaryDir folder_;
};

class Setup : public QObject
{
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        vesk::test::installQuickTestQmlWarningGate();
        engine->rootContext()->setContextProperty(QStringLiteral("guiThreadFiles"), &files_);
    }

private:
    GuiThreadFiles files_;
};

QUICK_TEST_MAIN_WITH_SETUP(qml_warning_gate, Setup)

#include "quick_test_main.moc"
