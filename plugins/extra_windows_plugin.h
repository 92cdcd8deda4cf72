#pragma once

#include "plugins/native_plugin.h"

#include <functional>

class QQuickView;

namespace vesk::plugins {

// Extra top-level windows of the process, each with its own engine. The runner installs
// the window-created hook that registers the native plug-ins in every new engine; the code
// image's entry point is then run for the window with the "multi_window" arguments.
class VESK_PLUGINS_EXPORT ExtraWindowsPlugin : public NativePlugin
{
    Q_OBJECT

public:
    using WindowCreatedHook = std::function<void(QQuickView *)>;
    using EntryPoint = std::function<int(QQuickView *, const QStringList &)>;

    explicit ExtraWindowsPlugin(QObject *parent);

    // Process-wide: the hook and the entry point are shared by every engine's instance.
    static void setWindowCreatedHook(WindowCreatedHook hook);
    static void setEntryPoint(EntryPoint entry);

    // Creates a hidden window with its own engine and runs the entry point for it with
    // "multi_window", the window identifier and the JSON argument. Returns the identifier,
    // or -1 when the window could not be started.
    int createWindow(const QString &jsonArgument);

private:
    static int nextWindowId_;
};

} // namespace vesk::plugins
