#pragma once

#include "core/app/window_service.h"

#include <QObject>
#include <QPointer>
#include <QRect>

#include <memory>

namespace vesk::plugins {
class WindowManagerPlugin;
class ScreensPlugin;
} // namespace vesk::plugins

namespace vesk {

class AppLogger;

// The window service over the window-management and screen plug-ins of this window's engine.
// It owns nothing but its direction flag; any number of instances may forward to the same
// window.
class DesktopWindowService : public QObject, public WindowService
{
    Q_OBJECT

public:
    DesktopWindowService(plugins::WindowManagerPlugin *window, plugins::ScreensPlugin *screens,
                         std::shared_ptr<AppLogger> logger, bool rtl = true,
                         QObject *parent = nullptr);

    void initialize(const QString &title) override;
    void revealWindow() override;
    void focus() override;
    void show() override;
    void hide() override;
    void restore() override;
    void maximize() override;
    bool isMaximized() const override;
    void startDragging() override;
    void close() override;
    void setPreventClose(bool intercept) override;
    void snapToTopHalf() override;
    void snapToBottomHalf() override;
    void openNewWindow() override;
    void setRtl(bool rtl) override { rtl_ = rtl; }
    bool isRtl() const override { return rtl_; }

    // The rectangle of a fraction of a work area (fractions of height, width, left, top).
    static QRect fractionOf(const QRect &workArea, double heightFraction, double widthFraction,
                            double leftFraction, double topFraction);
    // The two arguments a secondary window process is started with.
    static QStringList newWindowArguments(bool rtl);

private:
    void snap(double topFraction);

    QPointer<plugins::WindowManagerPlugin> window_;
    QPointer<plugins::ScreensPlugin> screens_;
    std::shared_ptr<AppLogger> logger_;
    bool rtl_ = true;
};

// The one quit sequence of the process (tray "Quit Vesk", the quit shortcut): stop
// intercepting close, close the window, end the process with exit code 0.
void quitApplication(WindowService &window);

} // namespace vesk
