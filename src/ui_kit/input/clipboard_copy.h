#pragma once

#include <QString>

class QClipboard;

namespace vesk {

class AppLogger;

// The text the views display carries invisible separators and no-break spaces that the
// rich-text views insert; other programs should get plain text. A pair of invisible
// separators (U+2063 U+2063) becomes an empty line and a single one a line break, word
// joiners (U+2060) go, a run of no-break spaces with the blanks and tabs around it becomes one
// space, and unpaired surrogate code units are dropped.
QString normalizeClipboardText(const QString &text);

// Puts the cleaned text on the clipboard as plain text and reads it back: true when the
// clipboard holds it. It never throws. A failure is logged without the text, which can be
// anything the user had on screen.
bool copyTextToClipboard(QClipboard *clipboard, const QString &text, AppLogger &logger);

} // namespace vesk
