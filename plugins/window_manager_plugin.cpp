#include "plugins/window_manager_plugin.h"

#include <QEvent>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>

namespace vesk::plugins {

WindowManagerPlugin::WindowManagerPlugin(QQuickWindow *window, QObject *parent)
    : NativePlugin(QStringLiteral("window_manager"), parent), window_(window)
{
    if (window_) {
        window_->installEventFilter(this);
        connect(window_, &QWindow::activeChanged, this,
                [this] { Q_EMIT focusChanged(window_ && window_->isActive()); });
    }
}

void WindowManagerPlugin::setTitle(const QString &title)
{
    if (window_)
        window_->setTitle(title);
}

void WindowManagerPlugin::setMinimumSize(QSize size)
{
    if (window_)
        window_->setMinimumSize(size);
}

void WindowManagerPlugin::resize(QSize size)
{
    if (window_)
        window_->resize(size);
}

void WindowManagerPlugin::center()
{
    if (!window_)
        return;
    QScreen *screen = window_->screen() ? window_->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window_->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window_->setPosition(frame.topLeft());
}

void WindowManagerPlugin::setFrameless(bool frameless)
{
    if (window_)
        window_->setFlag(Qt::FramelessWindowHint, frameless);
}

void WindowManagerPlugin::setTransparentBackground()
{
    if (window_)
        window_->setColor(Qt::transparent);
}

void WindowManagerPlugin::show()
{
    if (!window_)
        return;
    if (window_->windowStates() & Qt::WindowMinimized)
        window_->setWindowStates(window_->windowStates() & ~Qt::WindowMinimized);
    window_->show();
    window_->raise();
    window_->requestActivate();
}

void WindowManagerPlugin::hide()
{
    if (window_)
        window_->hide();
}

void WindowManagerPlugin::focus()
{
    if (!window_)
        return;
    window_->raise();
    window_->requestActivate();
}

void WindowManagerPlugin::restore()
{
    if (window_)
        window_->setWindowStates(Qt::WindowNoState);
}

void WindowManagerPlugin::maximize()
{
    if (window_)
        window_->setWindowStates(Qt::WindowMaximized);
}

void WindowManagerPlugin::minimize()
{
    if (window_)
        window_->setWindowStates(Qt::WindowMinimized);
}

bool WindowManagerPlugin::isMaximized() const
{
    return window_ && (window_->windowStates() & Qt::WindowMaximized);
}

bool WindowManagerPlugin::isMinimized() const
{
    return window_ && (window_->windowStates() & Qt::WindowMinimized);
}

bool WindowManagerPlugin::isVisible() const
{
    return window_ && window_->isVisible();
}

void WindowManagerPlugin::startDragging()
{
    if (window_)
        window_->startSystemMove();
}

void WindowManagerPlugin::close()
{
    if (window_)
        window_->close();
}

void WindowManagerPlugin::setPreventClose(bool prevent)
{
    preventClose_ = prevent;
}

void WindowManagerPlugin::setBounds(const QRect &logicalRect)
{
    if (window_)
        window_->setGeometry(logicalRect);
}

QRect WindowManagerPlugin::bounds() const
{
    return window_ ? window_->geometry() : QRect();
}

bool WindowManagerPlugin::eventFilter(QObject *watched, QEvent *event)
{
    // The event type first: a window being destroyed still passes events through here while
    // it is only a QWindow, and reading the QPointer<QQuickWindow> then is an invalid downcast.
    if (event->type() == QEvent::Close && preventClose_ && watched == window_) {
        event->ignore();
        Q_EMIT closeRequested();
        return true;
    }
    return NativePlugin::eventFilter(watched, event);
}

} // namespace vesk::plugins
