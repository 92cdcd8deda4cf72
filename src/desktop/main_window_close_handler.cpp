#include "desktop/main_window_close_handler.h"

#include "core/app/window_service.h"
#include "desktop/desktop_window_service.h"
#include "plugins/window_manager_plugin.h"

namespace vesk {

MainWindowCloseHandler::MainWindowCloseHandler(WindowService *window, Hooks hooks, QObject *parent)
    : QObject(parent), window_(window), hooks_(std::move(hooks))
{}

void MainWindowCloseHandler::attach(plugins::WindowManagerPlugin *plugin)
{
    if (!plugin)
        return;
    connect(plugin, &plugins::WindowManagerPlugin::closeRequested, this,
            &MainWindowCloseHandler::onCloseRequested);
}

void MainWindowCloseHandler::requestQuit()
{
    quit();
}

void MainWindowCloseHandler::onCloseRequested()
{
    if (hooks_.hideQuickPrompt && hooks_.hideQuickPrompt())
        return;
    if (hooks_.hasTray && hooks_.hasTray()) {
        if (window_)
            window_->hide();
        return;
    }
    quit();
}

QCoro::Task<> MainWindowCloseHandler::quit()
{
    if (quitting_)
        co_return;
    quitting_ = true;
    QPointer<MainWindowCloseHandler> self(this);
    // Exit ends the process whatever the flush did: a write that cannot be finished must not
    // leave the user with a window that refuses to close.
    if (hooks_.flushPendingWrites) {
        try {
            co_await hooks_.flushPendingWrites();
        } catch (...) {
        }
    }
    if (!self)
        co_return;
    if (hooks_.quit)
        hooks_.quit();
    else if (window_)
        quitApplication(*window_);
}

} // namespace vesk
