#pragma once

#include "plugins/plugins_export.h"

#include <QLoggingCategory>
#include <QObject>

VESK_PLUGINS_EXPORT Q_DECLARE_LOGGING_CATEGORY(lcPlugins)

    namespace vesk::plugins
{

    // Base of every native facility that the runner registers into a window's engine.
    // A plug-in belongs to exactly one engine and lives as long as that engine.
    class VESK_PLUGINS_EXPORT NativePlugin : public QObject
    {
        Q_OBJECT
        Q_PROPERTY(QString pluginName READ pluginName CONSTANT)

    public:
        NativePlugin(const QString &name, QObject *parent);

        QString pluginName() const { return name_; }

    private:
        QString name_;
    };

} // namespace vesk::plugins
