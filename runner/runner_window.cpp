#include "runner/runner_window.h"
#include "runner/plugin_registration.h"

#include "plugins/extra_windows_plugin.h"

#include <QCoreApplication>
#include <QQmlEngine>

#ifdef Q_OS_WIN
#include "runner/win32_process.h"
#endif

namespace vesk::runner {

RunnerWindow::RunnerWindow() = default;

bool RunnerWindow::Create(const QString &title, QPoint origin, QSize size)
{
    setTitle(title);
    setPosition(origin);
    resize(size);
    create();
    if (!handle() || !engine())
        return false;
#ifdef Q_OS_WIN
    UpdateTheme(winId());
#endif
    RegisterPlugins(this);
    plugins::ExtraWindowsPlugin::setWindowCreatedHook(&OnSubWindowCreated);
    return true;
}

bool RunnerWindow::event(QEvent *event)
{
    const bool handled = QQuickView::event(event);
    if (event->type() == QEvent::Close && event->isAccepted() && quitOnClose_)
        QCoreApplication::exit(0);
#ifdef Q_OS_WIN
    if (event->type() == QEvent::ThemeChange)
        UpdateTheme(winId());
#endif
    return handled;
}

} // namespace vesk::runner
