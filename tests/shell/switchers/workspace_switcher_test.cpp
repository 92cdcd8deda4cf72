// The workspace switcher's view of the shell against the stand-in's demo account: the current
// workspace with its plan and role, the menu's entries for managers and others, the other
// workspaces (pinned first, searched), the pending invitation, and the menu's answers reaching
// the server by workspace id.

#include "../shell_fixture.h"

#include "core/locale/bidi_text.h"
#include "shell/switchers/workspace_menu_items.h"
#include "shell/switchers/workspace_switcher_view_model.h"
#include "ui_kit/theme/app_colors.h"
#include "workspaces/onboarding/invitation_card_item.h"
#include "workspaces/workspace_card_item.h"

#include <QSignalSpy>
#include <QTest>

using namespace vesk;
using namespace vesk::test;

namespace {

class SwitcherTest : public ShellTest
{
protected:
    static QStringList rows(const WorkspaceSwitcherViewModel &switcher)
    {
        QStringList listed;
        for (const QVariant &v : switcher.workspaces()) {
            const auto item = v.value<WorkspaceMenuItem>();
            // Names from the server are shown isolated.
            EXPECT_EQ(item.name, isolatedText(withoutBidiControls(item.name)));
            listed.append(withoutBidiControls(item.name) +
                          (item.isPinned ? QStringLiteral(" (pinned)") : QString()));
        }
        return listed;
    }

    static QStringList invitationNames(const WorkspaceSwitcherViewModel &switcher)
    {
        QStringList names;
        for (const QVariant &v : switcher.invitations())
            names.append(v.value<InvitationCardItem>().name);
        return names;
    }

    // The demo account with a third workspace, where the demo user is a plain member too.
    void withThirdWorkspace()
    {
        QJsonObject third = *store().workspace(memberOf());
        third.insert("id", "third");
        third.insert("name", "Orbit Labs");
        third.insert("plan", "enterprise");
        store().workspaces.append(third);
        store().members.insert("third", store().members.value(memberOf()));
    }
};

TEST_F(SwitcherTest, TheMenuListsTheOtherWorkspacesPinnedFirstAndNeverTheCurrentOne)
{
    withThirdWorkspace();
    runTask(storage.setLastActiveWorkspaceId(memberOf()));
    shellContainer();
    runTask(shell().loadInitialData());
    WorkspaceSwitcherViewModel switcher(shell());
    ASSERT_EQ(shell().currentWorkspaceId(), memberOf());
    EXPECT_EQ(rows(switcher), QStringList({"تیم طراحی وسک (pinned)", "Orbit Labs"}));
    const auto orbit = switcher.workspaces()[1].value<WorkspaceMenuItem>();
    EXPECT_TRUE(orbit.showsPlanBadge);
    EXPECT_EQ(orbit.planLabelKey, "workspace.plan_base");
    EXPECT_EQ(orbit.planTone, ColorRole::Info);

    // Pinning moves the row at once, before the server has answered.
    server->script(QStringLiteral("businesses/third/"),
                   {200, R"({"workspace": {"id": "third", "is_pinned": true}})", 300, false,
                    "application/json", 1});
    switcher.togglePin(QStringLiteral("third"));
    EXPECT_EQ(rows(switcher), QStringList({"تیم طراحی وسک (pinned)", "Orbit Labs (pinned)"}));
    switcher.togglePin(own());
    EXPECT_EQ(rows(switcher), QStringList({"Orbit Labs (pinned)", "تیم طراحی وسک"}));
}

TEST_F(SwitcherTest, TheMenuFollowsChangesToTheShellsListNotOnlyNewLists)
{
    shellContainer();
    runTask(shell().loadInitialData());
    WorkspaceSwitcherViewModel switcher(shell());
    const QString other = shell().currentWorkspaceId() == own() ? memberOf() : own();
    WorkspaceModel renamed =
        shell().state().workspaces[shell().state().workspaces[0].id == other ? 0 : 1];
    renamed.name = QStringLiteral("Renamed elsewhere");
    QSignalSpy changed(&switcher, &WorkspaceSwitcherViewModel::changed);
    shell().updateWorkspace(renamed);
    EXPECT_GT(changed.count(), 0);
    EXPECT_TRUE(rows(switcher).join(",").contains("Renamed elsewhere"));

    // A pin the server refuses flips back in the menu as well.
    const bool pinned = renamed.isPinned;
    failNext(QStringLiteral("businesses/%1/").arg(other));
    switcher.togglePin(other);
    ASSERT_TRUE(waitUntil(
        [&] { return server->callCount(QStringLiteral("businesses/%1/").arg(other)) == 1; }));
    ASSERT_TRUE(waitUntil(
        [&] { return switcher.workspaces()[0].value<WorkspaceMenuItem>().isPinned == pinned; }));
}

TEST_F(SwitcherTest, TheSearchFindsWorkspacesByNameAndInvitationsByWorkspaceOrInviter)
{
    withThirdWorkspace();
    shellContainer();
    runTask(shell().loadInitialData());
    WorkspaceSwitcherViewModel switcher(shell());
    ASSERT_EQ(shell().currentWorkspaceId(), own());
    EXPECT_TRUE(switcher.showsOthers());
    struct Case
    {
        QString search;
        QStringList workspaces;
        QStringList invitations;
    } cases[] = {{QStringLiteral("  ORBIT "), {"Orbit Labs"}, {}},
                 {QStringLiteral("atlas"), {}, {"Atlas Logistics"}},
                 {QStringLiteral("omid"), {}, {"Atlas Logistics"}},
                 {QStringLiteral("nothing like it"), {}, {}},
                 {QString(), {"Northwind Studio", "Orbit Labs"}, {"Atlas Logistics"}}};
    for (const Case &c : cases) {
        switcher.setSearchText(c.search);
        EXPECT_EQ(rows(switcher), c.workspaces) << c.search.toStdString();
        // Shown isolated: the names come from other people.
        QStringList shown;
        for (const QString &name : c.invitations)
            shown << isolatedText(name);
        EXPECT_EQ(invitationNames(switcher), shown) << c.search.toStdString();
    }
}

// The profile page keeps a list of its own: the other workspaces in the shell's order (pinned
// ones not moved up) and every invitation, whatever the menu's search holds; its active card
// shows the plan as the server names it, in the plan's tone.
TEST_F(SwitcherTest, TheProfilesListsIgnoreTheMenusSearchAndOrder)
{
    withThirdWorkspace();
    runTask(storage.setLastActiveWorkspaceId(memberOf()));
    shellContainer();
    runTask(shell().loadInitialData());
    WorkspaceSwitcherViewModel switcher(shell());
    ASSERT_EQ(shell().currentWorkspaceId(), memberOf());
    const auto cardNames = [&] {
        QStringList names;
        for (const QVariant &v : switcher.otherWorkspaceCards())
            names.append(withoutBidiControls(v.value<WorkspaceCardItem>().name));
        return names;
    };
    QStringList inShellOrder;
    for (const WorkspaceModel &w : shell().state().workspaces)
        if (w.id != memberOf())
            inShellOrder.append(w.name);
    switcher.setSearchText(QStringLiteral("orbit"));
    EXPECT_EQ(cardNames(), inShellOrder);
    EXPECT_EQ(switcher.allInvitations().size(), shell().state().pendingInvitations.size());
    EXPECT_TRUE(switcher.invitations().isEmpty());

    const struct
    {
        QString plan;
        QString shown;
        int tone;
    } plans[] = {{QStringLiteral(" پرو "), QStringLiteral("پرو"), ColorRole::Warning},
                 {QStringLiteral("starter"), QStringLiteral("starter"), ColorRole::Info}};
    for (const auto &c : plans) {
        WorkspaceModel current = *shell().state().currentWorkspace;
        current.plan = c.plan;
        shell().updateWorkspace(current);
        EXPECT_EQ(withoutBidiControls(switcher.planText()), c.shown);
        EXPECT_EQ(switcher.planBadgeTone(), c.tone);
    }
}

TEST_F(SwitcherTest, ManagersGetTheManagementEntriesAndOthersTheirColleagues)
{
    // Without a workspace: the fallback's manager menu, upgrade included, and 16 members.
    shellContainer(false);
    {
        WorkspaceSwitcherViewModel none(shell());
        EXPECT_FALSE(none.hasWorkspace());
        EXPECT_TRUE(none.isManagerMenu());
        EXPECT_TRUE(none.showsUpgrade());
        EXPECT_EQ(none.memberCount(), 16);
        EXPECT_EQ(none.roleLabelKey(), QString());
        EXPECT_FALSE(none.showsOthers());
        // Answers for workspaces it does not know send nothing.
        server->resetCounters();
        none.switchTo(QStringLiteral("unknown"));
        none.togglePin(QStringLiteral("unknown"));
        QTest::qWait(50);
        EXPECT_TRUE(sent().isEmpty());
    }
    runTask(shell().loadInitialData());
    WorkspaceSwitcherViewModel switcher(shell());
    ASSERT_EQ(shell().currentWorkspaceId(), own());
    EXPECT_TRUE(switcher.isManagerMenu());
    EXPECT_FALSE(switcher.showsUpgrade()); // on the pro plan
    EXPECT_EQ(switcher.roleLabelKey(), "workspace.members_tab.role_owner");
    runTask(shell().switchWorkspace(
        WorkspaceModel::fromJson(store().workspaceFor(memberOf(), Store::kDemoUserId))));
    EXPECT_FALSE(switcher.isManagerMenu());
    EXPECT_FALSE(switcher.showsUpgrade());
    EXPECT_EQ(switcher.memberCount(), 2);
}

TEST_F(SwitcherTest, AcceptingFromTheMenuReachesTheServerAndTakesTheInvitationOff)
{
    shellContainer();
    runTask(shell().loadInitialData());
    WorkspaceSwitcherViewModel switcher(shell());
    const QVariantList invitations = switcher.invitations();
    ASSERT_EQ(invitations.size(), 1);
    const auto invitation = invitations[0].value<InvitationCardItem>();
    EXPECT_EQ(invitation.id, inviting());
    EXPECT_EQ(invitation.inviterName, isolatedText("Omid Tehrani"));
    EXPECT_EQ(invitation.inviterInitial, "O");
    switcher.acceptInvitation(inviting());
    EXPECT_TRUE(QTest::qWaitFor([&] { return switcher.invitations().isEmpty(); }, 10000));
    EXPECT_TRUE(
        sent().contains(QStringLiteral("POST businesses/%1/invite/accept/").arg(inviting())))
        << sent().join(QLatin1Char('\n')).toStdString();
}

} // namespace
