// The management dialog's frame and its two tabs against the stand-in's demo account: which
// tab shows to whom, the settings form against the stored record and the server's answer, the
// members tab's rows and the pending changes its Save sends, the owner's protection, and the
// dialog closing before an answer arrives.

#include "../screens_fixture.h"

#include "workspaces/management/workspace_management_controller.h"
#include "workspaces/management/workspace_member_row.h"

#include <QSignalSpy>

using namespace vesk;
using namespace vesk::test;

namespace {

using Tab = WorkspaceManagementController::Tab;

// Shared set-up for the dialog tests. The shell, the scripted server, its store and the recorded
// toasts come from ScreensTest; the helpers here add an opened dialog and two readers that turn
// rows and requests into plain string lists, so that one EXPECT_EQ checks content and order
// together.
class ManagementTest : public ScreensTest
{
protected:
    // The dialog over the demo user's own workspace (owner, manager), its members loaded.
    std::unique_ptr<WorkspaceManagementController> openOwn(Tab tab = Tab::Members)
    {
        // The shell has to hold the workspace before the controller is built; with none set, the
        // dialog starts on its fallback record instead.
        shell.setCurrent(serverWorkspace(own()));
        auto dialog = std::make_unique<WorkspaceManagementController>(services(), tab);
        // Waiting on both loading flags lets the same helper serve either starting tab. It also
        // keeps the load from using up a failure that a test sets with failNext() afterwards.
        waitFor([&] { return !dialog->membersLoading() && !dialog->settingsLoading(); });
        return dialog;
    }

    // Unwraps each QVariant to its row and keeps the order shown. Rows hidden by a search or a
    // pending removal are missing here, so this is what the view lists, not what the server
    // stores.
    static QStringList rowIds(const WorkspaceMembersForm &form)
    {
        QStringList ids;
        for (const QVariant &row : form.rows())
            ids.append(row.value<WorkspaceMemberRow>().id);
        return ids;
    }

    // Keeps the requests that change members, as "METHOD path" lines in the order sent. GETs are
    // left out because a list load or reload also has "/members/" in its path and would upset the
    // exact comparisons. It reads everything since the last server->resetCounters().
    QStringList memberRequests() const
    {
        QStringList lines;
        for (const QString &line : sent())
            if (line.contains(QLatin1String("/members/")) && !line.startsWith(QLatin1String("GET")))
                lines.append(line);
        return lines;
    }
};

TEST_F(ManagementTest, TheTabShownDependsOnTheUsersRightsAndComingSoonTabsStayClosed)
{
    // A plain member opening on settings sees the members, without the manager's header.
    shell.setCurrent(serverWorkspace(memberOf()));
    WorkspaceManagementController member(services(), Tab::Settings);
    EXPECT_EQ(member.currentTab(), Tab::Members);
    EXPECT_FALSE(member.isManager());
    EXPECT_EQ(member.roleLabelKey(), "workspace.members_tab.role_member");
    // The denial applies to a later tab change as well as to the opening tab. The toast list at
    // the end holds a single settings_denied for both attempts, so one of the two is turned down
    // silently.
    member.changeTab(Tab::Settings);
    EXPECT_EQ(member.currentTab(), Tab::Members);

    auto owner = openOwn(Tab::Settings);
    EXPECT_EQ(owner->currentTab(), Tab::Settings);
    EXPECT_TRUE(owner->isManager());
    for (Tab comingSoon : {Tab::Plans, Tab::Wallet}) {
        owner->changeTab(comingSoon);
        EXPECT_EQ(owner->currentTab(), Tab::Settings);
    }
    // Comparing the whole list also proves that nothing else was announced: one denial for the
    // member, then one coming_soon for each of the two closed tabs.
    EXPECT_EQ(toasts, QStringList({toast(ColorRole::Info, "workspace.permissions.settings_denied"),
                                   toast(ColorRole::Info, "sidebar.coming_soon"),
                                   toast(ColorRole::Info, "sidebar.coming_soon")}));
}

TEST_F(ManagementTest, WithoutACurrentWorkspaceTheFallbackShowsAndTheFirstListedLoads)
{
    // No shell.setCurrent() here on purpose. The header comes from the fallback record, while the
    // members are fetched for a real workspace.
    WorkspaceManagementController dialog(services(), Tab::Members);
    EXPECT_EQ(dialog.shownWorkspace().id, "ws_default");
    EXPECT_TRUE(dialog.isManager());
    EXPECT_TRUE(waitFor([&] { return dialog.memberCount() > 0; }));
    // The request has to carry the listed workspace's id. The fallback's "ws_default" is only for
    // display.
    EXPECT_TRUE(sent().contains(QStringLiteral("GET businesses/%1/members/").arg(own())));
    // Nothing to save into without a workspace.
    EXPECT_FALSE(runTask(dialog.saveSettings(QStringLiteral("x"), {}, {})));
    EXPECT_FALSE(runTask(dialog.uploadLogo(QStringLiteral("aGVsbG8="))));
}

TEST_F(ManagementTest, EachTabLoadsItsDataOncePerDialog)
{
    auto dialog = openOwn(Tab::Members);
    EXPECT_EQ(dialog->memberCount(), 3);
    dialog->changeTab(Tab::Settings);
    ASSERT_TRUE(waitFor([&] { return !dialog->settingsLoading(); }));
    dialog->changeTab(Tab::Members);
    dialog->changeTab(Tab::Settings);
    // A repeated load would start in the background, so it gets time to reach the server before
    // the calls are counted.
    QTest::qWait(50);
    // The two paths are counted apart although the members path begins with the settings path: one
    // call each, after three tab changes.
    EXPECT_EQ(server->callCount(QStringLiteral("businesses/%1/members/").arg(own())), 1);
    EXPECT_EQ(server->callCount(QStringLiteral("businesses/%1/").arg(own())), 1);
    EXPECT_TRUE(toasts.isEmpty());
}

// ---- Settings ----

TEST_F(ManagementTest, TheDescriptionStartsWithTheStoredInstructionsSoANameOnlySaveKeepsThem)
{
    auto dialog = openOwn(Tab::Settings);
    WorkspaceSettingsForm &form = *dialog->settings();
    // Read from the store rather than written out, so the test follows the demo data. The ASSERT
    // below matters: with nothing stored, "kept" and "lost" would look the same.
    const QString stored = store().workspace(own())->value("instructions").toString();
    ASSERT_FALSE(stored.isEmpty());
    EXPECT_EQ(form.description()->text(), stored);
    EXPECT_FALSE(dialog->footerShown());

    form.name()->setText(QStringLiteral("Vesk Design"));
    EXPECT_TRUE(dialog->footerShown());
    // runTask() drives the asynchronous save to its end and gives its result, so the request body
    // and the store can be read right after it.
    EXPECT_TRUE(runTask(form.save()));
    const QJsonObject body = lastBody();
    EXPECT_EQ(body.value("name").toString(), "Vesk Design");
    // The instructions go out with the name although only the name was edited, which is why the
    // description has to start from the stored text: a blank field would be sent as blank and
    // overwrite it.
    EXPECT_EQ(body.value("instructions").toString(), stored);
    EXPECT_FALSE(body.contains("slug"));
    EXPECT_EQ(store().workspace(own())->value("instructions").toString(), stored);
    // The shell got the server's record, so the header and the switcher follow at once.
    EXPECT_EQ(dialog->workspaceName(), isolatedText(QStringLiteral("Vesk Design")));
    EXPECT_FALSE(dialog->footerShown());
    EXPECT_EQ(toasts.last(), toast(ColorRole::Success, "workspace.settings_tab.saved_success"));

    // A workspace without instructions starts with an empty description, never a default text.
    WorkspaceModel bare = serverWorkspace(own());
    // With another id this counts as a move to a different workspace, not as a fresh copy of the
    // one the form already shows.
    bare.id = QStringLiteral("other");
    bare.instructions.reset();
    form.setWorkspace(bare);
    EXPECT_EQ(form.description()->text(), QString());
}

TEST_F(ManagementTest, ASaveTheServerRefusesShowsTheErrorAndKeepsTheEditsUnsaved)
{
    auto dialog = openOwn(Tab::Settings);
    WorkspaceSettingsForm &form = *dialog->settings();
    toasts.clear();
    // Set after openOwn(), because loading the settings tab requests this same path and would take
    // the failure meant for the save.
    failNext(QStringLiteral("businesses/%1/").arg(own()), 400,
             R"({"detail": "Exception: نام تکراری است"})");
    form.name()->setText(QStringLiteral("Taken"));
    EXPECT_FALSE(runTask(form.save()));
    EXPECT_TRUE(form.hasChanges());
    EXPECT_TRUE(dialog->footerShown());
    ASSERT_EQ(toasts.size(), 1);
    // A toast line starts with its colour role's number. Only that part is compared, since the
    // rest is the server's own text; the next check makes sure its "Exception" prefix was removed.
    EXPECT_TRUE(toasts[0].startsWith(QString::number(ColorRole::Error))) << toasts[0].toStdString();
    EXPECT_FALSE(toasts[0].contains("Exception")) << toasts[0].toStdString();
    EXPECT_NE(dialog->workspaceName(), "Taken");
    // Cancel brings the saved values back.
    dialog->discardActiveTab();
    EXPECT_FALSE(form.hasChanges());
}

TEST_F(ManagementTest, OnlyRealEditsCountAsChangesAndABlankNameIsNeverSaved)
{
    auto dialog = openOwn(Tab::Settings);
    WorkspaceSettingsForm &form = *dialog->settings();
    const QString name = form.name()->text();
    // Names are compared trimmed but case-sensitively: spaces around the saved name are no change,
    // another letter case is one. A blank name also counts as a change, so the form is dirty and
    // yet must refuse to save.
    struct Case
    {
        QString typed;
        bool changed;
    } cases[] = {{QStringLiteral("  ") + name + QStringLiteral(" "), false},
                 {name.toUpper() == name ? name + QLatin1Char('x') : name.toUpper(), true},
                 {QStringLiteral("   "), true}};
    for (const Case &c : cases) {
        form.name()->setText(c.typed);
        EXPECT_EQ(form.hasChanges(), c.changed) << c.typed.toStdString();
    }
    // The loop leaves the blank name in the field, and the save below runs on it. Clearing the
    // counters first means that one request of any kind fails the test.
    server->resetCounters();
    EXPECT_FALSE(runTask(form.save()));
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(WorkspaceSettingsForm::slugOf(QStringLiteral("My Team")), "my-team");
}

TEST_F(ManagementTest, ACroppedLogoAsADataAddressOrBareBase64UploadsTheSameBytes)
{
    // The length is passed so that the array holds exactly 14 bytes, 8 of signature and 6 of
    // "-bytes", without the literal's closing zero.
    const QByteArray png("\x89PNG\r\n\x1a\n-bytes", 14);
    EXPECT_EQ(WorkspaceManagementController::imageBytes(QStringLiteral("data:image/png;base64,") +
                                                        QString::fromLatin1(png.toBase64())),
              png);
    EXPECT_EQ(WorkspaceManagementController::imageBytes(QString::fromLatin1(png.toBase64())), png);

    auto dialog = openOwn(Tab::Settings);
    toasts.clear();
    EXPECT_TRUE(runTask(dialog->uploadLogo(QString::fromLatin1(png.toBase64()))));
    // The request carries the decoded bytes, not the base64 text that was handed in.
    EXPECT_TRUE(server->requests().last().body.contains(png));
    // The dialog has no address of its own to go stale: it must match the shell's record after the
    // upload. The field is optional there, hence value_or().
    EXPECT_EQ(dialog->avatarUrl(), shell.current->avatarUrl.value_or(QString()));
    EXPECT_TRUE(dialog->avatarUrl().endsWith("avatar.png")) << dialog->avatarUrl().toStdString();
    EXPECT_EQ(toasts,
              QStringList{toast(ColorRole::Success, "workspace.management.logo_updated_success")});
}

// ---- Members ----

TEST_F(ManagementTest, PendingRemovalsThenRoleChangesGoOutOnSaveAndTheOwnerIsNeverTouched)
{
    // Two more members to remove and re-role.
    for (const char *id : {"m-rezvan", "m-nima"}) {
        // Building a QByteArray makes this compare the characters; two const char pointers would
        // be compared by address.
        const QString userId =
            QString::fromLatin1(id == QByteArray("m-rezvan") ? Store::kRezvanId : Store::kNimaId);
        // Added to the store before the dialog opens, because the dialog reads the list as it
        // loads. The order of appending is the order of the rows checked below.
        store().members[own()].append({{"id", QString::fromLatin1(id)},
                                       {"user_id", userId},
                                       {"role", "member"},
                                       {"status", "active"},
                                       {"user", *store().person(userId)}});
    }
    auto dialog = openOwn();
    WorkspaceMembersForm &form = *dialog->members();
    EXPECT_EQ(rowIds(form), QStringList({"m-sara", "m-reza", "m-maryam", "m-rezvan", "m-nima"}));

    // These calls only record intentions in the form; nothing is sent until saveActiveTab(). Of
    // the six, three become requests: two removals and m-maryam's role.
    form.setPendingRole(QStringLiteral("m-maryam"), int(AppWorkspaceMemberRole::guest));
    form.setPendingRole(QStringLiteral("m-rezvan"), int(AppWorkspaceMemberRole::manager));
    form.markForRemoval(QStringLiteral("m-nima"));
    form.markForRemoval(QStringLiteral("m-rezvan")); // drops its role change
    form.markForRemoval(QStringLiteral("m-sara"));   // the owner: never sent
    form.setPendingRole(QStringLiteral("m-reza"),
                        int(AppWorkspaceMemberRole::manager)); // as loaded
    // Five members less the three marked leaves two. Marking the owner hides that row too,
    // although no request will follow for it.
    EXPECT_EQ(rowIds(form), QStringList({"m-reza", "m-maryam"}));
    EXPECT_EQ(form.count(), 2);
    EXPECT_TRUE(dialog->footerShown());
    EXPECT_FALSE(form.excludedIdentifiers().contains("m-nima"));

    // The removal of one member fails: it stays pending and its row stays hidden.
    failNext(QStringLiteral("businesses/%1/members/m-nima/").arg(own()), 500);
    server->resetCounters();
    // The save runs on its own and is not awaited here, so the test polls for the requests and
    // then, separately, for their effect on the form.
    dialog->saveActiveTab();
    ASSERT_TRUE(waitFor([&] { return memberRequests().size() == 3; }));
    // Removals go first, in the order they were marked, then role changes. The failed DELETE of
    // m-nima stops neither the next removal nor the PATCH. m-rezvan has no PATCH, as its role
    // change was dropped, and m-reza has none, as its role equals the loaded one.
    EXPECT_EQ(memberRequests(),
              QStringList({"DELETE businesses/" + own() + "/members/m-nima/",
                           "DELETE businesses/" + own() + "/members/m-rezvan/",
                           "PATCH businesses/" + own() + "/members/m-maryam/role/"}));
    // The third request being sent does not mean its answer was handled; the pending role goes
    // away only after that.
    ASSERT_TRUE(waitFor([&] { return form.pendingRoles().isEmpty(); }));
    // m-rezvan left the list because its removal succeeded. m-nima stays because it failed, m-sara
    // because it was never sent.
    EXPECT_EQ(form.pendingRemovals(), QStringList({"m-nima", "m-sara"}));
    EXPECT_EQ(rowIds(form), QStringList({"m-reza", "m-maryam"}));
    EXPECT_EQ(store().roleOf(own(), QString::fromLatin1(Store::kMaryamId)), "guest");

    // Cancel brings the rows back.
    dialog->discardActiveTab();
    // Four rows return, not five: discarding drops the marks but cannot undo m-rezvan's removal,
    // which the server has carried out.
    EXPECT_EQ(rowIds(form), QStringList({"m-sara", "m-reza", "m-maryam", "m-nima"}));
    EXPECT_FALSE(dialog->footerShown());
}

TEST_F(ManagementTest, TheOwnerIsRefusedByIdEvenWithoutTheOwnerFlag)
{
    auto dialog = openOwn();
    WorkspaceModel workspace = *shell.current;
    // Makes m-reza the owner by id alone. The member's own record still carries no sign of
    // ownership, so a check of that record only would let both calls through.
    workspace.ownerId = QStringLiteral("m-reza");
    shell.updateWorkspace(workspace);
    toasts.clear();
    server->resetCounters();
    // Called on the controller directly, past the row's controls, so the refusal has to come from
    // the controller itself and before any request goes out.
    EXPECT_FALSE(runTask(dialog->removeMember(QStringLiteral("m-reza"))));
    EXPECT_FALSE(
        runTask(dialog->updateMemberRole(QStringLiteral("m-reza"), AppWorkspaceMemberRole::guest)));
    EXPECT_TRUE(memberRequests().isEmpty());
    EXPECT_EQ(
        toasts,
        QStringList({toast(ColorRole::Error, "workspace.members_tab.cannot_remove_owner"),
                     toast(ColorRole::Error, "workspace.members_tab.role_cannot_change_owner")}));
    // Index 1 is m-reza in the loaded order of m-sara, m-reza, m-maryam. The row is built from the
    // updated workspace, so it shows the owner's badge without a reload.
    const WorkspaceMemberRow reza = dialog->members()->rows().at(1).value<WorkspaceMemberRow>();
    EXPECT_EQ(reza.roleControl, WorkspaceMemberRow::OwnerBadge);
    EXPECT_FALSE(reza.canRemove);
}

TEST_F(ManagementTest, RowsOfferControlsOnlyWhereTheUserMayUseThem)
{
    auto dialog = openOwn();
    // One line per row, in display order. The user's own row is also the owner's here, so it is
    // both "you" and not removable.
    struct Expect
    {
        const char *id;
        int control;
        bool you;
        bool removable;
    } rows[] = {{"m-sara", WorkspaceMemberRow::OwnerBadge, true, false},
                {"m-reza", WorkspaceMemberRow::RoleDropdown, false, true},
                {"m-maryam", WorkspaceMemberRow::RoleDropdown, false, true}};
    const QVariantList shown = dialog->members()->rows();
    // Stops the test before the loop below could index past the end of a shorter list.
    ASSERT_EQ(shown.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const auto row = shown[i].value<WorkspaceMemberRow>();
        EXPECT_EQ(row.id, rows[i].id);
        EXPECT_EQ(row.roleControl, rows[i].control) << rows[i].id;
        EXPECT_EQ(row.isYou, rows[i].you) << rows[i].id;
        EXPECT_EQ(row.canRemove, rows[i].removable) << rows[i].id;
    }

    // Without the right to manage members, every role is a badge and nothing can go.
    WorkspaceModel restricted = *shell.current;
    // Only this permission is taken away; isManager stays as it was. The rows therefore have to
    // follow the permission, not the manager flag.
    restricted.permissions.canManageMembers = false;
    shell.updateWorkspace(restricted);
    for (const QVariant &v : dialog->members()->rows()) {
        const auto row = v.value<WorkspaceMemberRow>();
        // Tested as "not a dropdown" because the owner's row and the others need not share one
        // badge value.
        EXPECT_NE(row.roleControl, WorkspaceMemberRow::RoleDropdown) << row.id.toStdString();
        EXPECT_FALSE(row.canRemove) << row.id.toStdString();
    }
}

TEST_F(ManagementTest, InvitedMembersShowOnlyToManagersAndTheSearchMatchesNameOrContact)
{
    // Appended before the dialog opens, so the invited member arrives with the normal load and
    // makes four with the three demo members.
    store().members[own()].append(
        {{"id", "m-invited"},
         {"user_id", QString::fromLatin1(Store::kRezvanId)},
         {"role", "member"},
         {"status", "invited"},
         {"user", *store().person(QString::fromLatin1(Store::kRezvanId))}});
    auto dialog = openOwn();
    WorkspaceMembersForm &form = *dialog->members();
    EXPECT_TRUE(rowIds(form).contains("m-invited"));
    EXPECT_EQ(form.count(), 4);

    // The search ignores letter case and looks at the name or the contact: "REZA@EXAMPLE" finds
    // m-reza by address. Spaces alone are no filter and list everybody.
    struct Case
    {
        QString search;
        QStringList ids;
    } cases[] = {{QStringLiteral("MARYAM"), {"m-maryam"}},
                 {QStringLiteral("REZA@EXAMPLE"), {"m-reza"}},
                 {QStringLiteral("   "), {"m-sara", "m-reza", "m-maryam", "m-invited"}}};
    for (const Case &c : cases) {
        form.setSearchText(c.search);
        EXPECT_EQ(rowIds(form), c.ids) << c.search.toStdString();
        // The count is of members, not of matches, so it stays 4 even when the search leaves one
        // row.
        EXPECT_EQ(form.count(), 4);
    }

    WorkspaceModel notManager = *shell.current;
    notManager.isManager = false;
    // The loaded list still holds the invited member; the form filters it out as soon as the flag
    // changes, and the count drops from 4 to 3 with it.
    shell.updateWorkspace(notManager);
    form.setSearchText({});
    EXPECT_FALSE(rowIds(form).contains("m-invited"));
    EXPECT_EQ(form.count(), 3);
}

TEST_F(ManagementTest, AnInvitationGoesToThePickedPersonAndClearsTheFieldOnlyOnSuccess)
{
    auto dialog = openOwn();
    WorkspaceMembersForm &form = *dialog->members();
    form.setInviteRole(int(AppWorkspaceMemberRole::guest));
    const UserLookupResult rezvan =
        UserLookupResult::fromJson(*store().person(QString::fromLatin1(Store::kRezvanId)));
    form.inviteText()->setText(rezvan.displayName());
    // Picked after the text is set, and the text equals the person's name. That match is what
    // makes the invitation go out with the person's id instead of the typed words.
    form.pick(rezvan);
    toasts.clear();
    runTask(form.sendInvitation());
    EXPECT_EQ(lastBody().value("user_id").toString(), rezvan.id);
    EXPECT_EQ(lastBody().value("role").toString(), "guest");
    EXPECT_EQ(form.inviteText()->text(), QString());
    // Only the text is cleared. The chosen role stays for the next invitation.
    EXPECT_EQ(form.inviteRole(), int(AppWorkspaceMemberRole::guest));
    EXPECT_EQ(dialog->memberCount(), 4);
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_TRUE(toasts[0].startsWith(QString::number(ColorRole::Success)));

    // Typed text that is no longer the picked person goes out as typed; a refusal keeps it.
    form.pick(rezvan);
    form.inviteText()->setText(QStringLiteral("  nobody@example.com "));
    runTask(form.sendInvitation());
    // The field keeps even the spaces around the address, so the user can correct exactly what was
    // typed.
    EXPECT_EQ(form.inviteText()->text(), "  nobody@example.com ");
    EXPECT_EQ(dialog->memberCount(), 4);
    EXPECT_TRUE(toasts.last().startsWith(QString::number(ColorRole::Error)));
    // The busy flag has to be released on a refusal too, or the form would stay stuck in its
    // sending state.
    EXPECT_FALSE(form.inviting());
}

TEST_F(ManagementTest, MembersThatCouldNotLoadOfflineShowTheOfflineStateAndItsRetryReloadsThem)
{
    using Empty = WorkspaceMembersForm::EmptyState;
    const QString path = QStringLiteral("businesses/%1/members/").arg(own());
    // The list cannot be fetched: the repository answers it empty.
    server->script(path, {0, "", 0, true, "application/json", -1});
    shell.setCurrent(serverWorkspace(own()));
    // Set as a plain field, since no dialog exists yet to be told. The later changes use
    // setOffline(), which the open form follows.
    shell.offline = true;
    WorkspaceManagementController dialog(services(), Tab::Members);
    ASSERT_TRUE(waitFor([&] { return !dialog.membersLoading(); }));
    WorkspaceMembersForm &form = *dialog.members();
    ASSERT_TRUE(form.rows().isEmpty());

    // Offline only without a search; a search, or an empty list online, finds nobody.
    struct Case
    {
        bool offline;
        QString search;
        Empty shown;
    } cases[] = {{true, {}, Empty::Offline},
                 {true, QStringLiteral("   "), Empty::Offline},
                 {true, QStringLiteral("sara"), Empty::NoMembers},
                 {false, {}, Empty::NoMembers}};
    for (const Case &c : cases) {
        shell.setOffline(c.offline);
        form.setSearchText(c.search);
        EXPECT_EQ(form.emptyState(), c.shown) << c.offline << " " << c.search.toStdString();
    }
    form.setSearchText({});
    shell.setOffline(true);
    // Created after the search is cleared and the shell is offline again, so it counts only the
    // signal of the single change below.
    QSignalSpy followed(&form, &WorkspaceMembersForm::changed);
    shell.setOffline(false);
    EXPECT_EQ(followed.count(), 1) << "the view follows the connection";

    // The retry reloads the app, then the members, once the backend answers again.
    server->clearScripts();
    shell.setOffline(true);
    form.retry();
    ASSERT_TRUE(waitFor([&] { return dialog.memberCount() == 3; }));
    // Exactly one refresh of the shell: the retry goes through the app's reload, and the cases
    // above caused none.
    EXPECT_EQ(shell.calls, QStringList{QStringLiteral("refresh")});
    EXPECT_EQ(form.emptyState(), Empty::NotEmpty);
    EXPECT_TRUE(toasts.isEmpty());

    // A retry after the dialog closed reloads nothing.
    dialog.close();
    // The earlier loads used the same path, so the count has to start from zero for the check to
    // mean anything.
    server->resetCounters();
    runTask(dialog.retryMembers());
    EXPECT_EQ(server->callCount(path), 0);
}

TEST_F(ManagementTest, AnswersAfterTheDialogClosedChangeNothingAndShowNothing)
{
    auto dialog = openOwn();
    toasts.clear();
    // Holds back the answer to the removal, so that close() runs while the request is still on its
    // way.
    server->script(QStringLiteral("businesses/%1/members/m-maryam/").arg(own()),
                   {204, "", 300, false, "application/json", 1});
    dialog->members()->markForRemoval(QStringLiteral("m-maryam"));
    dialog->saveActiveTab();
    dialog->close();
    // The form still settles its pending removal after closing, which serves as the sign that the
    // late answer has arrived. Checking the toasts any earlier would prove nothing.
    ASSERT_TRUE(waitFor([&] { return !dialog->members()->hasPendingChanges(); }));
    EXPECT_TRUE(toasts.isEmpty());
    // The loaded list stays at three: the answer clears the mark but no longer changes the
    // members.
    EXPECT_EQ(dialog->memberCount(), 3);
}

// The shell moves to another workspace while the dialog is open: the members of the one before
// never show under the new header (not even as a late answer), and their pending changes do not
// go out with the new workspace's id.
TEST_F(ManagementTest, AnotherWorkspaceShowsOnlyItsOwnMembers)
{
    // The own workspace's members answer late; the shell has moved on by then.
    server->script(QStringLiteral("businesses/%1/members/").arg(own()),
                   {.delayMs = 300, .passThrough = true});
    shell.setCurrent(serverWorkspace(own()));
    WorkspaceManagementController dialog(services(), Tab::Members);
    // Confirms that the first load is still running; had it finished, the switch below would not
    // test a late answer.
    ASSERT_TRUE(dialog.membersLoading());
    shell.setCurrent(serverWorkspace(memberOf()));
    EXPECT_EQ(dialog.shownWorkspace().id, memberOf());
    ASSERT_TRUE(waitFor([&] { return !dialog.membersLoading(); }));
    // Kept as the reference for the other workspace. The same ids have to show after the late
    // answer and again after the second move.
    const QStringList otherIds = rowIds(*dialog.members());
    ASSERT_FALSE(otherIds.isEmpty());
    // Well past the late answer.
    QTest::qWait(500);
    EXPECT_EQ(rowIds(*dialog.members()), otherIds);
    EXPECT_EQ(server->callCount(QStringLiteral("businesses/%1/members/").arg(own())), 1);

    // Back to the own workspace: its members, and a removal marked there, which the move to
    // the other workspace drops instead of sending it with that workspace's id.
    shell.setCurrent(serverWorkspace(own()));
    // The count is awaited along with the flag, so the test goes on only when the own workspace's
    // three members are really there.
    ASSERT_TRUE(waitFor([&] { return !dialog.membersLoading() && dialog.memberCount() == 3; }));
    EXPECT_NE(rowIds(*dialog.members()), otherIds);
    dialog.members()->markForRemoval(QStringLiteral("m-maryam"));
    // Without this the check after the move could pass simply because nothing had been marked.
    ASSERT_TRUE(dialog.members()->hasPendingChanges());
    shell.setCurrent(serverWorkspace(memberOf()));
    EXPECT_FALSE(dialog.members()->hasPendingChanges());
    ASSERT_TRUE(waitFor([&] { return !dialog.membersLoading(); }));
    EXPECT_EQ(rowIds(*dialog.members()), otherIds);
    // With the mark dropped, Save has nothing to send. The short wait gives a stray request time
    // to show up in memberRequests().
    dialog.saveActiveTab();
    QTest::qWait(50);
    EXPECT_TRUE(memberRequests().isEmpty());
}

// ---- Leaving and deleting ----

TEST_F(ManagementTest, LeavingClosesTheDialogOnSuccessAndKeepsItOpenWithTheErrorOnFailure)
{
    auto dialog = openOwn();
    int closes = 0;
    QObject::connect(dialog.get(), &WorkspaceManagementController::closeRequested,
                     [&] { ++closes; });
    toasts.clear();
    // Nothing follows the "Exception: " prefix, so no message is left to show and the toast uses
    // the general leave_workspace_failed text.
    shell.failLeave = QStringLiteral("Exception: ");
    runTask(dialog->leave());
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(toasts, QStringList{toast(ColorRole::Error, "errors.leave_workspace_failed")});

    shell.failLeave.reset();
    // The same dialog leaves again after the failure, so a failed attempt must not block the next
    // one. closes reaching exactly 1 shows that the signal came from this attempt alone.
    runTask(dialog->leave());
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(toasts.last(), toast(ColorRole::Success, "workspace.settings_tab.leave_success"));

    // Deleting asks for the manager's right first.
    WorkspaceModel notManager = *shell.current;
    notManager.isManager = false;
    shell.updateWorkspace(notManager);
    // Drops what the leave attempts recorded, so an empty list afterwards means that remove()
    // stopped before asking the shell for anything.
    shell.calls.clear();
    runTask(dialog->remove());
    EXPECT_TRUE(shell.calls.isEmpty());
    EXPECT_EQ(toasts.last(), toast(ColorRole::Info, "workspace.permissions.settings_denied"));
}

} // namespace
