/*
 * Checks an outgoing letter and turns it into the fields to send. The mode steers both: validate
 * decides which parts are required and toJsonFields which parts are written, so a new rule for one
 * mode may have to be made in both. toJson is built from the same field list, so the two forms
 * carry the same keys and values.
 */
#include "letter_send_request.h"

#include <QJsonArray>
#include <QSet>

namespace vesk {

namespace {

QJsonArray withoutRepeats(const QStringList &ids)
{
    // The list keeps the order and the set only answers whether an id was seen: a, b, a gives a,
    // b.
    QJsonArray unique;
    QSet<QString> seen;
    for (const QString &id : ids)
        if (!seen.contains(id)) {
            seen.insert(id);
            unique.append(id);
        }
    return unique;
}

} // namespace

QString letterComposeModeName(LetterComposeModeModel mode)
{
    switch (mode) {
    case LetterComposeModeModel::create:
        return QStringLiteral("create");
    case LetterComposeModeModel::reply:
        return QStringLiteral("reply");
    case LetterComposeModeModel::forward:
        return QStringLiteral("forward");
    }
    return QStringLiteral("create");
}

std::optional<QString> LetterSendRequest::validate(bool hasBody) const
{
    using Mode = LetterComposeModeModel;
    // The first failure wins, so a reply that lacks both its parent and its text reports only the
    // parent.
    if (mode != Mode::create && (!parentId || parentId->isEmpty()))
        return QStringLiteral("mail.invalid_parent");
    if (mode == Mode::create) {
        const QString trimmed = subject.trimmed();
        if (trimmed.isEmpty())
            return QStringLiteral("mail.subject_required");
        // Counts UTF-16 units of the trimmed text: 500 pass, 501 fail, and a character outside the
        // basic plane counts as two.
        if (trimmed.size() > kMaxSubjectLength)
            return QStringLiteral("mail.subject_long");
    }
    if (mode != Mode::reply && recipientIds.isEmpty())
        return QStringLiteral("mail.recipient_required");
    if (mode == Mode::reply && !hasBody && attachments.isEmpty())
        return QStringLiteral("mail.reply_required");
    for (const LetterDraftAttachment &file : attachments)
        if (file.size > kMaxAttachmentBytes)
            return QStringLiteral("mail.file_too_large");
    // A loop of its own, so that an oversized file anywhere in the list is reported before one
    // without data.
    for (const LetterDraftAttachment &file : attachments)
        if (!file.path && !file.bytes)
            return QStringLiteral("mail.file_unavailable");
    return std::nullopt;
}

MailQueryParameters LetterSendRequest::toJsonFields() const
{
    using Mode = LetterComposeModeModel;
    // The parent id and the attachments are not among these fields.
    MailQueryParameters fields;
    if (mode == Mode::create) {
        fields.append({QStringLiteral("subject"), subject.trimmed()});
        fields.append({QStringLiteral("number"), number.trimmed()});
    }
    if (mode != Mode::forward)
        fields.append({QStringLiteral("body"), body});
    if (mode == Mode::forward)
        fields.append({QStringLiteral("note"), note});
    if (mode != Mode::reply) {
        fields.append({QStringLiteral("recipient_ids"), withoutRepeats(recipientIds)});
        fields.append({QStringLiteral("needs_paraf"), needsParaf});
        fields.append({QStringLiteral("label"), label.trimmed()});
    }
    fields.append({QStringLiteral("mentioned_user_ids"), withoutRepeats(mentionedUserIds)});
    return fields;
}

QJsonObject LetterSendRequest::toJson() const
{
    // QJsonObject keeps its keys sorted, so the sending order of the list is lost here.
    QJsonObject json;
    for (const auto &[key, value] : toJsonFields())
        json.insert(key, value);
    return json;
}

} // namespace vesk
