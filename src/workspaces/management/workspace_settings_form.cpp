/*
 * Holds three editable texts beside a copy of their saved values, and finds unsaved edits by
 * comparing the two. A new workspace loads both sides, discarding copies the saved side back into
 * the fields, and a successful save moves the saved side up to what was sent.
 */
#include "workspace_settings_form.h"

#include "ui_kit/theme/app_colors.h"
#include "workspace_management_controller.h"

#include <QPointer>

namespace vesk {

WorkspaceSettingsForm::WorkspaceSettingsForm(WorkspaceManagementController &dialog)
    : QObject(&dialog), dialog_(dialog), name_(new AppTextController(this)),
      slug_(new AppTextController(this)), description_(new AppTextController(this))
{
    for (AppTextController *field : {name_, slug_, description_})
        connect(field, &AppTextController::textChanged, this, &WorkspaceSettingsForm::changed);
}

QString WorkspaceSettingsForm::slugOf(const QString &name)
{
    QString slug = name;
    // Each space gets its own dash, so "My  Team" with two spaces gives "my--team"; other
    // punctuation is kept.
    slug.replace(QLatin1Char(' '), QLatin1Char('-'));
    return slug.toLower();
}

bool WorkspaceSettingsForm::hasChanges() const
{
    return name_->text().trimmed() != savedName_ || slug_->text().trimmed() != savedSlug_ ||
           description_->text().trimmed() != savedDescription_;
}

bool WorkspaceSettingsForm::showsDangerZone() const
{
    return !(workspace_.isOwner() && !workspace_.isManager);
}

void WorkspaceSettingsForm::setWorkspace(const WorkspaceModel &workspace)
{
    // Without hasWorkspace_, a first workspace equal to the default-constructed one would never
    // fill the fields.
    if (hasWorkspace_ && workspace == workspace_) {
        // The same workspace, renamed or saved: the fields stay as they are.
        workspace_ = workspace;
        Q_EMIT changed();
        return;
    }
    resetInitialValues(workspace);
}

void WorkspaceSettingsForm::resetInitialValues(const WorkspaceModel &workspace)
{
    workspace_ = workspace;
    hasWorkspace_ = true;
    savedName_ = workspace.name;
    savedSlug_ = slugOf(savedName_);
    savedDescription_ = workspace.instructions.value_or(QString());
    // The saved values are set before the texts, because a text change is passed on as changed and
    // its listeners may read hasChanges right away.
    setTexts(savedName_, savedSlug_, savedDescription_);
}

void WorkspaceSettingsForm::setTexts(const QString &name, const QString &slug,
                                     const QString &description)
{
    name_->setText(name);
    slug_->setText(slug);
    description_->setText(description);
    Q_EMIT changed();
}

QCoro::Task<bool> WorkspaceSettingsForm::save()
{
    const QString name = name_->text().trimmed();
    if (!hasChanges() || name.isEmpty() || saving_)
        co_return false;
    QPointer<WorkspaceSettingsForm> self(this);
    const QString slug = slug_->text().trimmed();
    const QString description = description_->text().trimmed();
    saving_ = true;
    Q_EMIT changed();
    const bool saved = co_await dialog_.saveSettings(name, slug, description);
    // The caller still gets the server's answer when the form is gone; only the members are left
    // alone.
    if (!self)
        co_return saved;
    saving_ = false;
    if (saved) {
        // What was sent is what is saved; edits made while the request ran stay unsaved.
        savedName_ = name;
        savedSlug_ = slug;
        savedDescription_ = description;
        // The saved values move on even if the dialog was closed meanwhile; only the notice is
        // skipped.
        if (dialog_.isOpen())
            dialog_.services().toastKey("workspace.settings_tab.saved_success", ColorRole::Success);
    }
    Q_EMIT changed();
    co_return saved;
}

void WorkspaceSettingsForm::discardChanges()
{
    setTexts(savedName_, savedSlug_, savedDescription_);
}

} // namespace vesk
