#include "off_thread.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace vesk {

namespace {

std::atomic<bool> stopping = false;

} // namespace

bool fileWorkStopping()
{
    return stopping.load(std::memory_order_relaxed);
}

QThreadPool &fileWorkPool()
{
    // Never destroyed: a copy still running at exit must not be waited for by a static
    // destructor after the rest of the process is gone.
    static QThreadPool *pool = [] {
        auto *made = new QThreadPool;
        made->setMaxThreadCount(qBound(2, QThread::idealThreadCount() / 2, 4));
        made->setObjectName(QStringLiteral("vesk-file-work"));
        // What is on its way finishes when the application quits, before the process's static
        // data goes (a letter's cleaning still running at exit read a set already destroyed):
        // the wait has no bound, since work left running would outlive the data it uses. Long
        // work (a saved copy of a whole video) stops at its next piece once told.
        if (QCoreApplication *application = QCoreApplication::instance())
            QObject::connect(application, &QCoreApplication::aboutToQuit, application, [made] {
                stopping = true;
                made->waitForDone();
            });
        return made;
    }();
    return *pool;
}

void trimFreedHeapOffThread()
{
#ifdef __GLIBC__
    fileWorkPool().start([] { malloc_trim(0); });
#endif
}

} // namespace vesk
