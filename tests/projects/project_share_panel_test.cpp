// The share panel's rights, pending changes and save order, with operations of the test's own;
// the share dialog's right to manage and a save through it on the stand-in backend.

#include "projects_page_fixture.h"

#include "projects/project_screens.h"
#include "projects/project_share_panel_state.h"
#include "support/bidi_contained.h"

using namespace vesk;
using namespace vesk::test;

namespace {

// Drives the share panel's state first against functions that only write down what they are asked,
// then against the operations of the share dialog and the shell. The path is the same throughout:
// applyEdit() and markForRemoval() gather changes in the panel, visibleMembers() shows the list
// with them applied, and saveChanges() turns them into calls, stopping at the first that returns
// false. Members and setMayManage() have to be in place before rights are asked for. With the
// recorder, order and arguments are read from its text; with the others, one request is made to
// fail and the member list is read again.
AppProjectMember member(const QString &id, AppProjectMemberRole role, bool isOwner = false,
                        bool isCurrentUser = false)
{
    AppProjectMember m;
    m.id = id;
    m.userId = QStringLiteral("u-") + id;
    m.fullName = QStringLiteral("Name ") + id;
    m.role = role;
    m.isOwner = isOwner;
    m.isCurrentUser = isCurrentUser;
    return m;
}

// Records every call in order; ids listed in `refuse` are refused.
struct RecordingOperations
{
    // One text per call, with "-" for an argument that was not given and the role as its number:
    // guest 0, member 1, manager 2. "update a 2 Lead" makes "a" a manager titled Lead.
    QStringList calls;
    QStringList refuse;

    // The functions capture this, so the recorder must stay alive and in place for as long as a
    // panel can call them.
    ProjectShareOperations operations()
    {
        ProjectShareOperations ops;
        // The parameters are taken by value because a coroutine can outlast the call that started
        // it, which would leave references dangling.
        ops.invite = [this](QString identifier, std::optional<QString> title,
                            AppProjectMemberRole role) -> QCoro::Task<bool> {
            calls.append(QStringLiteral("invite %1 %2 %3")
                             .arg(identifier, title.value_or("-"))
                             .arg(int(role)));
            co_return true;
        };
        ops.remove = [this](AppProjectMember m) -> QCoro::Task<bool> {
            calls.append(QStringLiteral("remove ") + m.id);
            // The call is recorded before it is refused, so a refused attempt still appears in
            // calls.
            co_return !refuse.contains(m.id);
        };
        // A missing role or title means that value did not change, so the recorded text shows
        // exactly which parts the panel sent.
        ops.update = [this](QString id, std::optional<AppProjectMemberRole> role,
                            std::optional<QString> title) -> QCoro::Task<bool> {
            calls.append(QStringLiteral("update %1 %2 %3")
                             .arg(id, role ? QString::number(int(*role)) : QStringLiteral("-"),
                                  title.value_or("-")));
            co_return !refuse.contains(id);
        };
        return ops;
    }
};

class SharePanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        panel = std::make_unique<ProjectSharePanelState>(
            ops.operations(), translations,
            [this](const QString &text, int) { toasts.append(text); });
        ProjectModel project;
        project.id = QStringLiteral("p1");
        project.ownerName = QStringLiteral("Owner Name");
        panel->setProject(project);
        // The order matters to the tests: "a" is at index 2, after the owner and the user. The
        // user is listed as a manager, so the right given below is not taken away again.
        panel->setMembers({member("own", AppProjectMemberRole::manager, true),
                           member("me", AppProjectMemberRole::manager, false, true),
                           member("a", AppProjectMemberRole::member),
                           member("b", AppProjectMemberRole::guest),
                           member("c", AppProjectMemberRole::member)});
        panel->setMayManage(true);
    }

    TranslationService translations;
    RecordingOperations ops;
    QStringList toasts;
    // Declared last and so destroyed first, since it holds functions that reach into ops and
    // toasts.
    std::unique_ptr<ProjectSharePanelState> panel;
};

TEST_F(SharePanelTest, WhoMayManageAndWhichRowsCanBeEdited)
{
    struct Case
    {
        const char *what;
        bool mayManage;
        std::optional<AppProjectMemberRole> myRole;
        bool canManage;
    };
    // The opener's yes is required, and the user's own row can only take it away: a member or
    // guest row turns it into no. With no such row the opener's word stands.
    const QList<Case> cases{
        {"opener says no", false, AppProjectMemberRole::manager, false},
        {"a manager", true, AppProjectMemberRole::manager, true},
        {"listed as a plain member", true, AppProjectMemberRole::member, false},
        {"listed as a guest", true, AppProjectMemberRole::guest, false},
        {"not listed", true, std::nullopt, true},
    };
    for (const Case &c : cases) {
        QList<AppProjectMember> members{member("own", AppProjectMemberRole::manager, true),
                                        member("a", AppProjectMemberRole::member)};
        if (c.myRole)
            members.append(member("me", *c.myRole, false, true));
        // The panel is shared by all rows, so both the members and the opener's word are set again
        // for each.
        panel->setMembers(members);
        panel->setMayManage(c.mayManage);
        EXPECT_EQ(panel->canManage(), c.canManage) << c.what;
        EXPECT_EQ(panel->isEditable(members[1]), c.canManage) << c.what;
        // The owner's and the user's own rows never are.
        EXPECT_FALSE(panel->isEditable(members[0])) << c.what;
        if (c.myRole) {
            EXPECT_FALSE(panel->isEditable(members.last())) << c.what;
        }
    }

    // An owner known only by the caption.
    AppProjectMember captioned = member("x", AppProjectMemberRole::member);
    // isOwner is false and the role is a plain member here, so the caption alone decides.
    captioned.roleLabel = QStringLiteral("مالک");
    EXPECT_TRUE(panel->isOwnerMember(captioned));
}

// A member's name, address and job title are theirs: each comes isolated, so that an override
// in one cannot reorder the row around it, while the member's own record stays as it came.
TEST_F(SharePanelTest, MembersOwnTextsOnTheRowsAreIsolated)
{
    AppProjectMember hostile = member("h", AppProjectMemberRole::member);
    hostile.fullName = hostileBidiText();
    hostile.email = hostileBidiText();
    hostile.jobTitle = hostileBidiText();
    panel->setMembers({member("own", AppProjectMemberRole::manager, true), hostile});
    QVariantMap row;
    for (const QVariant &entry : panel->rows())
        if (entry.toMap().value("id") == "h")
            row = entry.toMap();
    // If the row were missing, every value below would be an empty text; stopping here names the
    // real cause.
    ASSERT_FALSE(row.isEmpty());
    for (const char *key : {"name", "email", "jobTitle"}) {
        const QString shown = row.value(QString::fromLatin1(key)).toString();
        EXPECT_TRUE(firstStrongIsolated(shown)) << key;
        // The override arrives spelled out as visible text instead of acting on the row, and the
        // rest of the name is kept.
        EXPECT_TRUE(shown.contains(QStringLiteral("[U+202E]gpj.exe"))) << key;
    }
    for (const AppProjectMember &m : panel->visibleMembers())
        if (m.id == "h") {
            EXPECT_EQ(m.jobTitle, hostileBidiText());
        }
}

TEST_F(SharePanelTest, SaveHandsOnRemovalsFirstThenEditsAndToastsWhenAllWentThrough)
{
    panel->applyEdit("a", AppProjectMemberRole::manager, QString(" Lead "));
    // "c" is already a member, so only the title differs and the update goes out without a role.
    panel->applyEdit("c", AppProjectMemberRole::member, QString("Writer"));
    // Marked for removal after an edit: only the removal is sent.
    panel->applyEdit("b", AppProjectMemberRole::member, std::nullopt);
    panel->markForRemoval("b");
    // Five members less the one marked; the count follows pending removals before anything is
    // sent.
    EXPECT_EQ(panel->memberCount(), 4);
    EXPECT_EQ(panel->visibleMembers()[2].role, AppProjectMemberRole::manager);
    EXPECT_EQ(panel->visibleMembers()[2].jobTitle, "Lead");

    runTask(panel->saveChanges());
    // The removal leads although it was marked last, and the earlier edit of "b" is dropped. "
    // Lead " was trimmed when the edit was applied.
    EXPECT_EQ(ops.calls, QStringList({"remove b", "update a 2 Lead", "update c - Writer"}));
    EXPECT_EQ(toasts, QStringList({"project_share.changes_saved_success"}));
    EXPECT_FALSE(panel->hasPendingChanges());

    // Nothing pending: nothing sent, nothing said.
    runTask(panel->saveChanges());
    EXPECT_EQ(ops.calls.size(), 3);
    EXPECT_EQ(toasts.size(), 1);
}

TEST_F(SharePanelTest, ARefusedChangeStopsTheSaveAndStaysPending)
{
    ops.refuse = QStringList({"a"});
    panel->markForRemoval("b");
    panel->applyEdit("a", AppProjectMemberRole::guest, std::nullopt);
    panel->applyEdit("c", AppProjectMemberRole::manager, std::nullopt);
    runTask(panel->saveChanges());
    // "a" returned false, so "c" was not even asked.
    EXPECT_EQ(ops.calls, QStringList({"remove b", "update a 0 -"}));
    // The panel adds no message of its own on a refusal; telling the user is left to the
    // operations.
    EXPECT_TRUE(toasts.isEmpty());
    // The removal went through; the refused edit and the one after it wait for another save.
    EXPECT_TRUE(panel->hasPendingChanges());
    ops.refuse.clear();
    ops.calls.clear();
    runTask(panel->saveChanges());
    // "remove b" is not repeated: a change that went through leaves the pending set even when a
    // later one stops the save.
    EXPECT_EQ(ops.calls, QStringList({"update a 0 -", "update c 2 -"}));
    EXPECT_EQ(toasts, QStringList({"project_share.changes_saved_success"}));
}

TEST_F(SharePanelTest, AnEditBackToTheStoredValuesIsNoChange)
{
    panel->applyEdit("a", AppProjectMemberRole::guest, QString("Lead"));
    EXPECT_TRUE(panel->hasPendingChanges());
    // The stored member has no title, and a title of spaces counts as none, so both values match
    // the record and the pending edit disappears.
    panel->applyEdit("a", AppProjectMemberRole::member, QString("  "));
    EXPECT_FALSE(panel->hasPendingChanges());
    panel->markForRemoval("a");
    panel->discardChanges();
    EXPECT_FALSE(panel->hasPendingChanges());
    EXPECT_EQ(panel->memberCount(), 5);
}

TEST_F(SharePanelTest, InviteSendsThePickedPersonOrTheTypedTextAndEmptiesTheFields)
{
    UserLookupResult person;
    person.id = QStringLiteral("u-42");
    person.fullName = QStringLiteral("Maryam");
    panel->pickInvitee(person);
    // The field repeats the picked person's name. While the text still matches it the pick holds,
    // and the invitation carries the id "u-42" instead of the name.
    panel->setInviteText(person.displayName());
    panel->setJobTitleText(" Writer ");
    panel->setInviteRole(AppProjectMemberRole::manager);
    runTask(panel->invite());
    EXPECT_EQ(ops.calls.last(), "invite u-42 Writer 2");
    EXPECT_TRUE(panel->inviteText().isEmpty());
    EXPECT_TRUE(panel->jobTitleText().isEmpty());
    EXPECT_EQ(panel->inviteRole(), AppProjectMemberRole::member);

    // Edited away from the person: the text goes.
    panel->pickInvitee(person);
    // The text no longer matches the person, so it is sent as typed. The title is "-" and the role
    // 1 because the previous invitation reset both fields.
    panel->setInviteText("Maryam K");
    runTask(panel->invite());
    EXPECT_EQ(ops.calls.last(), "invite Maryam K - 1");

    // Cleared so that the check below sees only the blank invitation, which must not reach the
    // operation.
    ops.calls.clear();
    panel->setInviteText("   ");
    runTask(panel->invite());
    EXPECT_TRUE(ops.calls.isEmpty());
}

TEST_F(SharePanelTest, InviteSuggestionsLeaveOutListedMembersAndTheOwner)
{
    AppProjectMember removed = member("r", AppProjectMemberRole::member);
    removed.status = QStringLiteral("removed");
    removed.email = QStringLiteral("r@example.com");
    panel->setMembers({member("a", AppProjectMemberRole::member), removed});
    panel->markForRemoval("a");
    // "a" is marked for removal and "r" has the status "removed", so both may be invited again.
    // The owner has no row in this list; the name comes from the project given in SetUp.
    EXPECT_EQ(panel->excludedInviteKeys(), QStringList({"Owner Name"}));
    // The base address ends in a slash, and the link must not double it.
    EXPECT_EQ(panel->shareLink("https://vesk.example/"), "https://vesk.example/p/p1");
}

TEST_F(ProjectsPageTest, ShareDialogDecidesWhoMayManage)
{
    // The demo user owns the website project.
    ProjectShareDialogController ownDialog(services(), held(site()));
    // The rights depend on the user's row, so the members are loaded before canManage() is asked.
    runTask(ownDialog.loadMembers());
    EXPECT_TRUE(ownDialog.canManage());

    // Not listed: the project's caption (any case), else the workspace.
    ProjectModel unlisted = held(site());
    unlisted.id = QStringLiteral("elsewhere");
    unlisted.currentUserRole = QStringLiteral("ADMIN");
    EXPECT_TRUE(ProjectShareDialogController(services(), unlisted).canManage());
    // A caption, when there is one, settles the matter: "viewer" is refused although the same
    // project without a caption is allowed through the workspace.
    unlisted.currentUserRole = QStringLiteral("viewer");
    EXPECT_FALSE(ProjectShareDialogController(services(), unlisted).canManage());
    unlisted.currentUserRole.reset();
    EXPECT_TRUE(ProjectShareDialogController(services(), unlisted).canManage());
}

TEST_F(ProjectsPageTest, ShareSaveThroughTheDialogWaitsForTheServer)
{
    ProjectShareDialogController dialog(services(), held(site()));
    runTask(dialog.loadMembers());
    // The panel's toasts go into the same list as the dialog's messages, so one comparison covers
    // both and also shows that nothing extra was said.
    ProjectSharePanelState panel(dialog.operations(), translations,
                                 [this](const QString &text, int) { shown.append(text); });
    panel.setMembers(dialog.members());
    panel.setMayManage(dialog.canManage());
    const AppProjectMember reza = dialog.members()[1];
    // If the role were already guest, the edit would be no change and the save would send nothing.
    ASSERT_NE(reza.role, AppProjectMemberRole::guest);
    panel.applyEdit(reza.id, AppProjectMemberRole::guest, reza.jobTitle);

    // Only the next request to this path is refused, so the second save of the same pending edit
    // goes through.
    failNext(projectPath(site(), "members/") + reza.id + "/role/", 403,
             R"({"detail": "Not yours."})");
    runTask(panel.saveChanges());
    EXPECT_EQ(shown, QStringList({"Not yours."}));
    EXPECT_TRUE(panel.hasPendingChanges());

    shown.clear();
    runTask(panel.saveChanges());
    EXPECT_EQ(shown, QStringList({"project_share.changes_saved_success"}));
    // The dialog's own list has the new role once the server has accepted it.
    EXPECT_EQ(dialog.members()[1].role, AppProjectMemberRole::guest);
}

// The header's share panel works on the shell's own list: every change goes through the
// shell's member operations, which read the list back into the shell's state.
TEST_F(ProjectsPageTest, HeaderSharePanelChangesGoThroughTheShellsMemberOperations)
{
    ProjectScreens screens(services(), {}, nullptr, {});
    QObject owner;
    shell().clearSelectedProject();
    // With no project selected there is nothing to share, so callers have to expect a null panel.
    EXPECT_EQ(screens.newHeaderSharePanel(&owner), nullptr);

    runTask(shell().selectProject(held(site())));
    // The members may arrive after the selection itself has finished, and index 1 is read below.
    ASSERT_TRUE(waitUntil([&] { return shell().state().selectedProjectMembers.size() > 1; }));
    ProjectSharePanelState *panel = screens.newHeaderSharePanel(&owner);
    ASSERT_NE(panel, nullptr);
    // The demo user owns the project.
    EXPECT_TRUE(panel->canManage());
    EXPECT_EQ(panel->members(), shell().state().selectedProjectMembers);

    // A copy, because the shell replaces its list after each change and a reference into it would
    // not survive the save.
    const AppProjectMember reza = shell().state().selectedProjectMembers[1];
    ASSERT_NE(reza.role, AppProjectMemberRole::guest);
    panel->applyEdit(reza.id, AppProjectMemberRole::guest, reza.jobTitle);
    runTask(panel->saveChanges());
    EXPECT_EQ(shown, QStringList({"project_share.changes_saved_success"}));
    // The log line comes from the shell's own operation, which shows that the panel did not reach
    // the server some other way.
    EXPECT_TRUE(logger->allText().contains("Updating member"));
    EXPECT_EQ(shell().state().selectedProjectMembers[1].role, AppProjectMemberRole::guest);
    // The panel follows the list the shell read back.
    EXPECT_EQ(panel->members(), shell().state().selectedProjectMembers);

    panel->markForRemoval(reza.id);
    runTask(panel->saveChanges());
    EXPECT_TRUE(logger->allText().contains("Removing member"));
    for (const AppProjectMember &member : shell().state().selectedProjectMembers)
        EXPECT_NE(member.id, reza.id);

    // A refusal is the shell's to log; the panel keeps the change for another try.
    const AppProjectMember next = shell().state().selectedProjectMembers.last();
    failNext(projectPath(site(), "members/") + next.id + "/role/", 500, "{}");
    panel->applyEdit(next.id, AppProjectMemberRole::guest, next.jobTitle);
    runTask(panel->saveChanges());
    EXPECT_TRUE(panel->hasPendingChanges());
    EXPECT_TRUE(logger->allText().contains("Failed to update project member"));
}

} // namespace
