#pragma once

#include <QString>

#include <QCoro/QCoroTask>

namespace vesk {

// The one place through which the code image moves, shows and hides its own top-level
// window and starts a further window process.
class WindowService
{
public:
    virtual ~WindowService() = default;

    // Applies the window options (size, centred, minimum size, transparent background,
    // frameless with window buttons, title). Does not show the window.
    virtual void initialize(const QString &title) = 0;
    // Logs "Window revealed and focused.", then shows and focuses the window.
    virtual void revealWindow() = 0;
    virtual void focus() = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void restore() = 0;
    virtual void maximize() = 0;
    virtual bool isMaximized() const = 0;
    // The same question for askers that may be gone when the answer comes: a platform whose
    // window manager answers on its own channel answers later. This one answers at once.
    virtual QCoro::Task<bool> queryMaximized() { co_return isMaximized(); }
    virtual void startDragging() = 0;
    virtual void close() = 0;
    virtual void setPreventClose(bool intercept) = 0;
    virtual void snapToTopHalf() = 0;
    virtual void snapToBottomHalf() = 0;
    virtual void openNewWindow() = 0;
    virtual void setRtl(bool rtl) = 0;
    virtual bool isRtl() const = 0;
};

} // namespace vesk
