#pragma once

#include <QString>

#include <optional>

namespace vesk {

// Where a clicked notification leads: the module to select (none for an in-app address that
// is opened as it stands) and the location to go to. A chat target also names its room, which
// the chat makes active before the location shows it.
struct NotificationTarget
{
    std::optional<QString> module;
    QString location;
    QString roomId;

    // Decides the target of a notification's payload text: a JSON object as the notifications
    // socket and the task reminders build it, or any other text, which then serves as the
    // address. Identifiers that are not made only of letters, digits, "_" and "-" are treated
    // as missing, so that no path or query of the server's choosing reaches the router.
    static NotificationTarget resolve(const QString &payload);

    // The identifier rule above.
    static bool isSafeId(const QString &id);

    friend bool operator==(const NotificationTarget &, const NotificationTarget &) = default;
};

} // namespace vesk
