#include "core/locale/bidi_text.h"
#include "core/locale/text_direction.h"

#include <QTextLayout>
#include <gtest/gtest.h>

namespace vesk::test {
namespace {

// Where each character of `text` is drawn, laid out in one line of the given direction.
QList<qreal> positions(const QString &text, Qt::LayoutDirection direction)
{
    QTextLayout layout(text);
    QTextOption option;
    option.setTextDirection(direction);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(10000);
    layout.endLayout();
    QList<qreal> x;
    for (qsizetype i = 0; i < text.size(); ++i)
        x.append(line.cursorToX(int(i)));
    return x;
}

TEST(BidiText, OverridesAreShownInsteadOfApplied)
{
    const struct
    {
        QString outside;
        QString shown;
    } rows[] = {
        {QStringLiteral("photo\u202Egpj.exe"), QStringLiteral("photo[U+202E]gpj.exe")},
        {QStringLiteral("\u202Dx\u202C"), QStringLiteral("[U+202D]x[U+202C]")},
        {QStringLiteral("a\u202Ab\u202Bc"), QStringLiteral("a[U+202A]b[U+202B]c")},
        // Isolates with their partner stay (they cannot leak); lone ones are shown.
        {QStringLiteral("a\u2066b\u2069c"), QStringLiteral("a\u2066b\u2069c")},
        {QStringLiteral("a\u2067b"), QStringLiteral("a[U+2067]b")},
        {QStringLiteral("a\u2069b\u2068"), QStringLiteral("a[U+2069]b[U+2068]")},
        {QStringLiteral("\u2068\u2066x\u2069"), QStringLiteral("[U+2068]\u2066x\u2069")},
        {QStringLiteral("سلام world"), QStringLiteral("سلام world")},
    };
    for (const auto &row : rows)
        EXPECT_EQ(visibleBidiControls(row.outside), row.shown) << row.outside.toStdString();
}

TEST(BidiText, IsolatesKeepingTheTextsOwnDirection)
{
    const struct
    {
        QString outside;
        QString isolated;
    } rows[] = {
        {QStringLiteral("Ali"), QStringLiteral("\u2068Ali\u2069")},
        {QStringLiteral("علی"), QStringLiteral("\u2068علی\u2069")},
        {QStringLiteral("a\u202Eb"), QStringLiteral("\u2068a[U+202E]b\u2069")},
        {QStringLiteral("12:30"), QStringLiteral("\u206812:30\u2069")},
        {QString(), QString()},
        {QStringLiteral("  "), QStringLiteral("  ")},
    };
    for (const auto &row : rows) {
        const QString isolated = isolatedText(row.outside);
        EXPECT_EQ(isolated, row.isolated) << row.outside.toStdString();
        // The direction the views align a text by is the text's own.
        EXPECT_EQ(detectTextDirection(isolated), detectTextDirection(row.outside));
    }
}

// Where the cursor stands before a character inside a run (never at a run's edge, where the
// layout may answer either side) tells the order the characters are drawn in.

// After U+202E "gpj.exe" would be drawn "exe.jpg"; shown isolated it reads as stored.
TEST(BidiText, AnOverrideCannotReverseAFileName)
{
    const QString name = QStringLiteral("photo\u202Egpj.exe");
    // Shown as it came, the override turns it round: "p" is drawn right of "x".
    const QList<qreal> raw = positions(name, Qt::LeftToRight);
    EXPECT_GT(raw[name.indexOf(u'p', 6)], raw[name.lastIndexOf(u'x')]);
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        const QString shown = isolatedText(name);
        const QList<qreal> at = positions(shown, direction);
        EXPECT_LT(at[shown.indexOf(QStringLiteral("pj."))], at[shown.lastIndexOf(u'x')])
            << int(direction);
    }
}

// A right-to-left name inside an English sentence cannot pull the number after it to its
// side: the sentence reads "by <name> 12 files" in that order.
TEST(BidiText, AnIsolatedNameCannotReorderTheSentence)
{
    const auto nameBeforeNumber = [](const QString &name) {
        const QString sentence = QStringLiteral("by ") + name + QStringLiteral(" 12 files");
        const QList<qreal> at = positions(sentence, Qt::LeftToRight);
        // The cursor between the name's first two letters, and between "1" and "2".
        return at[sentence.indexOf(QStringLiteral("لی"))] < at[sentence.indexOf(u'2')];
    };
    EXPECT_FALSE(nameBeforeNumber(QStringLiteral("علی"))) << "the layout mixes them unisolated";
    EXPECT_TRUE(nameBeforeNumber(isolatedText(QStringLiteral("علی"))));
}

TEST(BidiText, FileNamesLoseEveryDirectionControl)
{
    EXPECT_EQ(withoutBidiControls(QStringLiteral("\u2066a\u202Eb\u200Fc\u061Cd\u2069.txt")),
              QStringLiteral("abcd.txt"));
    EXPECT_EQ(withoutBidiControls(QStringLiteral("گزارش.pdf")), QStringLiteral("گزارش.pdf"));
}

} // namespace
} // namespace vesk::test
