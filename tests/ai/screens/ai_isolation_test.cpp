// Texts of the AI screens that others wrote (an answer, a conversation's title, a history hit's
// title and preview) as the views get them: a direction override in one is shown as a code and
// can turn nothing around it.

#include "ai/screens/ai_qml_values.h"
#include "ai/screens/messages/ai_markdown_model.h"
#include "ai/screens/messages/ai_markdown_text_writer.h"
#include "ai/screens/pages/ai_page_rules.h"
#include "support/bidi_contained.h"

#include <QTextDocument>

#include <gtest/gtest.h>

namespace vesk::test {
namespace {

// Each block kind of an answer, with the hostile text inside.
TEST(AiIsolation, EveryBlockOfAnAnswerIsDrawnWithItsOverridesShownAsCodes)
{
    const QString hostile = hostileBidiText();
    const struct
    {
        const char *name;
        QString answer;
    } cases[] = {
        {"paragraph", hostile},
        {"paragraph after a mark", QStringLiteral("**bold** ") + hostile},
        {"heading", QStringLiteral("## ") + hostile},
        {"quote", QStringLiteral("> ") + hostile},
        {"bullet item", QStringLiteral("- first\n- ") + hostile},
        {"numbered item", QStringLiteral("1. ") + hostile},
        {"text after code", QStringLiteral("```\nx\n```\n") + hostile},
        // The code of the isolate is not a link's label.
        {"an isolate before a parenthesis", hostile + QStringLiteral(" \u2066(draft)")},
        {"inline code", QStringLiteral("run `") + hostile + QStringLiteral("` now")},
    };
    for (const auto &c : cases) {
        AiMarkdownModel model;
        model.setThrottleMs(0);
        model.setText(c.answer);
        QList<AiMarkdownPiece> pieces;
        for (int row = 0; row < model.rowCount(); ++row)
            pieces += model.data(model.index(row), AiMarkdownModel::PiecesRole)
                          .value<QList<AiMarkdownPiece>>();
        ASSERT_FALSE(pieces.isEmpty()) << c.name;
        QString prepared;
        for (const AiMarkdownPiece &piece : pieces) {
            prepared += piece.content.plainText();
            QStringList codes;
            for (const MarkdownSpan &run : piece.content.spans) {
                EXPECT_NE(run.kind, MarkdownSpan::Kind::link) << c.name;
                if (run.kind == MarkdownSpan::Kind::code)
                    codes.append(run.text);
            }
            // The pills behind inline code cover the code as it is shown.
            ASSERT_EQ(piece.content.codeRanges.size(), codes.size()) << c.name;
            for (qsizetype i = 0; i < codes.size(); ++i) {
                const auto [from, to] = piece.content.codeRanges.at(i);
                EXPECT_EQ(piece.content.plainText().mid(from, to - from), codes.at(i)) << c.name;
            }
        }
        EXPECT_TRUE(bidiContained(prepared)) << c.name << ": " << qPrintable(prepared);
        EXPECT_TRUE(prepared.contains(QStringLiteral("[U+202E]gpj.exe"))) << c.name;
        EXPECT_TRUE(prepared.contains(QStringLiteral("[U+2066]tail"))) << c.name;

        // What the writer puts into the text edit's document is the same.
        AiMarkdownTextWriter writer;
        writer.setPieceList(pieces);
        QTextDocument document;
        writer.writeInto(&document);
        EXPECT_TRUE(bidiContained(document.toPlainText())) << c.name;
    }
}

TEST(AiIsolation, TitlesAndPreviewsOfTheHistoryComeIsolated)
{
    AiConversation conversation;
    conversation.id = QStringLiteral("c1");
    conversation.title = hostileBidiText();
    AiConversationSearchHit hit;
    hit.id = QStringLiteral("c1");
    hit.title = hostileBidiText();
    hit.snippet = hostileBidiText();
    const QVariantMap open = aiConversationValue(conversation);
    const QVariantMap found = aiSearchHitValue(hit);
    const struct
    {
        const char *name;
        QString shown;
    } cases[] = {
        {"open conversation's title", open.value(QStringLiteral("title")).toString()},
        {"history hit's title", found.value(QStringLiteral("title")).toString()},
        {"history hit's preview",
         AiPageRules().previewLine(found.value(QStringLiteral("snippet")).toString())},
        {"history preview of a marked answer",
         AiPageRules().previewLine(QStringLiteral("**x** ") + hostileBidiText() +
                                   QStringLiteral(" \u2066(draft)"))},
    };
    for (const auto &c : cases) {
        EXPECT_TRUE(firstStrongIsolated(c.shown)) << c.name << ": " << qPrintable(c.shown);
        EXPECT_TRUE(c.shown.contains(QStringLiteral("[U+202E]gpj.exe"))) << c.name;
    }
    // An empty title stays empty, so the views' fallbacks still apply.
    conversation.title.clear();
    EXPECT_EQ(aiConversationValue(conversation).value(QStringLiteral("title")).toString(),
              QString());
}

} // namespace
} // namespace vesk::test
