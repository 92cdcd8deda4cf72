#include "navigation_history_view_model.h"

#include <chrono>

namespace vesk {

NavigationHistoryViewModel::NavigationHistoryViewModel(QObject *parent)
    : QObject(parent), clock_([] {
          return std::chrono::duration_cast<std::chrono::microseconds>(
                     std::chrono::steady_clock::now().time_since_epoch())
              .count();
      })
{}

void NavigationHistoryViewModel::setState(NavigationHistoryState state)
{
    if (state == state_)
        return;
    state_ = std::move(state);
    emit stateChanged();
}

void NavigationHistoryViewModel::recordLocation(const QString &location)
{
    if (location == QLatin1String("/login")) {
        reset();
        return;
    }
    if (isHistoryMove_) {
        // The move already set the index; arriving there is not a new visit.
        isHistoryMove_ = false;
        if (state_.currentLocation() != location)
            landedElsewhere(location);
        return;
    }
    if (state_.isEmpty()) {
        setState({{location}, 0});
        return;
    }
    if (state_.currentLocation() == location)
        return;

    // A visit after moving back drops the forward part, as a browser does.
    QStringList kept = state_.locations.mid(0, qMax(0, state_.currentIndex + 1));
    if (NavigationHistoryState::isOpenedConversation(location) && !kept.isEmpty() &&
        NavigationHistoryState::isTransient(kept.last())) {
        kept.last() = location;
    } else {
        kept.append(location);
    }
    const int index = static_cast<int>(kept.size()) - 1;
    setState({std::move(kept), index});
}

// A back or forward move whose entry the redirect sent elsewhere (a mail page whose plan has
// ended, say): the entry becomes what is shown, so that the index names the page on screen; a
// neighbour that already is that page stands for both.
void NavigationHistoryViewModel::landedElsewhere(const QString &location)
{
    QStringList locations = state_.locations;
    int index = state_.currentIndex;
    if (index < 0 || index >= locations.size()) {
        setState({{location}, 0});
        return;
    }
    locations[index] = location;
    if (index > 0 && locations.at(index - 1) == location) {
        locations.removeAt(index);
        --index;
    } else if (index + 1 < locations.size() && locations.at(index + 1) == location) {
        locations.removeAt(index);
    }
    setState({std::move(locations), index});
}

void NavigationHistoryViewModel::reset(const std::optional<QString> &location)
{
    isHistoryMove_ = false;
    lastMoveAt_.reset();
    if (location && !location->isEmpty() && *location != QLatin1String("/login"))
        setState({{*location}, 0});
    else
        setState({});
}

bool NavigationHistoryViewModel::admitMove()
{
    const qint64 now = clock_();
    if (lastMoveAt_ && now - *lastMoveAt_ < kMoveGuardMicros)
        return false;
    // Stamped even when no move follows, so that a refused back also absorbs a quick forward.
    lastMoveAt_ = now;
    return true;
}

void NavigationHistoryViewModel::moveTo(int index,
                                        const std::function<void(const QString &)> &navigate)
{
    isHistoryMove_ = true;
    setState(state_.withIndex(index));
    const QString target = state_.locations.at(index);
    if (navigate)
        navigate(target);
}

void NavigationHistoryViewModel::goBack(const std::function<void(const QString &)> &navigate)
{
    if (!admitMove())
        return;
    const int target = state_.backTarget();
    if (target >= 0)
        moveTo(target, navigate);
}

void NavigationHistoryViewModel::goForward(const std::function<void(const QString &)> &navigate)
{
    if (!admitMove())
        return;
    const int target = state_.forwardTarget();
    if (target >= 0)
        moveTo(target, navigate);
}

const Provider<NavigationHistoryViewModel> navigationHistoryProvider{
    QStringLiteral("navigationHistoryProvider"),
    [](ProviderContainer &) { return std::make_shared<NavigationHistoryViewModel>(); }};

} // namespace vesk
