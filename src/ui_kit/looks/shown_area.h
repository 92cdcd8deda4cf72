#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QRectF>

class QQuickItem;

namespace vesk {

// The part of an item that can be seen, in the item's own coordinates: its bounds cut by every
// clipping item above it (not by the window, so that a picture grabbed of a view larger than
// its window still holds all of it). A long piece of content inside a scrolling view
// hides its parts outside this area, so that each frame draws what is on screen, not the whole
// of it (Qt Quick draws every visible item, clipped or not). It is measured as each frame
// begins, so a scroll hides and shows parts in the frame that moves them; a window at rest
// measures nothing. Outside a window the area is the whole item; an item wholly out of sight
// has an empty one.
//
//     ShownArea { id: shown; item: column }
//     visible: shown.area.height > 0 && y + height >= shown.area.y
//              && y <= shown.area.y + shown.area.height
class ShownArea : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *item READ item WRITE setItem NOTIFY itemChanged)
    Q_PROPERTY(QRectF area READ area NOTIFY areaChanged)

public:
    using QObject::QObject;

    QQuickItem *item() const { return item_; }
    void setItem(QQuickItem *item);
    QRectF area() const { return area_; }

    // The part of `item` that can be seen, as described above.
    static QRectF measure(const QQuickItem *item);

Q_SIGNALS:
    void itemChanged();
    void areaChanged();

private:
    void follow();
    void update();

    QPointer<QQuickItem> item_;
    QList<QMetaObject::Connection> itemChanges_;
    QMetaObject::Connection frames_;
    QRectF area_;
};

} // namespace vesk
