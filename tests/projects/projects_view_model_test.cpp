// The projects view model and the page's actions over the demo account's shell on the
// stand-in backend: the remembered choices, the search that a workspace change clears, the
// offline guard, and what each action shows for success and failure.

#include "projects_page_fixture.h"

#include "core/storage/app_settings_file.h"

using namespace vesk;
using namespace vesk::test;

namespace {

// The view model's failure line carries the failure itself in its error field.
bool loggedWithError(const RecordingLogger &logger, const char *message, const char *error)
{
    // Both texts must be in the same record: the message has to match exactly, while the error
    // need only contain the given words.
    for (const LogRecord &record : logger.records)
        if (record.message == QLatin1String(message) && record.error.contains(QLatin1String(error)))
            return true;
    return false;
}

// Checks the starting values, then the names written to the settings file, then that a view model
// built afterwards starts from those names. SetUp unsets the test mode variable, without which
// nothing would be stored.
TEST_F(ProjectsPageTest, SortAndLayoutAreRememberedByTheirExactNames)
{
    EXPECT_EQ(viewModel->state().sort, ProjectsSort::recent);
    EXPECT_EQ(viewModel->state().viewMode, ProjectsViewMode::grid);
    viewModel->setSort(ProjectsSort::members);
    viewModel->setViewMode(ProjectsViewMode::list);
    const QJsonObject stored = readAppSettingsFile(*logger);
    EXPECT_EQ(stored.value("projects_sort_option"), "members");
    EXPECT_EQ(stored.value("projects_view_mode"), "list");
    ProjectsViewModel later(*access, logger);
    EXPECT_EQ(later.state().sort, ProjectsSort::members);
    EXPECT_EQ(later.state().viewMode, ProjectsViewMode::list);

    // Only the capital letter differs from the stored name "list". Names are matched exactly, so
    // the next view model falls back to grid.
    updateAppSettingsFile([](QJsonObject &s) { s.insert("projects_view_mode", "List"); }, *logger);
    EXPECT_EQ(ProjectsViewModel(*access, logger).state().viewMode, ProjectsViewMode::grid);
}

TEST_F(ProjectsPageTest, OnlyAnotherWorkspaceClearsTheSearch)
{
    viewModel->setSearchText("site");
    // This changes the shell's state but not its workspace, so it shows that a state change alone
    // leaves the search text in place.
    shell().togglePinnedProjectsOpen();
    EXPECT_EQ(viewModel->searchText(), "site");
    runTask(shell().switchWorkspace(serverWorkspace(memberOf())));
    EXPECT_EQ(viewModel->searchText(), "");
}

TEST_F(ProjectsPageTest, OfflineEveryActionOnlyWarns)
{
    // held() reads the list the shell loaded in SetUp, so the projects can still be looked up
    // while offline.
    connectivity->markOffline();
    ProjectsPageActions page(services());
    ProjectCreateDialogController create(services());
    create.name = QStringLiteral("Docs");
    ProjectDeleteDialogController remove(services(), held(app()));
    runTask(page.toggleArchive(held(site())));
    runTask(page.togglePin(held(site())));
    runTask(create.submit());
    runTask(remove.confirm());
    // A list of four equal texts, one for each of the four tasks above, so a missing or a doubled
    // warning fails the comparison.
    EXPECT_EQ(shown, QStringList(4, "projects.offline_guard"));
    // SetUp resets the server's counters after the initial load, so an empty list means that none
    // of the four actions reached the network.
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(create.name, "Docs");
    EXPECT_FALSE(create.isSubmitting());
    EXPECT_FALSE(remove.isBusy());
    connectivity->markOnline();
}

TEST_F(ProjectsPageTest, ArchiveAndPinSayWhatHappened)
{
    ProjectsPageActions page(services());
    runTask(page.toggleArchive(held(site())));
    EXPECT_EQ(held(site()).status, "archived");
    // Any status but "active" counts as archived: the action brings it back.
    store().project(app())->insert("status", "paused");
    // The store was changed behind the shell, whose own copy still has the earlier status. The
    // action works from the project it is given, so this copy is set to match the store.
    ProjectModel paused = held(app());
    paused.status = QStringLiteral("paused");
    runTask(page.toggleArchive(paused));
    EXPECT_EQ(held(app()).status, "active");
    EXPECT_EQ(shown, QStringList({"projects.archive_success", "projects.unarchive_success"}));

    // Refused: the server's words, and nothing changed.
    shown.clear();
    // The scripted refusal answers the next request to this path, and its "detail" becomes the
    // toast. The site project is already archived here, so a toggle that went through would have
    // made it active.
    failNext(projectPath(site()), 403, R"({"detail": "Not yours."})");
    runTask(page.toggleArchive(held(site())));
    failNext(projectPath(app()), 403, R"({"detail": "Not yours."})");
    runTask(page.togglePin(held(app())));
    EXPECT_EQ(shown, QStringList({"Not yours.", "Not yours."}));
    EXPECT_EQ(held(site()).status, "archived");
    EXPECT_FALSE(held(app()).isPinned);

    // A page that closed before the answer shows nothing.
    shown.clear();
    server->script(projectPath(app()),
                   {200, R"({"project": {"id": "x", "is_pinned": true}})", 100});
    // A QCoro task starts when it is called and runs until it first has to wait. Dismissing here
    // therefore falls between the request and its answer; running the task to its end first would
    // let the toast appear.
    QCoro::Task<> late = page.toggleArchive(held(app()));
    page.dismiss();
    runTask(std::move(late));
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(ProjectsPageTest, CreateDialogValidatesSendsAndReportsInPlace)
{
    ProjectCreateDialogController dialog(services());
    QSignalSpy focus(&dialog, &ProjectCreateDialogController::focusNameRequested);
    QSignalSpy closed(&dialog, &ProjectCreateDialogController::closeRequested);
    // Three spaces count as no name. The error goes to the dialog's own text, the name field is
    // asked to take focus, and no request is sent.
    dialog.name = QStringLiteral("   ");
    runTask(dialog.submit());
    EXPECT_EQ(dialog.errorText(), "projects.create_dialog.name_required_error");
    EXPECT_EQ(focus.count(), 1);
    EXPECT_TRUE(sent().isEmpty());

    // The path is written out because projectPath() adds a slash after the id, and a new project
    // has no id yet. The "Exception: " at the front of the detail is dropped before the text is
    // shown.
    failNext(QStringLiteral("businesses/") + own() + QStringLiteral("/projects/"), 400,
             R"({"detail": "Exception: Plan limit reached"})");
    dialog.name = QStringLiteral(" Docs ");
    // A description of spaces only is left out of the request body, which is checked after the
    // submit.
    dialog.description = QStringLiteral("  ");
    runTask(dialog.submit());
    EXPECT_EQ(dialog.errorText(), "Plan limit reached");
    EXPECT_TRUE(loggedWithError(*logger, "Failed to create project in ProjectsViewModel",
                                "Plan limit reached"));
    EXPECT_FALSE(dialog.isSubmitting());
    EXPECT_FALSE(viewModel->isBusy());
    EXPECT_FALSE(lastBody().contains("description"));

    // The refusal was used up by the first submit, so the same dialog can send again. " Docs "
    // arrives trimmed as "Docs", at the front of the shell's list.
    runTask(dialog.submit());
    ASSERT_EQ(closed.count(), 1);
    EXPECT_EQ(shell().state().projects.first().name, "Docs");
    EXPECT_EQ(shown, QStringList({"projects.create_dialog.success_message"}));

    // Closed before the answer: the project still joins the list, without a toast.
    shown.clear();
    ProjectCreateDialogController gone(services());
    gone.name = QStringLiteral("Later");
    // The request is already under way when the dialog is dismissed, so only the dialog's own
    // report is dropped.
    QCoro::Task<> creating = gone.submit();
    gone.dismiss();
    runTask(std::move(creating));
    EXPECT_EQ(shell().state().projects.first().name, "Later");
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(ProjectsPageTest, DeleteDialogClosesOnlyOnSuccess)
{
    // A project made for this test, so the deletion leaves the demo projects alone.
    const ProjectModel created =
        runTask(shell().createProject("Temp", std::nullopt, "", std::nullopt));
    ProjectDeleteDialogController failing(services(), created);
    QSignalSpy failedClose(&failing, &ProjectDeleteDialogController::closeRequested);
    // A refused deletion must leave the dialog open and no longer busy, with the server's words as
    // the toast and the view model's failure in the log.
    failNext(projectPath(created.id), 403, R"({"detail": "Not yours."})");
    runTask(failing.confirm());
    EXPECT_FALSE(failing.isBusy());
    EXPECT_EQ(failedClose.count(), 0);
    EXPECT_EQ(shown, QStringList({"Not yours."}));
    EXPECT_TRUE(
        loggedWithError(*logger, "Failed to delete project in ProjectsViewModel", "Not yours."));

    shown.clear();
    // A second dialog for the same project: the refusal is used up, so this deletion goes through
    // and the close signal carries true.
    ProjectDeleteDialogController dialog(services(), created);
    QSignalSpy closed(&dialog, &ProjectDeleteDialogController::closeRequested);
    runTask(dialog.confirm());
    ASSERT_EQ(closed.count(), 1);
    EXPECT_TRUE(closed.first().first().toBool());
    EXPECT_EQ(shown, QStringList({"projects.delete_dialog.success_message"}));
    EXPECT_FALSE(viewModel->isBusy());
}

TEST_F(ProjectsPageTest, ShareDialogKeepsItsOwnListInStepWithTheServer)
{
    ProjectShareDialogController dialog(services(), held(site()));
    runTask(dialog.loadMembers());
    ASSERT_EQ(dialog.members().size(), 2);
    // A copy, so it keeps the values from the first load. The removal further down still uses it,
    // after the member's role has changed.
    const AppProjectMember reza = dialog.members()[1];
    ASSERT_EQ(reza.jobTitle, "Engineer");

    // No title given: the member keeps theirs.
    runTask(dialog.updateMember(reza.id, std::nullopt, AppProjectMemberRole::member));
    EXPECT_EQ(dialog.members()[1].jobTitle, "Engineer");
    EXPECT_EQ(dialog.members()[1].role, AppProjectMemberRole::member);

    // With no role given, the new member gets the plain member role.
    runTask(dialog.inviteMember("@maryam", QString("Writer"), std::nullopt));
    ASSERT_EQ(dialog.members().size(), 3);
    EXPECT_EQ(dialog.members().last().role, AppProjectMemberRole::member);
    // The user lookup fails, so the invitation stops there: the list stays at three and the toast
    // says the user was not found.
    failNext("users/lookup/");
    runTask(dialog.inviteMember("rez", std::nullopt, std::nullopt));
    EXPECT_EQ(dialog.members().size(), 3);
    runTask(dialog.removeMember(reza));
    EXPECT_EQ(dialog.members().size(), 2);
    // Four changes were tried after the load but there are three toasts, because the role update
    // shows none.
    EXPECT_EQ(shown, QStringList({"project_share.invite_success", "common.user_not_found",
                                  "project_share.member_removed_success"}));
}

} // namespace
