/*
 * Tracks a side panel through closed, open and closing as two flags, showing_ and opening_, plus
 * an optional delayed close. Pointer events and taps end in show() or hide(); closing only turns
 * opening_ off, and the panel stays showing until the view calls closingFinished().
 */
#include "hover_menu_controller.h"

#include <chrono>

namespace vesk {

HoverMenuController::HoverMenuController(QObject *parent)
    : HoverMenuController(AppClock::system(), parent)
{}

HoverMenuController::HoverMenuController(std::shared_ptr<AppClock> clock, QObject *parent)
    : QObject(parent), clock_(std::move(clock))
{}

void HoverMenuController::set(bool showing, bool opening)
{
    if (showing == showing_ && opening == opening_)
        return;
    showing_ = showing;
    opening_ = opening;
    Q_EMIT changed();
}

void HoverMenuController::cancelClose()
{
    if (!closeTimer_)
        return;
    closeTimer_.reset();
    Q_EMIT changed();
}

// Moving from row to panel works in either order: if the panel's enter comes first, this leave
// finds onPanel_ set and does nothing; if the leave comes first, the enter cancels the close it
// started.
void HoverMenuController::pointerOnRow(bool on)
{
    onRow_ = on;
    if (on)
        show();
    else if (!onPanel_)
        hide(false);
}

void HoverMenuController::pointerOnPanel(bool on)
{
    onPanel_ = on;
    if (on)
        show();
    else if (!onRow_)
        hide(false);
}

void HoverMenuController::show()
{
    cancelClose();
    set(true, true);
}

void HoverMenuController::hide(bool immediately)
{
    // Dropping the earlier timer first means a repeated hide waits the full delay again.
    cancelClose();
    if (immediately) {
        set(showing_, false);
        return;
    }
    // A single shot on the clock's periodic timer: the handle goes with its first tick, later
    // (a timer must not be deleted inside its own tick), so the token keeps a second one out.
    const quint64 token = ++closeToken_;
    closeTimer_ = clock_->startPeriodic(std::chrono::milliseconds(kCloseDelayMs), [this, token] {
        if (token != closeToken_ || !closeTimer_)
            return;
        closeTimer_.release()->deleteLater();
        set(showing_, false);
        // set() stays silent when the panel was already closing, yet closePending has just turned
        // false.
        Q_EMIT changed();
    });
    Q_EMIT changed();
}

void HoverMenuController::toggle()
{
    // A panel still playing its closing run counts as closed, so a tap opens it again.
    if (showing_ && opening_)
        hide(true);
    else
        show();
}

void HoverMenuController::closingFinished()
{
    // A late report from a run that was reversed by show() is ignored.
    if (!opening_)
        set(false, false);
}

bool HoverMenuController::opensUpwards(double rowTop, double rowHeight, double windowHeight)
{
    const double below = windowHeight - rowTop;
    const double above = rowTop + rowHeight;
    // With a row at 600, 40 high, in a window of 800, below is 200 and above is 640, so it opens
    // upwards.
    return below < 304 && below < above;
}

} // namespace vesk

namespace vesk {

QPointF HoverMenuController::calendarPanelPosition(const QRectF &row, double panelWidth,
                                                   bool rightToLeft)
{
    const double x = rightToLeft ? row.left() - 6 - panelWidth : row.right() + 6;
    return {x, row.top()};
}

QPointF HoverMenuController::invitationPanelPosition(const QRectF &row, const QSizeF &panel,
                                                     double windowHeight, bool rightToLeft)
{
    const double x = rightToLeft ? row.left() - 20 - panel.width() : row.right() + 20;
    // For that row and a panel 200 high, the top lands at 640 + 12 - 200 = 452.
    if (opensUpwards(row.top(), row.height(), windowHeight))
        return {x, row.bottom() + 12 - panel.height()};
    return {x, row.top()};
}

} // namespace vesk
