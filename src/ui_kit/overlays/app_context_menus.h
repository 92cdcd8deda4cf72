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

namespace vesk {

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
    explicit AppContextMenus(QQmlEngine *engine, QObject *parent = nullptr);
    static AppContextMenus *create(QQmlEngine *engine, QJSEngine *)
    {
        return new AppContextMenus(engine);
    }

    // Where a menu opens in the window of `context`: request.position is global (a pointer
    // position), the anchor is in the window's coordinates. Without a window the screen's
    // size is used and the position as it is. The content follows the context's direction.
    static ContextMenuFrame frameFor(QQuickItem *context, const ContextMenuRequest &request);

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

    // Shows the menu and returns it (null when there is no window to show it in; the caller
    // then hears null at once).
    QObject *open(QQuickItem *context, QQmlComponent *menu, const ContextMenuRequest &request,
                  std::function<void(const QVariant &)> onResult);

    // Called by the menu when it has closed: hands its result to the caller and deletes it.
    Q_INVOKABLE void menuClosed(QObject *contextMenu);

private:
    void finish(QObject *contextMenu, const QVariant &result);

    QQmlEngine *engine_ = nullptr;
    QQmlComponent *component_ = nullptr;
    QHash<QObject *, std::function<void(const QVariant &)>> pending_;
};

} // namespace vesk
