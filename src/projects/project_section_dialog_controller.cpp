/*
 * Holds the form state behind two dialogs, one for a section and one for a workflow. Each
 * controller keeps the values it opened with beside the current ones and works out hasChanges and
 * canSubmit from the two whenever it is asked, so there is no separate flag to keep in step.
 * Setters store the text as typed; trimming happens in the comparisons and in submit. The finished
 * record only leaves through a signal, so whoever listens to submitted has to put it into the
 * project.
 */
#include "project_section_dialog_controller.h"

#include <QDateTime>
#include <QVariantMap>

#include <algorithm>

namespace vesk {

namespace {

// Blank text gives no value and other text loses its outer spaces: "   " becomes nullopt, " a b "
// becomes "a b".
std::optional<QString> trimmedOrNone(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

// The creation time that names a new record: the clock's milliseconds, but never one already
// given out, so that two records made within one millisecond keep apart.
qint64 creationStamp()
{
    static qint64 last = 0;
    // With the clock at 1000 for two calls in a row, the first gives 1000 and the second max(1000,
    // 1001) = 1001. A clock set back still gives rising values. Sections and workflows draw from
    // this one counter.
    last = std::max(QDateTime::currentMSecsSinceEpoch(), last + 1);
    return last;
}

} // namespace

ProjectSectionDialogController::ProjectSectionDialogController(
    ProjectPageServices services, QString projectId, std::optional<ProjectSection> section,
    QObject *parent)
    : QObject(parent), services_(std::move(services)), projectId_(std::move(projectId)),
      section_(std::move(section))
{
    // The parameter has been moved from by now, so only section_ may be read. A missing
    // description starts as empty text, and leaving it empty counts as no change.
    if (section_) {
        initialName_ = section_->name;
        initialDescription_ = section_->description.value_or(QString());
    }
    name_ = initialName_;
    description_ = initialDescription_;
}

void ProjectSectionDialogController::setName(const QString &text)
{
    // Equal text stops here, so a field that writes its own value back causes no further changed
    // signal.
    if (name_ == text)
        return;
    name_ = text;
    if (!name_.trimmed().isEmpty())
        nameError_.clear();
    Q_EMIT changed();
}

void ProjectSectionDialogController::setDescription(const QString &text)
{
    if (description_ == text)
        return;
    description_ = text;
    Q_EMIT changed();
}

bool ProjectSectionDialogController::hasChanges() const
{
    // Spaces typed around a text are no change: with "Plan" at the start, "Plan " still compares
    // equal.
    return name_.trimmed() != initialName_ || description_.trimmed() != initialDescription_;
}

bool ProjectSectionDialogController::canSubmit() const
{
    return !name_.trimmed().isEmpty() && (!isEditing() || hasChanges());
}

void ProjectSectionDialogController::submit()
{
    const QString name = name_.trimmed();
    if (name.isEmpty()) {
        nameError_ = services_.text("project_section_dialog.name_required_error");
        Q_EMIT changed();
        return;
    }
    if (isEditing() && !hasChanges())
        return;
    const std::optional<QString> description = trimmedOrNone(description_);
    const ProjectSection result =
        section_ ? section_->copyWith({.name = name, .description = description})
                 : ProjectSection::create(projectId_, name, description, creationStamp());
    // The record goes out before the close request, so direct listeners have it before the dialog
    // starts to go away.
    Q_EMIT submitted(result);
    Q_EMIT closeRequested();
}

void ProjectSectionDialogController::submitIfReady()
{
    if (canSubmit())
        submit();
}

ProjectWorkflowDialogController::ProjectWorkflowDialogController(
    ProjectPageServices services, QString projectId, QList<ProjectSection> sections,
    std::optional<ProjectWorkflow> workflow, QString initialSectionId, QObject *parent)
    : QObject(parent), services_(std::move(services)), projectId_(std::move(projectId)),
      sections_(std::move(sections)), workflow_(std::move(workflow))
{
    // An edited workflow's own section wins over the initialSectionId parameter, which counts only
    // for a new workflow. The choice is also kept as the starting value, so the preselection
    // itself is not a change.
    if (workflow_) {
        initialName_ = workflow_->name;
        initialDescription_ = workflow_->description.value_or(QString());
        initialSectionId_ = workflow_->sectionId;
    } else if (!initialSectionId.isEmpty()) {
        initialSectionId_ = initialSectionId;
    } else if (!sections_.isEmpty()) {
        initialSectionId_ = sections_.first().id;
    }
    name_ = initialName_;
    description_ = initialDescription_;
    sectionId_ = initialSectionId_;
}

void ProjectWorkflowDialogController::setName(const QString &text)
{
    if (name_ == text)
        return;
    name_ = text;
    if (!name_.trimmed().isEmpty())
        nameError_.clear();
    Q_EMIT changed();
}

void ProjectWorkflowDialogController::setDescription(const QString &text)
{
    if (description_ == text)
        return;
    description_ = text;
    Q_EMIT changed();
}

void ProjectWorkflowDialogController::setSectionId(const QString &id)
{
    if (sectionId_ == id)
        return;
    sectionId_ = id;
    Q_EMIT changed();
}

QVariantList ProjectWorkflowDialogController::sectionRows() const
{
    QVariantList rows;
    for (const ProjectSection &s : sections_)
        rows.append(QVariantMap{{QStringLiteral("id"), s.id}, {QStringLiteral("name"), s.name}});
    return rows;
}

QString ProjectWorkflowDialogController::sectionName() const
{
    for (const ProjectSection &s : sections_) {
        if (s.id == sectionId_)
            return s.name;
    }
    return sections_.isEmpty() ? QString() : sections_.first().name;
}

bool ProjectWorkflowDialogController::hasChanges() const
{
    return name_.trimmed() != initialName_ || description_.trimmed() != initialDescription_ ||
           sectionId_ != initialSectionId_;
}

bool ProjectWorkflowDialogController::canSubmit() const
{
    // In a project without sections, and with no preset, sectionId_ stays empty, so a new workflow
    // cannot be confirmed even with a name.
    return !name_.trimmed().isEmpty() && !sectionId_.isEmpty() && (!isEditing() || hasChanges());
}

void ProjectWorkflowDialogController::submit()
{
    const QString name = name_.trimmed();
    if (name.isEmpty()) {
        nameError_ = services_.text("project_workflow_dialog.name_required_error");
        Q_EMIT changed();
        return;
    }
    if (isEditing() && !hasChanges())
        return;
    const std::optional<QString> description = trimmedOrNone(description_);
    const ProjectWorkflow result =
        workflow_
            ? workflow_->copyWith(
                  {.name = name, .description = description, .sectionId = sectionId_})
            : ProjectWorkflow::create(projectId_, sectionId_, name, description, creationStamp());
    Q_EMIT submitted(result);
    Q_EMIT closeRequested();
}

void ProjectWorkflowDialogController::submitIfReady()
{
    if (canSubmit())
        submit();
}

} // namespace vesk
