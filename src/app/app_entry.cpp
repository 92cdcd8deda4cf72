// The code image's one entry point: the runner resolves it by name and calls it once for
// the main window, and the extra-window plug-in calls it once for every extra window.

#include "app/app_starts.h"

#include <QQuickView>
#include <QStringList>

extern "C" Q_DECL_EXPORT int vesk_app_main(QQuickView *window, int argc, const char *const *argv)
{
    QStringList arguments;
    arguments.reserve(argc);
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromUtf8(argv[i]));
    return vesk::startProcess(window, arguments);
}
