// The GoogleTest main of every C++ test: the tests run inside a QApplication so that async
// code runs on a real event loop, as it does in the client. A QML warning fails the test it
// happened in (support/qml_warning_gate.h); one outside any test fails the run. So does a file
// written, or a large file read, on the GUI thread through the client's file helpers (the
// guard is switched on through the environment, before anything reads it).

#include "runner/heap_arenas.h"
#include "support/qml_warning_gate.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>

int main(int argc, char **argv)
{
    // The process's heaps as the program has them.
    vesk::runner::shareHeapArenas();
    qputenv("VESK_GUI_THREAD_DISK_GUARD", "1");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    static std::atomic_bool outsideTests = false;
    vesk::test::installQmlWarningGate([](const QString &description, const QString &) {
        if (::testing::UnitTest::GetInstance()->current_test_info()) {
            ADD_FAILURE() << description.toStdString();
            return;
        }
        outsideTests = true;
        std::fprintf(stderr, "%s (outside any test)\n", description.toUtf8().constData());
    });
    const int failed = RUN_ALL_TESTS();
    // The process ends as the client's does: what waits for the application to quit (the
    // network threads among it) ends before the application object is destroyed. The signal is
    // sent without running the event loop again, so nothing a finished test left behind runs.
    QMetaObject::invokeMethod(&application, "aboutToQuit", Qt::DirectConnection);
    return failed != 0 || outsideTests ? 1 : 0;
}
