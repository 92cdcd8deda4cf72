#include "off_thread.h"

#include <QThread>

namespace vesk {

QThreadPool &fileWorkPool()
{
    // Never destroyed: a copy still running at exit must not be waited for by a static
    // destructor after the rest of the process is gone.
    static QThreadPool *pool = [] {
        auto *made = new QThreadPool;
        made->setMaxThreadCount(qBound(2, QThread::idealThreadCount() / 2, 4));
        made->setObjectName(QStringLiteral("vesk-file-work"));
        return made;
    }();
    return *pool;
}

} // namespace vesk
