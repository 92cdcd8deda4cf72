#include "ui_kit/overlays/app_deferred_components.h"

#include <QQmlContext>
#include <QQmlEngine>

namespace vesk {

QQmlComponent *AppDeferredComponents::component(const QString &file)
{
    if (const auto found = made_.constFind(file); found != made_.cend())
        return *found;
    QQmlContext *context = qmlContext(this);
    QQmlEngine *engine = qmlEngine(this);
    if (!context || !engine)
        return nullptr;
    auto *made = new QQmlComponent(engine, context->resolvedUrl(QUrl(file)),
                                   QQmlComponent::PreferSynchronous, this);
    // Kept for the next opening; the script engine must not collect it in between.
    QQmlEngine::setObjectOwnership(made, QQmlEngine::CppOwnership);
    made_.insert(file, made);
    return made;
}

} // namespace vesk
