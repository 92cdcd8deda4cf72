#include "long_text.h"

#include <algorithm>

namespace vesk {

namespace {

// Where a cut at `at` may fall: not between the halves of a surrogate pair.
qsizetype safeCut(const QString &text, qsizetype at)
{
    if (at > 0 && at < text.size() && text.at(at - 1).isHighSurrogate() &&
        text.at(at).isLowSurrogate())
        return at - 1;
    return at;
}

// The end of a piece starting at `from` of at most `limit` characters: after the last line
// break, else the last space, at or beyond `from + least`.
qsizetype pieceEnd(const QString &text, qsizetype from, qsizetype limit, qsizetype least)
{
    const qsizetype hardEnd = from + limit;
    if (hardEnd >= text.size())
        return text.size();
    const qsizetype lowest = from + least;
    for (const QChar mark : {QChar(u'\n'), QChar(u' ')}) {
        const qsizetype found = text.lastIndexOf(mark, hardEnd - 1);
        if (found >= 0 && found + 1 >= lowest)
            return found + 1;
    }
    const qsizetype end = safeCut(text, hardEnd);
    return end > from ? end : hardEnd;
}

} // namespace

bool isTextCut(const QString &text, qsizetype limit)
{
    return text.size() > limit;
}

QString shownTextBeginning(const QString &text, qsizetype limit)
{
    if (!isTextCut(text, limit))
        return text;
    const qsizetype end = pieceEnd(text, 0, limit, limit - limit / 10);
    QString shown = text.left(end);
    while (!shown.isEmpty() && shown.back().isSpace())
        shown.chop(1);
    return shown + QChar(0x2026);
}

QStringList textPieces(const QString &text, qsizetype pieceChars)
{
    QStringList pieces;
    pieceChars = std::max<qsizetype>(pieceChars, 2);
    qsizetype from = 0;
    while (from < text.size()) {
        const qsizetype end = pieceEnd(text, from, pieceChars, pieceChars / 2);
        pieces.append(text.mid(from, end - from));
        from = end;
    }
    return pieces;
}

} // namespace vesk
