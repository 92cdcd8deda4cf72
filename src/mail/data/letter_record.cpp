/*
 * Turns the JSON of a letter's detail into plain value records. LetterRecord::fromJson reads its
 * own scalar keys with the MailFields readers and hands nested objects and arrays to the fromJson
 * of the record they hold; people in them are read by LetterPerson. No step reports an error: what
 * cannot be read takes a default, so a caller sees a damaged reply only as empty fields or shorter
 * lists.
 */
#include "letter_record.h"

#include "mail_fields.h"

namespace vesk {

namespace F = MailFields;

LetterMyRecipient LetterMyRecipient::fromJson(const QJsonObject &json)
{
    LetterMyRecipient entry;
    entry.id = F::text(json, QStringLiteral("id"));
    entry.label = F::text(json, QStringLiteral("label"));
    entry.parafNote = F::text(json, QStringLiteral("paraf_note"));
    entry.isRead = F::flag(json, QStringLiteral("is_read"));
    entry.isArchived = F::flag(json, QStringLiteral("is_archived"));
    entry.needsParaf = F::flag(json, QStringLiteral("needs_paraf"));
    entry.parafedAt = F::dateTime(json, QStringLiteral("parafed_at"));
    return entry;
}

LetterRecipient LetterRecipient::fromJson(const QJsonObject &json)
{
    LetterRecipient recipient;
    // The person's keys and the recipient's lie side by side in one object, so it is read twice
    // and "role" lands in both person.role and recipient.role. They differ when the key is absent:
    // person.role is empty, recipient.role stays "to".
    recipient.person = LetterPerson::fromJson(json);
    if (F::present(json, QStringLiteral("role")))
        recipient.role = F::text(json, QStringLiteral("role"));
    recipient.parafNote = F::text(json, QStringLiteral("paraf_note"));
    recipient.needsParaf = F::flag(json, QStringLiteral("needs_paraf"));
    recipient.parafedAt = F::dateTime(json, QStringLiteral("parafed_at"));
    return recipient;
}

LetterAttachment LetterAttachment::fromJson(const QJsonObject &json)
{
    LetterAttachment file;
    file.id = F::text(json, QStringLiteral("id"));
    file.name = F::text(json, QStringLiteral("name"));
    file.contentType = F::text(json, QStringLiteral("content_type"));
    file.url = F::text(json, QStringLiteral("url"));
    file.size = F::whole(json, QStringLiteral("size"));
    return file;
}

LetterViewer LetterViewer::fromJson(const QJsonObject &json)
{
    // Filled by position, so the order here has to follow the order of the fields in LetterViewer.
    return {LetterPerson::fromJson(json), F::dateTime(json, QStringLiteral("viewed_at"))};
}

LetterRecord LetterRecord::fromJson(const QJsonObject &json)
{
    LetterRecord letter;
    letter.id = F::text(json, QStringLiteral("id"));
    letter.subject = F::text(json, QStringLiteral("subject"));
    letter.number = F::text(json, QStringLiteral("number"));
    letter.body = F::text(json, QStringLiteral("body"));
    letter.myLabel = F::text(json, QStringLiteral("my_label"));
    // None for an absent or null key, yet a present "" gives a set but empty id.
    letter.parentId = F::optionalText(json, QStringLiteral("parent_id"));
    letter.sentAt = F::dateTime(json, QStringLiteral("sent_at"));
    // A missing sender reads as an empty object and gives a person whose isEmpty() is true.
    letter.sender = LetterPerson::fromJson(F::object(json, QStringLiteral("sender")));
    letter.isOwn = F::flag(json, QStringLiteral("is_own"));
    letter.canLabel = F::flag(json, QStringLiteral("can_label"));
    // Checked by hand, since F::object would turn an absent entry into an empty one. Here absence
    // stays none, while {} gives an entry with default fields.
    const QJsonValue mine = json.value(QLatin1String("my_recipient"));
    if (mine.isObject())
        letter.myRecipient = LetterMyRecipient::fromJson(mine.toObject());
    letter.recipients = F::records<LetterRecipient>(json.value(QLatin1String("recipients")),
                                                    &LetterRecipient::fromJson);
    letter.attachments = F::records<LetterAttachment>(json.value(QLatin1String("attachments")),
                                                      &LetterAttachment::fromJson);
    letter.viewers =
        F::records<LetterViewer>(json.value(QLatin1String("viewers")), &LetterViewer::fromJson);
    letter.mentionedUsers = F::records<LetterPerson>(json.value(QLatin1String("mentioned_users")),
                                                     &LetterPerson::fromJson);
    const QJsonValue replyTo = json.value(QLatin1String("reply_to"));
    if (replyTo.isObject())
        letter.replyTo = replyTo.toObject();
    letter.viewsCount = F::whole(json, QStringLiteral("views_count"));
    return letter;
}

} // namespace vesk
