/*
 * Runs the archive and pin toggles as coroutines: an offline check unless quiet, the view model's
 * change, then a toast for an error or a finished archive change. The page may be gone when a wait
 * ends, so the QPointer is tested before any member is read.
 */
#include "projects_page_actions.h"

#include "projects_view_model.h"
#include "ui_kit/theme/app_colors.h"

#include <QPointer>

namespace vesk {

QCoro::Task<> ProjectsPageActions::toggleArchive(ProjectModel project)
{
    if (!quiet_ && services_.refusedOffline())
        co_return;
    QPointer<ProjectsPageActions> self(this);
    // Chooses the toast after the wait: a project that was archived gets
    // "projects.unarchive_success".
    const bool wasArchived = project.isArchived();
    try {
        co_await services_.viewModel.toggleArchive(project);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (self && shown_ && !quiet_)
            services_.errorToast(error);
        co_return;
    }
    if (!self || !shown_ || quiet_)
        co_return;
    services_.toastKey(wasArchived ? "projects.unarchive_success" : "projects.archive_success",
                       ColorRole::Success);
}

QCoro::Task<> ProjectsPageActions::togglePin(ProjectModel project)
{
    if (!quiet_ && services_.refusedOffline())
        co_return;
    QPointer<ProjectsPageActions> self(this);
    try {
        co_await services_.viewModel.togglePin(project);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        // Only a failed pin shows a toast; success ends silently.
        if (self && shown_ && !quiet_)
            services_.errorToast(error);
    }
}

} // namespace vesk
