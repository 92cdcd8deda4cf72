/*
 * Works out which actions a letter offers and which label its picker starts from. Each function
 * computes its answer from its arguments and keeps nothing between calls. The functions for a row
 * take a summary and, when there is one, a stored record that fills in what the summary lacks;
 * those for the open letter take the record alone. Labels travel as their titles, and the last two
 * functions translate between titles and picker keys.
 */
#include "letter_actions.h"

#include "mail/data/letter_html.h"
#include "mail/data/mail_labels.h"

namespace vesk {

namespace {

const QString kParafIcon = QStringLiteral("assets/icons/common/checkmark_outline.svg");
const QString kForwardIcon = QStringLiteral("assets/icons/common/reply_share_left_outline.svg");
const QString kLabelIcon = QStringLiteral("assets/icons/common/hashtag_outline.svg");
const QString kPrintIcon = QStringLiteral("assets/icons/common/printer_2_outline.svg");
const QString kViewersIcon = QStringLiteral("assets/icons/common/eye_2_outline.svg");
const QString kReadIcon = QStringLiteral("assets/icons/common/email_notification_outline.svg");
const QString kArchiveIcon = QStringLiteral("assets/icons/common/archive_outline.svg");
const QString kUnarchiveIcon = QStringLiteral("assets/icons/common/unarchive_outline.svg");

} // namespace

std::optional<QString> letterRecipientEntry(const LetterSummary &summary,
                                            const std::optional<LetterRecord> &cached)
{
    if (summary.recipientId)
        return summary.recipientId;
    if (cached && cached->myRecipient)
        return cached->myRecipient->id;
    return std::nullopt;
}

QList<LetterActionEntry> letterMenuEntries(const LetterSummary &summary,
                                           const std::optional<LetterRecord> &cached)
{
    QList<LetterActionEntry> entries;
    // Either source is enough: a summary without the flag still gets this entry when the stored
    // record's recipient has it.
    if (summary.needsParaf || (cached && cached->myRecipient && cached->myRecipient->needsParaf))
        entries.append({QStringLiteral("paraf"), QStringLiteral("mail.record_paraf"), kParafIcon});
    // These four do not depend on the letter. Section and enabled keep their defaults, so they
    // stand in group 1 and can be pressed.
    entries.append({QStringLiteral("forward"), QStringLiteral("mail.forward"), kForwardIcon});
    entries.append({QStringLiteral("label"), QStringLiteral("mail.labeling"), kLabelIcon});
    entries.append({QStringLiteral("print"), QStringLiteral("mail.print"), kPrintIcon});
    entries.append({QStringLiteral("viewers"), QStringLiteral("mail.viewers"), kViewersIcon});
    // The same test as in letterRecipientEntry, so these entries appear just when that function
    // has an id for them to address.
    if (summary.recipientId || (cached && cached->myRecipient)) {
        // Of each pair only the opposite of the summary's present flag is offered; the stored
        // record's flags are not consulted.
        entries.append(summary.isRead
                           ? LetterActionEntry{QStringLiteral("unread"),
                                               QStringLiteral("mail.mark_unread"), kReadIcon, 2}
                           : LetterActionEntry{QStringLiteral("read"),
                                               QStringLiteral("mail.mark_read"), kReadIcon, 2});
        entries.append(summary.isArchived
                           ? LetterActionEntry{QStringLiteral("unarchive"),
                                               QStringLiteral("mail.unarchive"), kUnarchiveIcon, 2}
                           : LetterActionEntry{QStringLiteral("archive"),
                                               QStringLiteral("mail.archive"), kArchiveIcon, 2});
    }
    return entries;
}

QString letterMenuLabelToEdit(const LetterSummary &summary,
                              const std::optional<LetterRecord> &cached)
{
    if (!summary.label.isEmpty())
        return summary.label;
    if (!cached)
        return {};
    // A known recipient's label is final even when it is empty; myLabel counts only when the
    // record has no recipient.
    if (cached->myRecipient)
        return cached->myRecipient->label;
    return cached->myLabel;
}

QList<LetterActionEntry> letterToolbarEntries(const LetterRecord &letter, bool isUpdating,
                                              bool isPrinting)
{
    QList<LetterActionEntry> entries;
    const std::optional<LetterMyRecipient> &mine = letter.myRecipient;
    if (mine && mine->needsParaf)
        entries.append({QStringLiteral("paraf"), QStringLiteral("mail.record_paraf"), kParafIcon, 1,
                        !isUpdating});
    entries.append(
        {QStringLiteral("forward"), QStringLiteral("mail.forward"), kForwardIcon, 1, !isUpdating});
    if (letter.canLabel)
        entries.append(
            {QStringLiteral("label"), QStringLiteral("mail.labeling"), kLabelIcon, 1, !isUpdating});
    // Printing has its own flag: with isUpdating true and isPrinting false, forward is disabled
    // while print can still be pressed. Viewers stays enabled through both.
    entries.append(
        {QStringLiteral("print"), QStringLiteral("mail.print"), kPrintIcon, 1, !isPrinting});
    entries.append(
        {QStringLiteral("viewers"), QStringLiteral("mail.viewers"), kViewersIcon, 1, true});
    // Without a recipient entry there is nothing to mark or archive.
    if (mine) {
        entries.append({QStringLiteral("unread"), QStringLiteral("mail.mark_unread"), kReadIcon, 1,
                        !isUpdating});
        entries.append(
            mine->isArchived
                ? LetterActionEntry{QStringLiteral("unarchive"), QStringLiteral("mail.unarchive"),
                                    kUnarchiveIcon, 1, !isUpdating}
                : LetterActionEntry{QStringLiteral("archive"), QStringLiteral("mail.archive"),
                                    kArchiveIcon, 1, !isUpdating});
    }
    return entries;
}

QString letterCurrentLabel(const LetterRecord &letter)
{
    // An empty recipient label falls through to myLabel. With "" on the recipient and "Plans" in
    // myLabel this gives "Plans", where letterLabelToEdit gives the empty text.
    if (letter.myRecipient && !letter.myRecipient->label.isEmpty())
        return letter.myRecipient->label;
    return letter.myLabel;
}

QString letterLabelToEdit(const LetterRecord &letter)
{
    return letter.myRecipient ? letter.myRecipient->label : letter.myLabel;
}

QStringList selectedLabelKeys(const QString &currentLabel)
{
    if (currentLabel.isEmpty())
        return {};
    for (const TaskLabel &preset : mailLabels())
        if (preset.title == currentLabel)
            return {preset.id};
    // A label that is no preset's title stands as its own key, so the picker still starts with one
    // selected.
    return {currentLabel};
}

std::optional<QString> pickedLabelValue(const QString &presetKey, const QString &currentLabel)
{
    // If the preset with key "a" has the title "Plans", picking it over "Other" gives "Plans", and
    // picking it over "Plans" gives the empty text. Callers must keep that apart from no value,
    // which means the key is unknown.
    for (const TaskLabel &preset : mailLabels())
        if (preset.id == presetKey)
            return preset.title == currentLabel ? QString() : preset.title;
    return std::nullopt;
}

} // namespace vesk
