/*
 * Works out what one mailbox row shows from a letter's summary and, if there is one, its stored
 * detail. The sender is settled first, because the list of people starts with it; the
 * hidden-people count then follows from that list. Without a stored detail the counts and preview
 * come from the summary alone, otherwise from the letter and its thread. The functions keep no
 * state between calls.
 */
#include "letter_row_data.h"

#include "core/locale/bidi_text.h"
#include "mail/data/letter_html.h"

#include <QRegularExpression>
#include <QSet>

namespace vesk {

// Takes the first source with a name: the stored letter, the summary's sender, then the signed-in
// user for an own or outbox letter, else the counterparty. An own letter with no user known also
// falls to the counterparty, and nothing is returned when that has no name either.
std::optional<LetterPerson> resolveLetterSender(const LetterSummary &summary,
                                                const std::optional<LetterDetail> &cached,
                                                const std::optional<MailCurrentUser> &user,
                                                bool isOutbox)
{
    if (cached && !cached->letter.sender.displayName.isEmpty())
        return cached->letter.sender;
    if (summary.sender && !summary.sender->displayName.isEmpty())
        return summary.sender;
    if ((!summary.isOwn && !isOutbox) || !user) {
        if (!summary.counterparty.displayName.isEmpty())
            return summary.counterparty;
        return std::nullopt;
    }
    LetterPerson self;
    self.id = user->id;
    self.displayName = user->displayName;
    const QString trimmed = user->displayName.trimmed();
    // The initial comes from the trimmed name, so a leading blank cannot become it; a blank name
    // gives a question mark.
    self.initial = trimmed.isEmpty() ? QStringLiteral("؟") : trimmed.left(1);
    self.avatar = user->avatar;
    return self;
}

// Order matters: the first entry for a key is kept and later ones are dropped, and the row's
// visible avatars are counted from the front. Hence the sender goes first and the counterparty
// last.
QList<LetterPerson> collectLetterPeople(const LetterSummary &summary,
                                        const std::optional<LetterDetail> &cached,
                                        const std::optional<LetterPerson> &sender)
{
    QList<LetterPerson> people;
    QSet<QString> keys;
    const auto add = [&](const LetterPerson &person) {
        const QString key = !person.id.isEmpty() ? person.id : person.displayName.trimmed();
        // Someone with neither id nor name has no key and is left out.
        if (key.isEmpty() || keys.contains(key))
            return;
        keys.insert(key);
        people.append(person);
    };
    if (sender)
        add(*sender);
    else if (summary.sender)
        add(*summary.sender);
    for (const LetterPerson &person : summary.recipients)
        add(person);
    for (const LetterPerson &person : summary.participants)
        add(person);
    if (cached) {
        for (const LetterRecipient &recipient : cached->letter.recipients)
            add(recipient.person);
        for (const LetterRecord &message : cached->thread)
            add(message.sender);
        for (const LetterViewer &viewer : cached->letter.viewers)
            add(viewer.person);
    }
    if (!summary.counterparty.displayName.isEmpty())
        add(summary.counterparty);
    return people;
}

QString letterRowLabel(const LetterSummary &summary, const std::optional<LetterDetail> &cached)
{
    if (!summary.label.isEmpty())
        return summary.label;
    if (!cached)
        return {};
    if (cached->letter.myRecipient && !cached->letter.myRecipient->label.isEmpty())
        return cached->letter.myRecipient->label;
    return cached->letter.myLabel;
}

// Returns a reference into the given detail, so it is valid only as long as that detail lives
// unchanged.
const QString &letterPreviewBody(const LetterDetail &cached)
{
    return cached.thread.isEmpty() ? cached.letter.body : cached.thread.last().body;
}

QString letterPreviewText(const QString &body)
{
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    return letterHtmlToText(body).replace(spaces, QStringLiteral(" ")).trimmed();
}

LetterRowData letterRowData(const LetterSummary &summary, const std::optional<LetterDetail> &cached,
                            const std::optional<MailCurrentUser> &user, bool isOutbox,
                            const std::optional<QString> &preview)
{
    LetterRowData row;
    row.sender = resolveLetterSender(summary, cached, user, isOutbox);
    row.people = collectLetterPeople(summary, cached, row.sender);
    const qint64 shown = std::min<qint64>(row.people.size(), kRowVisibleAvatars);
    // People beyond the visible avatars plus those the summary only counts: 5 people and an extra
    // of 2 give 2 + 5 - 3 = 4, while 2 people and no extra give 0.
    row.hiddenPeople = int(std::max<qint64>(0, summary.recipientExtra + row.people.size() - shown));
    row.labelText = letterRowLabel(summary, cached);

    if (!cached) {
        // The summary's thread count includes the letter itself: 4 means 3 replies, 0 or 1 none.
        row.replyCount = summary.threadCount < 2 ? 0 : int(summary.threadCount - 1);
        row.attachmentCount = int(summary.attachmentCount);
        row.previewPerson = summary.counterparty;
        row.previewText = summary.counterparty.displayName;
        row.shownPreviewText = isolatedText(row.previewText);
        return row;
    }

    // The stored thread may or may not list the letter itself; the replies are the others.
    const LetterRecord &letter = cached->letter;
    // Starts with the letter's own id, as its attachments are already in the sum; if the thread
    // lists it too, they are not added twice.
    QSet<QString> counted{letter.id};
    int attachments = int(letter.attachments.size());
    for (const LetterRecord &message : cached->thread) {
        if (message.id != letter.id)
            ++row.replyCount;
        // Messages without an id cannot be compared, so the attachments of each are added.
        if (!message.id.isEmpty()) {
            if (counted.contains(message.id))
                continue;
            counted.insert(message.id);
        }
        attachments += int(message.attachments.size());
    }
    row.attachmentCount = attachments;

    const LetterRecord &newest = cached->thread.isEmpty() ? letter : cached->thread.last();
    // A ready preview must stem from the body letterPreviewBody() picks, the same newest message
    // as here; it saves converting the HTML again.
    row.previewText = preview ? *preview : letterPreviewText(newest.body);
    row.previewPerson = !newest.sender.displayName.isEmpty() ? newest.sender : summary.counterparty;
    if (row.previewText.isEmpty())
        row.previewText = row.previewPerson.displayName;
    row.shownPreviewText = isolatedText(row.previewText);
    return row;
}

} // namespace vesk
