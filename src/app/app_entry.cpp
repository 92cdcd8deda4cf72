// The code image's one entry point: the runner resolves it by name and calls it once for
// the main window, and the extra-window plug-in calls it once for every extra window.

#include "app/app_starts.h"

#include <QQuickView>
#include <QStringList>

namespace {

QStringList argumentList(int argc, const char *const *argv)
{
    QStringList arguments;
    arguments.reserve(argc);
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromUtf8(argv[i]));
    return arguments;
}

} // namespace

// Optional, before the window is created: what the start can begin beside that creation.
extern "C" Q_DECL_EXPORT void vesk_app_prepare(QQuickView *window, int argc,
                                               const char *const *argv)
{
    vesk::prepareProcess(window, argumentList(argc, argv));
}

extern "C" Q_DECL_EXPORT int vesk_app_main(QQuickView *window, int argc, const char *const *argv)
{
    return vesk::startProcess(window, argumentList(argc, argv));
}
