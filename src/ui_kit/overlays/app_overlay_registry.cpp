#include "app_overlay_registry.h"

#include "core/providers/engine_services.h"

#include <QDebug>
#include <QMetaObject>

#include <algorithm>
#include <exception>

namespace vesk {

AppOverlayRegistry::AppOverlayRegistry(QObject *parent) : QObject(parent) {}

AppOverlayRegistry *AppOverlayRegistry::create(QQmlEngine *engine, QJSEngine *)
{
    // The composition root's one set, shared by every window of the process; no engine may
    // delete it.
    auto &registry = EngineServices::of(engine).get<AppOverlayRegistry>();
    QJSEngine::setObjectOwnership(&registry, QJSEngine::CppOwnership);
    return &registry;
}

bool AppOverlayRegistry::contains(QObject *owner) const
{
    return std::any_of(entries_.begin(), entries_.end(),
                       [owner](const Entry &e) { return e.key == owner; });
}

void AppOverlayRegistry::registerOverlay(QObject *owner, std::function<void()> close)
{
    if (!owner || contains(owner))
        return;
    // A pop-up destroyed while open drops out by itself.
    const QMetaObject::Connection watch =
        connect(owner, &QObject::destroyed, this, [this, owner] { unregisterOverlay(owner); });
    entries_.push_back({owner, owner, std::move(close), watch});
}

void AppOverlayRegistry::registerOverlay(QObject *owner)
{
    if (!owner)
        return;
    QPointer<QObject> guard(owner);
    registerOverlay(owner, [guard] {
        if (!guard)
            return;
        if (!QMetaObject::invokeMethod(guard, "close"))
            throw std::runtime_error("the pop-up has no close()");
    });
}

void AppOverlayRegistry::unregisterOverlay(QObject *owner)
{
    const auto gone = std::remove_if(entries_.begin(), entries_.end(),
                                     [owner](const Entry &e) { return e.key == owner; });
    for (auto entry = gone; entry != entries_.end(); ++entry)
        disconnect(entry->destroyedWatch);
    entries_.erase(gone, entries_.end());
}

void AppOverlayRegistry::clear()
{
    for (const Entry &entry : entries_)
        disconnect(entry.destroyedWatch);
    entries_.clear();
}

void AppOverlayRegistry::dismissOtherOverlays(QObject *except)
{
    const std::vector<Entry> copy = entries_;
    for (const Entry &entry : copy) {
        if (entry.key == except)
            continue;
        try {
            if (entry.close)
                entry.close();
        } catch (const std::exception &e) {
            qDebug().noquote() << "Error dismissing overlay: " + QString::fromUtf8(e.what());
        } catch (...) {
            qDebug().noquote() << "Error dismissing overlay: unknown error";
        }
    }
}

void AppOverlayRegistry::opened(QObject *owner)
{
    dismissOtherOverlays(owner);
    registerOverlay(owner);
}

} // namespace vesk
