/*
 * Reads one mailbox row from JSON in which the same fact may stand under different keys. Helpers
 * for the label, the attachment count and the sender try their keys in a fixed order, and
 * LetterSummary::fromJson combines them with direct MailFields reads. Where a list of keys is
 * tried in a loop, the first one holding something other than null settles the matter, even if its
 * value turns out to be unusable.
 */
#include "letter_summary.h"

#include "mail_fields.h"

namespace vesk {

namespace F = MailFields;

namespace {

// A blank "label" counts as none, but a usable one is returned untrimmed. With "label" blank,
// "my_label" null and "x" as the label in "my_recipient", the result is "x"; with "my_label" set
// to "" it is empty.
QString labelOf(const QJsonObject &json)
{
    const QString label = F::text(json, QStringLiteral("label"));
    if (!label.trimmed().isEmpty())
        return label;
    // A "my_label" that is present wins even when empty: the user removed the label.
    if (F::present(json, QStringLiteral("my_label")))
        return F::text(json, QStringLiteral("my_label"));
    return F::text(F::object(json, QStringLiteral("my_recipient")), QStringLiteral("label"));
}

qint64 attachmentCountOf(const QJsonObject &json)
{
    for (const char *key : {"attachment_count", "attachments_count"})
        if (F::present(json, QLatin1String(key)))
            return F::whole(json, QLatin1String(key));
    const QJsonValue files = json.value(QLatin1String("attachments"));
    // Counts elements of any kind, whereas F::records would skip those that are not objects.
    return files.isArray() ? files.toArray().size() : 0;
}

std::optional<LetterPerson> senderOf(const QJsonObject &json)
{
    for (const char *key : {"sender", "creator", "author", "created_by", "user"}) {
        if (!F::present(json, QLatin1String(key)))
            continue;
        const QJsonObject object = F::object(json, QLatin1String(key));
        // Plain text or {} under a key ends the search: "sender": "x" beside a full "creator"
        // gives none. A null "sender" is passed over instead.
        if (object.isEmpty())
            return std::nullopt;
        return LetterPerson::fromJson(object);
    }
    return std::nullopt;
}

QList<LetterPerson> people(const QJsonValue &value)
{
    return F::records<LetterPerson>(value, &LetterPerson::fromJson);
}

} // namespace

LetterSummary LetterSummary::fromJson(const QJsonObject &json)
{
    LetterSummary letter;
    letter.id = F::text(json, QStringLiteral("id"));
    letter.subject = F::text(json, QStringLiteral("subject"));
    letter.number = F::text(json, QStringLiteral("number"));
    letter.label = labelOf(json);
    letter.recipientId = F::optionalText(json, QStringLiteral("recipient_id"));
    letter.sentAt = F::dateTime(json, QStringLiteral("sent_at"));
    letter.isRead = F::flag(json, QStringLiteral("is_read"));
    letter.isArchived = F::flag(json, QStringLiteral("is_archived"));
    letter.needsParaf = F::flag(json, QStringLiteral("needs_paraf"));
    letter.isOwn = F::flag(json, QStringLiteral("is_own"));
    // Without the key a letter counts as a thread of one; a 0 that was sent is kept.
    letter.threadCount = F::whole(json, QStringLiteral("thread_count"), 1);
    letter.recipientExtra = F::whole(json, QStringLiteral("recipient_extra"));
    letter.attachmentCount = attachmentCountOf(json);
    letter.counterparty = LetterPerson::fromJson(F::object(json, QStringLiteral("counterparty")));
    letter.sender = senderOf(json);
    // An empty brief list falls through to "recipients", unlike the participants below, where a
    // present empty array ends the search.
    const QJsonValue brief = json.value(QLatin1String("recipients_brief"));
    letter.recipients = brief.isArray() && !brief.toArray().isEmpty()
                            ? people(brief)
                            : people(json.value(QLatin1String("recipients")));
    for (const char *key : {"participants", "members", "viewers"}) {
        if (F::present(json, QLatin1String(key))) {
            letter.participants = people(json.value(QLatin1String(key)));
            break;
        }
    }
    return letter;
}

} // namespace vesk
