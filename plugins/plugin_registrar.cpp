/*
 * Finds or creates the one registrar of an engine by looking for a named direct child, so the
 * engine itself is the only record of it. Added plug-ins become children of the registrar.
 */
#include "plugins/plugin_registrar.h"

#include <QQmlContext>
#include <QQmlEngine>

namespace vesk::plugins {

namespace {
constexpr auto kRegistrarName = "vesk_plugin_registrar";
}

PluginRegistrar::PluginRegistrar(QQmlEngine *engine) : QObject(engine)
{
    setObjectName(QString::fromLatin1(kRegistrarName));
}

PluginRegistrar *PluginRegistrar::forEngine(QQmlEngine *engine)
{
    if (!engine)
        return nullptr;
    if (auto *existing = engine->findChild<PluginRegistrar *>(QString::fromLatin1(kRegistrarName),
                                                              Qt::FindDirectChildrenOnly))
        return existing;
    return new PluginRegistrar(engine);
}

QQmlEngine *PluginRegistrar::engine() const
{
    // The cast holds because the private constructor always takes a QQmlEngine as parent.
    return static_cast<QQmlEngine *>(parent());
}

void PluginRegistrar::add(NativePlugin *plugin)
{
    plugin->setParent(this);
    // Appending keeps registration order, which names() and the first match in plugin<T>() follow.
    plugins_.append(plugin);
}

QStringList PluginRegistrar::names() const
{
    QStringList result;
    for (const NativePlugin *p : plugins_)
        result.append(p->pluginName());
    return result;
}

} // namespace vesk::plugins
