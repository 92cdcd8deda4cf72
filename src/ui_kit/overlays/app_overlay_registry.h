#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>

#include <functional>
#include <vector>

namespace vesk {

// The set of close actions of the open pop-ups (header panels, menus, the AI
// prompt's pop-ups). A pop-up that opens closes all the others first, so at most one is
// visible. An entry is keyed by the pop-up object that owns it: registering the same pop-up
// twice keeps one entry, and a pop-up that is destroyed while open drops out by itself.
class AppOverlayRegistry : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // No default constructor: Qt 6.4 would prefer it to create(), and each engine would get
    // a set of its own instead of the one the composition root lends every window.
    explicit AppOverlayRegistry(QObject *parent);
    static AppOverlayRegistry *create(QQmlEngine *engine, QJSEngine *);

    // From C++: any close action, keyed by its owner.
    void registerOverlay(QObject *owner, std::function<void()> close);
    // From QML: the owner's own close() is the action.
    Q_INVOKABLE void registerOverlay(QObject *owner);
    Q_INVOKABLE void unregisterOverlay(QObject *owner);
    // Runs the close action of every registered pop-up except the caller's own. Works on a
    // copy, so an action that unregisters itself does not disturb the loop, and a failing
    // action does not stop the others.
    Q_INVOKABLE void dismissOtherOverlays(QObject *except = nullptr);
    // The popup protocol in one call: close the others, then register.
    Q_INVOKABLE void opened(QObject *owner);

    Q_INVOKABLE int count() const { return int(entries_.size()); }
    bool contains(QObject *owner) const;
    void clear();

private:
    struct Entry
    {
        QObject *key = nullptr;
        QPointer<QObject> owner;
        std::function<void()> close;
        // The watch of the owner's end; unregistering ends it, so that a pop-up opened and
        // closed many times does not pile up connections.
        QMetaObject::Connection destroyedWatch;
    };
    std::vector<Entry> entries_;
};

} // namespace vesk
