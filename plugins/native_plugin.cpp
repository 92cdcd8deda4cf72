/*
 * Keeps a plug-in's name and also sets it as the QObject's object name.
 */
#include "plugins/native_plugin.h"

Q_LOGGING_CATEGORY(lcPlugins, "vesk.plugins")

namespace vesk::plugins {

NativePlugin::NativePlugin(const QString &name, QObject *parent) : QObject(parent), name_(name)
{
    setObjectName(name);
}

} // namespace vesk::plugins
