#pragma once

#include "plugins/native_plugin.h"

#include <QPointer>
#include <QRect>
#include <QSize>

#include <QQuickWindow>

namespace vesk::plugins {

// Window management of the window its engine draws into: show, hide, focus, restore,
// maximise, bounds, frameless style and the interception of close requests.
class VESK_PLUGINS_EXPORT WindowManagerPlugin : public NativePlugin
{
    Q_OBJECT

public:
    WindowManagerPlugin(QQuickWindow *window, QObject *parent);

    QQuickWindow *window() const { return window_; }

    void setTitle(const QString &title);
    void setMinimumSize(QSize size);
    void resize(QSize size);
    void center();
    void setFrameless(bool frameless);
    void setTransparentBackground();

    void show();
    void hide();
    void focus();
    void restore();
    void maximize();
    void minimize();
    bool isMaximized() const;
    bool isMinimized() const;
    bool isVisible() const;
    void startDragging();
    void close();
    void setPreventClose(bool prevent);
    bool isPreventClose() const { return preventClose_; }
    void setBounds(const QRect &logicalRect);
    QRect bounds() const;

Q_SIGNALS:
    // A close request that was intercepted because prevent-close is on.
    void closeRequested();
    void focusChanged(bool focused);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QQuickWindow> window_;
    bool preventClose_ = false;
};

} // namespace vesk::plugins
