#pragma once

#include "core/navigation/route_tracking_observer.h"

#include <QHash>
#include <QJSValue>
#include <QObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>

namespace vesk {

class AppLogger;

// Modal dialogs opened under an identifier, at most one per identifier at a time: a double
// click, a shortcut pressed while the dialog is up, or a menu entry and a shortcut at once
// never stack two copies. The identifier is taken before anything else happens and is given
// back when the dialog's result arrives, whatever the way it closed.
class AppDialogs : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // No default constructor: Qt 6.4 would prefer it to create(), which hands in the engine and
    // its logger.
    AppDialogs(QQmlEngine *engine, std::shared_ptr<AppLogger> logger, QObject *parent = nullptr);
    static AppDialogs *create(QQmlEngine *engine, QJSEngine *);

    // Process-wide, insertion-ordered.
    static QStringList openDialogIds();
    // Takes the identifier; false when a dialog under it is already open.
    static bool claim(const QString &id);
    static void release(const QString &id);

    Q_INVOKABLE bool isOpen(const QString &id) const { return openDialogIds().contains(id); }
    // The dialog this window opened under the identifier, or null.
    Q_INVOKABLE QObject *dialogFor(const QString &id) const;

    // Creates `component` (an AppDialog) in the window of `context` with `properties` (in the
    // root window of this engine when the context has gone or left its window), opens it and calls
    // `onResult` with its result (null when it was closed another way), as long as `context` is
    // still alive then. The dialog runs in the engine's root context, not the caller's, so that
    // it outlives its caller: the caller's values reach it only as `properties`. A second request
    // under an open identifier opens nothing and gets null at once. Returns the dialog, or null
    // when none was opened.
    Q_INVOKABLE QObject *showUniqueDialog(QQmlComponent *component, QQuickItem *context,
                                          const QString &id, bool barrierDismissible = true,
                                          const QVariantMap &properties = {},
                                          const QJSValue &onResult = QJSValue());
    // The same from C++, with a C++ callback.
    QObject *open(QQmlComponent *component, QQuickItem *context, const QString &id,
                  bool barrierDismissible, const QVariantMap &properties,
                  std::function<void(const QVariant &)> onResult);
    // Called by AppDialog when it has closed: frees its identifier, hands its `result` to the
    // caller and deletes it.
    Q_INVOKABLE void dialogClosed(QObject *dialog);

    // The observer of the root navigator of the window `item` stands in, so that a dialog can
    // tell it when it opens and closes; null outside a window with a title bar of the app's own.
    Q_INVOKABLE vesk::RouteTrackingObserver *routeTrackingFor(QQuickItem *item) const;

    // The window this engine shows its root view in, or null before there is one.
    QQuickWindow *rootWindow() const { return rootWindowOf(engine_); }
    static QQuickWindow *rootWindowOf(QQmlEngine *engine);

private:
    struct Pending
    {
        QString id;
        std::function<void(const QVariant &)> onResult;
    };
    void finish(QObject *dialog, const QVariant &result);
    QQmlEngine *engine_ = nullptr;
    std::shared_ptr<AppLogger> logger_;
    QHash<QObject *, Pending> pending_;
};

} // namespace vesk
