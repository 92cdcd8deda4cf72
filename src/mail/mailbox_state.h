#pragma once

#include "mail/data/letter_summary.h"
#include "mail/data/mail_counts.h"
#include "mail/data/mailbox_query.h"

#include <QList>
#include <QString>

#include <optional>

namespace vesk {

// What the mailbox of a workspace shows: the letters of pages 1 to `page` of `query`, the
// counters and the loading flags. Replaced whole on every change.
struct MailboxState
{
    QList<LetterSummary> letters{};
    MailCounts counts{};
    MailboxQuery query{};
    // A load without letters to show (the list shows placeholder rows).
    bool isLoading = true;
    // A reload while letters are shown.
    bool isRefreshing = false;
    bool isLoadingMore = false;
    bool hasMore = false;
    // The last page loaded; 0 before the first load.
    int page = 0;
    qint64 total = 0;
    // The text form of the last failure.
    std::optional<QString> error{};

    // The state of a query with nothing loaded yet: no letters, the counters given, loading.
    static MailboxState loading(const MailboxQuery &query, const MailCounts &counts);

    friend bool operator==(const MailboxState &, const MailboxState &) = default;
};

} // namespace vesk
