// How each operation of the shell repository fails: it falls back on held or cached data, it
// throws the server's message (or a fixed text), or it passes the failure on, and which line
// it writes; first for a server that refuses, then for an answer of the wrong shape, then for
// a server that goes away half-way through a session.

#include "shell_repository_fixture.h"

#include "support/scribbled.h"
#include "workspaces/data/shell_api_paths.h"

#include <QFile>

#include <functional>

using namespace vesk;
using namespace vesk::test;

namespace {

const QString kNoLine = QStringLiteral("<none>");

struct Row
{
    const char *name;
    // The path whose next answer is scripted to fail (below "api/v1/", decoded).
    QString path;
    std::function<QCoro::Task<>(DioShellRepository &)> call;
    // Empty: the call must not fail. Otherwise the text it must fail with.
    QString throws;
    // The line it must write, by its start; kNoLine for none.
    QString line;
};

QString project()
{
    return QString::fromLatin1(Store::kWebsiteProjectId);
}

TEST_F(ShellRepositoryTest, ServerRefusalsFollowEachOperationsRule)
{
    // Projects are known by their workspace once listed; member-less reads held nothing yet.
    runTask(repository->getProjects(own()));
    const QString user = QString::fromLatin1(Store::kRezaId);
    const QString w = own();
    const QString p = project();
    const QString b = QStringLiteral("businesses/") + w + QStringLiteral("/");
    const QString pp = b + QStringLiteral("projects/") + p + QStringLiteral("/");
    const QString boom = QStringLiteral("boom");

    const Row rows[] = {
        // Reads that answer from held or cached data, else a default.
        // Nothing of the list is cached yet: without a copy to stand in the failure shows.
        {"getWorkspaces", "businesses/",
         [](auto &r) -> QCoro::Task<> { co_await r.getWorkspaces(); }, boom,
         "getWorkspaces network error: "},
        {"getWorkspaceDetail",
         b,
         [w](auto &r) -> QCoro::Task<> { co_await r.getWorkspaceDetail(w, true); },
         {},
         "getWorkspaceDetail error: "},
        {"getWorkspaceMembers",
         b + "members/",
         [w](auto &r) -> QCoro::Task<> { co_await r.getWorkspaceMembers(w); },
         {},
         "getWorkspaceMembers fallback: "},
        {"getPendingInvitations",
         "businesses/invites/",
         [](auto &r) -> QCoro::Task<> { co_await r.getPendingInvitations(); },
         {},
         "getPendingInvitations error: "},
        {"getProjects",
         b + "projects/",
         [w](auto &r) -> QCoro::Task<> { co_await r.getProjects(w); },
         {},
         "getProjects network error: "},
        {"getProjectSelectableMembers",
         b + "projects/selectable-members/",
         [w](auto &r) -> QCoro::Task<> { co_await r.getProjectSelectableMembers(w, "re"); },
         {},
         "getProjectSelectableMembers error: "},
        {"getProjectMembers",
         pp + "members/",
         [p](auto &r) -> QCoro::Task<> { co_await r.getProjectMembers(p); },
         {},
         "getProjectMembers error: "},
        {"searchUsers",
         "users/",
         [](auto &r) -> QCoro::Task<> { co_await r.searchUsers("re"); },
         {},
         "searchUsers error: "},
        {"getCurrentUser",
         "auth/profile/",
         [](auto &r) -> QCoro::Task<> { co_await r.getCurrentUser(); },
         {},
         "Fetching user profile error: "},
        {"getWalletHistory",
         b + "ledgora/wallet/history/",
         [w](auto &r) -> QCoro::Task<> { co_await r.getWalletHistory(w); },
         {},
         "getWalletHistory error: "},
        {"getLedgoraConnection",
         b + "ledgora/connection/",
         [w](auto &r) -> QCoro::Task<> { co_await r.getLedgoraConnection(w); },
         {},
         "getLedgoraConnection error: "},
        {"getBillingPlans",
         "billing/plans/",
         [](auto &r) -> QCoro::Task<> { co_await r.getBillingPlans(); },
         {},
         "getBillingPlans error: "},
        // A balance or plan never seen is unknown: an error, not 0 or the base plan.
        {"getWalletBalance", b + "ledgora/wallet/balance/",
         [w](auto &r) -> QCoro::Task<> { co_await r.getWalletBalance(w); }, boom,
         "getWalletBalance error: "},
        {"getWorkspaceMyPlan", b + "billing/my-plan/",
         [w](auto &r) -> QCoro::Task<> { co_await r.getWorkspaceMyPlan(w); }, boom,
         "getWorkspaceMyPlan error: "},
        // A held file list stands in; with none, the failure goes on.
        {"getProjectFiles", pp + "files/",
         [p](auto &r) -> QCoro::Task<> { co_await r.getProjectFiles(p); }, boom,
         "getProjectFiles error: "},
        // Changes: the server's message, with or without a line.
        {"createWorkspace", "businesses/",
         [](auto &r) -> QCoro::Task<> { co_await r.createWorkspace("New", {}, {}); }, boom,
         kNoLine},
        {"togglePinWorkspace", b,
         [w](auto &r) -> QCoro::Task<> { co_await r.togglePinWorkspace(w, false); }, boom,
         "togglePinWorkspace error: boom"},
        {"updateWorkspace", b,
         [w](auto &r) -> QCoro::Task<> { co_await r.updateWorkspace(w, "n", "i"); }, boom, kNoLine},
        {"deleteWorkspace", b, [w](auto &r) -> QCoro::Task<> { co_await r.deleteWorkspace(w); },
         boom, "deleteWorkspace error: "},
        {"inviteWorkspaceMember", b + "members/",
         [w, user](auto &r) -> QCoro::Task<> {
             co_await r.inviteWorkspaceMember(w, user, AppWorkspaceMemberRole::member);
         },
         boom, kNoLine},
        {"removeWorkspaceMember", b + "members/m-maryam/",
         [w](auto &r) -> QCoro::Task<> { co_await r.removeWorkspaceMember(w, "m-maryam"); }, boom,
         "removeWorkspaceMember error: "},
        {"updateWorkspaceMemberRole", b + "members/m-maryam/role/",
         [w](auto &r) -> QCoro::Task<> {
             co_await r.updateWorkspaceMemberRole(w, "m-maryam", AppWorkspaceMemberRole::guest);
         },
         boom, "updateWorkspaceMemberRole error: "},
        // Accepting or declining that failed must not look done.
        {"acceptInvitation", QStringLiteral("businesses/") + inviting() + "/invite/accept/",
         [](auto &r) -> QCoro::Task<> { co_await r.acceptInvitation(inviting()); }, boom,
         "acceptInvitation error: "},
        {"declineInvitation", QStringLiteral("businesses/") + inviting() + "/invite/decline/",
         [](auto &r) -> QCoro::Task<> { co_await r.declineInvitation(inviting()); }, boom,
         "declineInvitation error: "},
        {"createProject", b + "projects/",
         [w](auto &r) -> QCoro::Task<> { co_await r.createProject(w, "P", {}, "", {}); }, boom,
         "createProject failed: boom"},
        {"togglePinProject", pp,
         [p, w](auto &r) -> QCoro::Task<> { co_await r.togglePinProject(p, true, w); }, boom,
         "togglePinProject error: boom"},
        {"updateProject", pp,
         [p, w](auto &r) -> QCoro::
                             Task<> {
                                 ProjectModel model;
                                 model.id = p;
                                 model.workspaceId = w;
                                 model.status = "archived";
                                 co_await r.updateProject(model, true);
                             },
         boom, "updateProject error: boom"},
        {"deleteProject", pp, [p, w](auto &r) -> QCoro::Task<> { co_await r.deleteProject(p, w); },
         boom, "deleteProject error: boom"},
        {"uploadProjectFile", pp + "files/",
         [p, w, this](auto &r) -> QCoro::
                                   Task<> {
                                       co_await r.uploadProjectFile(p, home.filePath("a.txt"),
                                                                    "a.txt", w);
                                   },
         boom, kNoLine},
        {"deleteProjectFile", pp + "files/f-brief/",
         [p, w](auto &r) -> QCoro::Task<> { co_await r.deleteProjectFile(p, "f-brief", w); }, boom,
         kNoLine},
        {"inviteProjectMember", pp + "members/",
         [p, user](auto &r) -> QCoro::
                                Task<> {
                                    co_await r.inviteProjectMember(p, user, "",
                                                                   AppProjectMemberRole::member);
                                },
         boom, kNoLine},
        {"updateProjectMemberRole", pp + "members/" + user + "/role/",
         [p, user](auto &r) -> QCoro::Task<> {
             co_await r.updateProjectMemberRole(p, user, AppProjectMemberRole::manager);
         },
         boom, "updateProjectMemberRole error: boom"},
        {"removeProjectMember", pp + "members/" + user + "/",
         [p, user](auto &r) -> QCoro::Task<> { co_await r.removeProjectMember(p, user); }, boom,
         "removeProjectMember error: boom"},
        {"createWalletCharge", b + "ledgora/wallet/charge/",
         [w](auto &r) -> QCoro::Task<> { co_await r.createWalletCharge(w, 50000); }, boom, kNoLine},
        {"subscribeToPlan", b + "billing/subscribe/",
         [w](auto &r) -> QCoro::Task<> { co_await r.subscribeToPlan(w, "pro"); }, boom, kNoLine},
    };

    {
        QFile upload(home.filePath("a.txt"));
        ASSERT_TRUE(upload.open(QIODevice::WriteOnly));
        upload.write("x");
    }
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        logger->records.clear();
        failNext(row.path);
        const Outcome outcome = outcomeOf(row.call(*repository));
        EXPECT_EQ(outcome.threw, !row.throws.isEmpty()) << outcome.message.toStdString();
        if (!row.throws.isEmpty()) {
            EXPECT_EQ(outcome.message, row.throws);
        }
        QStringList lines;
        for (const LogRecord &record : logger->records)
            lines.append(record.message);
        if (row.line == kNoLine) {
            EXPECT_TRUE(lines.isEmpty()) << lines.join('\n').toStdString();
        } else {
            ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString();
            EXPECT_TRUE(lines.first().startsWith("DioShellRepository: " + row.line))
                << lines.first().toStdString();
        }
        server->clearScripts();
    }
}

TEST_F(ShellRepositoryTest, AnswersOfTheWrongShapeAreTheOtherKindOfFailure)
{
    const QString w = own();
    const QString b = QStringLiteral("businesses/") + w + QStringLiteral("/");
    const QByteArray list = "[]";
    const auto shaped = [&](const QString &path, const QByteArray &body) {
        server->script(path, {200, body});
    };

    // With a cached copy the list stands in for the unreadable answer; without one the
    // failure shows (its own text), never an empty account.
    shaped("businesses/", list);
    EXPECT_EQ(outcomeOf(repository->getWorkspaces()).message,
              QStringLiteral("the answer is not a JSON object"));
    runTask(repository->getWorkspaces());
    shaped("businesses/", list);
    EXPECT_EQ(runTask(repository->getWorkspaces()).size(), 2);
    EXPECT_EQ(linesOf("getWorkspaces unexpected error: ").size(), 2);

    shaped(b, R"({"workspace": {"id": "x", "member_count": "3"}})");
    EXPECT_EQ(runTask(repository->getWorkspaceDetail(w, true)).id, w);
    EXPECT_EQ(linesOf("getWorkspaceDetail unexpected error: ").size(), 1);

    // Changes that read their answer pass the failure on, with the operation's line.
    shaped(b, list);
    EXPECT_TRUE(outcomeOf(repository->togglePinWorkspace(w, true)).threw);
    EXPECT_EQ(linesOf("togglePinWorkspace unexpected error: ").size(), 1);
    shaped("businesses/", list);
    EXPECT_TRUE(outcomeOf(repository->createWorkspace("N", {}, {})).threw);
    EXPECT_EQ(linesOf("createWorkspace error: ").size(), 1);

    // A list entry that is not an object fails the read; the history falls back on none.
    shaped(b + "ledgora/wallet/history/", R"({"history": [1]})");
    EXPECT_TRUE(runTask(repository->getWalletHistory(w)).isEmpty());
    EXPECT_EQ(linesOf("getWalletHistory unexpected error: ").size(), 1);

    // An invitation accepted by the server whose answer cannot be read is reported too.
    shaped(QStringLiteral("businesses/") + inviting() + "/invite/accept/",
           R"({"workspace": {"id": 5}})");
    EXPECT_TRUE(outcomeOf(repository->acceptInvitation(inviting())).threw);
    EXPECT_EQ(linesOf("acceptInvitation unexpected error: ").size(), 1);

    // A project invitation whose answer names nobody fails with the fixed text.
    runTask(repository->getProjects(w));
    shaped(QStringLiteral("businesses/") + w + "/projects/" + Store::kWebsiteProjectId +
               "/members/",
           R"({"members": []})");
    EXPECT_EQ(outcomeOf(repository->inviteProjectMember(Store::kWebsiteProjectId, Store::kRezaId,
                                                        "", AppProjectMemberRole::member))
                  .message,
              "Failed to invite member.");
    EXPECT_EQ(linesOf("inviteProjectMember error: ").size(), 1);
}

// The wallet history and the plan catalogue are read from a bare list or from the list under
// the first key the answer has; a value of another kind there, or an entry that is not an
// object, is an unreadable answer: noted, and what is held answers. A balance or plan answer
// that is not an object answers the held record, and without one fails.
TEST_F(ShellRepositoryTest, WalletAndPlanAnswersOfEveryShape)
{
    const QString w = own();
    const QString history = QStringLiteral("businesses/") + w + "/ledgora/wallet/history/";
    const QString plans = QStringLiteral("billing/plans/");
    struct Row
    {
        const char *name;
        QByteArray body;
        // Rows read; -1 for an unreadable answer, which leaves the held list.
        int rows;
    };
    const QList<Row> historyRows{
        {"bare list", R"([{"id": "t1"}, {"id": "t2"}])", 2},
        {"history", R"({"history": [{"id": "t1"}]})", 1},
        {"charges", R"({"charges": [{"id": "t1"}, {"id": "t2"}, {"id": "t3"}]})", 3},
        {"results", R"({"results": []})", 0},
        {"transactions", R"({"transactions": [{"id": "t1"}]})", 1},
        {"first key wins", R"({"history": [], "transactions": [{"id": "t1"}]})", 0},
        {"null key is absent", R"({"history": null, "charges": [{"id": "t1"}]})", 1},
        {"no list at all", R"({"count": 2})", 0},
        {"a text", R"("history")", 0},
        {"list of another kind", R"({"history": {"id": "t1"}})", -1},
        {"entry of another kind", R"({"charges": [{"id": "t1"}, "t2"]})", -1},
    };
    for (const Row &row : historyRows) {
        SCOPED_TRACE(row.name);
        // A held history of one, so that a fallback shows.
        server->script(history, {200, R"([{"id": "held"}])"});
        ASSERT_EQ(runTask(repository->getWalletHistory(w, true)).size(), 1);
        logger->records.clear();
        server->script(history, {200, row.body});
        const QList<WalletTransaction> read = runTask(repository->getWalletHistory(w, true));
        if (row.rows < 0) {
            ASSERT_EQ(read.size(), 1);
            EXPECT_EQ(read.first().id, "held");
            EXPECT_EQ(linesOf("getWalletHistory unexpected error: ").size(), 1);
        } else {
            EXPECT_EQ(read.size(), row.rows);
            EXPECT_TRUE(logger->records.isEmpty());
        }
    }

    // The catalogue keeps the plans it had when an answer brings none or cannot be read.
    qsizetype heldPlans = runTask(repository->getBillingPlans(true)).size();
    ASSERT_GT(heldPlans, 0);
    const QList<Row> planRows{
        {"bare list", R"([{"code": "pro"}])", 1},
        {"plans", R"({"plans": [{"code": "pro"}, {"code": "team"}]})", 2},
        {"empty", R"({"plans": []})", -1},
        {"no list at all", R"({"count": 2})", -1},
        {"plans of another kind", R"({"plans": "pro"})", -1},
        {"entry of another kind", R"({"plans": [7]})", -1},
    };
    for (const Row &row : planRows) {
        SCOPED_TRACE(row.name);
        server->script(plans, {200, row.body});
        const qsizetype read = runTask(repository->getBillingPlans(true)).size();
        if (row.rows >= 0)
            heldPlans = row.rows;
        EXPECT_EQ(read, heldPlans);
    }
    logger->records.clear();
    server->script(plans, {200, R"({"plans": "pro"})"});
    runTask(repository->getBillingPlans(true));
    EXPECT_EQ(linesOf("getBillingPlans unexpected error: ").size(), 1);

    // A record answer that is not an object.
    const QString balance = QStringLiteral("businesses/") + w + "/ledgora/wallet/balance/";
    const QString plan = QStringLiteral("businesses/") + w + "/billing/my-plan/";
    for (const QString &path : {balance, plan}) {
        SCOPED_TRACE(path.toStdString());
        DioShellRepository fresh(*client, storage, cache, *connectivity, translations, logger);
        server->script(path, {200, "[]"});
        const Outcome unknown = path == balance ? outcomeOf(fresh.getWalletBalance(w))
                                                : outcomeOf(fresh.getWorkspaceMyPlan(w));
        EXPECT_TRUE(unknown.threw);
        EXPECT_EQ(unknown.message, QStringLiteral("the answer is not a JSON object"));
    }
    const WalletBalance seen = runTask(repository->getWalletBalance(w, true));
    const WorkspacePlanInfo seenPlan = runTask(repository->getWorkspaceMyPlan(w, true));
    server->script(balance, {200, "[]"});
    server->script(plan, {200, R"("base")"});
    logger->records.clear();
    EXPECT_EQ(runTask(repository->getWalletBalance(w, true)).balance, seen.balance);
    EXPECT_EQ(runTask(repository->getWorkspaceMyPlan(w, true)).planCode, seenPlan.planCode);
    EXPECT_EQ(linesOf("getWalletBalance unexpected error: ").size(), 1);
    EXPECT_EQ(linesOf("getWorkspaceMyPlan unexpected error: ").size(), 1);
}

// A window closed while its repository's request is out: the answer, good or refused, reaches
// nothing of the gone repository, writes no copy of its own, and the caller hears it went.
TEST_F(ShellRepositoryTest, AnswersAfterTheWindowClosedReachNothingOfIt)
{
    namespace Paths = ShellApiPaths;
    const QString w = own();
    const dev::ScriptedReply late{.delayMs = 200, .passThrough = true};
    const dev::ScriptedReply refused{.status = 500, .body = R"({"error": "boom"})", .delayMs = 200};
    struct Case
    {
        const char *name;
        QString path;
        dev::ScriptedReply reply;
        std::function<QCoro::Task<>(DioShellRepository &)> call;
    };
    const Case cases[] = {
        {"the workspace list", QString::fromLatin1(Paths::kBusinesses), late,
         [](DioShellRepository &r) -> QCoro::Task<> { co_await r.getWorkspaces(); }},
        {"a workspace refused", Paths::business(w), refused,
         [w](DioShellRepository &r) -> QCoro::Task<> { co_await r.getWorkspaceDetail(w, true); }},
        {"its members refused", Paths::businessMembers(w), refused,
         [w](DioShellRepository &r) -> QCoro::Task<> { co_await r.getWorkspaceMembers(w); }},
        {"its projects", Paths::projects(w), late,
         [w](DioShellRepository &r) -> QCoro::Task<> { co_await r.getProjects(w); }},
    };
    for (const Case &c : cases) {
        Scribbled<DioShellRepository> closing(*client, storage, cache, *connectivity, translations,
                                              logger);
        server->script(c.path, c.reply);
        QCoro::Task<> pending = c.call(*closing);
        closing.reset();
        EXPECT_THROW(runTask(std::move(pending)), ObjectGone) << c.name;
        EXPECT_EQ(server->callCount(c.path), 1) << c.name;
        server->resetCounters();
    }
    EXPECT_FALSE(runTask(storage.loadCachedWorkspaces()).has_value());
}

TEST_F(ShellRepositoryTest, TheServerGoingAwayLeavesWhatWasReadAndFailsChanges)
{
    const QString w = own();
    const auto workspaces = runTask(repository->getWorkspaces());
    ASSERT_EQ(workspaces.size(), 2);
    const auto detail = runTask(repository->getWorkspaceDetail(w));
    const auto members = runTask(repository->getWorkspaceMembers(w));
    const auto projects = runTask(repository->getProjects(w));
    const auto balance = runTask(repository->getWalletBalance(w));
    const auto plan = runTask(repository->getWorkspaceMyPlan(w));
    const auto plans = runTask(repository->getBillingPlans());
    ASSERT_FALSE(projects.isEmpty());
    ASSERT_EQ(balance.balance, 1250000);

    server.reset();

    // A fresh repository has nothing held: the caches of the session answer.
    DioShellRepository restarted(*client, storage, cache, *connectivity, translations, logger);
    EXPECT_EQ(runTask(restarted.getWorkspaces()), workspaces);
    EXPECT_EQ(runTask(restarted.getProjects(w)).size(), projects.size());
    const WorkspaceModel cached = runTask(restarted.getWorkspaceDetail(w, true));
    EXPECT_EQ(cached.name, detail.name);
    EXPECT_TRUE(cached.permissions.canManage);
    EXPECT_TRUE(outcomeOf(restarted.getWalletBalance(w)).threw);
    EXPECT_TRUE(outcomeOf(restarted.getWorkspaceMyPlan(w)).threw);
    EXPECT_TRUE(runTask(restarted.getPendingInvitations()).isEmpty());

    // The repository that read them keeps answering with what it holds, forced or not.
    EXPECT_EQ(runTask(repository->getWalletBalance(w, true)).balance, 1250000);
    EXPECT_EQ(runTask(repository->getWorkspaceMyPlan(w, true)).planCode, plan.planCode);
    EXPECT_EQ(runTask(repository->getBillingPlans(true)).size(), plans.size());
    EXPECT_EQ(runTask(repository->getWorkspaceMembers(w)).size(), members.size());

    // A workspace never seen is a least-privilege stand-in, not a managed one.
    const WorkspaceModel unknown = runTask(restarted.getWorkspaceDetail("never-seen"));
    EXPECT_EQ(unknown.id, "never-seen");
    EXPECT_EQ(unknown.name, "Workspace");
    EXPECT_FALSE(unknown.isManager);
    EXPECT_EQ(unknown.permissions, WorkspacePermissions{});

    // Changes fail with the connection's message and leave the caches alone.
    const Outcome pin = outcomeOf(repository->togglePinWorkspace(w, false));
    EXPECT_TRUE(pin.threw);
    EXPECT_FALSE(pin.message.isEmpty());
    EXPECT_TRUE(outcomeOf(repository->deleteWorkspace(w)).threw);
    EXPECT_TRUE(outcomeOf(repository->acceptInvitation(inviting())).threw);
    EXPECT_EQ(runTask(restarted.getWorkspaces()), workspaces);
    // The profile falls back on the cached user.
    EXPECT_EQ(runTask(repository->getCurrentUser()).id, Store::kDemoUserId);
}

} // namespace
