// The display limits of long texts: the beginning drawn in place and the pieces the whole text
// is drawn in, on the texts where a cut goes wrong: at the limit, at line breaks and spaces,
// without either, and across a surrogate pair.

#include "core/locale/long_text.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

TEST(LongText, TheBeginningIsCutAtABreakNearTheLimit)
{
    const QString ellipsis = QString(QChar(0x2026));
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // a surrogate pair
    const struct
    {
        const char *name;
        QString text;
        qsizetype limit;
        QString shown;
    } cases[] = {
        {"short", QStringLiteral("hello"), 10, QStringLiteral("hello")},
        {"exactly the limit", QStringLiteral("0123456789"), 10, QStringLiteral("0123456789")},
        {"at a space", QStringLiteral("aaaaaaaa bbbb"), 10, QStringLiteral("aaaaaaaa") + ellipsis},
        {"a line break before a space", QStringLiteral("aaaaaaaa\nbbbb"), 10,
         QStringLiteral("aaaaaaaa") + ellipsis},
        {"no break in the last tenth", QStringLiteral("aa bbbbbbbbbbbbb"), 10,
         QStringLiteral("aa bbbbbbb") + ellipsis},
        {"a pair across the limit", QStringLiteral("aaaaaaaaa") + emoji + QStringLiteral("b"), 10,
         QStringLiteral("aaaaaaaaa") + ellipsis},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shownTextBeginning(c.text, c.limit), c.shown);
        EXPECT_EQ(isTextCut(c.text, c.limit), c.shown != c.text);
    }
}

TEST(LongText, PiecesSpellTheWholeTextWithinTheirLength)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const struct
    {
        const char *name;
        QString text;
        QStringList pieces;
    } cases[] = {
        {"empty", QString(), {}},
        {"lines",
         QStringLiteral("one\ntwo\nthree\n"),
         {QStringLiteral("one\ntwo\n"), QStringLiteral("three\n")}},
        {"words",
         QStringLiteral("aaa bbb ccc ddd"),
         {QStringLiteral("aaa bbb "), QStringLiteral("ccc ddd")}},
        {"unbroken",
         QStringLiteral("abcdefghijklmnopq"),
         {QStringLiteral("abcdefghij"), QStringLiteral("klmnopq")}},
        {"a pair across the limit",
         QStringLiteral("abcdefghi") + emoji,
         {QStringLiteral("abcdefghi"), emoji}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList pieces = textPieces(c.text, 10);
        EXPECT_EQ(pieces, c.pieces);
        EXPECT_EQ(pieces.join(QString()), c.text);
    }

    // A megabyte in a few hundred pieces.
    const QString huge = QStringLiteral("word ").repeated(200000);
    const QStringList pieces = textPieces(huge);
    EXPECT_EQ(pieces.join(QString()), huge);
    for (const QString &piece : pieces)
        ASSERT_LE(piece.size(), kTextPieceChars);
    EXPECT_LE(pieces.size(), huge.size() / (kTextPieceChars / 2) + 1);
}

} // namespace
} // namespace vesk
