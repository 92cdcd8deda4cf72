#pragma once

#include "ui_kit/layout/context_menu_frame.h"
#include "ui_kit/layout/context_menu_placement.h"

#include <QHash>
#include <QJSValue>
#include <QObject>
#include <QPointF>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QVariant>

#include <functional>
#include <memory>

class QQuickWindow;

namespace vesk {

class AppLogger;

// Right-click menus, "more" menus and small pickers: any menu view shown at a point or next
// to a control, held inside the window, behind a transparent barrier. The caller hears the
// value the menu closed with, or null when it was dismissed (a click outside it, Escape).
// A menu view closes with a value by emitting chosen(value), without one by closeRequested().
class AppContextMenus : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    AppContextMenus(QQmlEngine *engine, std::shared_ptr<AppLogger> logger,
                    QObject *parent = nullptr);
    static AppContextMenus *create(QQmlEngine *engine, QJSEngine *);

    // Where a menu opens in `window`, the window it shows in: request.position is global (a
    // pointer position), the anchor is in the window's coordinates. While the window has no
    // size (or there is none), the size of its screen is used and the position as it is. The
    // content follows the direction of `context`.
    static ContextMenuFrame frameFor(QQuickItem *context, QQuickWindow *window,
                                     const ContextMenuRequest &request);

    // `anchorRect` (a rect in window coordinates, or null) decides the placement when given.
    Q_INVOKABLE QObject *showAppContextMenu(QQuickItem *context, QQmlComponent *menu,
                                            const QPointF &position,
                                            const QJSValue &onResult = QJSValue(),
                                            const QVariant &anchorRect = QVariant(),
                                            bool allowOpenAbove = false,
                                            double estimatedHeight = 120, double width = 210);
    // A context menu with the taller estimate and no anchor.
    Q_INVOKABLE QObject *showAppPopupMenu(QQuickItem *context, QQmlComponent *menu,
                                          const QPointF &position,
                                          const QJSValue &onResult = QJSValue());

    // Shows the menu in the window of `context` (in the engine's root window when the context
    // has none) and returns it (null when there is no window at all; the caller then hears null
    // at once). The menu runs in the engine's root context, so that it outlives its caller; it
    // answers only while the caller is alive, and closes by itself when its menu view goes.
    QObject *open(QQuickItem *context, QQmlComponent *menu, const ContextMenuRequest &request,
                  std::function<void(const QVariant &)> onResult);

    // Called by the menu when it has closed: hands its result to the caller and deletes it.
    Q_INVOKABLE void menuClosed(QObject *contextMenu);

private:
    void finish(QObject *contextMenu, const QVariant &result);

    QQmlEngine *engine_ = nullptr;
    std::shared_ptr<AppLogger> logger_;
    QQmlComponent *component_ = nullptr;
    QHash<QObject *, std::function<void(const QVariant &)>> pending_;
};

} // namespace vesk
