#pragma once

#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <typeinfo>
#include <vector>

namespace vesk {

class ProviderContainer;

// How a process-wide object of a window comes into being. Declare one as a long-lived constant
// (its address is its identity) and read it through a container:
//
//   const Provider<ShellViewModel> shellViewModelProvider{"shellViewModelProvider",
//       [](ProviderContainer &c) { return std::make_shared<ShellViewModel>(...); }};
//   auto &shell = container.read(shellViewModelProvider);
template <typename T> struct Provider
{
    QString name;
    std::function<std::shared_ptr<T>(ProviderContainer &)> create;
    // Runs when the container (or an explicit invalidate) disposes the object.
    std::function<void(T &)> dispose = {};
};

// The same, for a family of objects keyed by an identifier (one view model per room, per task).
template <typename T> struct FamilyProvider
{
    QString name;
    std::function<std::shared_ptr<T>(ProviderContainer &, const QString &key)> create;
    std::function<void(T &)> dispose = {};
};

// Watches what a container does; the crash-report observer reacts to failures.
class ProviderObserver
{
public:
    virtual ~ProviderObserver() = default;
    virtual void didAddProvider(const QString &name) { Q_UNUSED(name); }
    virtual void providerDidFail(const QString &name, const QString &error, const QString &stack)
    {
        Q_UNUSED(name);
        Q_UNUSED(error);
        Q_UNUSED(stack);
    }
    virtual void didDisposeProvider(const QString &name) { Q_UNUSED(name); }
};

// One replacement fixed when the container is made (the start's logger, the signed-in flag
// found at start, a fake repository in a test).
struct ProviderOverride
{
    const void *provider = nullptr;
    std::function<std::shared_ptr<void>(ProviderContainer &)> create;
};

template <typename T>
ProviderOverride overrideWithValue(const Provider<T> &provider, std::shared_ptr<T> value)
{
    return {&provider, [value](ProviderContainer &) { return std::shared_ptr<void>(value); }};
}

template <typename T>
ProviderOverride overrideWith(const Provider<T> &provider,
                              std::function<std::shared_ptr<T>(ProviderContainer &)> create)
{
    return {&provider, [create](ProviderContainer &c) { return std::shared_ptr<void>(create(c)); }};
}

// Reading a provider that is being created (directly or through others) is a wiring error.
class ProviderCycleError : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

// The objects of one window: each provider's object is created on its first read and then shared
// by every reader; they are disposed with the container, newest first, so that nothing outlives
// what it was built from. Windows do not share containers.
class ProviderContainer
{
public:
    explicit ProviderContainer(std::vector<ProviderOverride> overrides = {},
                               std::vector<std::shared_ptr<ProviderObserver>> observers = {});
    ~ProviderContainer();
    ProviderContainer(const ProviderContainer &) = delete;
    ProviderContainer &operator=(const ProviderContainer &) = delete;

    template <typename T> T &read(const Provider<T> &provider) { return *readShared(provider); }

    template <typename T> std::shared_ptr<T> readShared(const Provider<T> &provider)
    {
        return std::static_pointer_cast<T>(obtain(
            Key{&provider, {}}, nameOf<T>(provider.name),
            [&](ProviderContainer &c) { return std::shared_ptr<void>(provider.create(c)); },
            disposer(provider.dispose)));
    }

    template <typename T> T &family(const FamilyProvider<T> &provider, const QString &key)
    {
        return *std::static_pointer_cast<T>(obtain(
            Key{&provider, key},
            nameOf<T>(provider.name) + QLatin1Char('(') + key + QLatin1Char(')'),
            [&](ProviderContainer &c) { return std::shared_ptr<void>(provider.create(c, key)); },
            disposer(provider.dispose)));
    }

    template <typename T> bool exists(const Provider<T> &provider) const
    {
        return entries_.count(Key{&provider, {}}) > 0;
    }

    // Disposes one provider's object; the next read creates it again.
    template <typename T> void invalidate(const Provider<T> &provider)
    {
        disposeKey(Key{&provider, {}});
    }
    template <typename T> void invalidate(const FamilyProvider<T> &provider, const QString &key)
    {
        disposeKey(Key{&provider, key});
    }

    // Disposes everything, newest first. The destructor calls it.
    void dispose();

private:
    struct Key
    {
        const void *provider;
        QString family;
        bool operator<(const Key &other) const
        {
            return provider != other.provider ? std::less<const void *>()(provider, other.provider)
                                              : family < other.family;
        }
    };
    struct Entry
    {
        std::shared_ptr<void> value;
        QString name;
        std::function<void(void *)> dispose;
        quint64 order = 0;
    };

    template <typename T> static QString nameOf(const QString &name)
    {
        // A provider without a name is known by its type.
        return name.isEmpty() ? QString::fromLatin1(typeid(T).name()) : name;
    }
    template <typename T>
    static std::function<void(void *)> disposer(const std::function<void(T &)> &dispose)
    {
        if (!dispose)
            return {};
        return [dispose](void *value) { dispose(*static_cast<T *>(value)); };
    }

    std::shared_ptr<void>
    obtain(const Key &key, const QString &name,
           const std::function<std::shared_ptr<void>(ProviderContainer &)> &create,
           std::function<void(void *)> dispose);
    void disposeKey(const Key &key);
    void disposeEntry(Entry &entry);

    std::map<const void *, ProviderOverride> overrides_;
    std::vector<std::shared_ptr<ProviderObserver>> observers_;
    std::map<Key, Entry> entries_;
    std::vector<Key> creating_;
    quint64 nextOrder_ = 0;
};

} // namespace vesk
