/*
 * Derives what a refresh pill shows from its ShellChrome and two flags of its own, hovered_ and
 * refreshing_. Nothing derived is stored: each signal from the chrome is passed on as changed(),
 * and QML rereads the getters. A tap runs refresh(), which holds refreshing_ from before its first
 * wait until its end.
 */
#include "refresh_pill_state.h"

#include "shell_chrome.h"

namespace vesk {

RefreshPillState::RefreshPillState(QObject *parent) : QObject(parent) {}

void RefreshPillState::setChrome(ShellChrome *chrome)
{
    if (chrome_ == chrome)
        return;
    // Both connections to the old chrome must go, or it would keep driving this pill. The early
    // return above likewise keeps one chrome from being connected twice.
    if (chrome_)
        disconnect(chrome_, nullptr, this, nullptr);
    chrome_ = chrome;
    if (chrome_) {
        connect(chrome_, &ShellChrome::connectivityChanged, this, &RefreshPillState::changed);
        connect(chrome_, &ShellChrome::busyChanged, this, &RefreshPillState::changed);
    }
    Q_EMIT changed();
}

void RefreshPillState::setOnlyWhenOffline(bool only)
{
    if (onlyWhenOffline_ == only)
        return;
    onlyWhenOffline_ = only;
    Q_EMIT changed();
}

void RefreshPillState::setHovered(bool hovered)
{
    if (hovered_ == hovered || (hovered && !clickable()))
        return;
    hovered_ = hovered;
    Q_EMIT changed();
}

bool RefreshPillState::offline() const
{
    return chrome_ && chrome_->offline();
}

bool RefreshPillState::checking() const
{
    return chrome_ && chrome_->checking();
}

bool RefreshPillState::busy() const
{
    if (refreshing_)
        return true;
    if (!chrome_)
        return false;
    // A connection check blocks the pill only while offline; one that runs while online leaves it
    // clickable.
    return chrome_->refreshInProgress() || chrome_->shellLoading() ||
           (chrome_->offline() && chrome_->checking());
}

QString RefreshPillState::labelKey() const
{
    if (!offline())
        return {};
    if (checking())
        return QStringLiteral("sidebar.offline_checking");
    // offline() is true only with a chrome set, so chrome_ needs no test here. A running check
    // takes precedence over the VPN text.
    if (chrome_->vpnActive())
        return QStringLiteral("shell.offline_warning_pill_vpn");
    return QStringLiteral("shell.offline_warning_pill");
}

QString RefreshPillState::tooltipKey() const
{
    if (offline())
        return checking() ? QStringLiteral("sidebar.offline_checking")
                          : QStringLiteral("sidebar.offline_tooltip");
    return clickable() ? QStringLiteral("shell.refresh") : QString();
}

QString RefreshPillState::shortcut() const
{
    return !offline() && clickable() ? QStringLiteral("Ctrl R") : QString();
}

void RefreshPillState::setRefreshing(bool refreshing)
{
    if (refreshing_ == refreshing)
        return;
    refreshing_ = refreshing;
    // A pill that becomes busy under the pointer loses its highlight; it comes back only with
    // the next enter.
    if (refreshing_)
        hovered_ = false;
    Q_EMIT changed();
}

void RefreshPillState::tap()
{
    refresh();
}

QCoro::Task<> RefreshPillState::refresh()
{
    // The coroutine stays with the chrome it started on, even if setChrome() swaps it during a
    // wait.
    QPointer<ShellChrome> chrome = chrome_;
    if (!chrome || busy())
        co_return;
    QPointer<RefreshPillState> self(this);
    const bool shownOffline = chrome->offline();
    // Set before the first wait, so a second tap finds busy() true and is refused.
    setRefreshing(true);
    if (shownOffline) {
        const bool reached = co_await chrome->checkConnection();
        Q_UNUSED(reached);
        if (!self)
            co_return;
    }
    // The refresh follows whether or not the check reached the backend. If the chrome has gone it
    // is skipped, but refreshing_ is still cleared below.
    if (chrome) {
        const bool refreshed = co_await chrome->refreshWithToast();
        Q_UNUSED(refreshed);
    }
    if (self)
        setRefreshing(false);
}

} // namespace vesk
