// The shell repository against the stand-in backend: what each call sends, what it leaves in
// the backend's store and in the caches, which requests are shared and which held data is
// dropped.

#include "shell_repository_fixture.h"

#include "core/auth/auth_repository.h"
#include "core/network/api_error.h"
#include "core/network/cancel_token.h"
#include "core/providers/core_providers.h"
#include "workspaces/data/notifier_services.h"
#include "workspaces/data/shell_repository_provider.h"

#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTimer>

#include <functional>

using namespace vesk;
using namespace vesk::test;

namespace {

QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(text).object();
}

QString ws(const char *tail = "")
{
    return QStringLiteral("businesses/") + own() + QLatin1Char('/') + QString::fromUtf8(tail);
}

// Every call sends exactly its path, query and body.
TEST_F(ShellRepositoryTest, EachCallSendsItsPathQueryAndBody)
{
    runTask(repository->getProjects(own()));
    const QString p = QString::fromLatin1(Store::kWebsiteProjectId);
    const QString reza = QString::fromLatin1(Store::kRezaId);
    const QString rezvan = QString::fromLatin1(Store::kRezvanId);
    struct Row
    {
        const char *name;
        std::function<QCoro::Task<>(DioShellRepository &)> call;
        QString request;
        // The body sent; null when none is expected.
        QJsonObject body;
    } rows[] = {
        {"getWorkspaces",
         [](auto &r) -> QCoro::Task<> { co_await r.getWorkspaces(); },
         "GET businesses/",
         {}},
        {"togglePinWorkspace",
         [](auto &r) -> QCoro::Task<> { co_await r.togglePinWorkspace(own(), false); },
         "PATCH " + ws(), json(R"({"is_pinned": false})")},
        {"updateWorkspace",
         [](auto &r) -> QCoro::Task<> { co_await r.updateWorkspace(own(), " Team ", " "); },
         "PATCH " + ws(), json(R"({"name": "Team", "instructions": ""})")},
        {"createWorkspace",
         [reza](auto &r) -> QCoro::Task<> {
             const QStringList identifiers{"", reza, " " + reza};
             co_await r.createWorkspace(" New ", QString("  "), identifiers);
         },
         "POST businesses/", QJsonObject{{"name", "New"}, {"member_user_ids", QJsonArray{reza}}}},
        {"inviteWorkspaceMember",
         [rezvan](auto &r) -> QCoro::Task<> {
             // A user id in capitals with blanks around it is sent trimmed, without a look-up.
             co_await r.inviteWorkspaceMember(own(), " " + rezvan.toUpper() + " ",
                                              AppWorkspaceMemberRole::manager);
         },
         "POST " + ws("members/"), QJsonObject{{"user_id", rezvan.toUpper()}, {"role", "admin"}}},
        {"updateWorkspaceMemberRole",
         [](auto &r) -> QCoro::Task<> {
             co_await r.updateWorkspaceMemberRole(own(), "m-maryam", AppWorkspaceMemberRole::guest);
         },
         "PATCH " + ws("members/m-maryam/role/"), json(R"({"role": "guest"})")},
        {"createProject",
         [](auto &r) -> QCoro::Task<> {
             co_await r.createProject(own(), " Site ", std::nullopt, "globe",
                                      QColor(0x80, 0, 0x0A));
         },
         "POST " + ws("projects/"),
         json(R"({"name": "Site", "title": "Site", "icon": "globe", "color": "#80000A"})")},
        {"archiveProject",
         [p](auto &r) -> QCoro::Task<> {
             ProjectModel model;
             model.id = p;
             model.status = "archived";
             model.isPinned = true;
             co_await r.updateProject(model, true);
         },
         "PATCH " + ws("projects/") + p + "/", json(R"({"status": "archived"})")},
        {"selectableMembers",
         [](auto &r) -> QCoro::Task<> {
             co_await r.getProjectSelectableMembers(own(), "  Sara A+ ");
         },
         "GET " + ws("projects/selectable-members/") + "?q=Sara%20A%2B",
         {}},
        {"selectableMembersBlank",
         [](auto &r) -> QCoro::Task<> { co_await r.getProjectSelectableMembers(own(), "   "); },
         "GET " + ws("projects/selectable-members/"),
         {}},
        {"guestProjectRole",
         [p, reza](auto &r) -> QCoro::Task<> {
             co_await r.updateProjectMemberRole(p, reza, AppProjectMemberRole::guest);
         },
         "PATCH " + ws("projects/") + p + "/members/" + reza + "/role/",
         json(R"({"role": "member"})")},
        {"createWalletCharge",
         [](auto &r) -> QCoro::Task<> { co_await r.createWalletCharge(own(), 500000); },
         "POST " + ws("ledgora/wallet/charge/"), json(R"({"amount": 500000})")},
        {"subscribeToPlan",
         [](auto &r) -> QCoro::Task<> { co_await r.subscribeToPlan(own(), "pro"); },
         "POST " + ws("billing/subscribe/"), json(R"({"plan_code": "pro"})")},
        {"searchUsers",
         [](auto &r) -> QCoro::Task<> { co_await r.searchUsers(" +98 912 "); },
         "GET users/?q=%2B98%20912",
         {}},
        {"acceptInvitation",
         [](auto &r) -> QCoro::Task<> { co_await r.acceptInvitation(inviting()); },
         "POST businesses/" + inviting() + "/invite/accept/",
         {}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        server->resetCounters();
        const Outcome outcome = outcomeOf(row.call(*repository));
        EXPECT_FALSE(outcome.threw) << outcome.message.toStdString();
        ASSERT_FALSE(sent().isEmpty());
        EXPECT_EQ(sent().last(), row.request);
        if (!row.body.isEmpty()) {
            EXPECT_EQ(lastBody(), row.body);
        } else {
            EXPECT_TRUE(server->requests().last().body.isEmpty());
        }
    }

    // A one-letter search sends nothing at all.
    server->resetCounters();
    EXPECT_TRUE(runTask(repository->searchUsers(" a ")).isEmpty());
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(ShellRepositoryTest, IdentifiersEnterPathsAsOneEncodedSegment)
{
    // An identifier from a link or the server cannot reach another resource.
    EXPECT_TRUE(
        outcomeOf(repository->deleteWorkspace(QStringLiteral("x/../../auth/devices"))).threw);
    EXPECT_EQ(sent().last(), "DELETE businesses/x%2F..%2F..%2Fauth%2Fdevices/");
    runTask(repository->getWorkspaceDetail(QStringLiteral("a b?c#d"), true));
    EXPECT_EQ(sent().last(), "GET businesses/a%20b%3Fc%23d/");
    EXPECT_TRUE(outcomeOf(repository->removeWorkspaceMember(own(), QStringLiteral(".."))).threw);
    EXPECT_EQ(sent().last(), "DELETE " + ws("members/%252E%252E/"));
    EXPECT_TRUE(outcomeOf(repository->verifyWalletCharge(QStringLiteral("c/1"), QString())).threw);
    EXPECT_EQ(sent().last(), "GET wallet/charge/c%2F1/factor/");
    EXPECT_TRUE(outcomeOf(repository->deleteProjectFile("p#1", "a/../b", own())).threw);
    EXPECT_EQ(sent().last(), "DELETE " + ws("projects/p%231/files/a%2F..%2Fb/"));
    // Nothing reached the workspace the ids were aimed at.
    EXPECT_NE(store().workspace(own()), nullptr);
}

TEST_F(ShellRepositoryTest, WorkspaceListDefaultsCachesAndSharing)
{
    store().workspaces[0].insert("is_default", QStringLiteral("true"));
    auto first = repository->getWorkspaces();
    auto second = repository->getWorkspaces();
    const QList<WorkspaceModel> a = runTask(std::move(first));
    const QList<WorkspaceModel> b = runTask(std::move(second));
    EXPECT_EQ(server->callCount("businesses/"), 1);
    EXPECT_EQ(a, b);
    ASSERT_EQ(a.size(), 2);
    // The text "true" neither counts nor costs the list: the first workspace is the default.
    EXPECT_TRUE(a[0].isDefault);
    EXPECT_FALSE(a[1].isDefault);
    EXPECT_EQ(a[0].name, "تیم طراحی وسک");
    EXPECT_TRUE(a[0].permissions.canManage);
    EXPECT_FALSE(a[1].isManager);
    EXPECT_FALSE(a[1].permissions.canManageMembers);
    EXPECT_TRUE(a[1].permissions.canChat);
    runTask(repository->getWorkspaces());
    EXPECT_EQ(server->callCount("businesses/"), 2);

    // Both cached copies hold the list.
    EXPECT_EQ(cache.cachedWorkspaces()->size(), 2);
    EXPECT_EQ(runTask(storage.loadCachedWorkspaces())->size(), 2);

    // The same list under "projects" reads the same.
    QJsonArray list;
    for (const WorkspaceModel &w : a)
        list.append(w.toJson());
    server->script("businesses/", {200, QJsonDocument(QJsonObject{{"projects", list}}).toJson()});
    EXPECT_EQ(runTask(repository->getWorkspaces()), a);
}

TEST_F(ShellRepositoryTest, ProjectListsAreSharedPerWorkspaceAndCached)
{
    auto one = repository->getProjects(own());
    auto two = repository->getProjects(own());
    auto other = repository->getProjects(memberOf());
    EXPECT_EQ(runTask(std::move(one)).size(), 2);
    EXPECT_EQ(runTask(std::move(two)).size(), 2);
    EXPECT_EQ(runTask(std::move(other)).size(), 1);
    EXPECT_EQ(server->callCount(ws("projects/")), 1);
    EXPECT_EQ(cachedProjectModels(cache, translations, own())->size(), 2);

    // Entries that are not objects are skipped; a failure answers the cached list.
    server->script(ws("projects/"), {200, R"({"projects": [1, {"id": "p1", "name": "X"}]})"});
    EXPECT_EQ(runTask(repository->getProjects(own())).size(), 1);
    failNext(ws("projects/"));
    EXPECT_EQ(runTask(repository->getProjects(own())).size(), 1);
}

// A user read while the account repository's profile fetch runs takes that fetch's profile: the
// window sends one request.
TEST_F(ShellRepositoryTest, CurrentUserReadJoinsTheRunningProfileFetch)
{
    DioAuthRepository account(*client, storage, cache, *connectivity, translations);
    repository->setRunningProfileFetch([&account] { return account.profileFetchInFlight(); });
    server->resetCounters();
    server->script("auth/profile/", {.delayMs = 150, .passThrough = true});
    auto fetch = account.fetchCurrentProfile();
    auto read = repository->getCurrentUser();
    EXPECT_EQ(runTask(std::move(read)).id, Store::kDemoUserId);
    EXPECT_TRUE(runTask(std::move(fetch)).has_value());
    EXPECT_EQ(server->callCount("auth/profile/"), 1);

    // With no fetch running the read sends its own.
    EXPECT_EQ(runTask(repository->getCurrentUser()).id, Store::kDemoUserId);
    EXPECT_EQ(server->callCount("auth/profile/"), 2);

    // The joined fetch's failure is the read's too; it sends nothing of its own.
    auto failing = std::make_shared<RequestFlight<std::optional<UserProfile>>>();
    repository->setRunningProfileFetch([failing] { return failing; });
    auto joined = repository->getCurrentUser();
    QTimer::singleShot(0, [failing] {
        failing->land(std::nullopt, std::make_exception_ptr(ApiException(QStringLiteral("gone"))));
    });
    EXPECT_THROW(runTask(std::move(joined)), ApiException);
    EXPECT_EQ(server->callCount("auth/profile/"), 2);
}

// The people pickers drop a query the user typed past: a cancelled lookup sends nothing and
// answers nobody, without a line.
TEST_F(ShellRepositoryTest, PeopleLookupsStopWhenTheirTokenIsCancelled)
{
    auto token = std::make_shared<CancelToken>();
    token->cancel();
    server->resetCounters();
    logger->records.clear();
    EXPECT_TRUE(runTask(repository->searchUsers(QStringLiteral("Sara"), token)).isEmpty());
    EXPECT_TRUE(
        runTask(repository->getProjectSelectableMembers(own(), QStringLiteral("Sara"), token))
            .isEmpty());
    EXPECT_TRUE(server->requests().isEmpty());
    EXPECT_FALSE(logger->allText().contains(QStringLiteral("error")));
}

TEST_F(ShellRepositoryTest, CurrentUserRequestsAreSharedAndAnswerWithoutIdChangeNothing)
{
    auto one = repository->getCurrentUser();
    auto two = repository->getCurrentUser();
    EXPECT_EQ(runTask(std::move(one)).displayName, "سارا احمدی");
    EXPECT_EQ(runTask(std::move(two)).id, Store::kDemoUserId);
    EXPECT_EQ(server->callCount("auth/profile/"), 1);
    EXPECT_TRUE(server->requests().last().hasAuthorization);

    // An answer without a user id is a failure: the cached user stays as it was.
    const QJsonObject before = *runTask(storage.loadCachedUser());
    for (const char *body : {R"({"first_name": "X"})", R"({"user": {"first_name": "X"}})",
                             R"({"user": {"id": ""}})"}) {
        SCOPED_TRACE(body);
        logger->records.clear();
        server->script("auth/profile/", {200, body});
        EXPECT_EQ(runTask(repository->getCurrentUser()).id, Store::kDemoUserId);
        EXPECT_EQ(*runTask(storage.loadCachedUser()), before);
        EXPECT_EQ(linesOf("Fetching user profile unexpected error: ").size(), 1);
    }

    // Without a token: the cached user, and no request; without either: a failure shared by
    // both callers.
    runTask(storage.clearTokens());
    server->resetCounters();
    EXPECT_EQ(runTask(repository->getCurrentUser()).id, Store::kDemoUserId);
    EXPECT_TRUE(sent().isEmpty());
    runTask(storage.clearCachedUser());
    auto first = repository->getCurrentUser();
    auto second = repository->getCurrentUser();
    EXPECT_EQ(outcomeOf(std::move(first)).message, "No authenticated user session found.");
    EXPECT_EQ(outcomeOf(std::move(second)).message, "No authenticated user session found.");
}

TEST_F(ShellRepositoryTest, HeldReadsAskNothingUntilForcedOrDropped)
{
    const QString w = own();
    runTask(repository->getWalletBalance(w));
    runTask(repository->getWalletHistory(w));
    runTask(repository->getWorkspaceMyPlan(w));
    runTask(repository->getLedgoraConnection(memberOf()));
    runTask(repository->getWorkspaceMembers(memberOf()));
    server->resetCounters();

    EXPECT_EQ(runTask(repository->getWalletBalance(w)).balance, 1250000);
    EXPECT_EQ(runTask(repository->getWalletHistory(w)).size(), 3);
    EXPECT_EQ(runTask(repository->getWorkspaceMyPlan(w)).planCode, "pro");
    // A held "no connection" answers too.
    EXPECT_EQ(runTask(repository->getLedgoraConnection(memberOf())), std::nullopt);
    EXPECT_EQ(runTask(repository->getWorkspaceMembers(memberOf())).size(), 2);
    EXPECT_TRUE(sent().isEmpty());

    // A top-up drops balance and history; paying it and verifying drops them again.
    const WalletCharge charge = runTask(repository->createWalletCharge(w, 500000));
    EXPECT_EQ(charge.status, "pending");
    EXPECT_EQ(charge.paymentUrl, server->baseAddress() + "/pay/" + charge.id + "/");
    store().payCharge(charge.id);
    EXPECT_EQ(runTask(repository->getWalletBalance(w)).balance, 1750000);
    EXPECT_EQ(runTask(repository->getWalletHistory(w)).size(), 4);
    // The workspace address fails for another workspace's charge; the relative one answers.
    server->resetCounters();
    EXPECT_TRUE(runTask(repository->verifyWalletCharge(charge.id, memberOf())).isPaid());
    EXPECT_EQ(sent(), QStringList({"GET businesses/" + memberOf() + "/ledgora/wallet/charge/" +
                                       charge.id + "/factor/",
                                   "GET wallet/charge/" + charge.id + "/factor/"}));

    // Subscribing drops the plan, the detail, the balance and the history.
    runTask(repository->getWorkspaceDetail(w));
    runTask(repository->subscribeToPlan(w, "enterprise"));
    EXPECT_EQ(store().subscriptions.value(w), "enterprise");
    server->resetCounters();
    EXPECT_EQ(runTask(repository->getWorkspaceMyPlan(w)).planCode, "enterprise");
    EXPECT_EQ(runTask(repository->getWalletBalance(w)).balance, 760000);
    runTask(repository->getWalletHistory(w));
    runTask(repository->getWorkspaceDetail(w));
    EXPECT_EQ(sent().size(), 4);

    // An empty catalogue keeps the earlier one.
    runTask(repository->getBillingPlans());
    server->script("billing/plans/", {200, R"({"plans": []})"});
    EXPECT_EQ(runTask(repository->getBillingPlans(true)).size(), 3);
    // A connection that failed is held as none until forced.
    failNext(ws("ledgora/connection/"));
    EXPECT_EQ(runTask(repository->getLedgoraConnection(w, true)), std::nullopt);
    EXPECT_EQ(runTask(repository->getLedgoraConnection(w)), std::nullopt);
    EXPECT_TRUE(runTask(repository->getLedgoraConnection(w, true))->isConnected);
}

TEST_F(ShellRepositoryTest, WorkspaceChangesReachTheStoreAndBothCaches)
{
    runTask(repository->getWorkspaces());
    const QString reza = QString::fromLatin1(Store::kRezaId);

    // Create: the new workspace with its members, first in the session copy.
    const WorkspaceModel created =
        runTask(repository->createWorkspace("Lab", QStringLiteral(" notes "), {"@reza"}));
    QJsonObject *stored = store().workspace(created.id);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->value("instructions"), "notes");
    EXPECT_EQ(store().members.value(created.id).size(), 2);
    EXPECT_EQ(runTask(storage.loadCachedWorkspaces())->first().value("id"), created.id);
    server->resetCounters();
    EXPECT_EQ(runTask(repository->getWorkspaceMembers(created.id)).size(), 2);
    EXPECT_TRUE(sent().isEmpty());

    // Pin and rename replace the entry in the session copy.
    runTask(repository->togglePinWorkspace(created.id, true));
    EXPECT_EQ(store().workspace(created.id)->value("is_pinned"), true);
    EXPECT_EQ(runTask(storage.loadCachedWorkspaces())->first().value("is_pinned"), true);
    const WorkspaceModel renamed = runTask(repository->updateWorkspace(created.id, "Lab 2", ""));
    EXPECT_EQ(renamed.name, "Lab 2");

    // The avatar is sent as a file part and lands in the session copy, resolved.
    const QString avatar = runTask(repository->uploadWorkspaceAvatar(created.id, "PNG"));
    EXPECT_EQ(avatar, "/media/workspaces/" + created.id + "/avatar.png");
    EXPECT_EQ(runTask(storage.loadCachedWorkspaces())->first().value("avatar_url"), avatar);

    // Delete: gone from the store and both copies, and nothing of it held.
    runTask(repository->getWalletBalance(own()));
    runTask(repository->deleteWorkspace(own()));
    EXPECT_EQ(store().workspace(own()), nullptr);
    const QList<QJsonObject> session = runTask(storage.loadCachedWorkspaces()).value();
    const QList<QJsonObject> local = cache.cachedWorkspaces().value();
    for (const QList<QJsonObject> &copy : {session, local})
        for (const QJsonObject &entry : copy)
            EXPECT_NE(entry.value("id"), own());
    server->resetCounters();
    EXPECT_TRUE(outcomeOf(repository->getWalletBalance(own())).threw);
    EXPECT_EQ(sent().size(), 1);

    // Leave: the demo user's membership is removed with the user's own id.
    runTask(repository->leaveWorkspace(memberOf()));
    EXPECT_EQ(store().roleOf(memberOf(), Store::kDemoUserId), "");
    EXPECT_EQ(sent().last(),
              "DELETE businesses/" + memberOf() + "/members/" + Store::kDemoUserId + "/");
    runTask(storage.clearCachedUser());
    server->resetCounters();
    EXPECT_EQ(outcomeOf(repository->leaveWorkspace(created.id)).message, "Current user not found");
    EXPECT_TRUE(sent().isEmpty());
    Q_UNUSED(reza);
}

TEST_F(ShellRepositoryTest, MembersAreListedInvitedAndDroppedAfterEveryChange)
{
    const QString w = own();
    const QList<WorkspaceMember> members = runTask(repository->getWorkspaceMembers(w));
    // The removed entry of the store is left out; the signed-in user is marked.
    ASSERT_EQ(members.size(), 3);
    EXPECT_TRUE(members[0].isCurrentUser);
    EXPECT_TRUE(members[0].isOwner);
    EXPECT_EQ(members[1].role, AppWorkspaceMemberRole::manager);

    // A failed removal still drops the held list: the next read asks again.
    failNext(ws("members/m-maryam/"));
    EXPECT_TRUE(outcomeOf(repository->removeWorkspaceMember(w, "m-maryam")).threw);
    server->resetCounters();
    runTask(repository->getWorkspaceMembers(w));
    EXPECT_EQ(sent(), QStringList({"GET " + ws("members/")}));

    const WorkspaceMember invited = runTask(repository->inviteWorkspaceMember(
        w, QString::fromLatin1(Store::kRezvanId), AppWorkspaceMemberRole::guest));
    EXPECT_EQ(invited.role, AppWorkspaceMemberRole::guest);
    EXPECT_EQ(invited.status, "invited");
    EXPECT_EQ(invited.identifier, "rezvan@example.com");
    EXPECT_EQ(invited.userId, Store::kRezvanId);
    EXPECT_EQ(runTask(repository->getWorkspaceMembers(w)).size(), 4);

    runTask(repository->updateWorkspaceMemberRole(w, "m-maryam", AppWorkspaceMemberRole::manager));
    EXPECT_EQ(store().members.value(w)[2].value("role"), "admin");
}

// A person is chosen from a search only when they are exactly who was typed; otherwise the
// typed text goes to the server, which refuses it, and the user sees why.
TEST_F(ShellRepositoryTest, MembersAreResolvedOnlyOnAnExactMatch)
{
    const QString w = own();
    struct Row
    {
        const char *typed;
        // The look-up fails (the search then decides) or answers normally.
        bool lookupFails;
        QString sentUserId;
        bool refused;
    } rows[] = {
        {"@omid", false, Store::kOmidId, false},
        {"09123333333", true, Store::kOmidId, false},
        {" Rezvan@Example.com ", true, Store::kRezvanId, false},
        // "rez" finds reza and rezvan; neither is "rez", so nobody is given access.
        {"rez", true, "rez", true},
        // The server knows a number however it was written: nima's is stored as "+98…".
        {"09125555555", false, Store::kNimaId, false},
        {"۰۹۱۲۵۵۵۵۵۵۵", false, Store::kNimaId, false},
        // A number nobody has: it goes as typed, and the refusal names the cause.
        {"09129876543", false, "09129876543", true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.typed);
        store().members[w].removeIf(
            [](const QJsonObject &e) { return e.value("status") == "invited"; });
        if (row.lookupFails)
            failNext("users/lookup/");
        server->resetCounters();
        const Outcome outcome = outcomeOf(repository->inviteWorkspaceMember(
            w, QString::fromUtf8(row.typed), AppWorkspaceMemberRole::member));
        EXPECT_EQ(lastBody().value("user_id").toString(), row.sentUserId);
        EXPECT_EQ(outcome.threw, row.refused) << outcome.message.toStdString();
        if (row.refused) {
            EXPECT_EQ(outcome.message, "common.user_not_found");
        }
    }

    // The same rule for a new workspace's members and a project's.
    failNext("users/lookup/");
    EXPECT_EQ(outcomeOf(repository->createWorkspace("X", {}, {"rez"})).message,
              "common.user_not_found");
    runTask(repository->getProjects(w));
    failNext("users/lookup/");
    EXPECT_EQ(outcomeOf(repository->inviteProjectMember(Store::kWebsiteProjectId, "rez", "",
                                                        AppProjectMemberRole::member))
                  .message,
              "common.user_not_found");

    // What was typed never reaches a log line, the request log's included.
    static const QRegularExpression typedValue(QStringLiteral(R"((identifier|q)=[^*])"));
    int lookups = 0;
    for (const LogRecord &record : LogFacility::instance().history()) {
        lookups += record.message.contains("users/lookup/") ? 1 : 0;
        EXPECT_FALSE(record.message.contains(typedValue)) << record.message.toStdString();
    }
    EXPECT_GT(lookups, 0);
}

TEST_F(ShellRepositoryTest, InvitationsAreAcceptedDeclinedAndReportTheirFailures)
{
    const QList<WorkspaceInvitation> invitations = runTask(repository->getPendingInvitations());
    ASSERT_EQ(invitations.size(), 1);
    EXPECT_EQ(invitations[0].businessName, "Atlas Logistics");

    // Accepted with the workspace in the answer: it goes first in the session copy.
    const WorkspaceModel joined = runTask(repository->acceptInvitation(inviting()));
    EXPECT_EQ(joined.name, "Atlas Logistics");
    EXPECT_FALSE(joined.isManager);
    EXPECT_EQ(runTask(storage.loadCachedWorkspaces())->first().value("id"), inviting());
    EXPECT_TRUE(store().invites.isEmpty());
    EXPECT_EQ(store().roleOf(inviting(), Store::kDemoUserId), "member");

    // Accepted without the workspace in the answer: the detail is asked for.
    server->script("businesses/" + inviting() + "/invite/accept/", {200, R"({"ok": true})"});
    server->resetCounters();
    EXPECT_EQ(runTask(repository->acceptInvitation(inviting())).id, inviting());
    EXPECT_EQ(sent().last(), "GET businesses/" + inviting() + "/");

    // Declining one that is gone reports the server's refusal.
    EXPECT_EQ(outcomeOf(repository->declineInvitation(inviting())).message,
              "Invitation not found.");
}

TEST_F(ShellRepositoryTest, ProjectChangesFollowTheirRules)
{
    const QString w = own();
    runTask(repository->getProjects(w));
    const QString app = QString::fromLatin1(Store::kAppProjectId);

    const ProjectModel created =
        runTask(repository->createProject(w, "Docs", QStringLiteral("d"), "book", std::nullopt));
    EXPECT_EQ(created.icon, "book");
    EXPECT_FALSE(created.sectionsAndWorkflowsEnabled);
    EXPECT_EQ(cachedProjectModels(cache, translations, w)->first().id, created.id);

    // The server wants an active project with open tasks archived first.
    server->resetCounters();
    runTask(repository->deleteProject(app));
    EXPECT_EQ(sent(), QStringList({"DELETE " + ws("projects/") + app + "/",
                                   "PATCH " + ws("projects/") + app + "/",
                                   "DELETE " + ws("projects/") + app + "/"}));
    EXPECT_EQ(store().project(app), nullptr);
    EXPECT_EQ(linesOf("Project must be archived before deletion. Archiving project " + app).size(),
              1);
    const QList<ProjectModel> cachedProjects = cachedProjectModels(cache, translations, w).value();
    for (const ProjectModel &project : cachedProjects)
        EXPECT_NE(project.id, app);

    // A 403 with the same words is not retried.
    failNext(ws("projects/") + created.id + "/", 403, R"({"detail": "آرشیو"})");
    server->resetCounters();
    EXPECT_EQ(outcomeOf(repository->deleteProject(created.id)).message, "آرشیو");
    EXPECT_EQ(sent().size(), 1);

    // Without a known workspace, or without a project, nothing is sent and the caller is told.
    server->resetCounters();
    ProjectModel stray;
    stray.id = QStringLiteral("unknown-project");
    for (const QString &id : {stray.id, QString()}) {
        SCOPED_TRACE(id.toStdString());
        stray.id = id;
        EXPECT_EQ(outcomeOf(repository->deleteProject(id)).message, "workspace.error_not_found");
        EXPECT_EQ(outcomeOf(repository->updateProject(stray, false)).message,
                  "workspace.error_not_found");
        EXPECT_EQ(outcomeOf(repository->togglePinProject(id, true)).message,
                  "workspace.error_not_found");
        EXPECT_EQ(outcomeOf(repository->deleteProjectFile(id, "f")).message,
                  "workspace.error_not_found");
        EXPECT_EQ(outcomeOf(repository->uploadProjectFile(id, "/etc/hostname", "a.txt")).message,
                  "workspace.error_not_found");
    }
    EXPECT_TRUE(runTask(repository->getProjectFiles("unknown-project")).isEmpty());
    EXPECT_TRUE(sent().isEmpty());

    // A full save that the server answers with another shape is reported, not swallowed.
    ProjectModel site = runTask(repository->getProjects(w)).last();
    server->script(ws("projects/") + site.id + "/", {200, "[]"});
    EXPECT_TRUE(outcomeOf(repository->updateProject(site, false)).threw);
    EXPECT_EQ(linesOf("updateProject unexpected error: ").size(), 1);
}

TEST_F(ShellRepositoryTest, ProjectFilesAndMembers)
{
    const QString w = own();
    const QString p = QString::fromLatin1(Store::kWebsiteProjectId);
    runTask(repository->getProjects(w));
    EXPECT_EQ(runTask(repository->getProjectFiles(p)).size(), 1);

    const QString notes = home.filePath("notes.txt");
    {
        QFile out(notes);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("hello");
    }
    const ProjectFile file = runTask(repository->uploadProjectFile(p, notes, "notes.txt"));
    EXPECT_EQ(file.fileName, "notes.txt");
    EXPECT_EQ(store().projectFiles.value(p).size(), 2);
    // A held list answers a failed read.
    failNext(ws("projects/") + p + "/files/");
    EXPECT_EQ(runTask(repository->getProjectFiles(p)).size(), 2);
    runTask(repository->deleteProjectFile(p, file.id));
    EXPECT_EQ(store().projectFiles.value(p).size(), 1);
    store().storageFull.insert(w);
    EXPECT_EQ(outcomeOf(repository->uploadProjectFile(p, notes, "y.txt")).message,
              "workspace.storage_limit_exceeded");

    const QList<AppProjectMember> members = runTask(repository->getProjectMembers(p));
    ASSERT_EQ(members.size(), 2);
    EXPECT_TRUE(members[0].isCurrentUser);
    const AppProjectMember invited = runTask(
        repository->inviteProjectMember(p, "@maryam", "Writer", AppProjectMemberRole::guest));
    EXPECT_EQ(invited.userId, Store::kMaryamId);
    EXPECT_EQ(invited.jobTitle, "Writer");
    EXPECT_EQ(lastBody().value("role"), "member");
    // Each change drops the held list: the next read is the server's.
    const auto roleOf = [&](const char *userId) {
        for (const AppProjectMember &member : runTask(repository->getProjectMembers(p)))
            if (member.userId == QString::fromLatin1(userId))
                return std::optional<AppProjectMemberRole>(member.role);
        return std::optional<AppProjectMemberRole>();
    };
    EXPECT_EQ(roleOf(Store::kMaryamId), AppProjectMemberRole::member);
    runTask(
        repository->updateProjectMemberRole(p, Store::kMaryamId, AppProjectMemberRole::manager));
    EXPECT_EQ(roleOf(Store::kMaryamId), AppProjectMemberRole::manager);
    server->resetCounters();
    EXPECT_EQ(runTask(repository->getProjectMembers(p)).size(), 3);
    EXPECT_EQ(server->requests().size(), 0);
    runTask(repository->removeProjectMember(p, Store::kMaryamId));
    EXPECT_EQ(store().projectMembers.value(p).size(), 2);
    EXPECT_EQ(roleOf(Store::kMaryamId), std::nullopt);
}

TEST_F(ShellRepositoryTest, NotifiersReadTheRepositoryOnlyWhileBuilt)
{
    NotifierServices services;
    EXPECT_THROW(services.shellRepository(), NotifierStateError);

    const std::shared_ptr<ShellRepository> borrowed(repository.get(), [](ShellRepository *) {});
    ProviderContainer container({overrideWithValue(shellRepositoryProvider, borrowed)});
    services.attach(container);
    EXPECT_EQ(&services.shellRepository(), repository.get());
    services.detach();
    EXPECT_THROW(services.logger(), NotifierStateError);

    // Without the start's override the provider is a wiring error, not a silent default.
    ProviderContainer bare;
    services.attach(bare);
    EXPECT_THROW(services.shellRepository(), std::logic_error);
}

} // namespace
