#pragma once

#include "letter_summary.h"

#include <QJsonObject>
#include <QList>

namespace vesk {

// One page of the letter list.
struct LetterListResponse
{
    QList<LetterSummary> letters{};
    qint64 page = 1;
    qint64 total = 0;
    bool hasMore = false;

    // Reads {"letters": […], "pagination": {"page", "total_count", "has_next"}}.
    static LetterListResponse fromJson(const QJsonObject &json);

    friend bool operator==(const LetterListResponse &, const LetterListResponse &) = default;
};

} // namespace vesk
