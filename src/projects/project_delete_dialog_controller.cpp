/*
 * Runs the deletion as a coroutine: busy_ is set before the wait, and the outcome goes out as a
 * toast, with closeRequested only on success.
 */
#include "project_delete_dialog_controller.h"

#include "projects_view_model.h"
#include "ui_kit/theme/app_colors.h"

#include <QPointer>

namespace vesk {

QCoro::Task<> ProjectDeleteDialogController::confirm()
{
    if (services_.refusedOffline())
        co_return;
    busy_ = true;
    Q_EMIT changed();
    // The dialog may be gone after the wait, so self is tested before members are read.
    QPointer<ProjectDeleteDialogController> self(this);
    try {
        co_await services_.viewModel.deleteProject(project_.id);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!self || !open_)
            co_return;
        busy_ = false;
        Q_EMIT changed();
        services_.errorToast(error);
        co_return;
    }
    if (!self || !open_)
        co_return;
    // busy_ stays set here; only a failure clears it for another try.
    services_.toastKey("projects.delete_dialog.success_message", ColorRole::Success);
    Q_EMIT closeRequested(true);
}

} // namespace vesk
