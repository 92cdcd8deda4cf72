// The workspace switcher's view of the shell against the stand-in's demo account: the current
// workspace with its plan, the listed workspaces and the pending invitation, and the menu's
// answers reaching the server by workspace id.

#include "../shell_fixture.h"

#include "shell/switchers/workspace_menu_items.h"
#include "shell/switchers/workspace_switcher_view_model.h"

#include <QSignalSpy>
#include <QTest>

using namespace vesk;
using namespace vesk::test;

namespace {

TEST_F(ShellTest, TheSwitcherListsTheWorkspacesAndThePendingInvitation)
{
    shellContainer();
    runTask(shell().loadInitialData());
    WorkspaceSwitcherViewModel switcher(shell());

    ASSERT_TRUE(switcher.hasWorkspace());
    EXPECT_EQ(switcher.name(), shell().state().currentWorkspace->name);
    EXPECT_FALSE(switcher.planLabelKey().isEmpty());

    QStringList listed;
    for (const QVariant &v : switcher.workspaces()) {
        const auto item = v.value<WorkspaceMenuItem>();
        listed.append(item.id + (item.isCurrent ? QStringLiteral(" current") : QString()));
    }
    EXPECT_EQ(listed.size(), 2);
    EXPECT_TRUE(listed.contains(shell().state().currentWorkspace->id + QStringLiteral(" current")))
        << listed.join(QLatin1Char(',')).toStdString();

    const QVariantList invitations = switcher.invitations();
    ASSERT_EQ(invitations.size(), 1);
    const auto invitation = invitations[0].value<InvitationMenuItem>();
    EXPECT_EQ(invitation.workspaceId, inviting());
    EXPECT_EQ(invitation.name, "Atlas Logistics");
    EXPECT_EQ(invitation.inviterName, "Omid Tehrani");

    // Accepting from the menu: the server agrees, the invitation leaves the menu and the
    // workspace joins it.
    QSignalSpy changed(&switcher, &WorkspaceSwitcherViewModel::changed);
    switcher.acceptInvitation(inviting());
    EXPECT_TRUE(QTest::qWaitFor([&] { return switcher.invitations().isEmpty(); }, 10000));
    EXPECT_GT(changed.count(), 0);
    EXPECT_TRUE(
        sent().contains(QStringLiteral("POST businesses/%1/invite/accept/").arg(inviting())))
        << sent().join(QLatin1Char('\n')).toStdString();
}

TEST_F(ShellTest, WithoutAWorkspaceTheSwitcherHasNoNameAndNoPlan)
{
    shellContainer(false);
    WorkspaceSwitcherViewModel switcher(shell());
    EXPECT_FALSE(switcher.hasWorkspace());
    EXPECT_EQ(switcher.name(), QString());
    EXPECT_EQ(switcher.planLabelKey(), QString());
    // Answers for workspaces it does not know send nothing.
    server->resetCounters();
    switcher.switchTo(QStringLiteral("unknown"));
    switcher.togglePin(QStringLiteral("unknown"));
    QTest::qWait(50);
    EXPECT_TRUE(sent().isEmpty());
}

} // namespace
