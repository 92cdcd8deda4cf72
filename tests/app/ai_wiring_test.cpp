// The AI view models as a signed-in window wires them: the providers of the window's start over
// the stand-in, the history list waiting for the start-up release check, following the shell's
// selected project, and a prompt sent in the shell's workspace.

#include "shell/shell_fixture.h"

#include "ai/screens/ai_chat_view_model.h"
#include "ai/screens/ai_pending_creation.h"
#include "ai/screens/project_ai_chat_view_model.h"
#include "app/ai_wiring.h"
#include "desktop/release/app_release_view_model.h"
#include "desktop/release/release_repository.h"
#include "devserver/ai_store.h"
#include "devserver/workspace_store.h"

namespace vesk::test {
namespace {

// A release service that answers only when the test lets it.
class HeldReleaseRepository : public ReleaseRepository
{
public:
    // Answers at once with the neutral response, whatever identity is passed. The tests decide
    // when the check happens by when they call startStartupCheck().
    QCoro::Task<ReleaseCheckResponse> checkReleaseStatus(ReleaseIdentity) override
    {
        co_return ReleaseCheckResponse::neutral();
    }
};

class AiWiringTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // It takes no argument, so what it finishes is not tied to this fixture. Running it here
        // and in TearDown keeps a creation left by one test from reaching the next.
        finishPendingConversationCreation();
        ai = std::make_unique<AiSessionServices>(*client, storage, cache, translations, logger);
        release = std::make_unique<AppReleaseViewModel>(
            AppReleaseViewModel::Services{releases, gate, translations, logger, nullptr});
        // The container gets the AI services through a lambda that dereferences ai on each call,
        // and connectivity and release as raw pointers, so all three have to outlive it.
        shellContainer(true, AiWiring::overrides([this]() -> AiSessionServices & { return *ai; },
                                                 {connectivity.get(), release.get()}));
        runTask(shell().loadInitialData());
        ASSERT_EQ(shell().currentWorkspaceId(), own());
    }

    void TearDown() override
    {
        // The container goes first because its overrides still point at release and ai. The base
        // TearDown comes last, as ai was built on the fixture's client, storage and cache.
        container.reset();
        release.reset();
        ai.reset();
        finishPendingConversationCreation();
        ShellTest::TearDown();
    }

    // Reading through the container makes the view model if there is none yet, so a test that
    // checks for its absence must not call this or chat() first.
    ProjectAiChatViewModel &list() { return container->read(projectAiChatViewModelProvider); }
    AiChatViewModel &chat() { return container->read(aiChatViewModelProvider); }

    // Ids in the order the list shows them, so comparing with a whole QStringList also rules out
    // extra rows.
    QStringList listed()
    {
        QStringList ids;
        for (const AiConversationSearchHit &row : list().state().conversations)
            ids.append(row.id);
        return ids;
    }

    HeldReleaseRepository releases;
    std::unique_ptr<AppReleaseViewModel> release;
    std::unique_ptr<AiSessionServices> ai;
};

TEST_F(AiWiringTest, TheHistoryWaitsForTheReleaseCheckAndFollowsTheSelectedProject)
{
    runTask(list().loadInitialData());
    EXPECT_TRUE(list().state().conversations.isEmpty());
    // An empty list alone could also be an answer without rows; the zero count shows that nothing
    // was asked.
    EXPECT_EQ(server->callCount(QStringLiteral("conversations/")), 0);

    release->startStartupCheck();
    ASSERT_TRUE(waitUntil([this] { return !list().state().conversations.isEmpty(); }));
    EXPECT_EQ(list().state().workspaceId, own());
    EXPECT_TRUE(listed().contains(QString::fromLatin1(dev::AiStore::kWelcomeConversationId)));

    // Waiting for exact equality means the welcome conversation listed before has to go, not just
    // the project's one appear.
    shell().selectProjectById(QString::fromLatin1(dev::WorkspaceStore::kWebsiteProjectId));
    ASSERT_TRUE(waitUntil([this] {
        return listed() == QStringList{QString::fromLatin1(dev::AiStore::kProjectConversationId)};
    }));
}

TEST_F(AiWiringTest, APromptIsAnsweredInTheShellsWorkspaceAndListed)
{
    // The reload after an answer does not wait for the release check.
    chat().startNewConversation();
    runTask(chat().sendPrompt(QStringLiteral("Draft the agenda")));
    ASSERT_TRUE(
        waitUntil([this] { return !chat().state().isGenerating; }, std::chrono::seconds(15)));
    // A copy, so the id and messages compared below stay as they were when the refresh replaces
    // the state.
    const AiConversation c = *chat().state().conversation;
    EXPECT_FALSE(AiChatViewModel::isDraftConversationId(c.id));
    ASSERT_EQ(c.messages.size(), 2);
    EXPECT_EQ(c.messages.first().senderId, shell().state().currentUser->id);
    // An unset workspace counts as the user's own; only a different one fails.
    EXPECT_EQ(c.historyWorkspaceId.value_or(own()), own());
    ASSERT_TRUE(waitUntil([&] { return listed().contains(c.id); }));

    // The full refresh reads that conversation again by its server id; it stays open.
    server->resetCounters();
    runTask(AiWiring::refresh(*container));
    EXPECT_EQ(server->callCount(QStringLiteral("conversations/") + c.id + QLatin1Char('/')), 1);
    ASSERT_TRUE(chat().state().conversation);
    EXPECT_EQ(chat().state().conversation->id, c.id);
    EXPECT_EQ(chat().state().conversation->messages.size(), 2);
}

TEST_F(AiWiringTest, TheFullRefreshReadsTheHistoryAndTheOpenConversationAgain)
{
    // Nothing shown yet: nothing is made or read.
    runTask(AiWiring::refresh(*container));
    // exists() looks without creating, unlike chat() and list().
    EXPECT_FALSE(container->exists(aiChatViewModelProvider));
    EXPECT_FALSE(container->exists(projectAiChatViewModelProvider));
    EXPECT_EQ(server->callCount(QStringLiteral("conversations/")), 0);

    release->startStartupCheck();
    ASSERT_TRUE(waitUntil([this] { return release->isStartupApproved(); }));
    const QString welcome = QString::fromLatin1(dev::AiStore::kWelcomeConversationId);
    runTask(chat().loadConversation(welcome));
    ASSERT_TRUE(chat().state().conversation);
    server->resetCounters();
    runTask(AiWiring::refresh(*container));
    // Paths are counted whole: the history read and the welcome conversation's read each give 1,
    // where counting by prefix would give 2 here.
    EXPECT_EQ(server->callCount(QStringLiteral("conversations/")), 1);
    EXPECT_EQ(server->callCount(QStringLiteral("conversations/") + welcome + QLatin1Char('/')), 1);
    EXPECT_EQ(chat().state().conversation->id, welcome);
    // There is no wait here: the rows must be in place by the time the refresh task ends.
    EXPECT_FALSE(list().state().conversations.isEmpty());
}

} // namespace
} // namespace vesk::test
