#pragma once

#include "plugins/native_plugin.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QQmlEngine;
#include <QQuickWindow>

namespace vesk::plugins {

// The plug-ins of one engine, in registration order. Created on first use as a child of
// the engine, so that it and its plug-ins go away with the engine.
class VESK_PLUGINS_EXPORT PluginRegistrar : public QObject
{
    Q_OBJECT

public:
    static PluginRegistrar *forEngine(QQmlEngine *engine);

    QQmlEngine *engine() const;
    // The top-level window that the engine draws into (set by whoever created the window).
    QQuickWindow *window() const { return window_; }
    void setWindow(QQuickWindow *window) { window_ = window; }

    // Takes ownership of the plug-in and exposes it to QML under its name.
    void add(NativePlugin *plugin);
    QStringList names() const;

    template <typename T> T *plugin() const
    {
        for (NativePlugin *p : plugins_)
            if (auto *typed = qobject_cast<T *>(p))
                return typed;
        return nullptr;
    }

private:
    explicit PluginRegistrar(QQmlEngine *engine);

    QList<NativePlugin *> plugins_;
    QPointer<QQuickWindow> window_;
};

} // namespace vesk::plugins
