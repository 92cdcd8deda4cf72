#pragma once

#include "core/i18n/translation_service.h"
#include "core/logging/app_logger.h"
#include "core/providers/engine_services.h"

#include <QDir>
#include <QQmlContext>
#include <QQmlEngine>
#include <QString>

#include <memory>
#include <utility>

namespace vesk::test {

// What a view test's engine holds before its QML loads: the build's own modules, the screenshot
// folder and the test's harness as context properties, the translations (so that qsTrId follows
// a language switch) and, as the engine's services, the translations and then `lent` in order.
template <typename... Lent>
EngineServices &prepareViewTestEngine(QQmlEngine *engine, const QString &screenshotDir,
                                      QObject *harness, TranslationService &translations,
                                      std::shared_ptr<AppLogger> logger, Lent &...lent)
{
    engine->addImportPath(QStringLiteral("qrc:/"));
    QDir().mkpath(screenshotDir);
    QQmlContext *context = engine->rootContext();
    context->setContextProperty(QStringLiteral("screenshotDir"), screenshotDir);
    context->setContextProperty(QStringLiteral("harness"), harness);
    translations.attachEngine(engine);
    EngineServices &services = EngineServices::attach(engine, std::move(logger)).lend(translations);
    (services.lend(lent), ...);
    return services;
}

} // namespace vesk::test
