#pragma once

#include "core/providers/provider_container.h"
#include "navigation_history_state.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace vesk {

// Owns the navigation history of one provider container. The router records every location
// it finally shows; back and forward moves walk the history and tell the router where to go.
// Outlives router rebuilds (signing in or out), but showing "/login" clears it.
class NavigationHistoryViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("One history per window, made with the router")
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY stateChanged)
    Q_PROPERTY(bool canGoForward READ canGoForward NOTIFY stateChanged)

public:
    // Requests closer than this to the previous move are dropped: they are double clicks or
    // the key repeat of a held shortcut.
    static constexpr qint64 kMoveGuardMicros = 300'000;

    // Monotonic microseconds; replaceable so that tests control the guard interval.
    using Clock = std::function<qint64()>;

    explicit NavigationHistoryViewModel(QObject *parent = nullptr);

    const NavigationHistoryState &state() const { return state_; }
    bool isHistoryMove() const { return isHistoryMove_; }
    std::optional<qint64> lastMoveAt() const { return lastMoveAt_; }
    bool canGoBack() const { return state_.canGoBack(); }
    bool canGoForward() const { return state_.canGoForward(); }

    void setClock(Clock clock) { clock_ = std::move(clock); }

    // Adds a location the router has shown.
    void recordLocation(const QString &location);
    // Forgets the moves; the history becomes ([location], 0) for a real location, else empty.
    void reset(const std::optional<QString> &location = std::nullopt);

    // Moves to the nearest earlier (later) non-transient entry and asks `navigate` to show it.
    void goBack(const std::function<void(const QString &)> &navigate);
    void goForward(const std::function<void(const QString &)> &navigate);

signals:
    void stateChanged();

private:
    void setState(NavigationHistoryState state);
    // Applies the 300 ms guard and stamps the time; false when the request is dropped.
    bool admitMove();
    void moveTo(int index, const std::function<void(const QString &)> &navigate);
    void landedElsewhere(const QString &location);

    NavigationHistoryState state_;
    bool isHistoryMove_ = false;
    std::optional<qint64> lastMoveAt_;
    Clock clock_;
};

// One history per provider container, kept for its whole life so that a router started over
// after signing in or out still has it.
extern const Provider<NavigationHistoryViewModel> navigationHistoryProvider;

} // namespace vesk
