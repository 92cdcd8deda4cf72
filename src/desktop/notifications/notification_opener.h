#pragma once

#include <QString>

#include <functional>

namespace vesk {

// The tap handler the main layout installs in the notification service: brings the window
// forward and opens what a clicked notification is about, through the shell's module choice,
// the chat's active room and the router.
class NotificationOpener
{
public:
    struct Hooks
    {
        // False once the layout is gone; nothing happens then.
        std::function<bool()> isMounted{};
        // Restore, show and focus, started without waiting.
        std::function<void()> bringForward{};
        std::function<void(const QString &module)> selectModule{};
        // Makes the room the chat's active one and starts its loading; empty while the chat
        // has no view model to hand it to (the location carries the room too).
        std::function<void(const QString &roomId)> openRoom{};
        // Replaces the current location.
        std::function<void(const QString &location)> navigate{};
    };

    explicit NotificationOpener(Hooks hooks) : hooks_(std::move(hooks)) {}

    // Never throws: a failure on the way ends at "/ai".
    void open(const QString &payload) const;

private:
    Hooks hooks_;
};

} // namespace vesk
