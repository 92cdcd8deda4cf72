#include "app_context_menus.h"

#include "app_dialogs.h"
#include "core/logging/app_logger.h"
#include "core/providers/engine_services.h"
#include "overlay_caller.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickWindow>
#include <QScreen>

namespace vesk {

namespace {

// The direction the context is laid out in: its effective mirroring, which it inherits from
// the window root. Items without a QML context (a window's own content item) read as left to
// right.
bool mirrored(QQuickItem *context)
{
    QQmlContext *qml = context ? qmlContext(context) : nullptr;
    if (!qml)
        return false;
    const QQmlProperty property(context, QStringLiteral("LayoutMirroring.enabled"), qml);
    return property.isValid() && property.read().toBool();
}

} // namespace

AppContextMenus::AppContextMenus(QQmlEngine *engine, std::shared_ptr<AppLogger> logger,
                                 QObject *parent)
    : QObject(parent), engine_(engine), logger_(std::move(logger))
{}

AppContextMenus *AppContextMenus::create(QQmlEngine *engine, QJSEngine *)
{
    return new AppContextMenus(engine, EngineServices::of(engine).logger());
}

ContextMenuFrame AppContextMenus::frameFor(QQuickItem *context, QQuickWindow *window,
                                           const ContextMenuRequest &request)
{
    ContextMenuRequest local = request;
    QSizeF overlay;
    if (window && !window->size().isEmpty()) {
        overlay = window->size();
        local.position = window->mapFromGlobal(request.position.toPoint());
        // mapFromGlobal works in whole pixels; keep the fraction of the pointer position.
        local.position += request.position - request.position.toPoint();
    } else if (QScreen *screen = window ? window->screen() : QGuiApplication::primaryScreen()) {
        overlay = screen->size();
    }
    const bool rightToLeft = mirrored(context);
    return ContextMenuFrame::from(
        placeContextMenu(overlay, local, rightToLeft ? Qt::RightToLeft : Qt::LeftToRight),
        rightToLeft);
}

QObject *AppContextMenus::showAppContextMenu(QQuickItem *context, QQmlComponent *menu,
                                             const QPointF &position, const QJSValue &onResult,
                                             const QVariant &anchorRect, bool allowOpenAbove,
                                             double estimatedHeight, double width)
{
    ContextMenuRequest request{position, std::nullopt, allowOpenAbove, estimatedHeight, width};
    if (anchorRect.isValid() && !anchorRect.isNull())
        request.anchorRect = anchorRect.toRectF();
    QPointer<AppContextMenus> self(this);
    return open(context, menu, request, [self, onResult](const QVariant &result) {
        if (!self || !onResult.isCallable())
            return;
        const QJSValue value = self->engine_ && result.isValid() && !result.isNull()
                                   ? self->engine_->toScriptValue(result)
                                   : QJSValue(QJSValue::NullValue);
        QJSValue(onResult).call({value});
    });
}

QObject *AppContextMenus::showAppPopupMenu(QQuickItem *context, QQmlComponent *menu,
                                           const QPointF &position, const QJSValue &onResult)
{
    const ContextMenuRequest request = popupMenuRequest(position);
    return showAppContextMenu(context, menu, position, onResult, QVariant(), request.allowOpenAbove,
                              request.estimatedHeight, request.width);
}

QObject *AppContextMenus::open(QQuickItem *context, QQmlComponent *menu,
                               const ContextMenuRequest &request,
                               std::function<void(const QVariant &)> onResult)
{
    // A caller that has gone by the time the menu closes hears nothing: its callback would run
    // against QML that no longer exists.
    const auto deliver = [caller = OverlayCaller(context),
                          callback = std::move(onResult)](const QVariant &result) {
        if (callback && caller.alive())
            callback(result);
    };
    QQuickWindow *window = context ? context->window() : nullptr;
    if (!window)
        window = AppDialogs::rootWindowOf(engine_);
    if (engine_ && !component_)
        component_ =
            new QQmlComponent(engine_, QUrl(QStringLiteral("qrc:/Vesk/UiKit/AppContextMenu.qml")),
                              QQmlComponent::PreferSynchronous, this);
    QObject *popup = nullptr;
    if (menu && window && component_) {
        const QVariantMap initial{
            {QStringLiteral("parent"), QVariant::fromValue<QObject *>(window->contentItem())},
            {QStringLiteral("frame"), QVariant::fromValue(frameFor(context, window, request))},
            {QStringLiteral("menu"), QVariant::fromValue<QObject *>(menu)},
        };
        // Never the caller's context: when the view owning it goes (a list delegate rebuilt),
        // Qt tears down the QML of everything created in it, and the menu would stay on screen
        // without answering or going away.
        popup = component_->createWithInitialProperties(initial, engine_->rootContext());
    }
    if (!popup) {
        logger_->warning(QStringLiteral("Context menu could not be opened: %1")
                             .arg(component_ && component_->isError()
                                      ? component_->errorString()
                                      : QStringLiteral("no window")));
        deliver({});
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(popup, QQmlEngine::CppOwnership);
    popup->setParent(window->contentItem());
    pending_.insert(popup, deliver);
    // A menu that goes away with its window without closing still answers its caller.
    connect(popup, &QObject::destroyed, this, [this, popup] { finish(popup, {}); });
    QMetaObject::invokeMethod(popup, "open");
    return popup;
}

void AppContextMenus::menuClosed(QObject *contextMenu)
{
    if (!contextMenu || !pending_.contains(contextMenu))
        return;
    finish(contextMenu, contextMenu->property("result"));
    contextMenu->deleteLater();
}

void AppContextMenus::finish(QObject *contextMenu, const QVariant &result)
{
    const auto it = pending_.find(contextMenu);
    if (it == pending_.end())
        return;
    const auto onResult = it.value();
    pending_.erase(it);
    if (onResult)
        onResult(result);
}

} // namespace vesk
