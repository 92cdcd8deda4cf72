/*
 * Runs the project settings dialog on a working copy of the project's fields, kept beside a
 * baseline of the stored values. Text, color, icon and section edits touch only the working copy
 * until saveChanges sends them and moves the baseline, or discardChanges restores it. Files are
 * different: uploads and deletions go to the repository at once and take no part in the unsaved
 * state. While the "ai" tab shows files that are not settled, loadFiles, scheduleFilesRefresh and
 * onPollTimer form a loop that reloads the list a limited number of times. Work that waits on the
 * network can outlast the dialog, so it checks that the controller is still there and open before
 * it touches any state.
 */
#include "project_settings_dialog_controller.h"

#include "core/locale/bidi_text.h"
#include "core/network/api_exception.h"
#include "core/network/cancel_token.h"
#include "core/network/connectivity_service.h"
#include "projects/data/project_section_edits.h"
#include "projects_view_model.h"
#include "ui_kit/looks/loading_format.h"
#include "ui_kit/theme/app_colors.h"
#include "workspaces/data/shell_repository.h"

#include <QFileInfo>
#include <QPointer>
#include <QVariantMap>

#include <algorithm>

namespace vesk {

namespace {

// Compares position by position, so the same workflows in another order count as different. A
// workflow field that is not compared here cannot make the dialog read as changed.
bool sameWorkflows(const QList<ProjectWorkflow> &a, const QList<ProjectWorkflow> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const ProjectWorkflow &x = a[i];
        const ProjectWorkflow &y = b[i];
        if (x.id != y.id || x.sectionId != y.sectionId || x.name != y.name ||
            x.description != y.description || x.icon != y.icon)
            return false;
    }
    return true;
}

} // namespace

// Order matters here too: [A, B] against [B, A] is a difference, which makes a reordering
// something to save. Nested workflows are compared as part of their section.
bool sameProjectSections(const QList<ProjectSection> &a, const QList<ProjectSection> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const ProjectSection &x = a[i];
        const ProjectSection &y = b[i];
        if (x.id != y.id || x.name != y.name || x.description != y.description ||
            x.icon != y.icon || !sameWorkflows(x.workflows, y.workflows))
            return false;
    }
    return true;
}

const QStringList &ProjectSettingsDialogController::uploadExtensions()
{
    static const QStringList extensions{QStringLiteral("pdf"), QStringLiteral("txt"),
                                        QStringLiteral("md"),  QStringLiteral("docx"),
                                        QStringLiteral("doc"), QStringLiteral("csv")};
    return extensions;
}

ProjectSettingsDialogController::ProjectSettingsDialogController(ProjectPageServices services,
                                                                 ProjectModel project, bool canEdit,
                                                                 QObject *parent)
    : QObject(parent), services_(std::move(services)), project_(std::move(project)),
      canEdit_(canEdit)
{
    // Single shot, so the next poll is armed only after a load has finished and slow loads cannot
    // pile up.
    pollTimer_.setSingleShot(true);
    connect(&services_.connectivity, &ConnectivityService::isOfflineChanged, this,
            &ProjectSettingsDialogController::changed);
    connect(&pollTimer_, &QTimer::timeout, this, &ProjectSettingsDialogController::onPollTimer);
    // The baseline is filled first and the working copy taken from it, so the dialog opens without
    // unsaved changes.
    resetBaseline(project_);
    name_ = baseName_;
    description_ = baseDescription_;
    systemPrompt_ = baseSystemPrompt_;
    color_ = baseColor_;
    icon_ = baseIcon_;
    sections_ = baseSections_;
}

ProjectSettingsDialogController::~ProjectSettingsDialogController()
{
    close();
}

// Missing texts become empty strings and a null section list becomes an empty one, so the
// comparisons need no case for absent values. It changes only the baseline; the constructor,
// saveChanges and discardChanges decide what happens to the editors.
void ProjectSettingsDialogController::resetBaseline(const ProjectModel &project)
{
    baseName_ = project.name;
    baseDescription_ = project.description.value_or(QString());
    baseSystemPrompt_ = project.systemPrompt.value_or(QString());
    baseColor_ = project.color;
    baseIcon_ = project.icon;
    baseSections_ = project.sections ? *project.sections : QList<ProjectSection>();
}

// Taking the right away keeps the edits made so far but freezes them, since the setters and
// saveChanges check canEdit_ themselves.
void ProjectSettingsDialogController::setCanEdit(bool canEdit)
{
    if (canEdit_ == canEdit)
        return;
    canEdit_ = canEdit;
    Q_EMIT changed();
}

void ProjectSettingsDialogController::setName(const QString &text)
{
    if (!canEdit_ || name_ == text)
        return;
    name_ = text;
    Q_EMIT changed();
}

void ProjectSettingsDialogController::setDescription(const QString &text)
{
    if (!canEdit_ || description_ == text)
        return;
    description_ = text;
    Q_EMIT changed();
}

void ProjectSettingsDialogController::setSystemPrompt(const QString &text)
{
    if (!canEdit_ || systemPrompt_ == text)
        return;
    systemPrompt_ = text;
    Q_EMIT changed();
}

void ProjectSettingsDialogController::setColor(const std::optional<QColor> &color)
{
    if (!canEdit_ || color_ == color)
        return;
    color_ = color;
    Q_EMIT changed();
}

void ProjectSettingsDialogController::setIcon(const std::optional<QString> &icon)
{
    if (!canEdit_ || icon_ == icon)
        return;
    icon_ = icon;
    Q_EMIT changed();
}

void ProjectSettingsDialogController::selectTab(const QString &key)
{
    static const QStringList tabs{QStringLiteral("general"), QStringLiteral("ai"),
                                  QStringLiteral("sections"), QStringLiteral("workflows")};
    // An unknown key only shows the notice and leaves the current tab and its polling alone.
    if (!tabs.contains(key)) {
        services_.toastKey("project_settings.coming_soon", ColorRole::Info);
        return;
    }
    if (tab_ == key)
        return;
    tab_ = key;
    Q_EMIT changed();
    // Returning to the file tab resumes polling with the count used so far; only refreshFiles and
    // a finished upload set it back to zero. A load still running when the tab is left cannot arm
    // the timer, because scheduleFilesRefresh checks the tab again.
    if (tab_ == QLatin1String("ai"))
        scheduleFilesRefresh();
    else
        pollTimer_.stop();
}

void ProjectSettingsDialogController::tapAdvancedFeatures()
{
    services_.toastKey("project_settings.coming_soon", ColorRole::Info);
}

// Both sides are trimmed, as the editors keep outer spaces after a save: "Foo " in the field
// against a stored "Foo" reads as saved.
bool ProjectSettingsDialogController::hasUnsavedChanges() const
{
    return name_.trimmed() != baseName_.trimmed() ||
           description_.trimmed() != baseDescription_.trimmed() ||
           systemPrompt_.trimmed() != baseSystemPrompt_.trimmed() || color_ != baseColor_ ||
           icon_ != baseIcon_ || !sameProjectSections(sections_, baseSections_);
}

// Sends a copy of the project with the edits applied and moves the baseline only once the save has
// succeeded. After a failure the edits stay in place, still unsaved, and can be sent again.
QCoro::Task<> ProjectSettingsDialogController::saveChanges()
{
    if (!canEdit_ || saving_ || !hasUnsavedChanges())
        co_return;
    ProjectModel::Changes changes;
    const QString trimmedName = name_.trimmed();
    // A project is never sent with a blank name by this method: an emptied field falls back to the
    // name it had.
    changes.name = trimmedName.isEmpty() ? project_.name : trimmedName;
    changes.color = color_;
    changes.icon = icon_;
    changes.sectionsAndWorkflowsEnabled = false;
    changes.sections = std::make_shared<const QList<ProjectSection>>(sections_);
    ProjectModel changed = project_.copyWith(changes);
    // Set directly: an emptied text is saved as empty, where a copy would keep the old one.
    changed.description = description_.trimmed();
    changed.systemPrompt = systemPrompt_.trimmed();

    saving_ = true;
    // The local variable changed hides the signal of the same name, hence this->.
    Q_EMIT this->changed();
    QPointer<ProjectSettingsDialogController> self(this);
    try {
        co_await services_.viewModel.saveProject(changed);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        // The controller may have been destroyed during the wait, so self has to be checked before
        // any member is used.
        if (!isShown(self))
            co_return;
        saving_ = false;
        services_.errorToast(error);
        Q_EMIT this->changed();
        co_return;
    }
    if (!isShown(self))
        co_return;
    saving_ = false;
    project_ = changed;
    // The baseline becomes what was sent, not what the editors hold now. If "A" was sent and the
    // description has since grown to "AB", it still reads as unsaved.
    resetBaseline(changed);
    // The editors keep what the user typed; only the stored name of an emptied name field
    // comes back into it, so that the saved state reads as saved.
    if (trimmedName.isEmpty())
        name_ = baseName_;
    Q_EMIT this->changed();
    services_.toastKey("project_settings.saved_success", ColorRole::Success);
}

// Brings back the fields and sections of the last baseline. Uploaded and deleted files are not
// undone.
void ProjectSettingsDialogController::discardChanges()
{
    name_ = baseName_;
    description_ = baseDescription_;
    systemPrompt_ = baseSystemPrompt_;
    color_ = baseColor_;
    icon_ = baseIcon_;
    sections_ = baseSections_;
    Q_EMIT changed();
}

// Fetches the whole file list and then lets scheduleFilesRefresh decide whether another poll is
// due. One load runs at a time; a call made during a load returns without waiting for it.
QCoro::Task<> ProjectSettingsDialogController::loadFiles()
{
    if (project_.id.isEmpty() || loadingFiles_ || !open_)
        co_return;
    loadingFiles_ = true;
    loadError_.reset();
    Q_EMIT changed();
    QPointer<ProjectSettingsDialogController> self(this);
    try {
        const QList<ProjectFile> files =
            co_await services_.repository.getProjectFiles(project_.id, project_.workspaceId);
        if (!isShown(self))
            co_return;
        files_ = files;
        loadingFiles_ = false;
        Q_EMIT changed();
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!isShown(self))
            co_return;
        loadingFiles_ = false;
        loadError_ = services_.errorText(error);
        Q_EMIT changed();
        // Returning here skips scheduleFilesRefresh, so a failed load ends the polling instead of
        // repeating the error. The files loaded earlier stay listed.
        co_return;
    }
    scheduleFilesRefresh();
}

QCoro::Task<> ProjectSettingsDialogController::refreshFiles()
{
    // Checked before the count is reset, so a refresh asked for during a load does not renew the
    // poll allowance.
    if (loadingFiles_)
        co_return;
    pollCount_ = 0;
    co_await loadFiles();
}

// Uploads one file at a time. pendingFile_ is cleared only on success, so after a failure or a
// cancel a call with retry set can send the same file again without a new path.
QCoro::Task<> ProjectSettingsDialogController::uploadFile(std::optional<QString> path, bool retry)
{
    if (project_.id.isEmpty() || uploading_ || !open_ || !canEdit_)
        co_return;
    // A retry prefers the remembered file over the path; with nothing remembered it uses the path
    // like a first attempt.
    std::optional<QString> chosen = (retry && pendingFile_) ? pendingFile_ : path;
    if (!chosen || chosen->isEmpty())
        co_return;
    const QFileInfo info(*chosen);
    const QString fileName = info.fileName();
    auto token = std::make_shared<CancelToken>();
    // The token is shared: the member lets cancelUpload and close reach it, while this coroutine
    // and the progress callback keep their own hold on it after the member is cleared.
    cancelToken_ = token;
    uploading_ = true;
    pendingFile_ = *chosen;
    uploadError_.reset();
    uploadProgress_.reset();
    bytesSent_ = 0;
    bytesTotal_ = 0;
    uploadingFileName_ = fileName;
    Q_EMIT changed();

    QPointer<ProjectSettingsDialogController> self(this);
    // The captured references stay valid because the locals live in the coroutine's frame. self is
    // tested first, since the other steps use members. Only this upload's own token is cleared,
    // and a closed dialog gets no changed signal.
    const auto finish = [&] {
        if (!self)
            return;
        if (cancelToken_ == token)
            cancelToken_.reset();
        if (open_) {
            uploading_ = false;
            Q_EMIT changed();
        }
    };
    try {
        // Thrown inside the try so that an empty file takes the same path as a failed upload:
        // error text, toast and a file kept for retry.
        if (info.exists() && info.size() == 0)
            throw ApiException(QStringLiteral("Empty file"));
        // Captures self rather than this, because progress can still be reported after the
        // controller is gone. Reports after a close or a cancel are dropped.
        const auto onProgress = [self, token](qint64 sent, qint64 total) {
            if (!self || !self->open_ || token->isCancelled())
                return;
            self->bytesSent_ = sent;
            // With 512 of 2048 bytes sent the progress is 0.25. A total below 1 means the size is
            // not known, so the ratio is cleared instead of dividing by it, and the clamp keeps a
            // count beyond the total at 1.0.
            self->bytesTotal_ = total >= 1 ? total : 0;
            if (total >= 1)
                self->uploadProgress_ = std::clamp(double(sent) / double(total), 0.0, 1.0);
            else
                self->uploadProgress_.reset();
            Q_EMIT self->changed();
        };
        const ProjectFile created = co_await services_.repository.uploadProjectFile(
            project_.id, *chosen, fileName, project_.workspaceId, token, onProgress);
        if (!isShown(self)) {
            finish();
            co_return;
        }
        files_.prepend(created);
        pendingFile_.reset();
        uploading_ = false;
        // A new file gets the full number of polls, even if earlier ones had used them up.
        pollCount_ = 0;
        Q_EMIT changed();
        scheduleFilesRefresh();
        services_.toastKey("project_settings.file_upload_success", ColorRole::Success);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (isShown(self)) {
            uploading_ = false;
            // A cancel by the user is not an error, so it shows neither text nor toast.
            if (token->isCancelled()) {
                uploadError_.reset();
            } else {
                uploadError_ = services_.errorText(error);
                services_.errorToast(error);
            }
            Q_EMIT changed();
        }
    }
    finish();
}

// Only signals the token. The upload state is reset by uploadFile once its wait ends, so
// uploading_ can stay true for a moment after this call.
void ProjectSettingsDialogController::cancelUpload()
{
    if (cancelToken_)
        cancelToken_->cancel();
}

// Takes the file by value because files_ can be replaced by a load while the request is under way.
QCoro::Task<> ProjectSettingsDialogController::deleteFile(ProjectFile file)
{
    if (project_.id.isEmpty() || !open_ || !canEdit_)
        co_return;
    deletingFileId_ = file.id;
    Q_EMIT changed();
    QPointer<ProjectSettingsDialogController> self(this);
    try {
        co_await services_.repository.deleteProjectFile(project_.id, file.id, project_.workspaceId);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!isShown(self))
            co_return;
        deletingFileId_.reset();
        Q_EMIT changed();
        services_.errorToast(error);
        co_return;
    }
    if (!isShown(self))
        co_return;
    // Matched by id, not by position, as the list may have been reloaded during the wait. After a
    // failed request the row stays.
    files_.removeIf([&](const ProjectFile &entry) { return entry.id == file.id; });
    deletingFileId_.reset();
    Q_EMIT changed();
    services_.toastKey("project_settings.file_delete_success", ColorRole::Success);
}

// Arms one more poll if the dialog is open on the file tab, online, below kMaxPolls, and at least
// one file is not settled. Stopping the timer first means that a call which finds no reason to
// poll also ends a pending one.
void ProjectSettingsDialogController::scheduleFilesRefresh()
{
    pollTimer_.stop();
    if (!open_ || tab_ != QLatin1String("ai") || pollCount_ >= kMaxPolls)
        return;
    if (services_.connectivity.isOffline())
        return;
    const bool unsettled = std::any_of(files_.cbegin(), files_.cend(),
                                       [](const ProjectFile &file) { return !file.isSettled(); });
    if (unsettled)
        pollTimer_.start(pollInterval_);
}

void ProjectSettingsDialogController::onPollTimer()
{
    if (!open_ || tab_ != QLatin1String("ai"))
        return;
    // A poll that fires offline loads nothing; the next online load arms it again.
    if (services_.connectivity.isOffline())
        return;
    // Counted before the load, so the loop ends after kMaxPolls rounds even when a file never
    // settles.
    ++pollCount_;
    loadFiles();
}

// No color gives an invalid QVariant, which QML sees as undefined.
QVariant ProjectSettingsDialogController::colorVariant() const
{
    return color_ ? QVariant(*color_) : QVariant();
}

void ProjectSettingsDialogController::setColorVariant(const QVariant &color)
{
    // An empty variant and a value that is not a valid color both clear the choice, so undefined
    // coming from QML means no color.
    const QColor value = color.value<QColor>();
    setColor(color.isValid() && value.isValid() ? std::optional<QColor>(value) : std::nullopt);
}

QVariant ProjectSettingsDialogController::iconVariant() const
{
    return icon_ ? QVariant(*icon_) : QVariant();
}

void ProjectSettingsDialogController::setIconVariant(const QVariant &icon)
{
    const QString key = icon.toString();
    setIcon(key.isEmpty() ? std::nullopt : std::optional<QString>(key));
}

QVariantList ProjectSettingsDialogController::fileRows() const
{
    QVariantList rows;
    for (const ProjectFile &file : files_) {
        // The default 2 stands for neither finished nor failed. Both stages must be ready for 0,
        // while one failure is enough for 1: processing ready with embedding failed gives 1,
        // processing ready with embedding still open gives 2.
        int status = 2;
        if (file.processingStatus == ProjectFileProcessingStatus::ready &&
            file.embeddingStatus == ProjectFileEmbeddingStatus::ready)
            status = 0;
        else if (file.processingStatus == ProjectFileProcessingStatus::failed ||
                 file.embeddingStatus == ProjectFileEmbeddingStatus::failed)
            status = 1;
        rows.append(QVariantMap{{QStringLiteral("id"), file.id},
                                {QStringLiteral("name"), isolatedText(file.fileName)},
                                {QStringLiteral("sizeText"), formatByteSize(file.fileSize)},
                                {QStringLiteral("status"), status}});
    }
    return rows;
}

QVariant ProjectSettingsDialogController::progressVariant() const
{
    return uploadProgress_ ? QVariant(*uploadProgress_) : QVariant();
}

// Gives the name without its folder, and keeps giving it after a failed or cancelled upload, until
// a later one succeeds.
QString ProjectSettingsDialogController::pendingFileName() const
{
    return pendingFile_ ? QFileInfo(*pendingFile_).fileName() : QString();
}

bool ProjectSettingsDialogController::isOffline() const
{
    return services_.connectivity.isOffline();
}

void ProjectSettingsDialogController::upload(const QUrl &file)
{
    // The upload reads from a path on disk, so a URL that is not a local file is ignored.
    if (file.isEmpty() || !file.isLocalFile())
        return;
    uploadFile(file.toLocalFile());
}

void ProjectSettingsDialogController::removeFile(const QString &fileId)
{
    for (const ProjectFile &file : files_)
        if (file.id == fileId) {
            deleteFile(file);
            // Return at once: deleteFile may already have changed files_, and going on with the
            // loop would use it after that.
            return;
        }
}

void ProjectSettingsDialogController::close()
{
    // Set before the cancel, so that code woken by cancelling, such as finish in uploadFile,
    // already finds the dialog closed. The destructor calls this as well.
    open_ = false;
    pollTimer_.stop();
    // A file still on its way was for this dialog; once it is closed nobody waits for it, and
    // it must not land in the project behind the user's back.
    if (cancelToken_)
        cancelToken_->cancel(QStringLiteral("Project settings closed"));
}

// Section and workflow edits all go through here, so each one emits changed. The list is taken by
// value because callers build it from sections_ itself.
void ProjectSettingsDialogController::replaceSections(QList<ProjectSection> sections)
{
    sections_ = std::move(sections);
    Q_EMIT changed();
}

// An empty id opens a dialog for a new section, a known id one for editing. The result is null
// without the right to edit, after closing, or for an unknown id, so a stale id never turns into a
// new section. The dialog belongs to owner.
ProjectSectionDialogController *
ProjectSettingsDialogController::newSectionDialog(const QString &sectionId, QObject *owner)
{
    if (!canEdit_ || !open_)
        return nullptr;
    std::optional<ProjectSection> section;
    if (!sectionId.isEmpty()) {
        const auto found = std::find_if(sections_.cbegin(), sections_.cend(),
                                        [&](const ProjectSection &s) { return s.id == sectionId; });
        if (found == sections_.cend())
            return nullptr;
        section = *found;
    }
    const bool editing = section.has_value();
    auto *dialog =
        new ProjectSectionDialogController(services_, project_.id, std::move(section), owner);
    // The result is applied to the sections as they are at submit time, not as they were when the
    // dialog opened. With this as context, the connection ends with the controller even if owner
    // keeps the dialog alive.
    connect(dialog, &ProjectSectionDialogController::submitted, this,
            [this, editing](const ProjectSection &result) {
                if (!open_)
                    return;
                replaceSections(editing ? withSectionReplaced(sections_, result)
                                        : withSectionAdded(sections_, result));
            });
    return dialog;
}

ProjectWorkflowDialogController *
ProjectSettingsDialogController::newWorkflowDialog(const QString &workflowId, QObject *owner)
{
    if (!canEdit_ || !open_)
        return nullptr;
    std::optional<ProjectWorkflow> workflow;
    if (!workflowId.isEmpty()) {
        for (const ProjectSection &s : std::as_const(sections_)) {
            for (const ProjectWorkflow &w : s.workflows) {
                // The first match wins; the test on workflow keeps a later duplicate id from
                // replacing it.
                if (w.id == workflowId && !workflow)
                    workflow = w;
            }
        }
        if (!workflow)
            return nullptr;
    }
    const bool editing = workflow.has_value();
    // Read before workflow is moved into the dialog. For a new workflow it is empty, so the dialog
    // preselects the first section, if there is one.
    const QString presetSection = editing ? workflow->sectionId : QString();
    auto *dialog = new ProjectWorkflowDialogController(services_, project_.id, sections_,
                                                       std::move(workflow), presetSection, owner);
    connect(dialog, &ProjectWorkflowDialogController::submitted, this,
            [this, editing](const ProjectWorkflow &result) {
                if (!open_)
                    return;
                replaceSections(editing ? withWorkflowEdited(sections_, result)
                                        : withWorkflowAdded(sections_, result));
            });
    return dialog;
}

// Removes the section from the working copy only: discardChanges brings it back, and saveChanges
// makes the removal lasting.
void ProjectSettingsDialogController::deleteSection(const QString &sectionId)
{
    if (!canEdit_ || !open_)
        return;
    replaceSections(withSectionRemoved(sections_, sectionId));
}

void ProjectSettingsDialogController::deleteWorkflow(const QString &workflowId)
{
    if (!canEdit_ || !open_)
        return;
    replaceSections(withWorkflowRemoved(sections_, workflowId));
}

QVariantList ProjectSettingsDialogController::sectionRows() const
{
    QVariantList rows;
    for (const ProjectSection &s : sections_) {
        rows.append(QVariantMap{
            {QStringLiteral("id"), s.id},
            {QStringLiteral("name"), isolatedText(s.name)},
            {QStringLiteral("description"), isolatedText(s.description.value_or(QString()))},
            {QStringLiteral("workflowCount"), int(s.workflows.size())}});
    }
    return rows;
}

// Flattens the nested lists in section order. Sections with 2, 0 and 1 workflows give three rows,
// the empty one adding none. The section's id and name come from the section that holds the
// workflow, not from the workflow's own sectionId.
QVariantList ProjectSettingsDialogController::workflowRows() const
{
    QVariantList rows;
    for (const ProjectSection &s : sections_) {
        for (const ProjectWorkflow &w : s.workflows) {
            rows.append(QVariantMap{
                {QStringLiteral("id"), w.id},
                {QStringLiteral("sectionId"), s.id},
                {QStringLiteral("sectionName"), isolatedText(s.name)},
                {QStringLiteral("name"), isolatedText(w.name)},
                {QStringLiteral("description"), isolatedText(w.description.value_or(QString()))}});
        }
    }
    return rows;
}

} // namespace vesk
