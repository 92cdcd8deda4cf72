// A project's life on the stand-in through the page's controllers: created with an icon and a
// colour, shared with a member whose role then changes, given a knowledge file that becomes
// ready, archived and deleted.

#include "projects_page_fixture.h"

#include "projects/project_settings_dialog_controller.h"
#include "projects/project_share_panel_state.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vesk;
using namespace vesk::test;
using namespace std::chrono_literals;

namespace {

// Takes one project through the controllers in the order a user would meet them. The id read from
// the create dialog's close signal ties the steps together: held() looks it up again for the
// share, settings, archive and delete controllers, so each starts from the copy the shell holds at
// that moment. The controllers' work comes back as tasks, and runTask finishes each one before the
// next check reads its result.
TEST_F(ProjectsPageTest, AProjectFromCreationToDeletion)
{
    ProjectCreateDialogController create(services());
    create.setName("Launch");
    create.iconName = QStringLiteral("stars");
    create.setColor(QColor(0x25, 0x90, 0xB8));
    QSignalSpy created(&create, &ProjectCreateDialogController::closeRequested);
    runTask(create.submit());
    ASSERT_EQ(created.count(), 1);
    const QString id = created.first().first().value<ProjectModel>().id;
    EXPECT_EQ(held(id).icon, "stars");
    EXPECT_EQ(held(id).color, QColor(0x25, 0x90, 0xB8));

    // Shared with a member, whose role then changes.
    ProjectShareDialogController share(services(), held(id));
    runTask(share.loadMembers());
    ProjectSharePanelState panel(share.operations(), translations,
                                 [this](const QString &text, int) { shown.append(text); });
    panel.setMembers(share.members());
    panel.setMayManage(share.canManage());
    // The panel works on the list it was last given, so a membersChanged must hand it the new one.
    // With the panel as context the connection ends when the panel is destroyed, and that comes
    // before share because the panel is declared later.
    QObject::connect(&share, &ProjectShareDialogController::membersChanged, &panel,
                     [&] { panel.setMembers(share.members()); });
    ASSERT_TRUE(panel.canManage());
    const qsizetype before = share.members().size();
    panel.setInviteText("@maryam");
    runTask(panel.invite());
    ASSERT_EQ(share.members().size(), before + 1);
    const AppProjectMember invited = share.members().last();
    EXPECT_EQ(invited.role, AppProjectMemberRole::member);
    ASSERT_TRUE(panel.isEditable(invited));
    panel.applyEdit(invited.id, AppProjectMemberRole::manager, QString("Writer"));
    runTask(panel.saveChanges());
    EXPECT_EQ(shown.last(), "project_share.changes_saved_success");
    // Loaded again so that the role checked is the server's answer and not just the dialog's local
    // change.
    runTask(share.loadMembers());
    EXPECT_EQ(share.members().last().role, AppProjectMemberRole::manager);

    // A knowledge file, polled on the AI tab until it is ready.
    QTemporaryDir dir;
    const QString path = dir.filePath("plan.md");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("# Plan\n");
    // Closing writes out the buffered bytes, which the upload needs because it is given only the
    // path.
    file.close();
    ProjectSettingsDialogController settings(services(), held(id), true);
    settings.setPollInterval(5ms);
    runTask(settings.loadFiles());
    settings.selectTab("ai");
    runTask(settings.uploadFile(path));
    ASSERT_EQ(settings.files().size(), 1);
    // The wait keeps the event loop running so the 5 ms poll can fire, and gives up after 5000 ms.
    // Settled only ends the wait; the next line checks which status it ended in.
    ASSERT_TRUE(QTest::qWaitFor([&] { return settings.files().first().isSettled(); }, 5000));
    EXPECT_EQ(settings.files().first().processingStatus, ProjectFileProcessingStatus::ready);
    settings.close();

    // Archived, then deleted.
    ProjectsPageActions page(services());
    runTask(page.toggleArchive(held(id)));
    EXPECT_TRUE(held(id).isArchived());
    ProjectDeleteDialogController remove(services(), held(id));
    QSignalSpy deleted(&remove, &ProjectDeleteDialogController::closeRequested);
    runTask(remove.confirm());
    ASSERT_EQ(deleted.count(), 1);
    // The list is searched directly because held() adds a test failure when the id is missing.
    for (const ProjectModel &p : shell().state().projects)
        EXPECT_NE(p.id, id);
}

} // namespace
