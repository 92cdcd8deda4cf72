/*
 * Two single-shot timers turn the pointer's moves over a menu entry and its submenu into one open
 * flag, and a static calculation gives the submenu's box. Arriving stops a pending close and
 * leaving the entry stops a pending open, so a late timeout cannot undo the pointer's last move.
 */
#include "explain_in_ai_chat_submenu_state.h"

#include <algorithm>

namespace vesk {

ExplainInAiChatSubmenuState::ExplainInAiChatSubmenuState(QObject *parent) : QObject(parent)
{
    shown_.start();
    elapsed_ = [this] { return shown_.elapsed(); };
    openTimer_.setSingleShot(true);
    openTimer_.setInterval(kOpenDelayMs);
    closeTimer_.setSingleShot(true);
    closeTimer_.setInterval(kCloseDelayMs);
    connect(&openTimer_, &QTimer::timeout, this, [this] { setOpen(true); });
    connect(&closeTimer_, &QTimer::timeout, this, [this] { setOpen(false); });
}

void ExplainInAiChatSubmenuState::setOpen(bool open)
{
    if (open_ == open)
        return;
    open_ = open;
    Q_EMIT openChanged();
}

void ExplainInAiChatSubmenuState::requestOpen()
{
    closeTimer_.stop();
    if (!open_ && elapsed_() > kSettleMs)
        openTimer_.start();
}

// Catches a pointer already inside when the settle time ends: an enter at 180 ms is refused, a
// move at 210 ms starts the delay. A running timer is left alone, or steady movement would keep
// postponing the opening.
void ExplainInAiChatSubmenuState::entryMoved()
{
    if (!open_ && !openTimer_.isActive())
        requestOpen();
}

void ExplainInAiChatSubmenuState::entryExited()
{
    openTimer_.stop();
    scheduleClose();
}

void ExplainInAiChatSubmenuState::entryTapped()
{
    openTimer_.stop();
    closeTimer_.stop();
    setOpen(true);
}

void ExplainInAiChatSubmenuState::submenuEntered()
{
    closeTimer_.stop();
}

void ExplainInAiChatSubmenuState::scheduleClose()
{
    closeTimer_.start();
}

void ExplainInAiChatSubmenuState::hide()
{
    openTimer_.stop();
    closeTimer_.stop();
    setOpen(false);
}

QRectF ExplainInAiChatSubmenuState::placement(const QRectF &entry, const QSizeF &screen, int count,
                                              bool rightToLeft)
{
    if (entry.isEmpty())
        return {};
    const int n = std::max(count, 0);
    // Three rows need 30 * 3 + 12 + 2 * 2 = 106; no rows give 12, which the clamp raises to 40.
    const double rows = 30.0 * n + 12 + (n >= 2 ? 2.0 * (n - 1) : 0);
    const double height = std::clamp(rows, 40.0, kMaxHeight + 12);
    const double top =
        std::clamp(entry.bottom() - height, 8.0, std::max(8.0, screen.height() - height - 12));
    const double wanted = rightToLeft ? entry.left() - (kWidth + kGap) : entry.right();
    const double left = std::clamp(wanted, 8.0, std::max(8.0, screen.width() - (kWidth + kGap)));
    return {left, top, kWidth + kGap, height};
}

} // namespace vesk
