#pragma once

#include "core/app/app_clock.h"

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace vesk {

// The opening and delayed closing of a menu row's side panel (the calendar row of the app
// menu, a pending invitation in the workspace menu). The pointer on the row or on the panel
// opens it; leaving both closes it 150 ms later unless the pointer comes back meanwhile; a tap
// outside, a choice, accept or decline close it at once. The view plays the panel's animation
// in the direction `opening` gives and reports when the closing run has ended.
class HoverMenuController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The panel is in the overlay (until its closing run has ended).
    Q_PROPERTY(bool showing READ showing NOTIFY changed)
    // The animation runs forwards (true) or backwards (false).
    Q_PROPERTY(bool opening READ opening NOTIFY changed)
    Q_PROPERTY(bool closePending READ closePending NOTIFY changed)

public:
    static constexpr int kCloseDelayMs = 150;

    // Views use the system clock; tests pass a clock they move by hand.
    explicit HoverMenuController(QObject *parent = nullptr);
    HoverMenuController(std::shared_ptr<AppClock> clock, QObject *parent = nullptr);

    bool showing() const { return showing_; }
    bool opening() const { return opening_; }
    bool closePending() const { return closeTimer_ != nullptr; }

    // The pointer entered or left the row, or the panel. The panel stays while the pointer is
    // on either, whichever order the two hear of a move straight from one onto the other (Qt
    // tells the item entered before the one left), and closes after the delay once on neither.
    Q_INVOKABLE void pointerOnRow(bool on);
    Q_INVOKABLE void pointerOnPanel(bool on);
    // Cancels a pending close and opens (again).
    Q_INVOKABLE void show();
    // Pointer gone: closes after the delay; `immediately` for a tap outside or a choice.
    Q_INVOKABLE void hide(bool immediately = false);
    // A tap on an invitation row: opens a closed panel, closes an open one at once.
    Q_INVOKABLE void toggle();
    // The view's closing run has reached its start: the panel leaves the overlay.
    Q_INVOKABLE void closingFinished();

    // Whether an invitation's panel opens upwards: when the room from the row's top to the
    // window's bottom is under 304 and also under the room above the row's bottom.
    Q_INVOKABLE static bool opensUpwards(double rowTop, double rowHeight, double windowHeight);
    // Where the panel's top-left corner goes, in window coordinates. The calendar panel sits 6
    // beside the row's end edge, level with its top.
    Q_INVOKABLE static QPointF calendarPanelPosition(const QRectF &row, double panelWidth,
                                                     bool rightToLeft);
    // An invitation's panel sits 20 beside the row's end edge: from the row's top downwards,
    // or upwards with its bottom 12 below the row's bottom.
    Q_INVOKABLE static QPointF invitationPanelPosition(const QRectF &row, const QSizeF &panel,
                                                       double windowHeight, bool rightToLeft);

Q_SIGNALS:
    void changed();

private:
    void cancelClose();
    void set(bool showing, bool opening);

    std::shared_ptr<AppClock> clock_;
    std::unique_ptr<QObject> closeTimer_;
    quint64 closeToken_ = 0;
    bool onRow_ = false;
    bool onPanel_ = false;
    bool showing_ = false;
    bool opening_ = false;
};

} // namespace vesk
