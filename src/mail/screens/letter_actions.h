#pragma once

#include "mail/data/letter_record.h"
#include "mail/data/letter_summary.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace vesk {

// One entry of the row's actions menu or of the letter view's toolbar.
struct LetterActionEntry
{
    // "paraf", "forward", "label", "print", "viewers", "read", "unread", "archive",
    // "unarchive".
    QString action{};
    QString labelKey{};
    QString icon{};
    // The menu's second group (the entries of a recipient).
    int section = 1;
    bool enabled = true;
    friend bool operator==(const LetterActionEntry &, const LetterActionEntry &) = default;
};

// The user's recipient entry that a row's read, archive and paraf actions address: the
// summary's, else the stored letter's; none when the user is not a recipient as far as known.
std::optional<QString> letterRecipientEntry(const LetterSummary &summary,
                                            const std::optional<LetterRecord> &cached);
QList<LetterActionEntry> letterMenuEntries(const LetterSummary &summary,
                                           const std::optional<LetterRecord> &cached);
// The label a row's labelling starts from.
QString letterMenuLabelToEdit(const LetterSummary &summary,
                              const std::optional<LetterRecord> &cached);

// The open letter's toolbar: what is shown and what may be pressed while an action or a
// print runs.
QList<LetterActionEntry> letterToolbarEntries(const LetterRecord &letter, bool isUpdating,
                                              bool isPrinting);
// The label the letter view shows (and starts its picker from).
QString letterCurrentLabel(const LetterRecord &letter);
QString letterLabelToEdit(const LetterRecord &letter);

// The preset keys the label picker starts with for a current label.
QStringList selectedLabelKeys(const QString &currentLabel);
// What picking a preset means: its name, or the empty text (remove) when it is the current
// label; none for an unknown key.
std::optional<QString> pickedLabelValue(const QString &presetKey, const QString &currentLabel);

} // namespace vesk
