// The creation view model against the stand-in: the built form with and without cached
// choices, loading the choices and its failure, project changes (cached at once, the last one
// winning), tags, validation and the create request with its defaults.

#include "../data/task_repository_fixture.h"

#include "tasks/create/task_creation_shell_access.h"
#include "tasks/create/task_creation_view_model.h"
#include "tasks/feed/task_badge_count.h"
#include "tasks/feed/task_feed_shell_access.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

using namespace vesk;
using namespace vesk::test;

namespace {

QString website()
{
    return QString::fromLatin1(dev::WorkspaceStore::kWebsiteProjectId);
}
QString appProject()
{
    return QString::fromLatin1(dev::WorkspaceStore::kAppProjectId);
}
QString sara()
{
    return QString::fromLatin1(dev::WorkspaceStore::kDemoUserId);
}

// The name goes through fromLatin1, so it must be a Latin-1 literal. The fields not set here keep
// their defaults.
ProjectModel projectOf(const QString &id, const char *name)
{
    ProjectModel model;
    model.id = id;
    model.name = QString::fromLatin1(name);
    return model;
}

// Answers from public fields. The view model is made once over this object, so a test changes what
// the form sees by assigning a field and calling build() again.
class FakeCreationShell : public TaskCreationShellAccess
{
public:
    std::optional<QString> currentWorkspaceId() const override { return workspace; }
    std::optional<TaskUser> currentUser() const override { return user; }
    std::optional<QString> selectedProjectId() const override { return project; }
    QList<ProjectModel> projects() const override { return list; }

    std::optional<QString> workspace = own();
    std::optional<TaskUser> user = TaskUser{.id = sara(),
                                            .name = QStringLiteral("سارا احمدی"),
                                            .displayName = QStringLiteral("سارا احمدی"),
                                            .username = QStringLiteral("sara"),
                                            .usernameHandle = QStringLiteral("@sara")};
    // The selected project is also the first entry of the list below, so choosing by selection and
    // falling back to the first project give the same id.
    std::optional<QString> project = website();
    QList<ProjectModel> list{projectOf(website(), "Website"), projectOf(appProject(), "App")};
};

// The badge's view of the shell: the same workspace and user.
class NoFeedShell : public TaskFeedShellAccess
{
public:
    std::optional<QString> currentWorkspaceId() const override { return own(); }
    std::optional<QString> selectedProjectId() const override { return std::nullopt; }
    std::optional<QString> currentUserId() const override { return sara(); }
    std::optional<TaskProjectBadge> projectBadge(const QString &) const override
    {
        return std::nullopt;
    }
    QList<TaskProjectPick> activeProjects() const override { return {}; }
    void selectProject(const QString &) override {}
    void clearSelectedProject() override {}
};

// Runs the view model against the test server and records the states it announces, so a test can
// check the steps in between as well as the final state.
class TaskCreationTest : public TaskRepositoryTest
{
protected:
    void SetUp() override
    {
        // The repository, cache, translations and logger used below belong to the base fixture, so
        // its set-up comes first.
        TaskRepositoryTest::SetUp();
        // Made before the view model, which is handed a plain pointer to it.
        badge = std::make_unique<TaskBadgeCount>(
            TaskBadgeCount::Services{*repository, cache, feedShell});
        viewModel = std::make_unique<TaskCreationViewModel>(
            TaskCreationServices{*repository, translations, shell, logger, badge.get()});
        // The view model is both sender and context, so the connection ends with it. Each signal
        // appends a full copy of the state, which later changes leave untouched.
        QObject::connect(viewModel.get(), &TaskCreationViewModel::stateChanged, viewModel.get(),
                         [this] { states.append(viewModel->state()); });
    }

    // Takes things down in reverse order: the view model holds the badge's pointer, and both were
    // given the base fixture's repository, so they go before the base cleans up.
    void TearDown() override
    {
        viewModel.reset();
        badge.reset();
        TaskRepositoryTest::TearDown();
    }

    const TaskCreationMetadata &state() const { return viewModel->state(); }

    // Keeps the order and any duplicates, since the tests check who comes first and that nobody is
    // listed twice.
    static QStringList idsOf(const QList<TaskUser> &people)
    {
        QStringList ids;
        for (const TaskUser &person : people)
            ids.append(person.id);
        return ids;
    }

    // Searches the request log from the newest entry back, so earlier creates in the same test
    // don't matter. Gives an empty object when nothing was posted or the body is not a JSON
    // object.
    QJsonObject lastCreateBody() const
    {
        // Held in a local so that both reverse iterators come from the same list.
        const QList<dev::LoggedRequest> requests = server->requests();
        for (auto it = requests.crbegin(); it != requests.crend(); ++it)
            if (it->method == QLatin1String("POST") && it->rawPath.endsWith("tasks/items/"))
                return QJsonDocument::fromJson(it->body).object();
        return {};
    }

    // The same search, but returning the raw bytes. A parsed QJsonObject hands its keys back
    // sorted, so the order in which they were sent can be checked only on the text.
    QByteArray lastCreateText() const
    {
        const QList<dev::LoggedRequest> requests = server->requests();
        for (auto it = requests.crbegin(); it != requests.crend(); ++it)
            if (it->method == QLatin1String("POST") && it->rawPath.endsWith("tasks/items/"))
                return it->body;
        return {};
    }

    FakeCreationShell shell;
    NoFeedShell feedShell;
    std::unique_ptr<TaskBadgeCount> badge;
    std::unique_ptr<TaskCreationViewModel> viewModel;
    // One entry for each stateChanged, oldest first. Tests clear it just before the step they want
    // to watch.
    QList<TaskCreationMetadata> states;
};

TEST_F(TaskCreationTest, FreshFormOffersTheUserAndTheSelectedProject)
{
    // Nothing is loaded here, so what follows comes from the shell alone: the user is the one
    // person offered and there are no boards yet.
    viewModel->build();

    EXPECT_EQ(state().projectId, website());
    EXPECT_EQ(idsOf(state().people), QStringList{sara()});
    EXPECT_EQ(state().assigneeIds, QStringList{sara()});
    EXPECT_EQ(state().priority, TaskPriority::medium);
    EXPECT_EQ(state().projects.size(), 2);
    EXPECT_TRUE(state().boards.isEmpty());

    // Without a selected project the first one is chosen.
    shell.project.reset();
    viewModel->build();
    EXPECT_EQ(state().projectId, website());
}

TEST_F(TaskCreationTest, LoadedChoicesAreOfferedAtOnceNextTime)
{
    viewModel->build();
    runTask(viewModel->loadMetadata());

    EXPECT_FALSE(state().isLoadingMetadata);
    EXPECT_FALSE(state().metadataFailed);
    ASSERT_FALSE(state().boards.isEmpty());
    EXPECT_EQ(state().boardId, state().boards.first().id);
    ASSERT_FALSE(state().columns.isEmpty());
    EXPECT_EQ(state().columnId, state().columns.first().id);
    EXPECT_FALSE(state().labels.isEmpty());
    // Project members first, then the rest of the workspace, each once.
    const QStringList people = idsOf(state().people);
    EXPECT_EQ(people.first(), sara());
    EXPECT_EQ(people.size(), QSet<QString>(people.begin(), people.end()).size());
    EXPECT_EQ(people.size(), 3);

    // The next opening: the choices are there at once and refresh without the loading flag.
    const TaskCreationMetadata loaded = state();
    // The copy above matters: state() returns a reference, so without it the checks below would
    // compare the rebuilt state with itself.
    viewModel->build();
    EXPECT_EQ(state().boards, loaded.boards);
    EXPECT_EQ(state().columnId, loaded.columnId);
    EXPECT_EQ(idsOf(state().people), idsOf(loaded.people));
    // Cleared after build(), so the loop below looks at the states of the second load and not at
    // those of the first, which may show the loading flag.
    states.clear();
    server->resetCounters();
    runTask(viewModel->loadMetadata());
    for (const TaskCreationMetadata &shown : states)
        EXPECT_FALSE(shown.isLoadingMetadata);
    // Tags are known; boards and lists cached: only the people are asked again.
    EXPECT_EQ(server->callCount(QStringLiteral("tasks/labels/")), 0);
    EXPECT_EQ(server->callCount(QStringLiteral("tasks/boards/")), 0);
}

// Choices that arrive after the form moved to another workspace, or after a sign-out and a new
// opening, are not kept for the next opening: the caches belong to the workspace and session
// they were made in.
TEST_F(TaskCreationTest, LateChoicesOfAnotherWorkspaceOrSessionAreNotKept)
{
    const struct
    {
        const char *name;
        bool signOut;
    } cases[] = {{"another workspace", false}, {"a sign-out", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same point: the first one leaves the shell in another
        // workspace, and endSession() drops what was cached before.
        shell.workspace = own();
        viewModel->endSession();
        viewModel->build();
        // The real answer still comes, but 300 ms late, which keeps the load unfinished while the
        // form moves on.
        server->script(QStringLiteral("tasks/members/"), {.delayMs = 300, .passThrough = true});
        // A QCoro task starts running when it is called, so the load begins here, under the old
        // workspace and session, and is waited for further down.
        QCoro::Task<> late = viewModel->loadMetadata();
        if (c.signOut)
            viewModel->endSession();
        else
            shell.workspace = QString::fromLatin1(dev::WorkspaceStore::kMemberWorkspaceId);
        // The form is reopened under the new workspace or session before the late answer arrives;
        // the next line then lets the old load finish.
        viewModel->build();
        runTask(std::move(late));

        // Had the late load stored its choices for the current workspace and session, this opening
        // would show them at once.
        viewModel->build();
        EXPECT_TRUE(state().boards.isEmpty());
        EXPECT_TRUE(state().columns.isEmpty());
        EXPECT_TRUE(state().labels.isEmpty());
        server->resetCounters();
        runTask(viewModel->loadMetadata());
        // One request means the tags were not taken from a cache; with known tags the count would
        // be 0, as in the test above.
        EXPECT_EQ(server->callCount(QStringLiteral("tasks/labels/")), 1);
        // Without this the delayed members answer would carry over into the next case.
        server->clearScripts();
    }
}

TEST_F(TaskCreationTest, FailedChoicesBlockCreating)
{
    viewModel->build();
    // The members request alone is made to fail, and that is enough to mark the whole load as
    // failed.
    reply(QStringLiteral("tasks/members/"), 503, R"({"detail": "busy"})");

    runTask(viewModel->loadMetadata());

    EXPECT_TRUE(state().metadataFailed);
    EXPECT_FALSE(state().isLoadingMetadata);
    EXPECT_EQ(state().error, translated("tasks.error_loading_metadata"));
    EXPECT_TRUE(logger->allText().contains("Failed to initialize task creation metadata"));
    // A valid title, so the refusal below can't be put down to the title check.
    viewModel->setTitle(QStringLiteral("Write it"));
    server->resetCounters();
    EXPECT_FALSE(runTask(viewModel->submit()));
    EXPECT_EQ(server->callCount(QStringLiteral("tasks/items/")), 0);
}

TEST_F(TaskCreationTest, ProjectChangeShowsCachedBoardsAndTheLastChangeWins)
{
    viewModel->build();
    runTask(viewModel->loadMetadata());
    const QList<TaskBoard> websiteBoards = state().boards;

    // This project's boards have not been loaded yet, so this change has to fetch them.
    runTask(viewModel->selectProject(appProject()));
    ASSERT_FALSE(state().boards.isEmpty());
    EXPECT_NE(state().boards, websiteBoards);
    EXPECT_EQ(state().boardId, state().boards.first().id);

    // Back to a cached project: its boards at once, nothing asked.
    server->resetCounters();
    states.clear();
    // The task runs up to its first wait before it is handed back, so the cached boards must
    // already be in the recorded states before runTask is called.
    auto back = viewModel->selectProject(website());
    ASSERT_FALSE(states.isEmpty());
    EXPECT_EQ(states.first().boards, websiteBoards);
    EXPECT_FALSE(states.first().isLoadingMetadata);
    runTask(std::move(back));
    EXPECT_EQ(server->callCount(QStringLiteral("tasks/boards/")), 0);

    // The same project again does nothing.
    states.clear();
    runTask(viewModel->selectProject(website()));
    EXPECT_TRUE(states.isEmpty());

    // Two quick changes to uncached projects: only the last one's boards are applied.
    const QString research = QString::fromLatin1(dev::WorkspaceStore::kResearchProjectId);
    // The delay keeps the first change's answer on its way while the second change is made.
    server->script(QStringLiteral("tasks/boards/"), {.delayMs = 250, .passThrough = true});
    // A new view model, because the shared one has already cached the app project's boards.
    TaskCreationViewModel fresh(TaskCreationServices{*repository, translations, shell, logger});
    fresh.build();
    auto first = fresh.selectProject(appProject());
    runTask(fresh.selectProject(research));
    // runTask waits for the second change alone. Another 350 ms, more than the 250 ms delay, gives
    // the first change's answer time to arrive and be ignored.
    QTest::qWait(350);
    EXPECT_EQ(fresh.state().projectId, research);
    // The app project does have boards, as seen above, so a late answer applied by mistake would
    // show up here.
    EXPECT_TRUE(fresh.state().boards.isEmpty());
    EXPECT_FALSE(fresh.state().isLoadingMetadata);
}

TEST_F(TaskCreationTest, CreatedTagIsOfferedAndChosenOnce)
{
    viewModel->build();
    runTask(viewModel->loadMetadata());
    const qsizetype before = state().labels.size();

    // A blank title gives no tag. The next call shows the trimming: " Launch " becomes "Launch".
    EXPECT_FALSE(runTask(viewModel->createLabel(QStringLiteral("   "), "#FF0000")));
    const std::optional<TaskLabel> created =
        runTask(viewModel->createLabel(QStringLiteral(" Launch "), "#FF0000"));
    ASSERT_TRUE(created);
    EXPECT_EQ(created->title, QStringLiteral("Launch"));
    EXPECT_EQ(state().labels.size(), before + 1);
    // Creating a tag offers it without choosing it. Had it been chosen already, this toggle would
    // take it off and the list would be empty.
    viewModel->toggleLabel(created->id);
    EXPECT_EQ(state().labelIds, QStringList{created->id});

    // Deleting takes the tag out of both lists, so its id doesn't stay among the chosen ones.
    runTask(viewModel->deleteLabel(created->id));
    EXPECT_EQ(state().labels.size(), before);
    EXPECT_TRUE(state().labelIds.isEmpty());
}

TEST_F(TaskCreationTest, TitleOfSpacesIsRefusedAndSendsNothing)
{
    viewModel->build();
    viewModel->setTitle(QStringLiteral("   "));
    server->resetCounters();

    EXPECT_FALSE(runTask(viewModel->submit()));

    EXPECT_EQ(state().error, translated("tasks.error_title_required"));
    EXPECT_EQ(server->callCount(QStringLiteral("tasks/items/")), 0);
}

TEST_F(TaskCreationTest, ValidationNamesTheFirstMissingField)
{
    struct Case
    {
        const char *name;
        QString title;
        bool project;
        bool user;
        const char *expected;
    };
    // Each refused row lacks one thing and has the rest, so the expected text points to a single
    // check. A null expectation means the form is valid.
    const QList<Case> cases{
        {"no title", QStringLiteral(" "), true, true, "tasks.error_title_required"},
        {"no project", QStringLiteral("Write it"), false, true, "tasks.error_project_required"},
        {"nobody to assign", QStringLiteral("Write it"), true, false,
         "tasks.error_assignee_required"},
        {"ready", QStringLiteral("Write it"), true, true, nullptr},
    };
    // Copies to restore from, since some rows empty the shell's user and project list.
    const auto keepUser = shell.user;
    const auto keepList = shell.list;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        shell.project = c.project ? std::optional(website()) : std::nullopt;
        // Clearing the selection is not enough, because build() falls back to the first project in
        // the list; the list has to be empty too.
        shell.list = c.project ? keepList : QList<ProjectModel>{};
        shell.user = c.user ? keepUser : std::nullopt;
        viewModel->build();
        viewModel->setTitle(c.title);
        const std::optional<QString> problem = viewModel->validate();
        if (c.expected)
            EXPECT_EQ(problem, translated(c.expected));
        else
            EXPECT_FALSE(problem);
    }
}

TEST_F(TaskCreationTest, SubmitSendsTheFormWithTheUserAsAssigneeAndMarksTheBadge)
{
    viewModel->build();
    runTask(viewModel->loadMetadata());
    viewModel->setTitle(QStringLiteral("  Write the launch post  "));
    // The load chose the first column. Clearing it is what leaves column_id out of the body
    // checked below.
    viewModel->setColumn(std::nullopt);
    // The user is assigned by default, so this toggle removes them and leaves nobody. Submitting
    // then has to put the user back, both in the state and in the request.
    viewModel->toggleAssignee(sara());
    ASSERT_TRUE(state().assigneeIds.isEmpty());
    // Set up just before submitting, so changes made while loading are not counted.
    QSignalSpy badgeChanges(badge.get(), &TaskBadgeCount::changed);

    const std::optional<TaskItem> created = runTask(viewModel->submit());

    ASSERT_TRUE(created);
    EXPECT_EQ(created->title, QStringLiteral("Write the launch post"));
    EXPECT_FALSE(state().isSubmitting);
    EXPECT_EQ(state().assigneeIds, QStringList{sara()});
    const QJsonObject body = lastCreateBody();
    EXPECT_EQ(body.value("title").toString(), QStringLiteral("Write the launch post"));
    EXPECT_EQ(body.value("project_id").toString(), website());
    EXPECT_EQ(body.value("assignee_ids").toArray(), QJsonArray{sara()});
    EXPECT_EQ(body.value("priority").toString(), QStringLiteral("medium"));
    EXPECT_FALSE(body.contains("description"));
    EXPECT_FALSE(body.contains("column_id"));
    EXPECT_FALSE(body.contains("due_date"));
    // The load chose a board, yet with no column set its id is not sent.
    EXPECT_FALSE(body.contains("board_id"));
    // QJsonValue reports any number as a double, so this checks that the interval is sent as a
    // number.
    EXPECT_TRUE(body.value("recurrence_interval").isDouble());
    EXPECT_EQ(body.value("recurrence_interval").toInt(), 1);
    // The text sent keeps the documented key order, not the sorted one.
    EXPECT_TRUE(lastCreateText().startsWith(R"({"title":"Write the launch post","project_id":")" +
                                            website().toUtf8() + R"(","assignee_ids":[")"));
    EXPECT_FALSE(badgeChanges.isEmpty());
}

TEST_F(TaskCreationTest, RefusedCreateShowsTheServersText)
{
    // The choices are not loaded here, and the create request still goes out: a form that was only
    // built can be submitted.
    viewModel->build();
    viewModel->setTitle(QStringLiteral("Write it"));
    reply(QStringLiteral("tasks/items/"), 400, R"({"error": "Exception: Too many tasks"})");

    EXPECT_FALSE(runTask(viewModel->submit()));

    EXPECT_FALSE(state().isSubmitting);
    // The "Exception: " prefix is cut from the server's text before it is shown.
    EXPECT_EQ(state().error, QStringLiteral("Too many tasks"));
    EXPECT_TRUE(logger->allText().contains("Failed to submit new task"));
}

} // namespace
