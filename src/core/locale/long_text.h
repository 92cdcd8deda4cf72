#pragma once

#include <QString>
#include <QStringList>

namespace vesk {

// Texts from other people can be of any length, and laying out a megabyte in one text item
// holds the GUI thread for a minute. Views draw the beginning of such a text in place and the
// whole of it in pieces that a list lays out only while they are on screen.

// How many characters of a text are drawn in place.
inline constexpr qsizetype kShownTextChars = 4000;
// How long one piece of a long text is at most.
inline constexpr qsizetype kTextPieceChars = 2000;

// Whether a text is longer than what is drawn in place.
bool isTextCut(const QString &text, qsizetype limit = kShownTextChars);

// The text when it is short; else its first `limit` characters, cut back to the last line
// break or space in their final tenth when there is one, never inside a surrogate pair, and
// ended by "…".
QString shownTextBeginning(const QString &text, qsizetype limit = kShownTextChars);

// The text in pieces of at most `pieceChars` characters that spell it when joined: each ends
// after a line break in its second half where there is one, else after a space there, else
// at the limit, never inside a surrogate pair.
QStringList textPieces(const QString &text, qsizetype pieceChars = kTextPieceChars);

} // namespace vesk
