#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QQmlEngine>
#include <QRectF>
#include <QTimer>
#include <QVariantMap>

#include <functional>

namespace vesk {

// The hover timings of the context menu's "explain in a conversation" entry and where its
// submenu stands. Hovering the entry opens the submenu after 150 ms, but not before 200 ms
// have passed since the entry was first shown (a pointer resting where the menu opened does
// not open it); a tap opens it at once. Leaving the entry or the submenu closes it after
// 280 ms unless the pointer comes back meanwhile.
class ExplainInAiChatSubmenuState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool open READ isOpen NOTIFY openChanged)

public:
    static constexpr int kOpenDelayMs = 150;
    static constexpr int kCloseDelayMs = 280;
    // Hovers this soon after the entry appeared do not open the submenu.
    static constexpr int kSettleMs = 199;
    static constexpr double kWidth = 250;
    static constexpr double kMaxHeight = 280;
    static constexpr double kGap = 10;

    explicit ExplainInAiChatSubmenuState(QObject *parent = nullptr);

    bool isOpen() const { return open_; }
    bool openPending() const { return openTimer_.isActive(); }
    bool closePending() const { return closeTimer_.isActive(); }

    // The entry's pointer events.
    Q_INVOKABLE void entryEntered() { requestOpen(); }
    Q_INVOKABLE void entryMoved();
    Q_INVOKABLE void entryExited();
    Q_INVOKABLE void entryTapped();
    // The submenu's.
    Q_INVOKABLE void submenuEntered();
    Q_INVOKABLE void submenuExited() { scheduleClose(); }
    // A conversation was picked, or the menu closes.
    Q_INVOKABLE void hide();

    // The submenu's box for n conversations next to the entry's box (screen or window
    // coordinates, `screen` the size around them): as tall as its rows (30 each, 2 apart, 12
    // of padding) within 40..292, its bottom level with the entry's, 8 inside the top and 12
    // inside the bottom; beside the entry on the side away from the menu's start, within 8 of
    // the edges. An entry without a box gives an empty rect.
    static QRectF placement(const QRectF &entry, const QSizeF &screen, int count, bool rightToLeft);
    Q_INVOKABLE QRectF place(const QRectF &entry, const QSizeF &screen, int count,
                             bool rightToLeft) const
    {
        return placement(entry, screen, count, rightToLeft);
    }

    // Tests move the time since the entry was first shown.
    void setElapsed(std::function<qint64()> elapsed) { elapsed_ = std::move(elapsed); }

Q_SIGNALS:
    void openChanged();

private:
    void requestOpen();
    void scheduleClose();
    void setOpen(bool open);

    bool open_ = false;
    QElapsedTimer shown_;
    std::function<qint64()> elapsed_;
    QTimer openTimer_;
    QTimer closeTimer_;
};

} // namespace vesk
