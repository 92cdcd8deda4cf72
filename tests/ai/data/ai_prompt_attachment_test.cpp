// The prompt attachment's JSON: what is written when, the synonyms read, and bytes that do not
// decode.

#include "ai/data/ai_prompt_attachment.h"
#include "ui_kit/images/data_image_cache.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace vesk::test {
namespace {

// Text that is not valid JSON gives an empty object and no error, so a typing mistake in a row
// looks like an attachment with missing keys.
QJsonObject parse(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

TEST(AiPromptAttachmentTest, JsonReadsSynonymsAndDefaults)
{
    struct Case
    {
        const char *name;
        const char *json;
        AiPromptAttachment expected;
    };
    AiPromptAttachment empty;
    AiPromptAttachment snake;
    snake.id = QStringLiteral("img_1");
    snake.name = QStringLiteral("a.png");
    snake.type = QStringLiteral("image");
    // The row carries these three bytes as base64, "UE5H".
    snake.bytes = QByteArray("PNG");
    snake.sizeText = QStringLiteral("3 B");
    snake.projectId = QStringLiteral("p1");
    AiPromptAttachment camel = snake;
    // The camel case row has an address and no bytes, so the copied bytes must go before the
    // comparison.
    camel.bytes.reset();
    camel.url = QStringLiteral("/tmp/a.png");
    const Case cases[] = {
        {"missing keys give the defaults", "{}", empty},
        {"snake case, trimmed texts",
         R"({"id":" img_1 ","name":" a.png ","type":" image ","bytes":"UE5H",
             "size_text":"3 B","project_id":"p1"})",
         snake},
        {"camel case",
         R"({"id":"img_1","name":"a.png","type":"image","url":"/tmp/a.png",
             "sizeText":"3 B","projectId":"p1"})",
         camel},
        // Bytes that do not decode, and values of the wrong kind, read as absent.
        {"broken bytes and wrong kinds", R"({"bytes":"not base64!","url":5,"type":null})", empty},
    };
    // Compares whole records, so a key that is read into the wrong field fails as well.
    for (const Case &row : cases)
        EXPECT_EQ(AiPromptAttachment::fromJson(parse(row.json)), row.expected) << row.name;
}

TEST(AiPromptAttachmentTest, BytesAreWrittenOnlyWithoutAnAddressAndRoundTrip)
{
    AiPromptAttachment pasted;
    pasted.id = QStringLiteral("pasted-text-1");
    pasted.name = QStringLiteral("pasted-text.txt");
    pasted.bytes = QByteArray("hello");
    pasted.sizeText = QStringLiteral("0.0 KB");
    // "hello" in base64; JSON has no type for raw bytes.
    EXPECT_EQ(pasted.toJson().value(QStringLiteral("bytes")).toString(),
              QStringLiteral("aGVsbG8="));
    EXPECT_EQ(AiPromptAttachment::fromJson(pasted.toJson()), pasted);

    // Holds both bytes and an address. Only the address is written, so this record, unlike the
    // pasted one, does not come back whole from its JSON.
    AiPromptAttachment file = pasted;
    file.url = QStringLiteral("/home/u/a.txt");
    const QJsonObject json = file.toJson();
    EXPECT_FALSE(json.contains(QStringLiteral("bytes")));
    // A project that was never set leaves no key behind, not even a null.
    EXPECT_FALSE(json.contains(QStringLiteral("project_id")));
    EXPECT_EQ(json.value(QStringLiteral("size_text")).toString(), QStringLiteral("0.0 KB"));
}

// One attachment is changed step by step, and the order matters: the bytes are set while the data
// address is still there, which shows that they win.
TEST(AiPromptAttachmentTest, ImageBytesComeFromTheBytesElseTheDataAddress)
{
    AiPromptAttachment attachment;
    EXPECT_FALSE(attachment.imageBytes());
    attachment.url =
        QStringLiteral("data:image/png;base64,") + QString::fromLatin1(QByteArray("XY").toBase64());
    EXPECT_EQ(attachment.imageBytes(), QByteArray("XY"));
    attachment.bytes = QByteArray("OWN");
    EXPECT_EQ(attachment.imageBytes(), QByteArray("OWN"));
    attachment.bytes.reset();
    attachment.url = QStringLiteral("/tmp/x.png");
    // The address of a file gives no bytes: only a data address carries the picture in itself.
    EXPECT_FALSE(attachment.imageBytes());
}

} // namespace
} // namespace vesk::test
