// The AI records: their cache JSON both ways, the shared record rules (names, times, snippet
// text, merging and normalising loaded conversations) and the AI part of the local cache.

#include "ai/data/ai_cache_service.h"
#include "ai/data/ai_records.h"
#include "ai/data/dio_ai_chat_repository.h"
#include "ai/data/dio_ai_conversation_repository.h"

#include "core/logging/app_logger.h"
#include "core/records/json_fields.h"
#include "core/storage/local_cache_service.h"
#include "support/json_mutator.h"
#include "support/run_task.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <functional>

using namespace vesk;

namespace {

// Text that is not a JSON object turns into an empty one without an error, so a broken literal
// shows up only as default values in the record read from it.
QJsonObject parse(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// The content repeats the id, which lets a list of messages be told apart by ids alone. The fields
// not set here keep the defaults of AiMessage.
AiMessage message(const QString &id, AiMessageRoleModel role = AiMessageRoleModel::user)
{
    AiMessage m;
    m.id = id;
    m.role = role;
    m.content = id;
    return m;
}

QList<AiMessage> messages(const QStringList &ids)
{
    QList<AiMessage> out;
    for (const QString &id : ids)
        out.append(message(id));
    return out;
}

// Keeps order and duplicates, so comparing two such lists also catches a message that was moved or
// doubled.
QStringList idsOf(const QList<AiMessage> &list)
{
    QStringList out;
    for (const AiMessage &m : list)
        out.append(m.id);
    return out;
}

// Fills a conversation with one prompt and one answer, writes it, reads it and writes it again.
// The two JSON objects are compared, and then the single values for which equal JSON would not be
// proof enough.
TEST(AiRecords, AConversationSurvivesItsCacheJson)
{
    AiMessage answer = message(QStringLiteral("m2"), AiMessageRoleModel::assistant);
    answer.modelId = QStringLiteral("gpt-4o");
    answer.modelName = QStringLiteral("GPT-4o");
    // Six decimals and a zone here, three decimals and no zone for the prompt: both forms of time
    // have to survive the trip.
    answer.createdAt = *Timestamp::parse(QStringLiteral("2024-05-01T09:05:00.123456Z"));
    answer.thought = QStringLiteral("thinking");
    answer.isLiked = true;
    answer.tokenUsage = 42;
    answer.serverUserMessageId = QStringLiteral("u1");
    AiMessage prompt = message(QStringLiteral("m1"));
    prompt.createdAt = *Timestamp::parse(QStringLiteral("2024-05-01T09:04:00.500"));
    AiPromptAttachment attachment;
    attachment.id = QStringLiteral("img_1");
    attachment.name = QStringLiteral("a.png");
    attachment.type = QStringLiteral("image");
    // The first byte, 0x89, is not valid UTF-8 on its own, so the picture comes back intact only
    // if it is not handled as text.
    attachment.bytes = QByteArray("\x89PNG", 4);
    prompt.attachments = {attachment};
    prompt.senderName = QStringLiteral("Sara");

    AiConversation c;
    c.id = QStringLiteral("c1");
    c.projectId = QStringLiteral("p1");
    c.projectName = QStringLiteral("Launch");
    // The alpha of 0x40 is there to be lost: the colour is written as "#8012AB" and read back
    // opaque.
    c.projectColor = QColor(0x80, 0x12, 0xAB, 0x40);
    c.title = QStringLiteral("Plans");
    c.selectedModelId = QStringLiteral("claude-opus-5");
    c.isPinned = true;
    c.createdAt = *Timestamp::parse(QStringLiteral("2024-05-01T09:00:00Z"));
    c.updatedAt = *Timestamp::parse(QStringLiteral("2024-05-01T09:06:00.001Z"));
    c.messages = {prompt, answer};
    c.hasMoreBefore = true;
    c.oldestMessageId = QStringLiteral("m1");
    c.historyWorkspaceId = QStringLiteral("w1");
    c.createdByName = QStringLiteral("Sara");

    const QJsonObject json = c.toJson();
    EXPECT_EQ(json.value("history_schema_version").toInt(), 1);
    EXPECT_EQ(json.value("project_color").toString(), QStringLiteral("#8012AB"));
    // A field that was never set is left out, which keeps the key from coming back as an empty
    // value.
    EXPECT_FALSE(json.contains("system_prompt"));
    const AiConversation back = AiConversation::fromJson(json);
    // Compares JSON and not records, since the colour differs in its alpha after the trip. It
    // would miss a field that is lost in both directions, hence the direct checks below.
    EXPECT_EQ(back.toJson(), json);
    EXPECT_EQ(back.projectColor->alpha(), 255);
    EXPECT_EQ(back.createdAt, c.createdAt);
    // Checks that the microseconds were not cut to milliseconds on the way.
    EXPECT_EQ(back.messages.at(1).createdAt, answer.createdAt);
    EXPECT_EQ(back.messages.at(1).tokenUsage, 42);
    EXPECT_EQ(back.messages.at(0).attachments.at(0).bytes, attachment.bytes);
    EXPECT_TRUE(back.messages.at(1).attachments.isEmpty());
    // An empty attachment list writes no key, and a missing key reads as an empty list.
    EXPECT_FALSE(back.messages.at(1).toJson().contains("attachments"));
}

TEST(AiRecords, OlderAndCamelCaseCacheFilesRead)
{
    // Mixes the spellings: "projectId" and "isStreaming" in camel case next to "created_by" in
    // snake case. "createdBy" is a bare number here, and the creator must come from the object
    // instead.
    const AiConversation old = AiConversation::fromJson(parse(R"({"id": " c ", "title": "T",
        "projectId": "p", "createdBy": 1, "created_by": {"id": 7, "display_name": "Ali",
        "avatar": ""}, "messages": [{"id": "m", "role": "Assistant", "isStreaming": true}]})"));
    EXPECT_EQ(old.id, QStringLiteral("c"));
    // No model is named in the file, so the id is a default supplied by the reader.
    EXPECT_EQ(old.selectedModelId, QStringLiteral("gpt-4o"));
    EXPECT_EQ(old.projectId, QStringLiteral("p"));
    // The 7 is the id inside the object, turned into text; the bare 1 is passed over.
    EXPECT_EQ(old.createdById, QStringLiteral("7"));
    EXPECT_EQ(old.createdByName, QStringLiteral("Ali"));
    // An empty avatar reads as none, so callers need not test for an empty address.
    EXPECT_FALSE(old.createdByAvatar);
    EXPECT_EQ(old.messages.at(0).role, AiMessageRoleModel::assistant);
    EXPECT_TRUE(old.messages.at(0).isStreaming);
    // A value of the wrong kind under a text key refuses the record.
    EXPECT_THROW(AiConversation::fromJson(parse(R"({"title": 3})")), JsonTypeError);
}

TEST(AiRecords, MessageRolesAndSenders)
{
    const struct
    {
        const char *json;
        // Case does not matter, and "the-system-bot" counts as system although the word is only
        // part of it. A missing role or one of the wrong kind falls back to user, without the
        // refusal that a title of the wrong kind causes.
        AiMessageRoleModel role;
    } cases[] = {
        {R"({"role": "Assistant"})", AiMessageRoleModel::assistant},
        {R"({"role": "the-system-bot"})", AiMessageRoleModel::system},
        {R"({"role": "USER"})", AiMessageRoleModel::user},
        {R"({})", AiMessageRoleModel::user},
        {R"({"role": 5})", AiMessageRoleModel::user},
    };
    for (const auto &row : cases)
        EXPECT_EQ(AiMessage::fromJson(parse(row.json)).role, row.role) << row.json;

    // The sender is read from an object under "user", with "full_name" and "avatar_url" as the
    // spellings of name and picture.
    const AiMessage m = AiMessage::fromJson(
        parse(R"({"user": {"id": 4, "full_name": "F", "avatar_url": "/a.png"}})"));
    EXPECT_EQ(m.senderId, QStringLiteral("4"));
    EXPECT_EQ(m.senderName, QStringLiteral("F"));
    EXPECT_EQ(m.senderAvatar, QStringLiteral("/a.png"));

    // Identifiers that arrive as numbers read as their number text, also beyond the 64-bit
    // range, where the whole-number check used to cast first (undefined behaviour).
    const struct
    {
        const char *json;
        // Numbers outside the 64-bit range keep six significant digits: 9223372036854775808, one
        // more than the largest signed value, reads as "9.22337e+18". A fraction stays as it is,
        // and 812 has neither a point nor an exponent.
        const char *id;
    } senders[] = {
        {R"({"user": {"id": 812}})", "812"},
        {R"({"user": {"id": 1e300}})", "1e+300"},
        {R"({"user": {"id": 9223372036854775808}})", "9.22337e+18"},
        {R"({"user": {"id": -1e19}})", "-1e+19"},
        {R"({"user": {"id": 2.5}})", "2.5"},
    };
    for (const auto &row : senders)
        EXPECT_EQ(AiMessage::fromJson(parse(row.json)).senderId, QString::fromLatin1(row.id))
            << row.json;
}

TEST(AiRecords, ModelsNamesAndProviders)
{
    // The checks below address the models by position, so the list must have its full length
    // first. A model added to it or moved means adapting these positions too.
    ASSERT_EQ(builtInAiModels().size(), 12);
    EXPECT_EQ(builtInAiModels().at(2).tag, QStringLiteral("Beta"));
    EXPECT_TRUE(builtInAiModels().at(2).isDisabled);
    EXPECT_TRUE(builtInAiModels().at(3).isPinned);
    EXPECT_EQ(builtInAiModels().at(8).toJson(), defaultAiModel().toJson());

    // A copy, so the names set below do not change the built-in list for the tests that follow.
    AiModel mini = builtInAiModels().at(9);
    EXPECT_EQ(mini.displayName(), QStringLiteral("GPT-4o mini"));
    // An empty custom name counts as no custom name, and the model's own name shows again.
    mini.customDisplayName = QString();
    EXPECT_EQ(mini.displayName(), QStringLiteral("GPT-4o mini"));
    mini.customDisplayName = QStringLiteral("Fast");
    EXPECT_EQ(mini.displayName(), QStringLiteral("Fast"));
    EXPECT_EQ(defaultAiModel().displayName(), QStringLiteral("GPT-4o"));

    const QJsonObject json = mini.toJson();
    // All nine keys are written, also those without a value: the missing tag stands as null,
    // whereas a conversation leaves such keys out. A new field in the record changes this count.
    EXPECT_EQ(json.size(), 9);
    EXPECT_TRUE(json.value("tag").isNull());
    EXPECT_EQ(AiModel::fromJson(json).toJson(), json);
    EXPECT_EQ(AiModel::fromJson({}).provider, QStringLiteral("ai"));

    const struct
    {
        QString provider;
        QString model;
        // The provider decides first: "Google DeepMind" gives Gemini even with the model "gpt-4".
        // Only when it says nothing, as "ai" does, is the model looked at, so "o3-mini" leads to
        // GPT. If neither is known the provider comes back untouched, its outer spaces included.
        QString family;
    } cases[] = {
        {" OpenAI ", "x", "GPT"},
        {"", "", "GPT"},
        {"Google DeepMind", "gpt-4", "Gemini"},
        {"Anthropic", "", "Claude"},
        {"کلود", "", "Claude"},
        {"دیپ\u200cسیک", "", "DeepSeek"},
        {"ai", "o3-mini", "GPT"},
        {"ai", "deepseek-chat", "DeepSeek"},
        {"ai", "llama", "ai"},
        {" Mistral ", "mixtral", " Mistral "},
    };
    for (const auto &row : cases)
        EXPECT_EQ(aiProviderDisplayName(row.provider, row.model), row.family)
            << row.provider.toStdString() << " / " << row.model.toStdString();

    // The reply names no provider, so Claude has to come from the id. The label fills both the
    // name and the custom name.
    const AiModel served = AiModel::fromServerJson(parse(R"({"id": "claude-x", "label": "X"})"));
    EXPECT_EQ(served.name, QStringLiteral("X"));
    EXPECT_EQ(served.customDisplayName, QStringLiteral("X"));
    EXPECT_EQ(served.provider, QStringLiteral("Claude"));
    // Without a label the id serves as the name, and a numeric id becomes text.
    EXPECT_EQ(AiModel::fromServerJson(parse(R"({"id": 12})")).name, QStringLiteral("12"));

    EXPECT_EQ(pickModelById(builtInAiModels(), QStringLiteral("deepseek-v3")).id,
              QStringLiteral("deepseek-v3"));
    // An unknown id still gives a usable model. It is claude-sonnet-5 and not the one of
    // defaultAiModel(), which shows as GPT-4o.
    EXPECT_EQ(pickModelById(builtInAiModels(), QStringLiteral("gone")).id,
              QStringLiteral("claude-sonnet-5"));
}

TEST(AiRecords, MessageTimeIsShownInLocalTime)
{
    // The C library takes the zone from this variable, and tzset() makes it read the new value.
    // Without a fixed zone the expected hours would depend on the machine running the test.
    qputenv("TZ", "Asia/Tehran");
    tzset();
    // A time without a zone is already local, so the hour is not shifted.
    EXPECT_EQ(formatMessageTime(*Timestamp::parse(QStringLiteral("2024-01-10T07:05:00"))),
              QStringLiteral("07:05"));
    // 05:35 UTC is 09:05 in Tehran (no daylight saving in January).
    EXPECT_EQ(formatMessageTime(*Timestamp::parse(QStringLiteral("2024-01-10T05:35:00Z"))),
              QStringLiteral("09:05"));
    // The zone belongs to the whole process, so it is dropped again for the tests that follow. The
    // checks above do not end the test when they fail, and this part still runs.
    qunsetenv("TZ");
    tzset();
}

// Every line end becomes a space and the marks go, while the words between them stay. The table
// row shows the limit: the line of hyphens is dropped, but the bars between the cells remain.
TEST(AiRecords, PreviewTextIsOnePlainLine)
{
    const struct
    {
        QString markdown;
        QString plain;
    } cases[] = {
        {"", ""},
        {"**Hello** _world_", "Hello world"},
        {"Run\n```bash\nls -la\n```\nthen", "Run ls -la then"},
        {"1. first\n2. second", "first second"},
        {"# Title\n> quoted\n- item\n* [x] done", "Title quoted item done"},
        {"See [the docs](https://x.y) and ![logo](a.png) <b>bold</b>",
         "See the docs and logo bold"},
        {"<https://a.b/c>", "https://a.b/c"},
        {"~~old~~ ==mark== `code`", "old mark code"},
        {"| a | b |\n|---|---|\n| 1 | 2 |", "| a | b | | 1 | 2 |"},
        {"snake_case stays", "snake_case stays"},
        {"a\n\n---\n\nb", "a b"},
    };
    // The source text is streamed as the message because the rows have no names.
    for (const auto &row : cases)
        EXPECT_EQ(stripMarkdownForPreview(row.markdown), row.plain) << row.markdown.toStdString();

    // A history row's snippet of an answer of megabytes is its beginning: a row handed all of
    // it laid the whole answer out.
    const QString huge = QStringLiteral("Here is the code:\n\n```cpp\n") +
                         QStringLiteral("int value = 1;\n").repeated(400000) +
                         QStringLiteral("```\nAfter.");
    // The source has about six million characters: 15 in each line of code, 400,000 times.
    const QString snippet = stripMarkdownForPreview(huge);
    // The language "cpp" stays in the snippet, unlike "bash" in the closed fence of the table
    // above.
    EXPECT_TRUE(snippet.startsWith(QStringLiteral("Here is the code: cpp int value = 1;")))
        << qPrintable(snippet.left(80));
    // A fixed upper limit, so the length of a snippet does not grow with the answer.
    EXPECT_LE(snippet.size(), 2000);
}

// A fetched page holds the newest messages, while the cache may hold older ones. Each row starts
// from the same pair, changes it in setUp and checks which messages come out and whose paging
// values go with them.
TEST(AiRecords, MergingACachedConversationIntoAFetchedPage)
{
    AiConversation cached;
    cached.id = QStringLiteral("c");
    cached.historyWorkspaceId = QStringLiteral("w");
    cached.hasMoreBefore = true;
    cached.oldestMessageId = QStringLiteral("A");
    cached.messages = messages({"A", "B", "C", "D"});
    AiConversation fetched = cached;
    // Both paging values are made to differ from the cached ones; otherwise the checks could not
    // tell which side they were taken from.
    fetched.hasMoreBefore = false;
    fetched.oldestMessageId = QStringLiteral("C");

    const struct
    {
        const char *name;
        // Gets copies made for the row, so it may change either side without disturbing the next
        // row.
        std::function<void(AiConversation &cached, AiConversation &fetched)> setUp;
        QStringList ids;
        // True when hasMoreBefore and oldestMessageId are expected from the cached side. They must
        // match the first message shown: after a merge that starts at A, paging on from C would
        // fetch messages already there.
        bool cachedPaging;
    } cases[] = {
        {"overlap",
         [](auto &, auto &f) {
             // The page starts at C, which the cache also holds, so the cached A and B are put in
             // front of it and the result runs from A to E.
             f.messages = messages({"C", "D", "E"});
         },
         {"A", "B", "C", "D", "E"},
         true},
        {"no overlap",
         [](auto &, auto &f) {
             // The cache ends at D and the page starts at E with nothing in common. Messages may
             // be missing between the two, so the cached ones are dropped.
             f.messages = messages({"E", "F"});
         },
         {"E", "F"},
         false},
        {"other workspace",
         [](auto &c, auto &f) {
             f.messages = messages({"C", "D", "E"});
             // The ids overlap just as in the first row; the different workspace alone prevents
             // the merge.
             c.historyWorkspaceId = QStringLiteral("w2");
         },
         {"C", "D", "E"},
         false},
        {"nothing older",
         [](auto &, auto &f) {
             // The page already begins at A, so the cache has nothing older to add. The cached C
             // and D do not return: only messages before the overlap are taken over, not ones that
             // the page leaves out.
             f.messages = messages({"A", "B", "E"});
         },
         {"A", "B", "E"},
         false},
        {"cached without paging",
         [](auto &c, auto &f) {
             f.messages = messages({"C", "D", "E"});
             // Without its oldest id the cached side could not say where paging goes on, so its
             // older messages are not used.
             c.oldestMessageId.reset();
         },
         {"C", "D", "E"},
         false},
    };
    for (const auto &row : cases) {
        AiConversation c = cached;
        AiConversation f = fetched;
        row.setUp(c, f);
        const AiConversation merged = mergeUnsyncedMessages(c, f);
        EXPECT_EQ(idsOf(merged.messages), row.ids) << row.name;
        // Compared with the row's own copies, after setUp has changed them.
        EXPECT_EQ(merged.hasMoreBefore, row.cachedPaging ? c.hasMoreBefore : f.hasMoreBefore)
            << row.name;
        EXPECT_EQ(merged.oldestMessageId, row.cachedPaging ? c.oldestMessageId : f.oldestMessageId)
            << row.name;
    }
    // With nothing cached the fetched page passes through unchanged.
    EXPECT_EQ(idsOf(mergeUnsyncedMessages(std::nullopt, fetched).messages),
              idsOf(fetched.messages));
}

// Follows the choice of a model for an answer: its own id first, then the one selected in the
// conversation, then the model passed in.
TEST(AiRecords, LoadedMessagesAreNormalisedForDisplay)
{
    AiConversation conversation;
    conversation.selectedModelId = QStringLiteral("gpt-4o-mini");
    const AiModel chosen = defaultAiModel();

    AiMessage streamingPrompt = message(QStringLiteral("u"));
    streamingPrompt.isStreaming = true;
    // A loaded message cannot still be streaming, so the flag is cleared. A prompt gets no model,
    // although the conversation has one selected.
    const AiMessage prompt =
        normalizeLoadedMessage(streamingPrompt, conversation, builtInAiModels(), chosen);
    EXPECT_FALSE(prompt.isStreaming);
    EXPECT_FALSE(prompt.modelId);

    AiMessage answer = message(QStringLiteral("a"), AiMessageRoleModel::assistant);
    answer.isStreaming = true;
    AiMessage shown = normalizeLoadedMessage(answer, conversation, builtInAiModels(), chosen);
    // The conversation's model wins over the one passed in, which is GPT-4o; the name is then
    // looked up in the list of models.
    EXPECT_EQ(shown.modelId, QStringLiteral("gpt-4o-mini"));
    EXPECT_EQ(shown.modelName, QStringLiteral("GPT-4o mini"));
    EXPECT_FALSE(shown.isStreaming);

    answer.modelId = QStringLiteral("unknown-model");
    shown = normalizeLoadedMessage(answer, conversation, builtInAiModels(), chosen);
    // An id that is not in the list is shown as the name itself, so the answer is not credited to
    // another model.
    EXPECT_EQ(shown.modelName, QStringLiteral("unknown-model"));

    // With neither the conversation nor the message naming a model, only the one passed in is
    // left.
    conversation.selectedModelId.clear();
    answer.modelId.reset();
    answer.modelName = QStringLiteral("Kept");
    shown = normalizeLoadedMessage(answer, conversation, builtInAiModels(), chosen);
    EXPECT_EQ(shown.modelId, QStringLiteral("gpt-4o"));
    // A name stored with the message is kept, even though the id was just filled in.
    EXPECT_EQ(shown.modelName, QStringLiteral("Kept"));
}

// Gives each test a cache service of its own with an AI cache on top. A test writes through one
// service and reads through a second on the same cache, so that what comes back is from the files
// and not from the first one's memory.
class AiCacheTest : public ::testing::Test
{
protected:
    // Takes for granted that the cache has a directory: the optional is dereferenced without a
    // check.
    QString file(const QString &name) const { return QDir(*cache.cacheDirectory()).filePath(name); }

    // A list entry whose title repeats its id; the other fields keep their defaults.
    static AiConversationSearchHit row(const QString &id)
    {
        AiConversationSearchHit hit;
        hit.id = id;
        hit.title = id;
        return hit;
    }

    // The order of these members is the order in which they are built: the home before the cache,
    // and the cache before the service that is constructed from it. They are destroyed in reverse,
    // so the service never outlives its cache.
    test::TempHome home;
    LocalCacheService cache{AppLogger::create()};
    AiCacheService ai{cache};
};

TEST_F(AiCacheTest, ConversationsListsAndModelsComeBackFromTheirFiles)
{
    AiConversation c;
    // A hostile shape for a file name: a step up, a slash and a space.
    c.id = QStringLiteral("../x y");
    c.title = QStringLiteral("T");
    ai.cacheConversation(c);
    ai.cacheConversations(QStringLiteral("w_1"), QStringLiteral("global"),
                          {row(QStringLiteral("a"))});
    ai.saveModels(QStringLiteral("w_1"), builtInAiModels().first(2));
    // Conversations are written with a delay, so the flush has to come before the wait; without it
    // the file might not exist yet when it is looked for.
    ai.flushConversations();
    ASSERT_TRUE(cache.waitForPendingWork(QDeadlineTimer(10000)));
    // An identifier never names a file outside the folder.
    EXPECT_TRUE(QFile::exists(file(AiCacheService::conversationFileName(c.id))));
    EXPECT_FALSE(AiCacheService::conversationFileName(c.id).contains(QLatin1Char('/')));

    // Has nothing in memory, which makes the reads below go to the files.
    AiCacheService fresh{cache};
    // The spaces around the id are trimmed before the lookup, so it finds the same file.
    EXPECT_EQ(test::runTask(fresh.loadCachedConversation(QStringLiteral(" ../x y ")))->title,
              QStringLiteral("T"));
    EXPECT_EQ(fresh.getCachedConversations(QStringLiteral("w_1"), QStringLiteral("global"))->size(),
              1);
    EXPECT_EQ(fresh.getCachedModels(QStringLiteral("w_1"))->size(), 2);
    // An empty id is answered with nothing instead of being turned into a file name.
    EXPECT_FALSE(test::runTask(fresh.loadCachedConversation(QString())));
    // The workspace has a list, but not under this second key; the two together name a list.
    EXPECT_FALSE(fresh.getCachedConversations(QStringLiteral("w_1"), QStringLiteral("p")));
}

// Each file is wrong in its own way: an array in place of an object, a number as a title, no
// content at all, an object in place of a list, and a text in place of a flag. The caller gets an
// empty answer each time and no exception.
TEST_F(AiCacheTest, DamagedFilesReadAsNothingCached)
{
    const struct
    {
        QString fileName;
        QByteArray content;
    } files[] = {
        {AiCacheService::conversationFileName(QStringLiteral("c")), "[1, 2]"},
        {AiCacheService::conversationFileName(QStringLiteral("d")), R"({"title": 5})"},
        {AiCacheService::conversationFileName(QStringLiteral("e")), ""},
        {AiCacheService::conversationsFileName(QStringLiteral("w"), QStringLiteral("g")), "{}"},
        {AiCacheService::modelsFileName(QStringLiteral("w")), "[{\"is_pinned\": \"yes\"}]"},
    };
    for (const auto &f : files) {
        // Closed at the end of each round, which puts the content on the disk before the service
        // reads it.
        QFile out(file(f.fileName));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(f.content);
    }
    EXPECT_FALSE(test::runTask(ai.loadCachedConversation(QStringLiteral("c"))));
    EXPECT_FALSE(test::runTask(ai.loadCachedConversation(QStringLiteral("d"))));
    EXPECT_FALSE(test::runTask(ai.loadCachedConversation(QStringLiteral("e"))));
    EXPECT_FALSE(ai.getCachedConversations(QStringLiteral("w"), QStringLiteral("g")));
    EXPECT_FALSE(ai.getCachedModels(QStringLiteral("w")));
}

// One list holds the conversation beside another, one holds nothing else, and one does not hold
// it. Between them they show a list made shorter, a list that goes away and a list left alone.
TEST_F(AiCacheTest, RemovingAConversationRewritesEveryListHoldingIt)
{
    AiConversation c;
    c.id = QStringLiteral("gone");
    ai.cacheConversation(c);
    ai.cacheConversations(QStringLiteral("w"), QStringLiteral("global"),
                          {row(QStringLiteral("gone")), row(QStringLiteral("kept"))});
    ai.cacheConversations(QStringLiteral("w"), QStringLiteral("p_1"),
                          {row(QStringLiteral("gone"))});
    ai.cacheConversations(QStringLiteral("w"), QStringLiteral("p2"), {row(QStringLiteral("kept"))});

    ai.flushConversations();
    // The flush just before may have left a write on its way, and the removal has to hold against
    // it. The id comes with spaces, as it may from a caller.
    ai.removeConversation(QStringLiteral(" gone "));

    EXPECT_FALSE(QFile::exists(file(AiCacheService::conversationFileName(QStringLiteral("gone")))));
    AiCacheService fresh{cache};
    EXPECT_FALSE(test::runTask(fresh.loadCachedConversation(QStringLiteral("gone"))));
    const auto global = fresh.getCachedConversations(QStringLiteral("w"), QStringLiteral("global"));
    // Stops the test here, since the next lines read through the optional.
    ASSERT_TRUE(global);
    EXPECT_EQ(global->size(), 1);
    EXPECT_EQ(global->first().id, QStringLiteral("kept"));
    // Its only entry is gone, and the list then reads as not cached rather than as cached and
    // empty.
    EXPECT_FALSE(fresh.getCachedConversations(QStringLiteral("w"), QStringLiteral("p_1")));
    EXPECT_EQ(fresh.getCachedConversations(QStringLiteral("w"), QStringLiteral("p2"))->size(), 1);
}

TEST(AiRecordFuzz, MutatedDocumentsNeverCrashAReader)
{
    // One sound document for each family of readers: a conversation, a model, a search hit, and a
    // mixture of the fields that backend replies carry.
    const char *const seeds[] = {
        R"({"id": "c", "project_id": "p", "project_color": "#112233", "title": "t",
            "selected_model_id": "m", "is_pinned": true, "created_at": "2024-01-01T00:00:00Z",
            "has_more_before": true, "oldest_message_id": "a",
            "created_by": {"id": 1, "display_name": "N", "avatar": "/a.png"},
            "messages": [{"id": "m", "role": "assistant", "content": "**x**", "token_usage": 3,
              "attachments": [{"id": "a", "name": "n", "bytes": "AAEC"}],
              "sender": {"id": 2, "name": "S"}, "is_liked": false}]})",
        R"({"id": "m", "name": "GPT", "version": "mini", "provider": "openai", "tag": null,
            "is_disabled": false, "is_pinned": true, "custom_display_name": ""})",
        R"({"id": "h", "project_id": "p", "title": "t", "snippet": "# a _b_ **c**",
            "formatted_date": "d", "created_at": "2024-01-01"})",
        R"({"id": 9, "role": "user", "content": "c", "created_at": "2024-01-01T00:00:00Z",
            "reactions": {"user": {"like": true}}, "sender": {"id": 1, "avatar": "/a.png"},
            "attachments": [{"checksum": "x", "file_name": "f.png", "mime_type": "image/png",
              "file_url": "/media/f.png", "file_size": 12}], "attachment_url": "a\\b.pdf",
            "last_message": {"content": "**m**"}, "preview": "p",
            "models": [{"id": "gpt", "label": "L", "provider": "openai"}]})",
    };
    // Every reader gets every document, so most of them also see one that was meant for another
    // record.
    const std::function<void(const QJsonObject &)> readers[] = {
        [](const QJsonObject &o) {
            const AiConversation c = AiConversation::fromJson(o);
            // What a reader accepted must also be readable once written, so a strange value may
            // not turn into JSON that the same reader trips over.
            AiConversation::fromJson(c.toJson());
            // Merged with itself, the conversation overlaps completely, whatever ids the changes
            // have left it, doubled or empty ones included.
            mergeUnsyncedMessages(c, c);
            for (const AiMessage &m : c.messages)
                normalizeLoadedMessage(m, c, builtInAiModels(), defaultAiModel());
        },
        [](const QJsonObject &o) { AiMessage::fromJson(AiMessage::fromJson(o).toJson()); },
        [](const QJsonObject &o) {
            const AiModel m = AiModel::fromJson(o);
            AiModel::fromJson(m.toJson()).displayName();
            AiModel::fromServerJson(o);
        },
        [](const QJsonObject &o) {
            const AiConversationSearchHit h = AiConversationSearchHit::fromJson(o);
            AiConversationSearchHit::fromJson(h.toJson());
        },
        // The readers of the backend's replies.
        [](const QJsonObject &o) {
            const AiMessage m = DioAiConversationRepository::messageFromServerJson(
                o, QStringLiteral("u"), QStringLiteral("N"), QStringLiteral("/a.png"));
            AiMessage::fromJson(m.toJson());
            DioAiChatRepository::snippetFromListJson(o);
            // Handed the whole reply first and then only the value under "models", which is
            // undefined when the key is missing.
            aiModelsFromReply(o);
            aiModelsFromReply(o.value(QStringLiteral("models")));
        },
    };
    // The first list names keys that occur in the seeds. The second holds texts that are hard to
    // read: an impossible date, a fence that never closes, unpaired emphasis and a path with
    // backslashes.
    test::JsonMutator mutator(
        20261218, {"id",        "role",          "messages",   "attachments", "created_by",
                   "sender",    "project_color", "created_at", "token_usage", "bytes",
                   "snippet",   "is_pinned",     "name",       "provider",    "version",
                   "reactions", "last_message",  "models",     "file_size",   "attachment_url"},
        {"2024-13-45T99:99:99Z", "```", "**_~~", "\\..\\x"});
    int refused = 0;
    // 400 rounds with four seeds and five readers make 8,000 reads.
    for (int round = 0; round < 400; ++round) {
        for (const char *seed : seeds) {
            // Parses the seed anew each time, so changes do not pile up from round to round.
            const QJsonObject document = mutator.mutate(parse(seed));
            for (const auto &read : readers) {
                // One try for each reader: a refusal by one must not keep the others from seeing
                // the same document.
                try {
                    read(document);
                } catch (const JsonTypeError &) {
                    // Refusing a value of the wrong kind is an allowed outcome. This handler
                    // stands before the general one, which would otherwise take the refusal for a
                    // failure if the type derives from std::exception.
                    ++refused;
                } catch (const std::exception &error) {
                    FAIL() << "a reader let through " << error.what();
                }
            }
        }
    }
    // Guards the test itself: without a single refusal the changes never reached a checked field,
    // and the loop above would have passed without proving much.
    EXPECT_GT(refused, 0);
}

} // namespace
