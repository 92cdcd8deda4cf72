#include "app/page_memory.h"

#include "core/navigation/app_router.h"

#include <QTimer>

namespace vesk::app {

void releaseAfterPagesSettle(AppRouter *router, QObject *context, std::function<void()> release,
                             std::chrono::milliseconds settle)
{
    auto *settled = new QTimer(context);
    settled->setSingleShot(true);
    settled->setInterval(settle);
    QObject::connect(settled, &QTimer::timeout, settled, std::move(release));
    QObject::connect(router, &AppRouter::currentChanged, settled, [settled] { settled->start(); });
}

} // namespace vesk::app
