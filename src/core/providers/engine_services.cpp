#include "core/providers/engine_services.h"

#include "core/logging/app_logger.h"

#include <QQmlEngine>

namespace vesk {

namespace {
// Kept on the engine itself rather than found among its children: the engine may hand its
// children to the objects it creates.
constexpr auto kProperty = "_veskEngineServices";
} // namespace

EngineServices::EngineServices(std::shared_ptr<AppLogger> logger, QObject *parent)
    : QObject(parent), logger_(std::move(logger))
{}

EngineServices &EngineServices::attach(QQmlEngine *engine, std::shared_ptr<AppLogger> logger)
{
    if (auto *earlier =
            qobject_cast<EngineServices *>(engine->property(kProperty).value<QObject *>()))
        earlier->deleteLater();
    auto *services = new EngineServices(std::move(logger), engine);
    engine->setProperty(kProperty, QVariant::fromValue<QObject *>(services));
    return *services;
}

EngineServices &EngineServices::of(QQmlEngine *engine)
{
    auto *services =
        engine ? qobject_cast<EngineServices *>(engine->property(kProperty).value<QObject *>())
               : nullptr;
    if (!services)
        missing("the engine's services");
    return *services;
}

void EngineServices::missing(const char *what)
{
    qFatal("%s: not attached to this QML engine by the composition root", what);
}

} // namespace vesk
