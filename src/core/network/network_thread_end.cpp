#include "core/network/network_thread_end.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>

namespace vesk {

void endNetworkThreadAtQuit(QNetworkAccessManager *manager)
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application || !manager)
        return;
    // Clearing the connection cache also quits and joins the manager's thread.
    QObject::connect(application, &QCoreApplication::aboutToQuit, manager,
                     &QNetworkAccessManager::clearConnectionCache);
}

} // namespace vesk
