#include "on_screen.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace vesk {

OnScreen::OnScreen(QObject *parent) : QObject(parent), item_(qobject_cast<QQuickItem *>(parent))
{
    if (item_)
        connect(item_, &QQuickItem::windowChanged, this, &OnScreen::rewire);
    rewire();
}

OnScreen *OnScreen::qmlAttachedProperties(QObject *object)
{
    return new OnScreen(object);
}

void OnScreen::rewire()
{
    for (const QMetaObject::Connection &connection : std::as_const(chain_))
        disconnect(connection);
    chain_.clear();
    for (QQuickItem *item = item_; item; item = item->parentItem()) {
        chain_ << connect(item, &QQuickItem::visibleChanged, this, &OnScreen::recompute)
               << connect(item, &QQuickItem::opacityChanged, this, &OnScreen::recompute)
               << connect(item, &QQuickItem::parentChanged, this, &OnScreen::rewire);
    }
    if (QQuickWindow *window = item_ ? item_->window() : nullptr)
        chain_ << connect(window, &QWindow::visibilityChanged, this, &OnScreen::recompute);
    recompute();
}

void OnScreen::recompute()
{
    bool shown = item_ && item_->window() && item_->window()->isVisible() &&
                 item_->window()->visibility() != QWindow::Minimized;
    for (QQuickItem *item = item_; shown && item; item = item->parentItem())
        shown = item->isVisible() && item->opacity() > 0;
    if (shown == shown_)
        return;
    shown_ = shown;
    Q_EMIT shownChanged();
}

} // namespace vesk
