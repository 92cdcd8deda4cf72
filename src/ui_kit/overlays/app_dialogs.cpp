#include "app_dialogs.h"

#include "core/logging/app_logger.h"
#include "core/navigation/route_tracking_observer.h"
#include "core/providers/engine_services.h"
#include "overlay_caller.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQmlContext>
#include <QQuickView>
#include <QQuickWindow>

namespace vesk {

namespace {

QStringList &ids()
{
    static QStringList open;
    return open;
}

void call(QQmlEngine *engine, const QJSValue &callback, const QVariant &result)
{
    if (!callback.isCallable())
        return;
    const QJSValue value = engine && result.isValid() && !result.isNull()
                               ? engine->toScriptValue(result)
                               : QJSValue(QJSValue::NullValue);
    QJSValue(callback).call({value});
}

} // namespace

AppDialogs::AppDialogs(QQmlEngine *engine, std::shared_ptr<AppLogger> logger, QObject *parent)
    : QObject(parent), engine_(engine), logger_(std::move(logger))
{}

AppDialogs *AppDialogs::create(QQmlEngine *engine, QJSEngine *)
{
    return new AppDialogs(engine, EngineServices::of(engine).logger());
}

QStringList AppDialogs::openDialogIds()
{
    return ids();
}

bool AppDialogs::claim(const QString &id)
{
    if (ids().contains(id))
        return false;
    ids().append(id);
    return true;
}

void AppDialogs::release(const QString &id)
{
    ids().removeAll(id);
}

QObject *AppDialogs::showUniqueDialog(QQmlComponent *component, QQuickItem *context,
                                      const QString &id, bool barrierDismissible,
                                      const QVariantMap &properties, const QJSValue &onResult)
{
    QPointer<AppDialogs> self(this);
    return open(component, context, id, barrierDismissible, properties,
                [self, onResult](const QVariant &result) {
                    call(self ? self->engine_ : nullptr, onResult, result);
                });
}

QObject *AppDialogs::open(QQmlComponent *component, QQuickItem *context, const QString &id,
                          bool barrierDismissible, const QVariantMap &properties,
                          std::function<void(const QVariant &)> onResult)
{
    QQmlEngine *engine = engine_ ? engine_ : qmlEngine(this);
    // A caller that has gone by the time the dialog closes hears nothing: its callback would
    // run against QML that no longer exists.
    const auto deliver = [caller = OverlayCaller(context),
                          callback = std::move(onResult)](const QVariant &result) {
        if (callback && caller.alive())
            callback(result);
    };
    // Taken before anything else, so two requests in one frame cannot both open.
    if (!claim(id)) {
        deliver({});
        return nullptr;
    }
    // The caller's window while the caller is still in one; else the root window, so that a
    // dialog asked for by a view that has left its window still opens.
    QQuickWindow *window = context ? context->window() : nullptr;
    if (!window)
        window = rootWindow();
    // Never the caller's context: when the view owning it goes (a list delegate rebuilt), Qt
    // tears down the QML of everything created in it, and the dialog would neither close
    // properly nor give its identifier back.
    QQmlContext *creationContext = engine ? engine->rootContext() : nullptr;
    QObject *dialog = nullptr;
    if (component && window && creationContext) {
        QVariantMap initial = properties;
        initial.insert(QStringLiteral("barrierDismissible"), barrierDismissible);
        initial.insert(QStringLiteral("parent"),
                       QVariant::fromValue<QObject *>(window->contentItem()));
        dialog = component->createWithInitialProperties(initial, creationContext);
    }
    if (!dialog) {
        release(id);
        logger_->warning(
            QStringLiteral("Dialog %1 could not be opened: %2")
                .arg(id, component ? component->errorString() : QStringLiteral("no window")));
        deliver({});
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(dialog, QQmlEngine::CppOwnership);
    dialog->setParent(window->contentItem());
    pending_.insert(dialog, {id, deliver});
    // A dialog that goes away with its window without closing still gives its id back.
    connect(dialog, &QObject::destroyed, this, [this, dialog] { finish(dialog, {}); });
    QMetaObject::invokeMethod(dialog, "open");
    return dialog;
}

QQuickWindow *AppDialogs::rootWindowOf(QQmlEngine *engine)
{
    if (!engine)
        return nullptr;
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow *candidate : windows) {
        auto *view = qobject_cast<QQuickView *>(candidate);
        if (view && view->engine() == engine)
            return view;
    }
    for (QWindow *candidate : windows) {
        auto *window = qobject_cast<QQuickWindow *>(candidate);
        if (window && qmlEngine(window) == engine)
            return window;
    }
    return nullptr;
}

RouteTrackingObserver *AppDialogs::routeTrackingFor(QQuickItem *item) const
{
    QQuickWindow *window = item && item->window() ? item->window() : rootWindow();
    RouteTrackingObserver *observer = window ? RouteTrackingObserver::forWindow(window) : nullptr;
    // The observer belongs to the window's provider container; an object without a parent
    // that an invokable hands out would otherwise pass to the script engine's collector.
    if (observer)
        QQmlEngine::setObjectOwnership(observer, QQmlEngine::CppOwnership);
    return observer;
}

QObject *AppDialogs::dialogFor(const QString &id) const
{
    for (auto it = pending_.cbegin(); it != pending_.cend(); ++it) {
        if (it.value().id == id)
            return it.key();
    }
    return nullptr;
}

void AppDialogs::dialogClosed(QObject *dialog)
{
    if (!dialog || !pending_.contains(dialog))
        return;
    finish(dialog, dialog->property("result"));
    dialog->deleteLater();
}

void AppDialogs::finish(QObject *dialog, const QVariant &result)
{
    const auto it = pending_.find(dialog);
    if (it == pending_.end())
        return;
    const Pending pending = it.value();
    pending_.erase(it);
    // The identifier is free before the caller hears the result, so the caller may open the
    // same dialog again from its callback.
    release(pending.id);
    if (pending.onResult)
        pending.onResult(result);
}

} // namespace vesk
