#pragma once

#include <QJsonObject>

namespace vesk {

// The mailbox counters. All zero stands for no known counters.
struct MailCounts
{
    qint64 inboxUnread = 0;
    qint64 inboxTotal = 0;
    // Letters waiting for the user's paraf.
    qint64 paraf = 0;
    qint64 outbox = 0;
    qint64 archived = 0;

    // Reads the object itself, or its member "counts" when that is an object.
    static MailCounts fromJson(const QJsonObject &json);
    bool isEmpty() const { return *this == MailCounts{}; }

    friend bool operator==(const MailCounts &, const MailCounts &) = default;
};

} // namespace vesk
