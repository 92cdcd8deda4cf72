/*
 * Cleans text in one pass from left to right into a new string, then hands it to the clipboard and
 * compares what comes back. Each branch deals with one kind of code unit and may move the index
 * past units it has already used up. Success is judged against the cleaned text, not the input.
 */
#include "ui_kit/input/clipboard_copy.h"

#include "core/logging/app_logger.h"

#include <QClipboard>
#include <QMimeData>

namespace vesk {

namespace {

constexpr char16_t kInvisibleSeparator = 0x2063;
constexpr char16_t kWordJoiner = 0x2060;

bool isNoBreakSpace(QChar c)
{
    return c.unicode() == 0x00A0 || c.unicode() == 0x202F;
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

} // namespace

QString normalizeClipboardText(const QString &text)
{
    QString clean;
    clean.reserve(text.size());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate()) {
            // Both halves of a pair are copied together, so a low surrogate met by the check
            // further down has no partner and is dropped.
            if (i + 1 < size && text.at(i + 1).isLowSurrogate()) {
                clean += c;
                clean += text.at(++i);
            }
            continue;
        }
        if (c.isLowSurrogate() || c.unicode() == kWordJoiner)
            continue;
        if (c.unicode() == kInvisibleSeparator) {
            // Pairs are taken from the left: three separators in a row give an empty line's two
            // breaks, then a single one, three in all.
            if (i + 1 < size && text.at(i + 1).unicode() == kInvisibleSeparator) {
                clean += QStringLiteral("\n\n");
                ++i;
            } else {
                clean += QLatin1Char('\n');
            }
            continue;
        }
        if (isNoBreakSpace(c)) {
            // Blanks before the no-break space are already in the output and must be taken back;
            // those after it are skipped below. Ordinary blanks with no no-break space beside them
            // stay as they are, so two plain spaces remain two.
            while (!clean.isEmpty() && isBlank(clean.back()))
                clean.chop(1);
            while (i + 1 < size && (isNoBreakSpace(text.at(i + 1)) || isBlank(text.at(i + 1))))
                ++i;
            clean += QLatin1Char(' ');
            continue;
        }
        clean += c;
    }
    return clean;
}

bool copyTextToClipboard(QClipboard *clipboard, const QString &text, AppLogger &logger)
{
    if (!clipboard) {
        logger.warning(QStringLiteral("Clipboard: no clipboard to copy to"));
        return false;
    }
    const QString clean = normalizeClipboardText(text);
    clipboard->setText(clean);
    const QMimeData *held = clipboard->mimeData();
    if (!held || held->text() != clean) {
        logger.warning(QStringLiteral("Clipboard: the clipboard did not take the text (%1 "
                                      "characters)")
                           .arg(clean.size()));
        return false;
    }
    return true;
}

} // namespace vesk
