/*
 * Reads the mailbox counters through the MailFields readers, so one that is missing or unreadable
 * becomes 0.
 */
#include "mail_counts.h"

#include "mail_fields.h"

namespace vesk {

MailCounts MailCounts::fromJson(const QJsonObject &json)
{
    namespace F = MailFields;
    const QJsonValue nested = json.value(QLatin1String("counts"));
    // One source serves every counter: with a nested object, even an empty one, counters at the
    // top level are ignored.
    const QJsonObject source = nested.isObject() ? nested.toObject() : json;
    MailCounts counts;
    counts.inboxUnread = F::whole(source, QStringLiteral("inbox_unread"));
    counts.inboxTotal = F::whole(source, QStringLiteral("inbox_total"));
    counts.paraf = F::whole(source, QStringLiteral("paraf"));
    counts.outbox = F::whole(source, QStringLiteral("outbox"));
    counts.archived = F::whole(source, QStringLiteral("archived"));
    return counts;
}

} // namespace vesk
