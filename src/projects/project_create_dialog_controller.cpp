/*
 * Holds the form's state and sends it through a coroutine. The setters and submit share one change
 * signal, which makes QML read canSubmit and canDismiss again. submit passes the offline check and
 * the name check, awaits createProject and ends in closeRequested or an error text.
 */
#include "project_create_dialog_controller.h"

#include "projects_view_model.h"
#include "ui_kit/theme/app_colors.h"

#include <QPointer>

namespace vesk {

void ProjectCreateDialogController::setName(const QString &text)
{
    if (name == text)
        return;
    name = text;
    // This removes a creation failure's text as well as the name error. Clearing before the signal
    // lets one signal cover both name and error.
    if (!errorText_.isEmpty() && !name.trimmed().isEmpty())
        errorText_.clear();
    Q_EMIT changed();
}

void ProjectCreateDialogController::setColor(const QColor &value)
{
    if (color == value)
        return;
    color = value;
    Q_EMIT changed();
}

bool ProjectCreateDialogController::hasChanges() const
{
    // Blank text counts as untouched, but having no colour counts as a change, since an empty
    // optional differs from the default.
    return !name.trimmed().isEmpty() || !description.trimmed().isEmpty() ||
           color != QColor(0x3D, 0x43, 0x51) || iconName != QLatin1String("folder");
}

QCoro::Task<> ProjectCreateDialogController::submit()
{
    if (services_.refusedOffline())
        co_return;
    const QString trimmedName = name.trimmed();
    if (trimmedName.isEmpty()) {
        errorText_ = services_.text("projects.create_dialog.name_required_error");
        Q_EMIT changed();
        Q_EMIT focusNameRequested();
        co_return;
    }
    submitting_ = true;
    errorText_.clear();
    Q_EMIT changed();
    std::optional<QString> trimmedDescription;
    if (!description.trimmed().isEmpty())
        trimmedDescription = description.trimmed();
    // The dialog can be destroyed or dismissed during the wait, so self is tested before open_ or
    // another member is read.
    QPointer<ProjectCreateDialogController> self(this);
    try {
        const ProjectModel project = co_await services_.viewModel.createProject(
            trimmedName, trimmedDescription, iconName, color);
        if (!self || !open_)
            co_return;
        // submitting_ stays true after success, which keeps canSubmit and canDismiss false while
        // the dialog closes.
        services_.toastKey("projects.create_dialog.success_message", ColorRole::Success);
        Q_EMIT closeRequested(project);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!self || !open_)
            co_return;
        submitting_ = false;
        errorText_ = services_.errorText(error);
        Q_EMIT changed();
    }
}

} // namespace vesk
