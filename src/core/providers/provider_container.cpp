/*
 * Builds the objects of a window on their first read, shares them with later readers and tears
 * them down in reverse order of creation. A read ends in obtain, which answers from entries_ or
 * runs the override or the provider's own create; that callback may read further providers, so
 * obtain nests. While it does, creating_ holds the keys under way, and meeting one of them again
 * is a cycle.
 */
#include "provider_container.h"

#include <algorithm>

namespace vesk {

ProviderContainer::ProviderContainer(std::vector<ProviderOverride> overrides,
                                     std::vector<std::shared_ptr<ProviderObserver>> observers)
    : observers_(std::move(observers))
{
    // When two overrides name the same provider, the later one in the list wins.
    for (ProviderOverride &o : overrides)
        overrides_[o.provider] = std::move(o);
}

ProviderContainer::~ProviderContainer()
{
    dispose();
}

std::shared_ptr<void>
ProviderContainer::obtain(const Key &key, const QString &name,
                          const std::function<std::shared_ptr<void>(ProviderContainer &)> &create,
                          std::function<void(void *)> dispose)
{
    if (auto it = entries_.find(key); it != entries_.end())
        return it->second.value;
    // Key has only an ordering, so two keys are equal when neither is less.
    const auto inProgress = [&](const Key &k) { return !(k < key) && !(key < k); };
    if (std::any_of(creating_.begin(), creating_.end(), inProgress))
        throw ProviderCycleError("provider cycle through " + name.toStdString());

    creating_.push_back(key);
    std::shared_ptr<void> value;
    try {
        // Families are overridden as a whole (by the family's address), like single providers.
        const auto override = overrides_.find(key.provider);
        value = override != overrides_.end() ? override->second.create(*this) : create(*this);
    } catch (const ProviderCycleError &) {
        // Each nested obtain takes its own key off as the cycle error passes up; observers are not
        // told of it.
        creating_.pop_back();
        throw;
    } catch (const std::exception &error) {
        creating_.pop_back();
        for (const auto &observer : observers_)
            observer->providerDidFail(name, QString::fromUtf8(error.what()), {});
        throw;
    } catch (...) {
        creating_.pop_back();
        for (const auto &observer : observers_)
            observer->providerDidFail(name, QStringLiteral("unknown error"), {});
        throw;
    }
    creating_.pop_back();
    // Numbered only after create has returned: if A reads B while being built, B gets 0 and A gets
    // 1, so A goes first in dispose.
    entries_[key] = Entry{value, name, std::move(dispose), nextOrder_++};
    for (const auto &observer : observers_)
        observer->didAddProvider(name);
    return value;
}

void ProviderContainer::disposeEntry(Entry &entry)
{
    // The provider's dispose callback runs on a value supplied by an override too.
    if (entry.dispose && entry.value) {
        try {
            entry.dispose(entry.value.get());
        } catch (...) {
            // Disposal must reach every other provider; a failing one is only reported.
            for (const auto &observer : observers_)
                observer->providerDidFail(entry.name, QStringLiteral("failure while disposing"),
                                          {});
        }
    }
    for (const auto &observer : observers_)
        observer->didDisposeProvider(entry.name);
    // Drops only the container's share; a reader that kept a shared pointer still holds the
    // object.
    entry.value.reset();
}

void ProviderContainer::disposeKey(const Key &key)
{
    auto it = entries_.find(key);
    if (it == entries_.end())
        return;
    // Taken out of the map before its callback runs, so a read from that callback cannot find the
    // entry being disposed.
    Entry entry = std::move(it->second);
    entries_.erase(it);
    disposeEntry(entry);
}

void ProviderContainer::dispose()
{
    // Newest first: an object may hold on to those that were created to build it.
    while (!entries_.empty()) {
        auto newest =
            std::max_element(entries_.begin(), entries_.end(), [](const auto &a, const auto &b) {
                return a.second.order < b.second.order;
            });
        // The newest is searched again on each pass, so an object created by a dispose callback is
        // disposed as well.
        Entry entry = std::move(newest->second);
        entries_.erase(newest);
        disposeEntry(entry);
    }
}

} // namespace vesk
