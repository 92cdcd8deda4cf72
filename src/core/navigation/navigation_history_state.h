#pragma once

#include <QStringList>

#include <optional>

namespace vesk {

// The app's own back-and-forward history: visited location paths, oldest first, and the
// index of the one shown now (-1 for the empty history). Immutable; changed through copies.
struct NavigationHistoryState
{
    QStringList locations;
    int currentIndex = -1;

    // "/login" and the new-conversation pages are never returned to: they are skipped by the
    // back and forward moves and replaced in the history by the conversation they became.
    static bool isTransient(const QString &location);
    // A conversation that exists (not the "new" one).
    static bool isOpenedConversation(const QString &location);

    bool isEmpty() const { return locations.isEmpty(); }
    // An entry before (after) the current one that is not transient exists.
    bool canGoBack() const;
    bool canGoForward() const;
    // Index of the nearest non-transient entry before (after) the current one, or -1.
    int backTarget() const;
    int forwardTarget() const;
    std::optional<QString> currentLocation() const;

    NavigationHistoryState withLocations(QStringList newLocations) const;
    NavigationHistoryState withIndex(int index) const;

    friend bool operator==(const NavigationHistoryState &,
                           const NavigationHistoryState &) = default;
};

} // namespace vesk
