#pragma once

#include "letter_record.h"

#include <QJsonObject>
#include <QList>

namespace vesk {

// A letter with its thread: the letter itself and its replies, oldest first.
struct LetterDetail
{
    LetterRecord letter{};
    QList<LetterRecord> thread{};

    // Reads {"letter": …, "thread": […]}: thread items without an id or with the letter's own
    // id are dropped, a repeated id keeps its first place with its last data, and the whole is
    // sorted by sentAt (a record without one counts as 1 January 1970, local time).
    static LetterDetail fromJson(const QJsonObject &json);

    friend bool operator==(const LetterDetail &, const LetterDetail &) = default;
};

} // namespace vesk
