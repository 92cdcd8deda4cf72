#include "shown_area.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace vesk {

void ShownArea::setItem(QQuickItem *item)
{
    if (item_ == item)
        return;
    for (const QMetaObject::Connection &connection : std::as_const(itemChanges_))
        disconnect(connection);
    itemChanges_.clear();
    item_ = item;
    if (item_) {
        // A new item is measured at once, before its first frame, and again as it is sized.
        itemChanges_ << connect(item_, &QQuickItem::windowChanged, this, &ShownArea::follow)
                     << connect(item_, &QQuickItem::widthChanged, this, &ShownArea::update)
                     << connect(item_, &QQuickItem::heightChanged, this, &ShownArea::update);
    }
    follow();
    Q_EMIT itemChanged();
}

QRectF ShownArea::measure(const QQuickItem *item)
{
    if (!item)
        return {};
    QRectF area(0, 0, item->width(), item->height());
    if (!item->window())
        return area;
    for (const QQuickItem *above = item->parentItem(); above; above = above->parentItem()) {
        if (above->clip())
            area &= item->mapRectFromItem(above, QRectF(0, 0, above->width(), above->height()));
    }
    return area.isValid() ? area : QRectF();
}

void ShownArea::follow()
{
    disconnect(frames_);
    if (QQuickWindow *window = item_ ? item_->window() : nullptr)
        frames_ = connect(window, &QQuickWindow::afterAnimating, this, &ShownArea::update);
    update();
}

void ShownArea::update()
{
    const QRectF area = measure(item_);
    if (area == area_)
        return;
    area_ = area;
    Q_EMIT areaChanged();
}

} // namespace vesk
