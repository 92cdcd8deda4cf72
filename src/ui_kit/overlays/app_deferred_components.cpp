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
    return keep(file, new QQmlComponent(engine, context->resolvedUrl(QUrl(file)),
                                        QQmlComponent::PreferSynchronous, this));
}

QQmlComponent *AppDeferredComponents::type(const QString &module, const QString &name)
{
    const QString key = module + QLatin1Char('/') + name;
    if (const auto found = made_.constFind(key); found != made_.cend())
        return *found;
    QQmlEngine *engine = qmlEngine(this);
    if (!engine)
        return nullptr;
    // A one-line document naming the type: the type itself comes compiled with its module.
    auto *made = new QQmlComponent(engine, this);
    made->setData(QStringLiteral("import %1\n%2 {}\n").arg(module, name).toUtf8(),
                  QUrl(QStringLiteral("qrc:/vesk/deferred/%1.qml").arg(key)));
    return keep(key, made);
}

QQmlComponent *AppDeferredComponents::keep(const QString &key, QQmlComponent *made)
{
    // Kept for the next opening; the script engine must not collect it in between.
    QQmlEngine::setObjectOwnership(made, QQmlEngine::CppOwnership);
    made_.insert(key, made);
    return made;
}

} // namespace vesk
