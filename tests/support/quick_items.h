#pragma once

#include "support/run_task.h"

#include <QList>
#include <QObject>
#include <QQuickItem>
#include <QSet>
#include <QString>

#include <string>

namespace vesk::test {

// The first object of that name under `root`: depth first, visual children before object
// children. Most items sit in both trees under the same parent, so each object is looked at
// once: walking both trees in full visits a subtree twice per level, and the waits that poll
// this every few milliseconds then keep the event loop (and the client under test) from
// running.
inline QObject *findNamed(QObject *root, const QString &name, QSet<QObject *> &seen)
{
    if (!root || seen.contains(root))
        return nullptr;
    seen.insert(root);
    if (root->objectName() == name)
        return root;
    if (auto *item = qobject_cast<QQuickItem *>(root)) {
        for (QQuickItem *child : item->childItems())
            if (QObject *found = findNamed(child, name, seen))
                return found;
    }
    for (QObject *child : root->children())
        if (QObject *found = findNamed(child, name, seen))
            return found;
    return nullptr;
}

inline QObject *findNamed(QObject *root, const QString &name)
{
    QSet<QObject *> seen;
    return findNamed(root, name, seen);
}

// A named item that is visible and has a width.
inline QQuickItem *visibleNamed(QObject *root, const QString &name)
{
    auto *item = qobject_cast<QQuickItem *>(findNamed(root, name));
    return item && item->isVisible() && item->width() > 0 ? item : nullptr;
}

// Shown: visible all the way up and fully opaque. Views fade and slide in as they are made; a
// click or a screenshot before the entrance ends lands on a view still on its way.
inline bool fullyShown(QQuickItem *item)
{
    if (!item)
        return false;
    for (; item; item = item->parentItem())
        if (!item->isVisible() || item->opacity() < 1.0)
            return false;
    return true;
}

// Every visible item of that name under `root` (an item under a hidden one is not visible).
inline QList<QQuickItem *> allVisible(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> out;
    QList<QQuickItem *> pending{root};
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeLast();
        if (!item || !item->isVisible())
            continue;
        if (item->objectName() == name)
            out.append(item);
        const QList<QQuickItem *> children = item->childItems();
        for (auto it = children.crbegin(); it != children.crend(); ++it)
            pending.append(*it);
    }
    return out;
}

// The item's box in the window's coordinates.
inline QRectF itemSceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// Whether a box lies inside another, give or take half a pixel of rounding.
inline bool rectWithin(const QRectF &inner, const QRectF &outer)
{
    return inner.left() >= outer.left() - 0.5 && inner.right() <= outer.right() + 0.5 &&
           inner.top() >= outer.top() - 0.5 && inner.bottom() <= outer.bottom() + 0.5;
}

// Waits until the item stays where it is: pages slide in and rows settle before they are
// measured or clicked.
inline void waitStill(QQuickItem *item)
{
    QPointF last(-1, -1);
    waitUntil([&] {
        const QPointF now = item->mapToScene(QPointF(0, 0));
        const bool still = now == last;
        last = now;
        spin(std::chrono::milliseconds(150));
        return still;
    });
}

// "name at (x, y) w x h", for a failure's message.
inline std::string describeItem(const QQuickItem *item)
{
    const QRectF r = itemSceneRect(item);
    return QStringLiteral("%1 at (%2, %3) %4 x %5")
        .arg(item->objectName())
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .toStdString();
}

} // namespace vesk::test
