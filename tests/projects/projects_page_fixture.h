#pragma once

// The demo account's shell on the stand-in backend with the projects view model over it, and
// the services the page's actions and dialogs take, whose toasts the tests read.

#include "shell/shell_fixture.h"

#include "projects/project_create_dialog_controller.h"
#include "projects/project_delete_dialog_controller.h"
#include "projects/project_share_dialog_controller.h"
#include "projects/projects_page_actions.h"
#include "projects/projects_view_model.h"
#include "shell/shell_project_access.h"

#include <QSignalSpy>

namespace vesk::test {

inline QString site()
{
    return QString::fromLatin1(Store::kWebsiteProjectId);
}

inline QString app()
{
    return QString::fromLatin1(Store::kAppProjectId);
}

class ProjectsPageTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The remembered choices live in the settings file, which test mode turns off.
        qunsetenv("VESK_TEST_MODE");
        shellContainer();
        ASSERT_TRUE(runTask(shell().loadInitialData()));
        access = std::make_unique<ShellProjectAccess>(shell());
        viewModel = std::make_unique<ProjectsViewModel>(*access, logger);
        server->resetCounters();
    }

    void TearDown() override
    {
        viewModel.reset();
        access.reset();
        ShellTest::TearDown();
    }

    ProjectPageServices services()
    {
        return {*viewModel,    *repository,
                *connectivity, translations,
                *logger,       [this](const QString &text, int) { shown.append(text); }};
    }

    ProjectModel held(const QString &id)
    {
        for (const ProjectModel &p : shell().state().projects)
            if (p.id == id)
                return p;
        ADD_FAILURE() << "no project " << id.toStdString();
        return {};
    }

    QString projectPath(const QString &id, const char *tail = "")
    {
        return QStringLiteral("businesses/") + own() + QStringLiteral("/projects/") + id +
               QLatin1Char('/') + QString::fromLatin1(tail);
    }

    std::unique_ptr<ShellProjectAccess> access;
    std::unique_ptr<ProjectsViewModel> viewModel;
    // The texts of the toasts shown.
    QStringList shown;
};

} // namespace vesk::test
