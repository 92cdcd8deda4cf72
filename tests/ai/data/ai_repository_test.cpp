// Both AI repositories against the stand-in backend over loopback: conversation pages, merges
// with the cache, creation, deletion, reactions, history lists with their snippets, searches
// and model lists with their fallbacks.

#include "ai_repository_fixture.h"

#include "core/network/api_error.h"
#include "devserver/workspace_store.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <stdexcept>

using namespace vesk;
using namespace vesk::test;

namespace {

const QString kWelcome = QString::fromLatin1(dev::AiStore::kWelcomeConversationId);
const QString kProject = QString::fromLatin1(dev::AiStore::kProjectConversationId);
const QString kLong = QString::fromLatin1(dev::AiStore::kLongConversationId);

QByteArray listReply(const QJsonArray &items)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("conversations"), items}}).toJson();
}

TEST_F(AiRepositoryTest, AConversationPageIsReadWithItsCreatorAndAttachments)
{
    const AiConversation c = runTask(conversations->getConversationPage({}, kProject));
    EXPECT_EQ(sent(), QStringList{"GET conversations/" + kProject +
                                  "/?limit=50&business_id=" + ownWorkspace()});
    EXPECT_EQ(c.id, kProject);
    EXPECT_EQ(c.projectId, QString::fromLatin1(dev::WorkspaceStore::kWebsiteProjectId));
    EXPECT_EQ(c.historyWorkspaceId, ownWorkspace());
    ASSERT_EQ(c.messages.size(), 2);
    const AiMessage prompt = c.messages.at(0);
    EXPECT_EQ(prompt.role, AiMessageRoleModel::user);
    ASSERT_EQ(prompt.attachments.size(), 1);
    EXPECT_EQ(prompt.attachments.at(0).id, QStringLiteral("c3201"));
    EXPECT_EQ(prompt.attachments.at(0).type, QStringLiteral("image"));
    EXPECT_EQ(prompt.attachments.at(0).sizeText, QStringLiteral("47.1 KB"));
    EXPECT_EQ(c.messages.at(1).role, AiMessageRoleModel::assistant);
    EXPECT_FALSE(c.messages.at(1).senderId);

    const AiConversation older =
        runTask(conversations->getConversationPage(ownWorkspace(), kLong, QStringLiteral("a b")));
    Q_UNUSED(older);
    EXPECT_TRUE(sent().last().endsWith("?limit=50&before_id=a+b&business_id=" + ownWorkspace()));
    EXPECT_THROW(AiApiPaths::conversationPath(QStringLiteral("x"), 51), std::invalid_argument);
    EXPECT_EQ(AiApiPaths::conversationPath(QStringLiteral("a/../b")),
              QStringLiteral("conversations/a%2F..%2Fb/"));
}

TEST_F(AiRepositoryTest, MessagesOfTheServerTakeTheirSenderAndAttachmentForms)
{
    const QJsonObject json = QJsonDocument::fromJson(R"({"id": 5, "role": "USER",
        "attachment_url": "https://x.y/files/scan.PNG",
        "reactions": {"user": {"like": true}}})")
                                 .object();
    const AiMessage m = DioAiConversationRepository::messageFromServerJson(
        json, QStringLiteral("u1"), QStringLiteral("Sara"), QString());
    EXPECT_EQ(m.id, QStringLiteral("5"));
    EXPECT_EQ(m.role, AiMessageRoleModel::user);
    EXPECT_EQ(m.senderId, QStringLiteral("u1"));
    EXPECT_EQ(m.senderName, QStringLiteral("Sara"));
    EXPECT_FALSE(m.senderAvatar);
    EXPECT_EQ(m.isLiked, true);
    EXPECT_FALSE(m.isDisliked);
    ASSERT_EQ(m.attachments.size(), 1);
    EXPECT_EQ(m.attachments.at(0).name, QStringLiteral("scan.PNG"));
    EXPECT_EQ(m.attachments.at(0).type, QStringLiteral("image"));

    QJsonObject answer = json;
    answer.insert(QStringLiteral("role"), QStringLiteral("assistant"));
    answer.insert(QStringLiteral("attachments"),
                  QJsonArray{QJsonObject{{QStringLiteral("kind"), QStringLiteral("audio")}}, 3});
    const AiMessage a = DioAiConversationRepository::messageFromServerJson(
        answer, QStringLiteral("u1"), QStringLiteral("Sara"), QString());
    EXPECT_FALSE(a.senderId);
    ASSERT_EQ(a.attachments.size(), 1);
    EXPECT_EQ(a.attachments.at(0).id, QStringLiteral("att_0"));
    EXPECT_EQ(a.attachments.at(0).type, QStringLiteral("file"));
    EXPECT_EQ(a.attachments.at(0).name, QStringLiteral("attachment"));
}

TEST_F(AiRepositoryTest, AFetchKeepsOlderPagesAndAFailureFallsBackToTheSameWorkspacesCopy)
{
    const AiConversation first = runTask(conversations->getConversationPage({}, kLong));
    const AiConversation older = runTask(
        conversations->getConversationPage({}, kLong, first.oldestMessageId.value_or(QString())));
    AiConversation paged = first.copyWith({.messages = older.messages + first.messages,
                                           .hasMoreBefore = older.hasMoreBefore,
                                           .oldestMessageId = older.oldestMessageId});
    aiCache.cacheConversation(paged);

    const auto merged = runTask(conversations->getConversation(kLong));
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->messages.size(), 100);
    EXPECT_EQ(merged->oldestMessageId, older.oldestMessageId);
    EXPECT_EQ(runTask(aiCache.loadCachedConversation(kLong))->messages.size(), 100);

    failNext("conversations/" + kLong + "/", 500);
    const auto offline = runTask(conversations->getConversation(kLong));
    ASSERT_TRUE(offline);
    EXPECT_EQ(offline->messages.size(), 100);

    failNext("conversations/" + kLong + "/", 500);
    EXPECT_FALSE(runTask(conversations->getConversation(kLong, QStringLiteral("elsewhere"))));

    // With only the file left (as after a restart), both the merge and the fallback read it.
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "fallback" : "merge");
        aiCache.flushConversations();
        ASSERT_TRUE(cache.waitForPendingWork(QDeadlineTimer(10000)));
        aiCache.clear();
        if (fails)
            failNext("conversations/" + kLong + "/", 500);
        const auto cold = runTask(conversations->getConversation(kLong));
        ASSERT_TRUE(cold);
        EXPECT_EQ(cold->messages.size(), 100);
    }
}

TEST_F(AiRepositoryTest, CreatingAConversationTitlesItFromThePrompt)
{
    const QString prompt(36, QLatin1Char('x'));
    const AiConversation c = runTask(conversations->createConversation(
        {}, {}, prompt, QStringLiteral("gpt-4o-mini"), QStringLiteral("p1")));
    const QJsonObject body = QJsonDocument::fromJson(server->requests().last().body).object();
    EXPECT_EQ(body.value("title").toString(), QString(35, QLatin1Char('x')) + "...");
    EXPECT_EQ(body.value("sub_project_id").toString(), QStringLiteral("p1"));
    EXPECT_EQ(body.value("business_id").toString(), ownWorkspace());
    EXPECT_EQ(c.projectId, QStringLiteral("p1"));
    EXPECT_EQ(c.selectedModelId, QStringLiteral("gpt-4o-mini"));
    ASSERT_EQ(c.messages.size(), 1);
    EXPECT_TRUE(c.messages.at(0).id.startsWith(QStringLiteral("msg_")));
    EXPECT_EQ(c.messages.at(0).content, prompt);
    EXPECT_TRUE(runTask(aiCache.loadCachedConversation(c.id)));

    const AiConversation empty = runTask(conversations->createConversation(
        {}, {}, QString(), QStringLiteral("gpt-4o"), QStringLiteral("global")));
    const QJsonObject emptyBody = QJsonDocument::fromJson(server->requests().last().body).object();
    EXPECT_EQ(emptyBody.value("title").toString(),
              translations.translate(QStringLiteral("sidebar.cta.new_chat")));
    EXPECT_FALSE(emptyBody.contains("sub_project_id"));
    EXPECT_TRUE(empty.messages.isEmpty());
    EXPECT_EQ(empty.projectId, QStringLiteral("global"));

    failNext("conversations/new/", 500);
    EXPECT_ANY_THROW(runTask(conversations->createConversation(
        {}, {}, QStringLiteral("hi"), QStringLiteral("gpt-4o"), QStringLiteral("global"))));
}

TEST_F(AiRepositoryTest, ARefusedDeleteIsReportedAndKeepsTheCaches)
{
    // The conversation repository first (null), then the list repository.
    for (AiChatRepository *list :
         {static_cast<AiChatRepository *>(nullptr), static_cast<AiChatRepository *>(chats.get())}) {
        const auto remove = [&](const QString &id) {
            return list ? runTask(list->deleteConversation(id))
                        : runTask(conversations->deleteConversation(id));
        };
        aiCache.cacheConversation(runTask(conversations->getConversationPage({}, kWelcome)));
        runTask(chats->getConversations());
        failNext("conversations/" + kWelcome + "/", 500);
        EXPECT_FALSE(remove(kWelcome));
        EXPECT_TRUE(runTask(aiCache.loadCachedConversation(kWelcome)));
        EXPECT_EQ(aiCache.getCachedConversations(ownWorkspace(), QStringLiteral("global"))->size(),
                  3);
        EXPECT_NE(logger->allText().indexOf(list
                                                ? "DioAiChatRepository: deleteConversation error: "
                                                : "DioAiConversationRepository: deleteConversation "
                                                  "notice: "),
                  -1);
        if (list) {
            EXPECT_TRUE(remove(kWelcome));
            EXPECT_FALSE(runTask(aiCache.loadCachedConversation(kWelcome)));
            EXPECT_EQ(
                aiCache.getCachedConversations(ownWorkspace(), QStringLiteral("global"))->size(),
                2);
        }
    }
    server->resetCounters();
    EXPECT_FALSE(runTask(conversations->deleteConversation(QStringLiteral("a/b"))));
    EXPECT_EQ(sent(), QStringList{"DELETE conversations/a%2Fb/"});
}

TEST_F(AiRepositoryTest, ReactionsAreSentOnlyWhenGiven)
{
    runTask(conversations->setReaction(QStringLiteral("3102"), false, true));
    runTask(conversations->setReaction(QStringLiteral("3102"), false, false));
    EXPECT_EQ(sent(), QStringList{"POST messages/3102/reactions/"});
    const AiConversation c = runTask(conversations->getConversationPage({}, kWelcome));
    EXPECT_EQ(c.messages.at(1).isDisliked, true);
    runTask(conversations->setReaction(QStringLiteral("missing"), true, false));
    EXPECT_NE(logger->allText().indexOf("DioAiConversationRepository: reaction notice: "), -1);
}

TEST_F(AiRepositoryTest, ModelListsFallBackToTheCacheThenTheBuiltInModels)
{
    for (const bool listRepository : {false, true}) {
        SCOPED_TRACE(listRepository ? "list repository" : "conversation repository");
        AiRepositoryMaps fresh;
        maps = fresh;
        aiCache.clear();
        cache.discardPending();
        QDir(*cache.cacheDirectory()).removeRecursively();
        const auto models = [&](std::optional<QString> workspace, bool force = false) {
            return listRepository ? runTask(chats->getAvailableModels(workspace, force))
                                  : runTask(conversations->getAvailableModels(workspace, force));
        };
        server->resetCounters();
        EXPECT_TRUE(models(QString()).isEmpty());
        aiCache.saveModels(QStringLiteral("default"), builtInAiModels().first(1));
        EXPECT_EQ(models(QString()).size(), 1);
        EXPECT_TRUE(sent().isEmpty());

        failNext("models/", 500);
        EXPECT_EQ(models({}).size(), 12);
        const QList<AiModel> served = models({});
        ASSERT_EQ(served.size(), 3);
        EXPECT_EQ(served.at(0).provider, QStringLiteral("GPT"));
        EXPECT_EQ(sent().last(), "GET models/?business_id=" + ownWorkspace());
        // Held now: no request until forced.
        server->resetCounters();
        models({});
        EXPECT_TRUE(sent().isEmpty());
        failNext("models/", 500);
        EXPECT_EQ(models({}, true).size(), 3);
        failNext("models/", 200, R"({"results": []})");
        EXPECT_EQ(models({}, true).size(), 3);
        EXPECT_EQ(sent().size(), 2);
    }
}

TEST_F(AiRepositoryTest, HistoryRowsTakeTheirSnippetsFromTheRightPlace)
{
    const QString path = QStringLiteral("conversations/");
    failNext(path, 200,
             listReply(QJsonArray{
                 QJsonObject{{"id", "a"},
                             {"title", "A"},
                             {"last_message", QJsonObject{{"content", "**Hello** _world_"}}}},
                 QJsonObject{{"id", "b"}},
                 QJsonObject{{"id", kWelcome}, {"snippet", "… clipped"}},
                 QJsonObject{{"id", "d"}, {"last_message", "  "}, {"preview", "# Pre"}},
             }));
    const QList<AiConversationSearchHit> rows =
        runTask(chats->getConversations(QStringLiteral("p9")));
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows.at(0).snippet, QStringLiteral("Hello world"));
    EXPECT_EQ(rows.at(0).projectId, QStringLiteral("p9"));
    EXPECT_EQ(rows.at(1).snippet, QString());
    EXPECT_EQ(rows.at(1).title, translations.translate(QStringLiteral("sidebar.cta.new_chat")));
    EXPECT_EQ(rows.at(3).snippet, QStringLiteral("Pre"));
    // The clipped one was completed from its newest message, with one request of one message.
    EXPECT_TRUE(rows.at(2).snippet.startsWith(QStringLiteral("برنامه")) ||
                !rows.at(2).snippet.contains(QChar(0x2026)));
    EXPECT_EQ(sent().filter("conversations/" + kWelcome + "/?limit=1&").size(), 1);
    EXPECT_TRUE(sent().first().endsWith("sub_project_id=p9"));

    server->resetCounters();
    failNext(path, 200, listReply(QJsonArray{QJsonObject{{"id", kWelcome}, {"snippet", "x…"}}}));
    const auto again = runTask(chats->getConversations(QStringLiteral("p9")));
    EXPECT_EQ(again.at(0).snippet, rows.at(2).snippet);
    EXPECT_EQ(sent().size(), 1);

    // A cached conversation gives its newest non-blank message.
    AiConversation cached;
    cached.id = QStringLiteral("e");
    AiMessage text;
    text.id = QStringLiteral("m");
    text.content = QStringLiteral("`code` here");
    AiMessage blank = text;
    blank.content = QStringLiteral("  ");
    cached.messages = {text, blank};
    aiCache.cacheConversation(cached);
    failNext(path, 200, listReply(QJsonArray{QJsonObject{{"id", "e"}, {"snippet", "server"}}}));
    EXPECT_EQ(runTask(chats->getConversations(QStringLiteral("p9"))).at(0).snippet,
              QStringLiteral("code here"));
    // The answer's own text replaces a remembered snippet.
    maps.rememberConversationPreview(QStringLiteral("e"), QStringLiteral("  newest  "));
    failNext(path, 200, listReply(QJsonArray{QJsonObject{{"id", "e"}}}));
    EXPECT_EQ(runTask(chats->getConversations(QStringLiteral("p9"))).at(0).snippet,
              QStringLiteral("newest"));
}

TEST_F(AiRepositoryTest, ListsAreSharedCachedAndSearchesReportFailures)
{
    server->script(QStringLiteral("conversations/"), {200, {}, 150, false, {}, 1, true});
    auto first = chats->getConversations();
    auto second = chats->getConversations(QStringLiteral("global"));
    const auto a = runTask(std::move(first));
    const auto b = runTask(std::move(second));
    EXPECT_EQ(a.size(), 3);
    EXPECT_EQ(b.size(), 3);
    // One list request; the others complete the stand-in's clipped snippets.
    EXPECT_EQ(sent().filter("conversations/?"),
              QStringList{"GET conversations/?limit=50&business_id=" + ownWorkspace()});

    failNext(QStringLiteral("conversations/"), 500);
    EXPECT_EQ(runTask(chats->getConversations()).size(), 3);
    EXPECT_NE(logger->allText().indexOf("DioAiChatRepository: getConversations error: "), -1);
    // A 200 whose body is no list (a proxy's page, a body cut off) keeps the cached list too.
    for (const auto &[body, type] :
         {std::pair<QByteArray, QByteArray>{"<html>busy</html>", "text/html"},
          {R"({"conversations": [{"id": )", "application/json"}}) {
        failNext(QStringLiteral("conversations/"), 200, body, type);
        EXPECT_EQ(runTask(chats->getConversations()).size(), 3) << body.toStdString();
        failNext(QStringLiteral("conversations/"), 500);
        EXPECT_EQ(runTask(chats->getConversations()).size(), 3) << "the cached list was replaced";
    }
    failNext(QStringLiteral("conversations/"), 500);
    EXPECT_TRUE(runTask(chats->getConversations(QStringLiteral("never-listed"))).isEmpty());

    const auto found = runTask(chats->searchConversations({}, QStringLiteral("global"),
                                                          QStringLiteral(" Release notes ")));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.at(0).id, kLong);
    EXPECT_TRUE(sent().last().endsWith("&q=Release+notes"));
    failNext(QStringLiteral("conversations/"), 500);
    EXPECT_THROW(runTask(chats->searchConversations({}, {}, QStringLiteral("x"))), ApiError);
}

} // namespace
