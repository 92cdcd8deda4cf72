/*
 * Starts additional QQuickView windows by running an installed entry point for each. Callers
 * install the entry point, and the hook if wanted, before createWindow, which builds the view,
 * passes it to the hook and then to the entry point. A zero result leaves the window to delete
 * itself on closing; any other result deletes it at once.
 */
#include "plugins/extra_windows_plugin.h"

#include <QQuickView>

namespace vesk::plugins {

namespace {
ExtraWindowsPlugin::WindowCreatedHook &windowCreatedHook()
{
    static ExtraWindowsPlugin::WindowCreatedHook hook;
    return hook;
}
ExtraWindowsPlugin::EntryPoint &entryPoint()
{
    static ExtraWindowsPlugin::EntryPoint entry;
    return entry;
}
} // namespace

int ExtraWindowsPlugin::nextWindowId_ = 1;

ExtraWindowsPlugin::ExtraWindowsPlugin(QObject *parent)
    : NativePlugin(QStringLiteral("extra_windows"), parent)
{}

void ExtraWindowsPlugin::setWindowCreatedHook(WindowCreatedHook hook)
{
    windowCreatedHook() = std::move(hook);
}

void ExtraWindowsPlugin::setEntryPoint(EntryPoint entry)
{
    entryPoint() = std::move(entry);
}

int ExtraWindowsPlugin::createWindow(const QString &jsonArgument)
{
    if (!entryPoint()) {
        qCWarning(lcPlugins) << "extra_windows: no entry point to start a window with";
        return -1;
    }
    // The number is used up even when the start fails, so a later window never gets it again.
    const int id = nextWindowId_++;
    auto *view = new QQuickView();
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    view->setFlag(Qt::FramelessWindowHint, false);
    // The window owns itself: closing it destroys the view and its engine, and never ends
    // the process (only the main window's destruction does).
    QObject::connect(view, SIGNAL(closing(QQuickCloseEvent *)), view, SLOT(deleteLater()));
    // Runs before the entry point, so whatever the hook registers is already there when the
    // window's code starts.
    if (windowCreatedHook())
        windowCreatedHook()(view);
    const int rc =
        entryPoint()(view, {QStringLiteral("multi_window"), QString::number(id), jsonArgument});
    if (rc != 0) {
        delete view;
        return -1;
    }
    return id;
}

} // namespace vesk::plugins
