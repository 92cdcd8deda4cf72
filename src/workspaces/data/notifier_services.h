#pragma once

#include <memory>
#include <stdexcept>

namespace vesk {

class AppLogger;
class ProviderContainer;
class ShellRepository;

// Reading a service before the notifier was built or after it was disposed: a programming
// error, never a state the app recovers from.
class NotifierStateError : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

// How a view model or notifier reaches the shell's services through its own container: the
// container that builds the notifier attaches it, its disposal detaches it.
class NotifierServices
{
public:
    void attach(ProviderContainer &container) { container_ = &container; }
    void detach() { container_ = nullptr; }
    bool isAttached() const { return container_ != nullptr; }

    // Both throw NotifierStateError while detached.
    ShellRepository &shellRepository() const;
    AppLogger &logger() const;

private:
    ProviderContainer &container() const;

    ProviderContainer *container_ = nullptr;
};

} // namespace vesk
