// The AI conversation history against the stand-in backend: the start-up gate, loads shared
// and reloads after a project switch, the local filter and the debounced server search with
// its limit and failures, and list reads waiting for a conversation being created.

#include "ai_screens_fixture.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>

using namespace vesk;
using namespace vesk::test;

namespace {

const QString kWelcome = QString::fromLatin1(dev::AiStore::kWelcomeConversationId);
const QString kProject = QString::fromLatin1(dev::AiStore::kProjectConversationId);
const QString kLong = QString::fromLatin1(dev::AiStore::kLongConversationId);

// Keeps the order of the rows, so comparing the result with a list checks the sorting as well as
// which conversations are there.
QStringList idsOf(const QList<AiConversationSearchHit> &rows)
{
    QStringList ids;
    for (const AiConversationSearchHit &row : rows)
        ids.append(row.id);
    return ids;
}

class ProjectAiChatViewModelTest : public AiScreensTest
{
protected:
    // Counts the searches sent since the counters were last reset. A plain list read begins with
    // the same path, so the "&q=" parameter is what tells a search from a reload.
    int searchRequests() const
    {
        int n = 0;
        for (const QString &line : sent())
            n += line.startsWith(QStringLiteral("GET conversations/?")) &&
                         line.contains(QStringLiteral("&q="))
                     ? 1
                     : 0;
        return n;
    }

    // Brings the history to its loaded state and then clears the request log, so that a test
    // counts only what its own steps cause. An ASSERT that fails in here returns from this helper
    // alone; the calling test carries on.
    void loaded()
    {
        runTask(listVm().loadInitialData());
        ASSERT_FALSE(listState().conversations.isEmpty());
        server->resetCounters();
    }
};

TEST_F(ProjectAiChatViewModelTest, NothingLoadsBeforeTheStartUpCheckApproves)
{
    shell.approved = false;
    // The task has to finish although the gate is closed: the load gives up, it does not wait for
    // the approval.
    runTask(listVm().loadInitialData());
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_TRUE(listState().conversations.isEmpty());
    EXPECT_TRUE(logger->allText().contains(
        QStringLiteral("ProjectAiChatViewModel: Aborting loadInitialData because app startup "
                       "check is not approved.")));

    // The approval alone has to start the load; the test does not call loadInitialData again.
    shell.approve();
    ASSERT_TRUE(waitUntil([this] { return !listState().conversations.isEmpty(); }));
    EXPECT_EQ(idsOf(listState().conversations), (QStringList{kLong, kProject, kWelcome}));
    EXPECT_FALSE(listState().isLoading);
    EXPECT_EQ(listState().workspaceId, ownWorkspace());
    EXPECT_FALSE(listState().models.isEmpty());
    // The models are cached under the workspace's id, as many as the state shows.
    EXPECT_EQ(aiCache.getCachedModels(ownWorkspace())->size(), listState().models.size());
}

TEST_F(ProjectAiChatViewModelTest, LoadsOfOneScopeShareOneRequestUnlessForced)
{
    // A QCoro task starts running when it is called, so the first load is already under way when
    // the second one begins. Running them one after the other instead would not test the sharing
    // of a request in flight.
    auto first = listVm().loadInitialData();
    auto second = listVm().loadInitialData();
    runTask(std::move(first));
    runTask(std::move(second));
    EXPECT_EQ(countSent(QStringLiteral("GET conversations/?")), 1);

    server->resetCounters();
    // The scope is loaded by now, so the one request counted after the reset can only come from
    // the force flag.
    runTask(listVm().loadInitialData(true));
    EXPECT_EQ(countSent(QStringLiteral("GET conversations/?")), 1);
}

TEST_F(ProjectAiChatViewModelTest, ASelectedProjectShowsItsListAndACachedOneWithoutAsking)
{
    loaded();
    // Only the shell changes here; the view model has to notice the switch and load the project's
    // list itself.
    shell.setProject(websiteProject());
    ASSERT_TRUE(
        waitUntil([this] { return idsOf(listState().conversations) == QStringList{kProject}; }));
    EXPECT_EQ(countSent(QStringLiteral("GET conversations/?")), 1);

    // Back to the global space: its list is cached, so no request is made.
    server->resetCounters();
    shell.setProject(std::nullopt);
    ASSERT_TRUE(waitUntil([this] { return listState().conversations.size() == 3; }));
    // A request that should not happen can only be ruled out after giving it time to appear, so
    // the event loop runs on a little after the list is back.
    spin(std::chrono::milliseconds(50));
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(ProjectAiChatViewModelTest, ASearchFiltersAtOnceAndAsksTheServerAfterTheWait)
{
    loaded();
    QElapsedTimer clock;
    // Started before the first keystroke, so the time measured covers the whole wait and may be
    // compared with kSearchDelayMs as a lower bound.
    clock.start();
    listVm().searchConversations(QStringLiteral("Re"));
    // Follows "Re" without a turn of the event loop, so the first query is still waiting and must
    // be replaced: one request goes out, for "Release". The checks up to the next wait see the
    // local filter's result, before any answer can arrive.
    listVm().searchConversations(QStringLiteral("Release"));
    EXPECT_EQ(listState().searchQuery, QStringLiteral("Release"));
    EXPECT_EQ(idsOf(listState().filteredConversations), QStringList{kLong});
    EXPECT_TRUE(listState().isSearching);
    EXPECT_TRUE(listState().isLocalSearch);

    ASSERT_TRUE(waitUntil([this] { return !listState().isSearching; }));
    EXPECT_GE(clock.elapsed(), ProjectAiChatViewModel::kSearchDelayMs);
    EXPECT_EQ(searchRequests(), 1);
    EXPECT_TRUE(sent().last().contains(QStringLiteral("&q=Release")));
    EXPECT_FALSE(listState().isLocalSearch);
    EXPECT_EQ(idsOf(listState().filteredConversations), QStringList{kLong});
    EXPECT_FALSE(listState().searchLimitReached);

    // Clearing the query shows the whole list again without asking.
    server->resetCounters();
    listVm().searchConversations(QString());
    EXPECT_EQ(listState().filteredConversations.size(), 3);
    EXPECT_FALSE(listState().isSearching);
    // Leaves time for a delayed search to turn up, had clearing the query not cancelled it.
    spin(std::chrono::milliseconds(400));
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(ProjectAiChatViewModelTest, FiftyServerHitsReachTheLimit)
{
    loaded();
    // The two sides of the limit: 49 hits leave searchLimitReached false, 50 set it. The same
    // query is used in both rounds, so it also has to be asked again.
    for (int count : {49, 50}) {
        SCOPED_TRACE(count);
        QJsonArray items;
        for (int i = 0; i < count; ++i)
            items.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("h%1").arg(i)},
                                     {QStringLiteral("title"), QStringLiteral("hit %1").arg(i)}});
        server->script(
            QStringLiteral("conversations/"),
            {200, QJsonDocument(QJsonObject{{QStringLiteral("conversations"), items}}).toJson()});
        listVm().searchConversations(QStringLiteral("hit"));
        ASSERT_TRUE(waitUntil([this] { return !listState().isSearching; }));
        // The scripted ids h0, h1 and so on are not in the loaded list, so this count shows that
        // the server's rows replaced the local ones.
        EXPECT_EQ(listState().filteredConversations.size(), count);
        EXPECT_EQ(listState().searchLimitReached, count == 50);
    }
}

TEST_F(ProjectAiChatViewModelTest, SearchesThatStayLocal)
{
    loaded();
    struct Case
    {
        const char *name;
        QString query;
        bool offline;
        QStringList hits;
    };
    // The blank query keeps its three spaces in searchQuery but filters nothing, so all three rows
    // stay. The lower-case "release" finds the same row as "Release" does elsewhere, so the local
    // filter ignores case.
    for (const Case &c :
         {Case{"blank query", QStringLiteral("   "), false, {kLong, kProject, kWelcome}},
          Case{"offline", QStringLiteral("release"), true, {kLong}}}) {
        SCOPED_TRACE(c.name);
        shell.offline = c.offline;
        server->resetCounters();
        listVm().searchConversations(c.query);
        EXPECT_EQ(listState().searchQuery, c.query);
        EXPECT_EQ(idsOf(listState().filteredConversations), c.hits);
        // Checked right after the call: a search that stays local never enters the searching
        // state.
        EXPECT_FALSE(listState().isSearching);
        EXPECT_TRUE(listState().isLocalSearch);
        EXPECT_FALSE(listState().searchError);
        spin(std::chrono::milliseconds(400));
        EXPECT_TRUE(sent().isEmpty());
    }
}

TEST_F(ProjectAiChatViewModelTest, AFailedSearchKeepsTheLocalHits)
{
    loaded();
    // Set up before the search, since the request leaves only after the typing delay.
    failNext(QStringLiteral("conversations/"), 500);
    listVm().searchConversations(QStringLiteral("release"));
    // Taken before the event loop runs, so these are the local filter's hits; the failed answer
    // must leave them as they are.
    const QStringList local = idsOf(listState().filteredConversations);
    ASSERT_TRUE(waitUntil([this] { return !listState().isSearching; }));
    EXPECT_EQ(listState().searchError,
              translations.translate(QStringLiteral("ai.history.search_failed")));
    EXPECT_TRUE(listState().isLocalSearch);
    EXPECT_EQ(idsOf(listState().filteredConversations), local);
    EXPECT_TRUE(logger->allText().contains(QStringLiteral("AI conversation search failed")));

    // Trying again clears the error.
    listVm().searchConversations(QStringLiteral("release"));
    // No wait comes before this check: the error goes when the new search starts, not when its
    // answer arrives.
    EXPECT_FALSE(listState().searchError);
}

TEST_F(ProjectAiChatViewModelTest, ASearchAnswerOvertakenByTypingOrAProjectSwitchIsDropped)
{
    loaded();
    // The first answer is held until after the second search asked.
    server->script(QStringLiteral("conversations/"),
                   {200, {}, 500, false, "application/json", 1, true});
    listVm().searchConversations(QStringLiteral("هفته"));
    // The first search must really have been sent before the next one is typed. Otherwise the
    // delay would merely swap the query, and no late answer would exist to be dropped.
    ASSERT_TRUE(waitUntil([this] { return searchRequests() == 1; }));
    listVm().searchConversations(QStringLiteral("Release"));
    ASSERT_TRUE(waitUntil([this] { return !listState().isSearching; }));
    EXPECT_EQ(idsOf(listState().filteredConversations), QStringList{kLong});
    // Outlasts the 500 ms hold, so the first answer has come in when the same hits are checked
    // again.
    spin(std::chrono::milliseconds(600));
    EXPECT_EQ(searchRequests(), 2);
    EXPECT_EQ(idsOf(listState().filteredConversations), QStringList{kLong});

    server->script(QStringLiteral("conversations/"),
                   {200, {}, 400, false, "application/json", 1, true});
    listVm().searchConversations(QStringLiteral("Release"));
    // The counters are not reset in this test: two searches came before, so the third is the one
    // now held while the project changes.
    ASSERT_TRUE(waitUntil([this] { return searchRequests() == 3; }));
    shell.setProject(websiteProject());
    // The project's list is searched again; the held answer of the global space is dropped.
    ASSERT_TRUE(waitUntil([this] { return searchRequests() == 4 && !listState().isSearching; }));
    spin(std::chrono::milliseconds(500));
    // The project's only conversation does not match "Release". A row here would have come from
    // the global space's late answer.
    EXPECT_TRUE(listState().filteredConversations.isEmpty());
    EXPECT_EQ(idsOf(listState().conversations), QStringList{kProject});
}

TEST_F(ProjectAiChatViewModelTest, ListReadsWaitForAConversationBeingCreated)
{
    loaded();
    startPendingConversationCreation();
    bool done = false;
    // A coroutine lambda keeps its captures in the lambda object, not in the coroutine, so it
    // needs a name and has to live until the task is done. Calling a temporary would leave the
    // captures dangling after the first suspension.
    auto reload = [&]() -> QCoro::Task<> {
        co_await listVm().reloadConversations(std::nullopt, true);
        done = true;
    };
    auto running = reload();
    spin(std::chrono::milliseconds(100));
    EXPECT_FALSE(done);
    // The wait comes before the request, not between the request and its answer.
    EXPECT_TRUE(sent().isEmpty());
    // A second start keeps the open wait; the finish ends it.
    startPendingConversationCreation();
    // Added while the read is still held back, so finding "900" in the list later proves that the
    // read was sent after the creation finished.
    store().conversations.append(
        QJsonObject{{QStringLiteral("id"), QStringLiteral("900")},
                    {QStringLiteral("business_id"), ownWorkspace()},
                    {QStringLiteral("sub_project_id"), QJsonValue()},
                    {QStringLiteral("title"), QStringLiteral("Fresh")},
                    {QStringLiteral("updated_at"), QStringLiteral("2030-01-01T00:00:00Z")}});
    // One finish ends the wait after two starts: the pending state is a flag, not a count.
    finishPendingConversationCreation();
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_TRUE(idsOf(listState().conversations).contains(QStringLiteral("900")));
    EXPECT_FALSE(isConversationCreationPending());
    // A finish with nothing pending must do no harm.
    finishPendingConversationCreation();
}

TEST_F(ProjectAiChatViewModelTest, DeletingARowAsksTheServerFirst)
{
    loaded();
    // The page tells the outcome from these: a success only once the server agreed.
    QSignalSpy deleted(&listVm(), &ProjectAiChatViewModel::conversationDeleted);
    QSignalSpy refused(&listVm(), &ProjectAiChatViewModel::conversationDeleteFailed);
    failNext(QStringLiteral("conversations/") + kWelcome + QLatin1Char('/'), 500);
    runTask(listVm().deleteConversation(kWelcome));
    EXPECT_TRUE(idsOf(listState().conversations).contains(kWelcome));
    EXPECT_TRUE(deleted.isEmpty());
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(refused.at(0).at(0).toString(), kWelcome);
    // The second argument carries the reason, which must not be empty.
    EXPECT_FALSE(refused.at(0).at(1).toString().isEmpty());
    runTask(listVm().deleteConversation(kWelcome));
    ASSERT_EQ(deleted.size(), 1);
    EXPECT_EQ(deleted.at(0).at(0).toString(), kWelcome);
    EXPECT_EQ(idsOf(listState().conversations), (QStringList{kLong, kProject}));
    // The row has to leave the filtered list too, as that is kept apart from the full one.
    EXPECT_EQ(idsOf(listState().filteredConversations), (QStringList{kLong, kProject}));
}

TEST_F(ProjectAiChatViewModelTest, AWorkspaceSwitchReloadsEverythingForTheNewWorkspace)
{
    loaded();
    // Deliberately not waited for: the search is still in its typing delay when the workspace
    // changes.
    listVm().searchConversations(QStringLiteral("Release"));
    const QString other = QString::fromLatin1(dev::WorkspaceStore::kMemberWorkspaceId);
    shell.setWorkspace(other);
    // Both conditions are needed, since isLoading is also false before the reload has begun.
    ASSERT_TRUE(
        waitUntil([&] { return listState().workspaceId == other && !listState().isLoading; }));
    spin(std::chrono::milliseconds(400));
    // The pending search of the old workspace never ran; the query is searched again in the
    // new one.
    EXPECT_EQ(searchRequests(), 1);
    // Looks at each request since the first load, list reads and searches alike; one naming the
    // old workspace would mean that work of the old scope outlived the switch.
    for (const QString &line : sent())
        EXPECT_FALSE(line.contains(QStringLiteral("business_id=") + ownWorkspace()))
            << line.toStdString();
    EXPECT_TRUE(listState().conversations.isEmpty());
    // The lists belong to a workspace, but the typed query survives the switch.
    EXPECT_EQ(listState().searchQuery, QStringLiteral("Release"));
}

} // namespace
