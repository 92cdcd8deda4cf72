// Qt Quick Test main of the gate's own cases: nothing but the gate in front of QtTest.

#include "support/qml_warning_gate.h"

#include <QObject>
#include <QQmlEngine>
#include <QtQuickTest>

class Setup : public QObject
{
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine *) { vesk::test::installQuickTestQmlWarningGate(); }
};

QUICK_TEST_MAIN_WITH_SETUP(qml_warning_gate, Setup)

#include "quick_test_main.moc"
