// The shell's project operations against the stand-in backend: selection and its member load,
// pin, archive, save, create and delete with their failures, and the member operations with
// the job titles the client keeps.

#include "shell_fixture.h"

#include "core/logging/log_redaction.h"
#include "projects/data/project_archived_not_deleted.h"

using namespace vesk;
using namespace vesk::test;

namespace {

// Runs each operation against a loaded shell and compares the held state, the requests sent and
// the log lines written. Replies are scripted per path before the call. Where the moment matters,
// a task is started without waiting, the state is read while the request is under way, and the
// task is then run to its end. Project operations report a refusal by throwing, which outcomeOf
// turns into a message, while member operations answer with false. SetUp loads the workspace and
// clears the counters, so a test counts only its own requests.
QString site()
{
    return QString::fromLatin1(Store::kWebsiteProjectId);
}

QString app()
{
    return QString::fromLatin1(Store::kAppProjectId);
}

// A script takes effect only if this path equals the one the client requests, so the slash after
// the id stays even without a tail: id "p1" ends in "projects/p1/", and with the tail "members/"
// in "projects/p1/members/".
QString projectPath(const QString &id, const char *tail = "")
{
    return QStringLiteral("businesses/") + own() + QStringLiteral("/projects/") + id +
           QLatin1Char('/') + QString::fromLatin1(tail);
}

class ProjectOperationsTest : public ShellTest
{
protected:
    // The base class goes first, because the container needs its server. A failed load here is
    // fatal and keeps the test body from running on an empty shell.
    void SetUp() override
    {
        ShellTest::SetUp();
        shellContainer();
        ASSERT_TRUE(runTask(shell().loadInitialData()));
        server->resetCounters();
    }

    const ShellState &state() { return shell().state(); }

    // Returns a copy, which later changes to the shell do not reach. An unknown id fails the test
    // but lets it go on with an empty project, so a check that happens to match the defaults
    // cannot hide the missing one.
    ProjectModel held(const QString &id)
    {
        for (const ProjectModel &p : state().projects)
            if (p.id == id)
                return p;
        ADD_FAILURE() << "no project " << id.toStdString();
        return {};
    }

    // One entry per member in list order, such as "Name=Writer", or "Name=-" without a title.
    // Comparing two such lists catches a changed name, title, order or count.
    QStringList memberTitles()
    {
        QStringList list;
        for (const AppProjectMember &m : state().selectedProjectMembers)
            list.append(m.fullName + QLatin1Char('=') + m.jobTitle.value_or(QStringLiteral("-")));
        return list;
    }

    int linesStarting(const QString &prefix)
    {
        int count = 0;
        for (const LogRecord &record : logger->records)
            count += record.message.startsWith(prefix) ? 1 : 0;
        return count;
    }
};

TEST_F(ProjectOperationsTest, ALateMemberLoadForTheProjectLeftIsDropped)
{
    server->script(projectPath(site(), "members/"),
                   {200, R"({"members": [{"id": "late", "display_name": "Late"}]})", 300});
    // A QCoro task runs at once up to its first real wait. The selection has therefore changed by
    // the next line, although the member list is still on its way.
    QCoro::Task<> first = shell().selectProject(held(site()));
    EXPECT_EQ(state().selectedProject->id, site());
    runTask(shell().selectProject(held(app())));
    // Waits for the overtaken load as well; without this the checks below could pass simply
    // because its reply had not arrived yet.
    runTask(std::move(first));
    EXPECT_EQ(state().selectedProject->id, app());
    ASSERT_EQ(state().selectedProjectMembers.size(), 1);
    // The late reply also holds exactly one member, so the size alone would not tell the two lists
    // apart.
    EXPECT_NE(state().selectedProjectMembers[0].id, "late");

    // The selected one again: no log, no load.
    logger->records.clear();
    server->resetCounters();
    runTask(shell().selectProject(held(app())));
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(linesStarting("Selected project"), 0);

    // A project of another workspace is found through that workspace's list, and selected
    // without joining this one's.
    const QString research = QString::fromLatin1(Store::kResearchProjectId);
    runTask(shell().selectProjectById(research, std::nullopt));
    EXPECT_EQ(state().selectedProject->id, research);
    for (const ProjectModel &p : state().projects)
        EXPECT_NE(p.id, research);
}

TEST_F(ProjectOperationsTest, APinShowsAtOnceFollowsTheServerAndIsPutBackWhenRefused)
{
    const ProjectModel before = held(app());
    ASSERT_FALSE(before.isPinned);
    const qsizetype pinned = state().pinnedProjects.size();
    failNext(projectPath(app()));
    // With no value given, the pin becomes the opposite of the one in the project passed in: false
    // in "before", so true is asked for. The flag and the pinned list must both change before the
    // refusal arrives.
    QCoro::Task<> pin = shell().togglePinProject(before, std::nullopt);
    EXPECT_TRUE(held(app()).isPinned);
    EXPECT_EQ(state().pinnedProjects.size(), pinned + 1);
    EXPECT_EQ(outcomeOf(std::move(pin)).message, "boom");
    EXPECT_FALSE(held(app()).isPinned);
    EXPECT_EQ(state().pinnedProjects.size(), pinned);
    EXPECT_EQ(linesStarting("Failed to persist pin status for project"), 1);

    // The server's flag wins over the one asked for.
    server->script(projectPath(app()), {200, R"({"project": {"id": "x", "is_pinned": false}})"});
    // The reply carries the id "x", yet the project must still be found under its own id: only the
    // flag is taken over. "before" is still unpinned, but the explicit true decides what is asked
    // for.
    runTask(shell().togglePinProject(before, true));
    EXPECT_FALSE(held(app()).isPinned);
}

TEST_F(ProjectOperationsTest, ArchiveWaitsForTheServerAndASaveIsPutBackWhenRefused)
{
    // Pinned first, so that its leaving the pinned list on archiving can be seen at all.
    runTask(shell().togglePinProject(held(app()), true));
    const auto appPinned = [&] {
        for (const ProjectModel &p : state().pinnedProjects)
            if (p.id == app())
                return true;
        return false;
    };
    ASSERT_TRUE(appPinned());

    ProjectModel archived = held(app());
    archived.status = QStringLiteral("archived");
    server->script(projectPath(app()), {200, R"({"project": {"id": "x"}})", 200});
    // With true as second argument only the status is at stake, and the held project keeps the old
    // one until the server has agreed. With false, further down, the whole project is saved and
    // shown at once.
    QCoro::Task<> archiving = shell().updateProject(archived, true);
    EXPECT_EQ(held(app()).status, "active");
    runTask(std::move(archiving));
    EXPECT_EQ(held(app()).status, "archived");
    EXPECT_FALSE(appPinned());
    // Although a complete project was passed in, the body holds the status and nothing else, so an
    // archive cannot overwrite other fields on the server.
    EXPECT_EQ(lastBody(), QJsonObject({{"status", "archived"}}));

    ProjectModel restored = held(app());
    restored.status = QStringLiteral("active");
    failNext(projectPath(app()));
    EXPECT_EQ(outcomeOf(shell().updateProject(restored, true)).message, "boom");
    EXPECT_EQ(held(app()).status, "archived");

    // A full save shows at once; refused, the previous project comes back and the caller
    // hears why.
    runTask(shell().selectProject(held(site())));
    ProjectModel renamed = held(site());
    renamed.name = QStringLiteral("Renamed");
    failNext(projectPath(site()), 400, R"({"detail": "name: too long"})");
    QCoro::Task<> saving = shell().updateProject(renamed, false);
    EXPECT_EQ(held(site()).name, "Renamed");
    EXPECT_EQ(outcomeOf(std::move(saving)).message, "name: too long");
    EXPECT_NE(held(site()).name, "Renamed");
    // The project is held twice, in the list and as the selection, and both copies have to be put
    // back.
    EXPECT_NE(state().selectedProject->name, "Renamed");
    // The refusal was good for one request only, so the same project now goes through, and the
    // selected copy follows the new name.
    runTask(shell().updateProject(renamed, false));
    EXPECT_EQ(state().selectedProject->name, "Renamed");
}

TEST_F(ProjectOperationsTest, CreateAndDeleteChangeTheListOnlyForWhatTheServerDid)
{
    const ProjectModel created =
        runTask(shell().createProject("Docs", std::nullopt, "book", std::nullopt));
    EXPECT_EQ(state().projects.first().id, created.id);
    for (const ProjectModel &p : state().pinnedProjects)
        EXPECT_NE(p.id, created.id);

    // Selected before it is deleted, to show that the selection is emptied together with the list
    // entry.
    runTask(shell().selectProject(held(created.id)));
    runTask(shell().deleteProject(created.id));
    EXPECT_FALSE(state().selectedProject);
    for (const ProjectModel &p : state().projects)
        EXPECT_NE(p.id, created.id);

    // The server archived the project on the way and then refused the delete: the project
    // stays, archived, and the caller is told so.
    const QString path = projectPath(app());
    // Replies for one path are used up in the order they were scripted: the refusal with 400, the
    // answer with a project, then the 500. The caller gets the message about the archived project
    // instead of the last reply's "boom".
    server->script(path, {400, R"({"detail": "آرشیو"})"});
    server->script(path, {200, R"({"project": {"id": "x"}})"});
    server->script(path, {500, R"({"detail": "boom"})"});
    EXPECT_EQ(outcomeOf(shell().deleteProject(app())).message, "projects.delete_archived_only");
    EXPECT_EQ(held(app()).status, "archived");
}

// Uses the base fixture, because the SetUp of ProjectOperationsTest would load a workspace and the
// case could not arise.
TEST_F(ShellTest, ACreateWithoutAWorkspaceIsRefusedBeforeAnyRequest)
{
    // Signed out, so that no initial load brings a workspace meanwhile.
    shellContainer(false);
    ASSERT_FALSE(shell().state().currentWorkspace);
    // Drops whatever building the container may have sent, so the empty list below speaks for the
    // create alone.
    server->resetCounters();
    EXPECT_EQ(outcomeOf(shell().createProject("Docs", std::nullopt, "", std::nullopt)).message,
              "workspace.error_not_found");
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_TRUE(shell().state().projects.isEmpty());
}

TEST_F(ProjectOperationsTest, MemberChangesKeepTheClientsJobTitlesAndTheirProject)
{
    // Nothing selected: nothing sent, nothing logged.
    logger->records.clear();
    EXPECT_FALSE(runTask(shell().refreshProjectMembers()));
    EXPECT_FALSE(runTask(shell().removeProjectMember(Store::kRezaId)));
    EXPECT_FALSE(runTask(
        shell().inviteProjectMember("@maryam", std::nullopt, AppProjectMemberRole::member)));
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_TRUE(logger->records.isEmpty());

    runTask(shell().selectProject(held(site())));
    const QString maryamEmail = store().person(Store::kMaryamId)->value("email").toString();
    EXPECT_TRUE(runTask(
        shell().inviteProjectMember(maryamEmail, QString("Writer"), AppProjectMemberRole::member)));
    EXPECT_TRUE(
        runTask(shell().updateProjectMember(Store::kRezaId, std::nullopt, QString("Architect"))));
    // Loads the members again before the titles are read. Both titles must survive a list that
    // comes fresh from the server, not just the local change made after each call.
    EXPECT_TRUE(runTask(shell().refreshProjectMembers()));
    const QStringList expected = memberTitles();
    EXPECT_TRUE(expected.contains(
        store().person(Store::kMaryamId)->value("display_name").toString() + "=Writer"))
        << expected.join(", ").toStdString();
    // Exactly one match shows that the title went to a single member.
    EXPECT_EQ(expected.filter("=Architect").size(), 1);
    // The invitation was made by e-mail address, and that address must not turn up in a log line,
    // including those of the update and the refresh.
    for (const LogRecord &record : logger->records)
        EXPECT_FALSE(record.message.contains(maryamEmail)) << record.message.toStdString();

    // A role-only change keeps the title; a refused invitation changes nothing and writes no
    // success line.
    EXPECT_TRUE(
        runTask(shell().updateProjectMemberRole(Store::kRezaId, AppProjectMemberRole::member)));
    EXPECT_EQ(memberTitles(), expected);
    logger->records.clear();
    // Fails the lookup that turns "rez" into a person, so the invitation ends before a member is
    // added.
    failNext("users/lookup/");
    EXPECT_FALSE(
        runTask(shell().inviteProjectMember("rez", std::nullopt, AppProjectMemberRole::member)));
    EXPECT_EQ(memberTitles(), expected);
    EXPECT_EQ(linesStarting("Failed to invite project member"), 1);
    EXPECT_EQ(linesStarting("Successfully added project member"), 0);

    // The user moved to another project while an invitation ran: its list is left alone.
    server->script(projectPath(site(), "members/"),
                   {201, R"({"members": [{"id": "x", "display_name": "X"}]})", 300});
    // Started but not awaited: its reply must still be outstanding when the other project is
    // selected and that project's members are copied for comparison.
    QCoro::Task<bool> inviting = shell().inviteProjectMember(
        QString::fromLatin1(Store::kOmidId), std::nullopt, AppProjectMemberRole::member);
    runTask(shell().selectProject(held(app())));
    const QList<AppProjectMember> appMembers = state().selectedProjectMembers;
    // The invitation itself succeeded and says so, even though its member list, with "X" alone,
    // belongs to the project left behind and must not replace the one on show.
    EXPECT_TRUE(runTask(std::move(inviting)));
    EXPECT_EQ(state().selectedProjectMembers, appMembers);
}

} // namespace
