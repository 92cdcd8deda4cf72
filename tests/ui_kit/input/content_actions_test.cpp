/*
 * Checks two separate helpers: one cleans displayed text before it goes to the clipboard, the
 * other decides which links of a rich text are passed on to be opened. The copy runs against the
 * application's clipboard with a logger that keeps its records. The links go to a lambda that only
 * collects the addresses, so nothing is really opened.
 */
#include "ui_kit/input/clipboard_copy.h"
#include "ui_kit/input/rich_text_links.h"

#include "support/recording_logger.h"

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

using namespace vesk;

TEST(ClipboardCopy, TextLosesTheViewsInvisibleMarks)
{
    const QChar separator(0x2063), joiner(0x2060), noBreak(0x00A0), narrowNoBreak(0x202F);
    const QChar high(0xD83D), low(0xDE00);
    struct Case
    {
        QString text, expected;
    };
    // A separator becomes a line break and a joiner vanishes, while a run of blanks, tabs and
    // no-break spaces shrinks to one space: three no-break spaces give " ".
    const Case cases[] = {
        {QString("one") + separator + separator + "two", "one\n\ntwo"},
        {QString("one") + separator + "two", "one\ntwo"},
        {QString("a") + joiner + "b", "ab"},
        {QString(3, noBreak), " "},
        {QString("a \t") + noBreak + narrowNoBreak + " \tb", "a b"},
        {QString(""), ""},
        // A whole emoji stays; a lone half of one goes.
        {QString("x") + high + low + "y" + high + "z" + low, QString("x") + high + low + "yz"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(normalizeClipboardText(c.text), c.expected) << c.text.toStdString();
}

TEST(ClipboardCopy, CopiesTheCleanTextAndNeverLogsIt)
{
    test::RecordingLogger logger;
    QClipboard *clipboard = QGuiApplication::clipboard();
    const QString secret = QStringLiteral("code 0912") + QChar(0x00A0) + QStringLiteral("345 6789");

    EXPECT_TRUE(copyTextToClipboard(clipboard, secret, logger));
    EXPECT_EQ(clipboard->text(), QStringLiteral("code 0912 345 6789"));
    // Without a clipboard the copy reports failure. It uses the same logger, so the log checks
    // below cover this path too.
    EXPECT_FALSE(copyTextToClipboard(nullptr, secret, logger));

    // An empty log would pass the next check without proving anything.
    EXPECT_FALSE(logger.records.isEmpty());
    EXPECT_FALSE(logger.allText().contains(QStringLiteral("0912")));
}

TEST(RichTextLinks, OnlyWebAndMailAddressesAreOpened)
{
    // Declared before the links because their callback holds a reference to it.
    QList<QUrl> opened;
    const RichTextLinks links(mediaUrlResolverFor(QStringLiteral("https://api.vesk.example")),
                              [&opened](const QUrl &url) { opened.append(url); });
    struct Case
    {
        const char *link;
        const char *opens; // "" when refused
    };
    // A path under "/files/" is completed with the resolver's base address, but "/home/..." is
    // refused although it also starts with a slash. Mail links keep the subject and body and lose
    // "attach"; with no recipient left they are refused.
    const Case cases[] = {
        {"https://vesk.example/a?b=1", "https://vesk.example/a?b=1"},
        {" HTTP://vesk.example ", "http://vesk.example"},
        {"/files/report.pdf", "https://api.vesk.example/files/report.pdf"},
        {"mailto:sara@example.com", "mailto:sara@example.com"},
        {"MAILTO:sara@example.com?subject=Hi&body=Line",
         "mailto:sara@example.com?subject=Hi&body=Line"},
        // A mail program that honours "attach" would send a local file with the letter.
        {"mailto:sara@example.com?attach=/home/sara/.ssh/id_rsa&subject=Hi",
         "mailto:sara@example.com?subject=Hi"},
        {"mailto:", ""},
        {"mailto:?attach=/etc/passwd", ""},
        {"mailto://evil.example/x", ""},
        {"C:\\Windows\\system32\\calc.exe", ""},
        {"relative/path", ""},
        {"#section-2", ""},
        {"javascript:alert(1)", ""},
        {"file:///etc/passwd", ""},
        {"vesk-helper://run", ""},
        {"//evil.example/x", ""},
        {"/home/sara/.ssh/id_rsa", ""},
        {"\\\\server\\share", ""},
        {"https://", ""},
        {"", ""},
    };
    for (const Case &c : cases) {
        opened.clear();
        // True for refused links as well, so only the collected addresses tell whether a link was
        // opened.
        EXPECT_TRUE(links.open(QString::fromUtf8(c.link))) << c.link;
        if (*c.opens) {
            ASSERT_EQ(opened.size(), 1) << c.link;
            EXPECT_EQ(opened.first(), QUrl(QString::fromUtf8(c.opens))) << c.link;
        } else {
            EXPECT_TRUE(opened.isEmpty()) << c.link;
        }
    }
}
