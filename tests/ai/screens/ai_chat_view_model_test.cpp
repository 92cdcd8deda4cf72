// The open AI conversation against the stand-in backend: sending into a new draft and into a
// stored conversation, the streamed answer merged message by message, late answers after a
// switch, stopping, regenerating, failed answers, paging back through older messages,
// reactions and deleting.

#include "ai_screens_fixture.h"

#include "support/held_pool.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <QJsonArray>
#include <QJsonDocument>

using namespace vesk;
using namespace vesk::test;

namespace {

const QString kWelcome = QString::fromLatin1(dev::AiStore::kWelcomeConversationId);
const QString kProject = QString::fromLatin1(dev::AiStore::kProjectConversationId);
const QString kLong = QString::fromLatin1(dev::AiStore::kLongConversationId);

bool hasId(const QList<AiMessage> &messages, const QString &id)
{
    for (const AiMessage &m : messages) {
        if (m.id == id)
            return true;
    }
    return false;
}

class AiChatViewModelTest : public AiScreensTest
{
protected:
    // Opens a stored conversation from the server.
    void open(const QString &id)
    {
        runTask(chatVm().loadConversation(id));
        ASSERT_TRUE(chatState().conversation);
        ASSERT_EQ(chatState().conversation->id, id);
    }

    const AiMessage &lastMessage() { return chatState().conversation->messages.last(); }

    bool firstWords()
    {
        return waitUntil([this] {
            return chatState().conversation && !chatState().conversation->messages.isEmpty() &&
                   lastMessage().role == AiMessageRoleModel::assistant &&
                   !lastMessage().content.isEmpty();
        });
    }
};

TEST_F(AiChatViewModelTest, APromptInANewDraftIsShownAtOnceCreatedThenAnsweredAndListed)
{
    const QString prompt = QStringLiteral("Plan the sprint");
    chatVm().startNewConversation();
    chatVm().setPromptText(prompt);
    auto sending = chatVm().sendPrompt();

    // Before the server answered anything: the prompt and an empty answer that streams.
    ASSERT_TRUE(chatState().conversation);
    EXPECT_EQ(chatState().conversation->id, QStringLiteral("new"));
    ASSERT_EQ(chatState().conversation->messages.size(), 2);
    const AiMessage asked = chatState().conversation->messages.at(0);
    const AiMessage placeholder = chatState().conversation->messages.at(1);
    EXPECT_EQ(asked.content, prompt);
    EXPECT_TRUE(asked.id.startsWith(QStringLiteral("msg_")) && asked.id.endsWith("_user"));
    EXPECT_EQ(placeholder.id, asked.id.chopped(4) + QStringLiteral("assistant"));
    EXPECT_TRUE(placeholder.isStreaming);
    EXPECT_TRUE(placeholder.content.isEmpty());
    EXPECT_TRUE(chatState().isGenerating);
    EXPECT_TRUE(chatState().promptText.isEmpty());
    EXPECT_TRUE(isConversationCreationPending());

    ASSERT_TRUE(answered());
    const QStringList lines = sent();
    const qsizetype created = lines.indexOf(QStringLiteral("POST conversations/new/"));
    const qsizetype streamed = lines.indexOf(QStringLiteral("POST chat/"));
    ASSERT_GE(created, 0);
    EXPECT_GT(streamed, created);
    EXPECT_FALSE(isConversationCreationPending());

    const AiConversation c = *chatState().conversation;
    EXPECT_FALSE(AiChatViewModel::isDraftConversationId(c.id));
    EXPECT_EQ(c.title, prompt);
    ASSERT_EQ(c.messages.size(), 2);
    // The final event gives both messages the server's ids.
    EXPECT_FALSE(c.messages.at(0).id.startsWith(QStringLiteral("msg_")));
    EXPECT_FALSE(c.messages.at(1).id.startsWith(QStringLiteral("msg_")));
    EXPECT_EQ(c.messages.at(1).content, dev::AiStore::answerTo(prompt));
    EXPECT_FALSE(c.messages.at(1).isStreaming);
    EXPECT_EQ(c.messages.at(1).modelId, chatState().selectedModel.id);
    EXPECT_FALSE(chatState().errorMessage);
    ASSERT_TRUE(runTask(aiCache.loadCachedConversation(c.id)));
    EXPECT_EQ(runTask(aiCache.loadCachedConversation(c.id))->messages.size(), 2);

    // The history list of the global space is read again and shows the answer as the snippet.
    ASSERT_TRUE(waitUntil([&] {
        for (const AiConversationSearchHit &row : listState().conversations) {
            if (row.id == c.id)
                return true;
        }
        return false;
    }));
    for (const AiConversationSearchHit &row : listState().conversations) {
        if (row.id == c.id) {
            EXPECT_EQ(row.snippet, stripMarkdownForPreview(dev::AiStore::answerTo(prompt)));
        }
    }
}

// What the conversation page's rows are told while a draft's prompt is answered: the prompt
// and its placeholder go in once, every streamed token changes the answer's row alone, and
// neither the server's conversation id nor the messages' server ids make a row anew.
TEST_F(AiChatViewModelTest, TheMessageRowsFollowAStreamedAnswerRowByRow)
{
    AiMessageListModel &rows = *chatVm().messages();
    QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
    chatVm().startNewConversation();
    QSignalSpy resets(&rows, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&rows, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&rows, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);

    const QString prompt = QStringLiteral("Write the release notes");
    auto sending = chatVm().sendPrompt(prompt);
    ASSERT_TRUE(answered());

    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(removed.count(), 0);
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 0);
    EXPECT_EQ(inserted.at(0).at(2).toInt(), 1);
    int tokens = 0;
    for (const QList<QVariant> &change : std::as_const(changed)) {
        const int row = change.at(0).toModelIndex().row();
        const QList<int> roles = change.at(2).value<QList<int>>();
        EXPECT_EQ(change.at(1).toModelIndex().row(), row);
        if (row == 0) {
            // The prompt's row learns the server's id of the prompt, nothing else.
            EXPECT_EQ(roles, QList<int>{AiMessageListModel::IdRole});
        } else {
            EXPECT_EQ(row, 1);
            EXPECT_FALSE(roles.contains(AiMessageListModel::IsUserRole));
            EXPECT_FALSE(roles.contains(AiMessageListModel::GroupedWithPreviousRole));
            tokens += roles.contains(AiMessageListModel::ContentRole) ? 1 : 0;
        }
    }
    EXPECT_GT(tokens, 1);

    const QList<AiMessage> &shown = chatState().conversation->messages;
    ASSERT_EQ(rows.rowCount(), shown.size());
    for (int i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(rows.idAt(i), shown.at(i).id);
        EXPECT_EQ(rows.data(rows.index(i), AiMessageListModel::ContentRole).toString(),
                  shown.at(i).content);
        EXPECT_FALSE(rows.data(rows.index(i), AiMessageListModel::IsStreamingRole).toBool());
    }
    EXPECT_EQ(rows.data(rows.index(1), AiMessageListModel::ContentRole).toString(),
              dev::AiStore::answerTo(prompt));
}

TEST_F(AiChatViewModelTest, AFailedCreationStillStreamsTheAnswerWithoutAConversationId)
{
    failNext(QStringLiteral("conversations/new/"), 500);
    chatVm().startNewConversation();
    runTask(chatVm().sendPrompt(QStringLiteral("hello there")));
    ASSERT_TRUE(answered());
    EXPECT_EQ(chatState().conversation->id, QStringLiteral("new"));
    ASSERT_EQ(chatState().conversation->messages.size(), 2);
    EXPECT_EQ(lastMessage().content, dev::AiStore::answerTo(QStringLiteral("hello there")));
    EXPECT_TRUE(logger->allText().contains(
        QStringLiteral("Failed to pre-create conversation on server; proceeding with client "
                       "stream")));
    EXPECT_FALSE(isConversationCreationPending());
}

TEST_F(AiChatViewModelTest, APromptWithoutAnOpenConversationBuildsItsDraftFromThePrompt)
{
    struct Case
    {
        QString prompt;
        QString title;
    };
    const QString thirty = QString(30, QLatin1Char('a'));
    for (const Case &c :
         {Case{thirty, thirty}, Case{thirty + QLatin1Char('b'), thirty + QStringLiteral("...")}}) {
        chat.reset();
        auto sending = chatVm().sendPrompt(c.prompt);
        ASSERT_TRUE(chatState().conversation);
        EXPECT_EQ(chatState().conversation->title, c.title);
        EXPECT_EQ(chatState().conversation->projectId, QStringLiteral("global"));
        EXPECT_EQ(chatState().conversation->createdById, shell.user->id);
        EXPECT_EQ(chatState().conversation->messages.first().senderName, shell.user->name);
        ASSERT_TRUE(answered());
    }
}

TEST_F(AiChatViewModelTest, PromptsThatCannotBeSentChangeNothingButTheNotice)
{
    open(kWelcome);
    const qsizetype before = chatState().conversation->messages.size();
    server->resetCounters();

    // Nothing to send: no text, no attachment, no project.
    runTask(chatVm().sendPrompt(QStringLiteral("   ")));
    EXPECT_EQ(chatState().conversation->messages.size(), before);

    // Offline: only the notice; the prompt stays for later.
    shell.offline = true;
    chatVm().setPromptText(QStringLiteral("later"));
    runTask(chatVm().sendPrompt());
    EXPECT_EQ(chatState().errorMessage, translations.translate(QStringLiteral("ai.offline_guard")));
    EXPECT_EQ(chatState().promptText, QStringLiteral("later"));
    EXPECT_EQ(chatState().conversation->messages.size(), before);
    shell.offline = false;

    // While an answer streams, a second prompt is refused.
    auto first = chatVm().sendPrompt(QStringLiteral("one"));
    EXPECT_TRUE(chatState().isGenerating);
    runTask(chatVm().sendPrompt(QStringLiteral("two")));
    EXPECT_EQ(chatState().conversation->messages.size(), before + 2);
    ASSERT_TRUE(answered());
    EXPECT_EQ(countSent(QStringLiteral("POST chat/")), 1);
}

TEST_F(AiChatViewModelTest, ATaggedProjectAloneIsSentAndSelectsThatProject)
{
    chatVm().startNewConversation();
    chatVm().tagProject(websiteProject());
    auto sending = chatVm().sendPrompt(QString());
    ASSERT_TRUE(chatState().conversation);
    EXPECT_EQ(chatState().conversation->messages.size(), 2);
    EXPECT_EQ(chatState().conversation->projectId, websiteProject().id);
    EXPECT_EQ(chatState().conversation->projectName, websiteProject().name);
    EXPECT_FALSE(chatState().taggedProject);
    EXPECT_EQ(shell.selections, QStringList{websiteProject().id});
    ASSERT_TRUE(answered());
    EXPECT_EQ(countSent(QStringLiteral("POST chat/")), 1);
}

TEST_F(AiChatViewModelTest, TheOpenConversationsProjectIsSelectedOrStoodInForByARecordOfItsOwn)
{
    open(kWelcome);
    chatVm().selectConversationProject();
    EXPECT_TRUE(shell.selections.isEmpty()) << "the workspace-wide space has no project";

    // A project none of the shell's lists holds: a record made from the conversation.
    open(kProject);
    chatVm().selectConversationProject();
    ASSERT_TRUE(shell.project);
    EXPECT_EQ(shell.project->id, websiteProject().id);
    EXPECT_EQ(shell.project->workspaceId, ownWorkspace());
    EXPECT_EQ(shell.project->name, translations.translate(QStringLiteral("projects.title")));
    EXPECT_EQ(shell.project->color, QColor(QStringLiteral("#3D4351")));
    EXPECT_EQ(shell.project->currentUserRole,
              translations.translate(QStringLiteral("workspace.manager")));
    EXPECT_EQ(shell.project->membersCount, 16);
    EXPECT_EQ(shell.project->status, QStringLiteral("active"));

    // The shell's own record wins.
    shell.setProject(std::nullopt);
    shell.known = {websiteProject()};
    chatVm().selectConversationProject();
    ASSERT_TRUE(shell.project);
    EXPECT_EQ(*shell.project, websiteProject());
}

TEST_F(AiChatViewModelTest, ALateAnswerAfterSwitchingConversationChangesNothing)
{
    open(kWelcome);
    const QList<AiMessage> welcome = chatState().conversation->messages;
    auto sending = chatVm().sendPrompt(QStringLiteral("stand-in:long tell me more"));
    const QString placeholderId = chatState().conversation->messages.last().id;
    ASSERT_TRUE(firstWords());

    runTask(chatVm().loadConversation(kProject));
    ASSERT_EQ(chatState().conversation->id, kProject);
    const QList<AiMessage> project = chatState().conversation->messages;
    bool touched = false;
    QObject::connect(&chatVm(), &AiChatViewModel::stateChanged, [&] {
        if (chatState().conversation && hasId(chatState().conversation->messages, placeholderId))
            touched = true;
    });

    ASSERT_TRUE(answered());
    spin(std::chrono::milliseconds(100));
    EXPECT_FALSE(touched);
    EXPECT_EQ(chatState().conversation->id, kProject);
    EXPECT_EQ(chatState().conversation->messages.size(), project.size());
    EXPECT_FALSE(chatState().isGenerating);
    const auto cachedProject = runTask(aiCache.loadCachedConversation(kProject));
    ASSERT_TRUE(cachedProject);
    EXPECT_EQ(cachedProject->messages.size(), project.size());
    Q_UNUSED(welcome);
}

TEST_F(AiChatViewModelTest, SwitchingAwayWhileTheConversationIsMadeFreesTheInputAndStillAsks)
{
    const QString prompt = QStringLiteral("Draft the release notes");
    chatVm().startNewConversation();
    chatVm().setPromptText(prompt);
    auto sending = chatVm().sendPrompt();
    ASSERT_TRUE(isConversationCreationPending());
    const QString placeholderId = lastMessage().id;

    // Another conversation opens before the server made the new one.
    open(kWelcome);
    runTask(std::move(sending));
    EXPECT_FALSE(chatState().isGenerating);
    EXPECT_EQ(chatState().conversation->id, kWelcome);

    // The prompt still reaches its own conversation, which the history then lists; nothing of
    // its answer lands in the conversation shown.
    ASSERT_TRUE(waitUntil([&] {
        for (const AiConversationSearchHit &row : listState().conversations) {
            if (row.title == prompt)
                return true;
        }
        return false;
    }));
    EXPECT_TRUE(sent().contains(QStringLiteral("POST chat/")));
    EXPECT_FALSE(hasId(chatState().conversation->messages, placeholderId));
    EXPECT_FALSE(chatState().errorMessage);
}

TEST_F(AiChatViewModelTest, StoppingBeforeTheFirstWordDropsTheEmptyAnswer)
{
    // In a stored conversation the stream is already under way.
    open(kWelcome);
    const qsizetype before = chatState().conversation->messages.size();
    auto sending = chatVm().sendPrompt(QStringLiteral("stand-in:long wait"));
    chatVm().stopGeneration();
    EXPECT_FALSE(chatState().isGenerating);
    ASSERT_EQ(chatState().conversation->messages.size(), before + 1);
    EXPECT_EQ(lastMessage().role, AiMessageRoleModel::user);
    spin(std::chrono::milliseconds(300));
    EXPECT_EQ(chatState().conversation->messages.size(), before + 1);
    EXPECT_FALSE(chatVm().hasAnswerStream());

    // In a new draft the stop comes while the server creates it: nothing is streamed at all.
    server->resetCounters();
    chatVm().startNewConversation();
    auto drafting = chatVm().sendPrompt(QStringLiteral("stand-in:long wait"));
    chatVm().stopGeneration();
    runTask(std::move(drafting));
    spin(std::chrono::milliseconds(200));
    EXPECT_EQ(countSent(QStringLiteral("POST conversations/new/")), 1);
    EXPECT_EQ(countSent(QStringLiteral("POST chat/")), 0);
    EXPECT_EQ(chatState().conversation->messages.size(), 1);
    EXPECT_FALSE(chatState().isGenerating);
}

TEST_F(AiChatViewModelTest, StoppingAfterTheFirstWordsKeepsThePartialAnswer)
{
    open(kWelcome);
    auto sending = chatVm().sendPrompt(QStringLiteral("stand-in:long go on"));
    ASSERT_TRUE(firstWords());
    chatVm().stopGeneration();
    const QString partial = lastMessage().content;
    EXPECT_FALSE(partial.isEmpty());
    EXPECT_FALSE(chatState().isGenerating);
    for (const AiMessage &m : chatState().conversation->messages)
        EXPECT_FALSE(m.isStreaming);
    spin(std::chrono::milliseconds(300));
    EXPECT_EQ(lastMessage().content, partial);
}

TEST_F(AiChatViewModelTest, AFailedAnswerStaysAsAnErrorMessageWithItsText)
{
    struct Case
    {
        QString prompt;
        std::function<void()> setUp;
        QString error;
    };
    const QString interrupted =
        translations.translate(QStringLiteral("ai.history.stream_interrupted"));
    const std::vector<Case> cases{
        {QStringLiteral("stand-in:error"),
         {},
         QStringLiteral("The model is busy; try again in a minute.")},
        {QStringLiteral("stand-in:text-error"),
         {},
         QStringLiteral("Bad gateway: the model provider did not answer.")},
        {QStringLiteral("stand-in:cut"), {}, interrupted},
        {QStringLiteral("no reply"),
         [this] {
             server->script(QStringLiteral("chat/"), {0, {}, 0, true, "application/json", -1});
         },
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.prompt.toStdString());
        chat.reset();
        open(kWelcome);
        const qsizetype before = chatState().conversation->messages.size();
        if (c.setUp)
            c.setUp();
        runTask(chatVm().sendPrompt(c.prompt));
        ASSERT_TRUE(answered());
        ASSERT_EQ(chatState().conversation->messages.size(), before + 2);
        EXPECT_EQ(chatState().conversation->messages.at(before).content, c.prompt);
        const AiMessage failed = lastMessage();
        EXPECT_EQ(failed.role, AiMessageRoleModel::assistant);
        EXPECT_TRUE(failed.isError);
        EXPECT_FALSE(failed.isStreaming);
        ASSERT_TRUE(failed.errorMessage);
        if (c.error.isEmpty()) {
            EXPECT_FALSE(failed.errorMessage->isEmpty());
        } else {
            EXPECT_EQ(*failed.errorMessage, c.error);
        }
        server->clearScripts();
    }

    // The same after a regeneration (of a conversation the cases above left alone).
    chat.reset();
    open(kProject);
    failNext(QStringLiteral("chat/"), 503, R"({"detail": "quota used up"})");
    const qsizetype before = chatState().conversation->messages.size();
    runTask(chatVm().regenerateResponse());
    ASSERT_TRUE(answered());
    EXPECT_EQ(chatState().conversation->messages.size(), before);
    EXPECT_TRUE(lastMessage().isError);
    EXPECT_EQ(lastMessage().errorMessage, QStringLiteral("quota used up"));
}

TEST_F(AiChatViewModelTest, RegeneratingReplacesTheLastAnswerOrAnswersTheLastPrompt)
{
    open(kWelcome);
    const QList<AiMessage> before = chatState().conversation->messages;
    ASSERT_EQ(before.last().role, AiMessageRoleModel::assistant);
    runTask(chatVm().regenerateResponse());
    EXPECT_TRUE(chatState().isGenerating);
    ASSERT_TRUE(answered());
    const QList<AiMessage> after = chatState().conversation->messages;
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.at(after.size() - 2).id, before.at(before.size() - 2).id);
    EXPECT_NE(after.last().id, before.last().id);
    EXPECT_EQ(after.last().content, dev::AiStore::answerTo(translations.translate(
                                        QStringLiteral("ai.regenerate_response"))));
    EXPECT_FALSE(after.last().isStreaming);

    // With the answer removed, the last prompt keeps its place and gets one.
    chatVm().removeMessage(after.last().id);
    runTask(chatVm().regenerateResponse());
    ASSERT_TRUE(answered());
    EXPECT_EQ(chatState().conversation->messages.size(), before.size());
    EXPECT_EQ(lastMessage().role, AiMessageRoleModel::assistant);
}

TEST_F(AiChatViewModelTest, ARegeneratedAnswerNeverLandsInTheConversationOpenedMeanwhile)
{
    open(kWelcome);
    runTask(chatVm().regenerateResponse());
    const QString placeholderId = lastMessage().id;
    ASSERT_TRUE(firstWords());
    runTask(chatVm().loadConversation(kProject, true));
    const qsizetype shown = chatState().conversation->messages.size();
    ASSERT_TRUE(answered());
    spin(std::chrono::milliseconds(100));
    EXPECT_EQ(chatState().conversation->id, kProject);
    EXPECT_EQ(chatState().conversation->messages.size(), shown);
    EXPECT_FALSE(hasId(chatState().conversation->messages, placeholderId));
    const auto cached = runTask(aiCache.loadCachedConversation(kProject));
    ASSERT_TRUE(cached);
    EXPECT_FALSE(hasId(cached->messages, placeholderId));
    EXPECT_FALSE(chatState().isGenerating);
}

TEST_F(AiChatViewModelTest, OlderPagesAreMergedInFrontUntilTheStartOfTheConversation)
{
    open(kLong);
    const AiConversation first = *chatState().conversation;
    ASSERT_EQ(first.hasMoreBefore, true);
    ASSERT_TRUE(first.oldestMessageId);
    runTask(chatVm().loadOlderMessages());
    const AiConversation second = *chatState().conversation;
    EXPECT_GT(second.messages.size(), first.messages.size());
    EXPECT_EQ(second.messages.last().id, first.messages.last().id);
    EXPECT_NE(second.oldestMessageId, first.oldestMessageId);
    EXPECT_EQ(second.oldestMessageId, second.messages.first().id);
    EXPECT_EQ(chatState().historyRevision, 1);
    EXPECT_FALSE(chatState().isLoadingOlder);
    EXPECT_EQ(runTask(aiCache.loadCachedConversation(kLong))->messages.size(),
              second.messages.size());

    int pages = 1;
    while (chatState().conversation->hasMoreBefore == true && pages < 10) {
        runTask(chatVm().loadOlderMessages());
        ++pages;
    }
    EXPECT_EQ(chatState().conversation->hasMoreBefore, false);
    EXPECT_EQ(chatState().conversation->messages.size(), 122);
    EXPECT_FALSE(chatState().historyError);
    // At the start nothing more is asked for.
    server->resetCounters();
    runTask(chatVm().loadOlderMessages());
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(AiChatViewModelTest, OlderPagesThatFailOrDoNotMoveBackSetTheHistoryError)
{
    const QString loadFailed = translations.translate(QStringLiteral("ai.history.load_failed"));
    // A page of the given messages before the oldest one loaded.
    auto pageOf = [this](const QJsonArray &messages, const QJsonValue &hasMore,
                         const QString &conversationId) {
        QJsonObject record = *store().conversation(kLong);
        record.insert(QStringLiteral("id"), conversationId);
        QJsonObject body{{QStringLiteral("conversation"), record},
                         {QStringLiteral("messages"), messages},
                         {QStringLiteral("has_more_before"), hasMore}};
        if (!messages.isEmpty())
            body.insert(QStringLiteral("oldest_message_id"),
                        messages.first().toObject().value(QStringLiteral("id")));
        return QJsonDocument(body).toJson();
    };
    auto message = [](const QString &id) {
        return QJsonObject{{QStringLiteral("id"), id},
                           {QStringLiteral("role"), QStringLiteral("user")},
                           {QStringLiteral("content"), QStringLiteral("old")}};
    };

    struct Case
    {
        const char *name;
        std::function<QByteArray(const AiConversation &)> body;
        int status = 200;
    };
    const std::vector<Case> cases{
        {"server error", [](const AiConversation &) { return QByteArray(R"({"detail": "no"})"); },
         500},
        {"cursor did not move",
         [&](const AiConversation &c) {
             return pageOf(QJsonArray{message(*c.oldestMessageId)}, true, kLong);
         }},
        {"nothing earlier",
         [&](const AiConversation &c) {
             return pageOf(QJsonArray{message(c.messages.at(1).id), message(c.messages.at(2).id)},
                           true, kLong);
         }},
        {"other conversation",
         [&](const AiConversation &) { return pageOf(QJsonArray{message("x1")}, true, kWelcome); }},
        {"no paging flag",
         [&](const AiConversation &) {
             return pageOf(QJsonArray{message("x1")}, QJsonValue(), kLong);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        chat.reset();
        open(kLong);
        const AiConversation before = *chatState().conversation;
        server->script(QStringLiteral("conversations/") + kLong + QLatin1Char('/'),
                       {c.status, c.body(before)});
        runTask(chatVm().loadOlderMessages());
        EXPECT_EQ(chatState().historyError, loadFailed);
        EXPECT_FALSE(chatState().isLoadingOlder);
        EXPECT_EQ(chatState().conversation->messages.size(), before.messages.size());
        EXPECT_EQ(chatState().historyRevision, 0);
        EXPECT_TRUE(logger->allText().contains(QStringLiteral("Failed to load older AI messages")));
    }

    // A conversation that claims older messages but names no cursor.
    chat.reset();
    open(kLong);
    AiConversation broken = *chatState().conversation;
    broken.oldestMessageId.reset();
    broken.historyWorkspaceId = ownWorkspace();
    aiCache.cacheConversation(broken);
    chat.reset();
    runTask(chatVm().loadConversation(kLong));
    server->resetCounters();
    runTask(chatVm().loadOlderMessages());
    EXPECT_EQ(chatState().historyError,
              translations.translate(QStringLiteral("ai.history.invalid_page")));
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(AiChatViewModelTest, LikeAndDislikeExcludeEachOther)
{
    open(kWelcome);
    const QString id = lastMessage().id;
    struct Step
    {
        std::optional<bool> like;
        std::optional<bool> dislike;
        std::optional<bool> liked;
        std::optional<bool> disliked;
        const char *sent;
    };
    for (const Step &step :
         {Step{true, {}, true, false, "like"}, Step{{}, true, false, true, "dislike"},
          Step{true, {}, true, false, "like"}, Step{false, {}, false, false, nullptr}}) {
        server->resetCounters();
        runTask(chatVm().setMessageReaction(id, step.like, step.dislike));
        EXPECT_EQ(lastMessage().isLiked, step.liked);
        EXPECT_EQ(lastMessage().isDisliked, step.disliked);
        if (step.sent) {
            ASSERT_EQ(server->requests().size(), 1);
            EXPECT_TRUE(server->requests().first().body.contains(step.sent));
        } else {
            EXPECT_TRUE(sent().isEmpty());
        }
    }
}

TEST_F(AiChatViewModelTest, DeletingTheOpenConversationClosesItAndDropsItsRow)
{
    runTask(listVm().loadInitialData());
    open(kLong);
    // The view reports a deletion only once the server agreed to it.
    QSignalSpy deleted(&chatVm(), &AiChatViewModel::conversationDeleted);
    QSignalSpy refused(&chatVm(), &AiChatViewModel::conversationDeleteFailed);
    failNext(QStringLiteral("conversations/") + kLong + QLatin1Char('/'), 500);
    runTask(chatVm().deleteConversation(kLong));
    EXPECT_TRUE(chatState().conversation);
    EXPECT_TRUE(logger->allText().contains(QStringLiteral("Failed to delete conversation")));
    EXPECT_TRUE(deleted.isEmpty());
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(refused.at(0).at(0).toString(), kLong);
    EXPECT_FALSE(refused.at(0).at(1).toString().isEmpty());

    runTask(chatVm().deleteConversation(kLong));
    ASSERT_EQ(deleted.size(), 1);
    EXPECT_EQ(deleted.at(0).at(0).toString(), kLong);
    EXPECT_FALSE(chatState().conversation);
    EXPECT_FALSE(chatVm().currentConversationId());
    for (const AiConversationSearchHit &row : listState().conversations)
        EXPECT_NE(row.id, kLong);
}

// A conversation the server does not know, or cannot be asked for with nothing cached, ends
// its load with the reason and the id it was for, so the page can say so instead of waiting
// on; asking again brings it once it can be had.
TEST_F(AiChatViewModelTest, AConversationThatCannotBeLoadedSaysSoUntilItLoads)
{
    runTask(chatVm().loadConversation(QStringLiteral("no-such-conversation")));
    EXPECT_FALSE(chatState().isLoading);
    EXPECT_FALSE(chatState().conversation);
    EXPECT_FALSE(chatVm().errorMessage().isEmpty());
    EXPECT_EQ(chatVm().unavailableConversationId(), QStringLiteral("no-such-conversation"));

    failNext(QStringLiteral("conversations/") + kWelcome + QLatin1Char('/'), 503);
    runTask(chatVm().loadConversation(kWelcome));
    EXPECT_FALSE(chatState().isLoading);
    EXPECT_FALSE(chatState().conversation);
    EXPECT_EQ(chatVm().unavailableConversationId(), QString(kWelcome));

    runTask(chatVm().loadConversation(kWelcome, true));
    ASSERT_TRUE(chatState().conversation);
    EXPECT_EQ(chatState().conversation->id, QString(kWelcome));
    EXPECT_TRUE(chatVm().unavailableConversationId().isEmpty());
}

TEST_F(AiChatViewModelTest, OpeningUsesTheCacheOfTheSameWorkspaceOnly)
{
    open(kWelcome);
    // Open with messages: nothing is asked again.
    server->resetCounters();
    runTask(chatVm().loadConversation(kWelcome));
    EXPECT_TRUE(sent().isEmpty());

    // A cached copy shows at once and ends the load; one of another workspace is not used.
    chat.reset();
    runTask(chatVm().loadConversation(kWelcome));
    EXPECT_TRUE(sent().isEmpty());
    AiConversation foreign = *runTask(aiCache.loadCachedConversation(kWelcome));
    foreign.historyWorkspaceId = QStringLiteral("another");
    aiCache.cacheConversation(foreign);
    chat.reset();
    runTask(chatVm().loadConversation(kWelcome));
    EXPECT_EQ(countSent(QStringLiteral("GET conversations/") + kWelcome), 1);
}

// A conversation the server does not know, with pictures: only its file (about 1.5 MB) can
// show it.
AiConversation picturedOnlyHere()
{
    AiConversation c;
    c.id = QStringLiteral("pictured-here");
    c.title = QStringLiteral("Pictures");
    c.historyWorkspaceId = ownWorkspace();
    for (int i = 0; i < 4; ++i) {
        AiPromptAttachment picture;
        picture.id = QStringLiteral("p%1").arg(i);
        picture.name = QStringLiteral("p%1.png").arg(i);
        picture.type = QStringLiteral("image");
        picture.bytes = QByteArray(384 * 1024, char('a' + i));
        AiMessage m;
        m.id = QStringLiteral("m%1").arg(i);
        m.role = i % 2 ? AiMessageRoleModel::assistant : AiMessageRoleModel::user;
        m.content = QStringLiteral("look %1").arg(i);
        m.attachments = {picture};
        c.messages.append(m);
    }
    return c;
}

// After a restart only the file holds the conversation: it is read off the GUI thread (a read
// there fails the test) and shown without asking the server; a view model gone while the file
// is read is left alone, and the read is kept for the next one.
TEST_F(AiChatViewModelTest, AConversationOnlyOnDiskOpensFromItsFileReadOffTheGuiThread)
{
    const AiConversation c = picturedOnlyHere();
    for (const bool staysOpen : {true, false}) {
        SCOPED_TRACE(staysOpen ? "opened" : "view model gone");
        aiCache.cacheConversation(c);
        aiCache.flushConversations();
        ASSERT_TRUE(cache.waitForPendingWork(QDeadlineTimer(10000)));
        aiCache.clear();
        chatVm();
        server->resetCounters();
        // The file pool waits until the page has been looked at (and the view model is gone).
        HeldPool held;
        QCoro::Task<> opening = chatVm().loadConversation(c.id);
        ASSERT_FALSE(opening.isReady()) << "read on the GUI thread";
        EXPECT_TRUE(chatState().isLoading);
        if (!staysOpen)
            chat.reset();
        held.release();
        runTask(std::move(opening));
        EXPECT_EQ(countSent(QStringLiteral("GET conversations/") + c.id), 0);
        if (!staysOpen) {
            EXPECT_TRUE(aiCache.loadCachedConversation(c.id).isReady());
            continue;
        }
        EXPECT_FALSE(chatState().isLoading);
        EXPECT_FALSE(chatState().errorMessage);
        ASSERT_TRUE(chatState().conversation);
        EXPECT_EQ(chatState().conversation->title, c.title);
        EXPECT_EQ(messageIds(), (QStringList{"m0", "m1", "m2", "m3"}));
        ASSERT_EQ(chatState().conversation->messages.at(3).attachments.size(), 1);
        EXPECT_EQ(chatState().conversation->messages.at(3).attachments.at(0).bytes,
                  c.messages.at(3).attachments.at(0).bytes);
        chat.reset();
    }
}

TEST_F(AiChatViewModelTest, AWorkspaceSwitchStartsOverAndReopensTheConversationThere)
{
    open(kWelcome);
    chatVm().setPromptText(QStringLiteral("half typed"));
    auto sending = chatVm().sendPrompt(QStringLiteral("stand-in:long go"));
    const quint64 generation = chatVm().loadGeneration();
    server->resetCounters();

    const QString other = QString::fromLatin1(dev::WorkspaceStore::kMemberWorkspaceId);
    shell.setWorkspace(other);
    EXPECT_FALSE(chatVm().hasAnswerStream());
    EXPECT_GT(chatVm().loadGeneration(), generation);
    // The conversation does not exist in the other workspace: nothing is shown.
    ASSERT_TRUE(waitUntil([&] {
        return countSent(QStringLiteral("GET conversations/") + kWelcome) == 1 &&
               !chatState().isLoading;
    }));
    EXPECT_TRUE(sent().join(' ').contains(QStringLiteral("business_id=") + other));
    EXPECT_FALSE(chatState().conversation);
    EXPECT_FALSE(chatState().isGenerating);
    EXPECT_TRUE(chatState().promptText.isEmpty());
}

TEST_F(AiChatViewModelTest, TheModelsFollowTheHistoryListKeepingTheSelection)
{
    ASSERT_TRUE(chatState().models.isEmpty());
    EXPECT_EQ(chatState().selectedModel.id, defaultAiModel().id);
    runTask(listVm().loadInitialData());
    ASSERT_FALSE(listState().models.isEmpty());
    ASSERT_TRUE(waitUntil([this] { return chatState().models == listState().models; }));
    EXPECT_EQ(chatState().selectedModel.id, defaultAiModel().id);

    // A disabled model cannot be chosen; a pin flips locally only.
    AiModel disabled = listState().models.last();
    disabled.isDisabled = true;
    chatVm().selectModel(disabled);
    EXPECT_EQ(chatState().selectedModel.id, defaultAiModel().id);
    server->resetCounters();
    chatVm().toggleModelPin(defaultAiModel().id);
    EXPECT_TRUE(chatState().selectedModel.isPinned);
    EXPECT_TRUE(sent().isEmpty());
}

// The next user's list brings the same models as the last one's: the conversation takes them
// again, or a prompt the quick prompt opens finds none to show.
TEST_F(AiChatViewModelTest, TheModelsComeBackAfterASignOutAndTheNextSignIn)
{
    runTask(listVm().loadInitialData());
    ASSERT_TRUE(waitUntil([this] { return chatState().models == listState().models; }));
    chatVm().endSession();
    listVm().endSession();
    ASSERT_TRUE(chatState().models.isEmpty());

    runTask(listVm().loadInitialData());
    ASSERT_FALSE(listState().models.isEmpty());
    EXPECT_TRUE(waitUntil([this] { return chatState().models == listState().models; }));
}

TEST_F(AiChatViewModelTest, OpeningTheDraftKeepsAPromptThatIsAlreadyRunningInIt)
{
    // The start page hands a prompt over and the conversation page then opens "new".
    chatVm().startNewConversation();
    auto sending = chatVm().sendPrompt(QStringLiteral("From the start page"));
    const quint64 generation = chatVm().loadGeneration();
    runTask(chatVm().loadConversation(QStringLiteral("new")));
    EXPECT_EQ(chatVm().loadGeneration(), generation);
    EXPECT_EQ(chatState().conversation->messages.size(), 2);
    ASSERT_TRUE(answered());
    EXPECT_EQ(chatState().conversation->messages.size(), 2);
    EXPECT_FALSE(lastMessage().content.isEmpty());

    // Forced, it starts a fresh draft in the shell's selected project.
    shell.project = websiteProject();
    runTask(chatVm().loadConversation(QStringLiteral("new"), true));
    EXPECT_EQ(chatState().conversation->id, QStringLiteral("new"));
    EXPECT_TRUE(chatState().conversation->messages.isEmpty());
    EXPECT_EQ(chatState().conversation->projectId, websiteProject().id);
    EXPECT_EQ(chatState().conversation->projectName, websiteProject().name);
}

TEST_F(AiChatViewModelTest, ADeleteOvertakenByAnotherLoadLeavesTheOpenConversationAlone)
{
    runTask(listVm().loadInitialData());
    open(kLong);
    server->script(QStringLiteral("conversations/") + kLong + QLatin1Char('/'),
                   {200, {}, 300, false, "application/json", 1, true});
    auto deleting = chatVm().deleteConversation(kLong);
    runTask(chatVm().loadConversation(kWelcome));
    runTask(std::move(deleting));
    ASSERT_TRUE(chatState().conversation);
    EXPECT_EQ(chatState().conversation->id, kWelcome);
    EXPECT_EQ(chatVm().currentConversationId(), kWelcome);
    for (const AiConversationSearchHit &row : listState().conversations)
        EXPECT_NE(row.id, kLong);
}

TEST_F(AiChatViewModelTest, APromptRenamedToAnIdTheConversationHoldsAlreadyIsKeptOnce)
{
    open(kWelcome);
    // The copy shown already holds the id the server is about to give the prompt.
    const QString serverId = QString::number(store().nextId);
    AiConversation shown = *chatState().conversation;
    AiMessage known = shown.messages.first();
    known.id = serverId;
    shown.messages.append(known);
    aiCache.cacheConversation(shown);
    chat.reset();
    runTask(chatVm().loadConversation(kWelcome));
    const qsizetype before = chatState().conversation->messages.size();

    runTask(chatVm().sendPrompt(QStringLiteral("once more")));
    ASSERT_TRUE(answered());
    const QStringList ids = messageIds();
    EXPECT_EQ(ids.count(serverId), 1);
    EXPECT_EQ(ids.indexOf(serverId), before - 1);
    EXPECT_EQ(ids.size(), before + 1);
    EXPECT_EQ(lastMessage().content, dev::AiStore::answerTo(QStringLiteral("once more")));
}

} // namespace
