/*
 * Derives one lifecycle state from a window's visibility and the application's state, and signals
 * it when it differs from the last.
 */
#include "app_lifecycle.h"

#include <QGuiApplication>
#include <QWindow>

namespace vesk {

AppLifecycle::AppLifecycle(QObject *parent) : QObject(parent) {}

void AppLifecycle::setState(AppLifecycleState state)
{
    if (state == state_)
        return;
    state_ = state;
    Q_EMIT stateChanged(state);
}

void AppLifecycle::followWindow(QWindow *window)
{
    window_ = window;
    connect(window, &QWindow::visibilityChanged, this, &AppLifecycle::update);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &AppLifecycle::update);
    // The signals report later changes only, so the present state is read once here.
    update();
}

void AppLifecycle::update()
{
    if (!window_)
        return;
    const QWindow::Visibility visibility = window_->visibility();
    // Asked first, so a suspended application is paused even when its window is hidden too.
    if (QGuiApplication::applicationState() == Qt::ApplicationSuspended)
        setState(AppLifecycleState::paused);
    else if (visibility == QWindow::Hidden || visibility == QWindow::Minimized)
        setState(AppLifecycleState::hidden);
    else
        setState(AppLifecycleState::resumed);
}

} // namespace vesk
