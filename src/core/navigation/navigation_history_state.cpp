/*
 * Answers where a back or forward move would land in a list of visited locations. Both searches
 * walk outwards from the current index past transient entries, and the yes-or-no tests only ask
 * whether a search found one. Changes are made on a copy, so the object they are called on keeps
 * its value.
 */
#include "navigation_history_state.h"

namespace vesk {

namespace {
const QString kNewConversation = QStringLiteral("/ai/conversation/new");
}

bool NavigationHistoryState::isTransient(const QString &location)
{
    // Comparing the end also covers the form inside a project, such as
    // /projects/7/ai/conversation/new.
    return location == QLatin1String("/login") || location.endsWith(kNewConversation);
}

bool NavigationHistoryState::isOpenedConversation(const QString &location)
{
    return location.contains(QLatin1String("/ai/conversation/")) &&
           !location.endsWith(kNewConversation);
}

int NavigationHistoryState::backTarget() const
{
    if (currentIndex <= 0 || currentIndex >= locations.size())
        return -1;
    // With /ai, /ai/conversation/new, /chat and index 2, entry 1 is skipped and the answer is 0.
    for (int i = currentIndex - 1; i >= 0; --i) {
        if (!isTransient(locations.at(i)))
            return i;
    }
    return -1;
}

int NavigationHistoryState::forwardTarget() const
{
    if (currentIndex < 0)
        return -1;
    for (int i = currentIndex + 1; i < locations.size(); ++i) {
        if (!isTransient(locations.at(i)))
            return i;
    }
    return -1;
}

bool NavigationHistoryState::canGoBack() const
{
    return backTarget() >= 0;
}

bool NavigationHistoryState::canGoForward() const
{
    return forwardTarget() >= 0;
}

std::optional<QString> NavigationHistoryState::currentLocation() const
{
    if (currentIndex < 0 || currentIndex >= locations.size())
        return std::nullopt;
    return locations.at(currentIndex);
}

NavigationHistoryState NavigationHistoryState::withLocations(QStringList newLocations) const
{
    NavigationHistoryState copy = *this;
    copy.locations = std::move(newLocations);
    return copy;
}

NavigationHistoryState NavigationHistoryState::withIndex(int index) const
{
    NavigationHistoryState copy = *this;
    // The index is stored unchecked; currentLocation answers nullopt for one outside the list.
    copy.currentIndex = index;
    return copy;
}

} // namespace vesk
