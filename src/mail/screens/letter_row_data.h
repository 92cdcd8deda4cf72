#pragma once

#include "mail/data/letter_detail.h"
#include "mail/data/letter_summary.h"

#include <QList>
#include <QString>

#include <optional>

namespace vesk {

// The signed-in user as a mailbox row needs them.
struct MailCurrentUser
{
    QString id{};
    QString displayName{};
    QString avatar{};
};

// What one mailbox row shows, worked out from the summary and, when the letter was opened
// before, from the stored letter with its thread. Nothing here asks the network.
struct LetterRowData
{
    std::optional<LetterPerson> sender{};
    QList<LetterPerson> people{};
    int replyCount = 0;
    int attachmentCount = 0;
    LetterPerson previewPerson{};
    QString previewText{};
    // The preview as the row shows it (isolated), made once with the data so that a row kept
    // across state changes hands the view the very same text.
    QString shownPreviewText{};
    QString labelText{};
    // The people beyond the three shown avatars ("+N"; 0 for none).
    int hiddenPeople = 0;

    friend bool operator==(const LetterRowData &, const LetterRowData &) = default;
};

inline constexpr int kRowVisibleAvatars = 3;

std::optional<LetterPerson> resolveLetterSender(const LetterSummary &summary,
                                                const std::optional<LetterDetail> &cached,
                                                const std::optional<MailCurrentUser> &user,
                                                bool isOutbox);
// Everyone involved, each once (keyed by id, or by the trimmed name when there is no id).
QList<LetterPerson> collectLetterPeople(const LetterSummary &summary,
                                        const std::optional<LetterDetail> &cached,
                                        const std::optional<LetterPerson> &sender);
// The label a row shows: the summary's, else the user's own entry's, else the letter's own.
QString letterRowLabel(const LetterSummary &summary, const std::optional<LetterDetail> &cached);
// The body a row previews: the stored thread's newest message, else the letter.
const QString &letterPreviewBody(const LetterDetail &cached);
// A body's plain text on one line (runs of white space as one blank), as a row previews it.
QString letterPreviewText(const QString &body);
// `preview`, when given, is letterPreviewText of the preview body, worked out before.
LetterRowData letterRowData(const LetterSummary &summary, const std::optional<LetterDetail> &cached,
                            const std::optional<MailCurrentUser> &user, bool isOutbox,
                            const std::optional<QString> &preview = std::nullopt);

} // namespace vesk
