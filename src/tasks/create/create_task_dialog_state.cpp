/*
 * Holds what the user stages for a task that does not exist yet (checklist items, file copies, a
 * reminder) beside a form kept by a view model, and turns both into a task on submit. Form setters
 * pass on to the view model, whose stateChanged signal is relayed as changed(), so the properties
 * need one notification for both sources. Files go through stageFiles(), a worker thread and
 * copyFinished(), and submitTask() refuses to start while a copy is running. The submit sequence
 * copies the staged data before its first wait, then works from that copy and touches the dialog
 * only while a QPointer says it lives.
 */
#include "create_task_dialog_state.h"

#include "core/i18n/translation_service.h"
#include "task_creation_shell_access.h"
#include "task_creation_view_model.h"
#include "tasks/board/task_board_rules.h"
#include "tasks/data/task_repository.h"
#include "tasks/data/task_wire_enums.h"
#include "tasks/reminders/task_date_picks.h"
#include "tasks/reminders/task_reminder_scheduler.h"
#include "ui_kit/theme/app_colors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QPointer>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <atomic>

namespace vesk {

namespace {

// Everything the steps after the create request need, copied out of the dialog so that they
// finish when it has gone.
struct CreatedTaskFollowUp
{
    // Set only once the create request has succeeded; the later steps take the task's id and title
    // from it.
    TaskItem task;
    QString workspaceId;
    QString userId;
    // The shell's project at the submit, not the one chosen in the form. Without it the board
    // reload is skipped.
    std::optional<QString> selectedProject;
    QList<TaskChecklistItem> checklist;
    // Paths of the private copies, not of the files the user picked.
    QStringList filePaths;
    // Shared ownership: QTemporaryDir deletes its folder when the last owner goes, so this keeps
    // the copies on disk for the upload even if the dialog is destroyed first.
    std::shared_ptr<QTemporaryDir> staging;
    std::optional<QDateTime> reminder;
    // The reminders' session at the submit: a sign-out meanwhile arms nothing.
    quint64 reminderSession = 0;
};

} // namespace

CreateTaskDialogState::CreateTaskDialogState(CreateTaskDialogServices services, QObject *parent)
    : QObject(parent), services_(std::move(services))
{
    // Signal to signal: this is why the setters that only forward to the form emit nothing
    // themselves.
    connect(&services_.form, &TaskCreationViewModel::stateChanged, this,
            &CreateTaskDialogState::changed);
}

CreateTaskDialogState::~CreateTaskDialogState() = default;

QString CreateTaskDialogState::translated(const char *key) const
{
    return services_.translations.translate(QString::fromLatin1(key));
}

// Does nothing without a showToast callback or with an empty text, so callers need not check
// either. submitTask() uses its own lambda instead, because this object may be gone by then.
void CreateTaskDialogState::toast(const QString &text, int colorRole) const
{
    if (services_.showToast && !text.isEmpty())
        services_.showToast(text, colorRole);
}

void CreateTaskDialogState::open(std::optional<QString> boardId, std::optional<QString> columnId,
                                 std::optional<QString> projectId)
{
    open_ = true;
    services_.form.build();
    services_.form.loadMetadata(std::move(boardId), std::move(columnId), std::move(projectId));
}

void CreateTaskDialogState::markClosed()
{
    // Only the flag changes. A running submitTask() goes on and reads the flag after its waits; it
    // then withholds the create error, the success toast and created(), while the warnings about
    // its later steps still appear.
    open_ = false;
}

// Takes any moment, a past one too: the check against the clock sits in pickReminder().
void CreateTaskDialogState::setReminder(const std::optional<QDateTime> &reminder)
{
    reminder_ = reminder;
    Q_EMIT changed();
}

bool CreateTaskDialogState::addChecklistItem(const QString &title)
{
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty())
        return false;
    // Ids are "temp_" and the time in milliseconds; two items added within one millisecond
    // would share one, and a toggle or removal by id would then reach both: a later item
    // takes the next free millisecond.
    lastChecklistStamp_ = std::max(QDateTime::currentMSecsSinceEpoch(), lastChecklistStamp_ + 1);
    // With the last stamp at 5000 and the clock still at 5000, max(5000, 5001) gives the id
    // "temp_5001". The id serves only the dialog: submitTask() sends the title and uses the id it
    // gets back.
    checklist_.append(TaskChecklistItem{
        .id = QStringLiteral("temp_") + QString::number(lastChecklistStamp_), .title = trimmed});
    Q_EMIT changed();
    return true;
}

void CreateTaskDialogState::toggleChecklistItem(int index)
{
    // QList does not check an index in release builds, so one outside 0 to size - 1 is dropped
    // here, without a changed().
    if (index < 0 || index >= checklist_.size())
        return;
    checklist_[index].isDone = !checklist_[index].isDone;
    Q_EMIT changed();
}

void CreateTaskDialogState::removeChecklistItem(int index)
{
    if (index < 0 || index >= checklist_.size())
        return;
    checklist_.removeAt(index);
    Q_EMIT changed();
}

int CreateTaskDialogState::doneChecklistCount() const
{
    int done = 0;
    for (const TaskChecklistItem &item : checklist_)
        done += item.isDone ? 1 : 0;
    return done;
}

// Made on first use and shared by the files staged later, so a dialog without files leaves nothing
// on disk. On failure the answer is null and staging_ stays empty, so a later call tries again.
// The pointer belongs to staging_; callers must not delete it.
QTemporaryDir *CreateTaskDialogState::stagingDir()
{
    if (!staging_) {
        // mkdtemp underneath: a fresh name, created exclusively, owner-only access.
        auto dir = std::make_shared<QTemporaryDir>(QDir::tempPath() +
                                                   QStringLiteral("/vesk-task-files-XXXXXX"));
        if (!dir->isValid())
            return nullptr;
        staging_ = std::move(dir);
    }
    return staging_.get();
}

QString CreateTaskDialogState::stagingFolder() const
{
    return staging_ ? staging_->path() : QString();
}

int CreateTaskDialogState::stageFiles(const QStringList &localPaths)
{
    int staged = 0;
    for (const QString &source : localPaths) {
        const QFileInfo info(source);
        // isFile() is false for folders and for paths that do not exist. It follows symbolic
        // links, so a link to a file is accepted.
        if (source.isEmpty() || !info.isFile())
            continue;
        // Duplicates are compared by absolute path, so a relative and a full path to one file
        // match. Links are not resolved: a link and its target count as two files. files_ grows
        // inside the loop, so a path given twice in one call is caught as well.
        const QString absolute = info.absoluteFilePath();
        bool known = false;
        for (const StagedFile &file : std::as_const(files_))
            known = known || file.sourcePath == absolute;
        if (known)
            continue;
        QTemporaryDir *dir = stagingDir();
        // Without the private folder there is nowhere to copy to, so the loop ends instead of
        // trying again for each remaining path.
        if (!dir)
            break;
        // One sub-folder per file keeps two files of the same name apart.
        const QString folder = dir->filePath(QString::number(++stagedCount_));
        // The counter only grows, also when mkdir() fails or a file is removed later, so no folder
        // number comes back. Two files named report.pdf become 1/report.pdf and 2/report.pdf.
        if (!QDir().mkdir(folder))
            continue;
        const QString copy = folder + QLatin1Char('/') + info.fileName();
        // Listed before the copy starts and already marked as preparing, so canCreate() is false
        // from this moment and copyFinished() has an entry to find.
        files_.append(StagedFile{info.fileName(), copy, absolute, true});
        ++staged;
        // A large file would hold the dialog still while it is copied: the copy runs on a
        // thread of its own. The thread keeps the folder alive; its answer reaches this state
        // on the UI thread only while the state lives.
        auto copied = std::make_shared<std::atomic_bool>(false);
        // The lambda holds copies of what it uses and never touches this object, so it may outlast
        // the dialog. The shared flag carries the result over: finished() comes after the lambda
        // has returned, so the slot reads the final value.
        QThread *worker = QThread::create([absolute, copy, copied, keep = staging_] {
            copied->store(QFile::copy(absolute, copy));
        });
        // With this object as the context, the slot is queued to its thread, where files_ may be
        // changed without a lock, and the connection ends when the object is destroyed.
        connect(worker, &QThread::finished, this,
                [this, copy, copied] { copyFinished(copy, copied->load()); });
        // The thread has no parent, so it must delete itself. Its own connection does so even when
        // the dialog is gone.
        connect(worker, &QThread::finished, worker, &QObject::deleteLater);
        // Started only after both connections are made, so a very short copy cannot finish
        // unheard.
        worker->start();
    }
    // One signal for the whole call; each copy reports later through copyFinished().
    if (staged > 0)
        Q_EMIT changed();
    return staged;
}

void CreateTaskDialogState::copyFinished(const QString &copyPath, bool copied)
{
    // Looks the entry up by its copy path, because indexes may have shifted while the copy ran.
    // The numbered sub-folder makes that path unique.
    for (qsizetype i = 0; i < files_.size(); ++i) {
        if (files_.at(i).path != copyPath)
            continue;
        if (copied)
            files_[i].preparing = false;
        else
            files_.removeAt(i);
        Q_EMIT changed();
        return;
    }
    // Removed while it was copied.
    QFile::remove(copyPath);
}

// An entry leaves this state in copyFinished(), marked ready or taken out, or when the user
// removes it, so a failed copy does not block creating for good.
bool CreateTaskDialogState::isPreparingFiles() const
{
    for (const StagedFile &file : files_)
        if (file.preparing)
            return true;
    return false;
}

int CreateTaskDialogState::stageDroppedFiles(const QStringList &paths)
{
    QStringList local;
    for (QString path : paths) {
        if (path.startsWith(QLatin1String("file://")))
            path = QUrl(path).toLocalFile();
        // The explicit replace works on every platform, whereas fromNativeSeparators() changes
        // backslashes only on Windows.
        local.append(QDir::fromNativeSeparators(path.replace(QLatin1Char('\\'), QLatin1Char('/'))));
    }
    return stageFiles(local);
}

void CreateTaskDialogState::removeFile(int index)
{
    if (index < 0 || index >= files_.size())
        return;
    // Deletes the private copy, never the user's original. If the copy is still being written,
    // copyFinished() finds no entry for it and deletes the file then.
    QFile::remove(files_.at(index).path);
    files_.removeAt(index);
    Q_EMIT changed();
}

bool CreateTaskDialogState::canCreate() const
{
    // submitTask() checks this as well, so every caller is held to the same conditions. Choices
    // that are still loading do not block creating; only failed ones do.
    const TaskCreationMetadata &form = services_.form.state();
    return !form.title.trimmed().isEmpty() && !form.metadataFailed && !form.isSubmitting &&
           !isPreparingFiles();
}

bool CreateTaskDialogState::canCancel() const
{
    return !services_.form.state().isSubmitting;
}

bool CreateTaskDialogState::canDismiss() const
{
    const TaskCreationMetadata &form = services_.form.state();
    if (form.isSubmitting)
        return false;
    // The priority counts as input only when it differs from medium. The chosen project and column
    // are left out, so changing just those still lets the dialog be dismissed.
    const bool hasInput =
        !form.title.trimmed().isEmpty() || !form.description.trimmed().isEmpty() ||
        !files_.isEmpty() || !checklist_.isEmpty() || reminder_ || !form.assigneeIds.isEmpty() ||
        form.priority != TaskPriority::medium || form.dueDate || !form.labelIds.isEmpty();
    return !hasInput;
}

// The label is taken by value because a reference parameter of a coroutine can dangle once it is
// suspended.
QCoro::Task<bool> CreateTaskDialogState::updateTag(TaskLabel label)
{
    // The wait may outlast this object, so its members are used afterwards only if the pointer is
    // still set. The result is returned either way.
    QPointer<CreateTaskDialogState> self(this);
    const bool updated = co_await services_.form.updateLabel(std::move(label));
    if (!updated && self)
        toast(translated("tasks.error_update_tag"), ColorRole::Error);
    co_return updated;
}

QCoro::Task<bool> CreateTaskDialogState::deleteTag(QString labelId)
{
    QPointer<CreateTaskDialogState> self(this);
    const bool deleted = co_await services_.form.deleteLabel(std::move(labelId));
    if (!deleted && self)
        toast(translated("tasks.error_delete_tag"), ColorRole::Error);
    co_return deleted;
}

// Steps run in order: create request, checklist, upload, reloads, reminder, closing. A failed
// create request ends the sequence; a refused checklist item or upload only becomes a warning. The
// reloads come after checklist and files so that the refreshed lists can include them.
QCoro::Task<std::optional<TaskItem>> CreateTaskDialogState::submitTask()
{
    if (!canCreate())
        co_return std::nullopt;
    QPointer<CreateTaskDialogState> self(this);
    // Everything below may outlive the dialog: keep what it uses. The shell is the window's
    // and may go with it, so what the follow-up needs of it is read before the first wait.
    TaskRepository &repository = services_.repository;
    const TranslationService &translations = services_.translations;
    // References and a raw pointer keep nothing alive: the repository, the translations and the
    // scheduler must outlast the whole sequence.
    TaskReminderScheduler *reminders = services_.reminders;
    const auto reloadFeed = services_.reloadFeed;
    const auto reloadBoards = services_.reloadBoards;
    const auto showToast = services_.showToast;
    // Replaces translated() and toast(), which need this object. The callback is captured by value
    // for the same reason.
    const auto say = [&translations, showToast](const char *key, int role,
                                                const QStringList &args = {}) {
        if (showToast)
            showToast(translations.translate(QString::fromLatin1(key), args), role);
    };

    CreatedTaskFollowUp follow;
    // A copy of the list, so edits made in the dialog during the request do not reach this task.
    follow.checklist = checklist_;
    for (const StagedFile &file : std::as_const(files_))
        follow.filePaths.append(file.path);
    follow.staging = staging_;
    follow.reminder = reminder_;
    if (reminders)
        follow.reminderSession = reminders->session();
    follow.workspaceId = services_.shell.currentWorkspaceId().value_or(QString());
    const std::optional<TaskUser> user = services_.shell.currentUser();
    follow.userId = user ? user->id : QString();
    follow.selectedProject = services_.shell.selectedProjectId();
    // The form is an object of its own, not owned by this state, so its lifetime is watched
    // separately.
    QPointer<TaskCreationViewModel> form(&services_.form);

    const std::optional<TaskItem> created = co_await services_.form.submit();
    if (!created) {
        // Nothing was created, so there is nothing to follow up. The staged items, files and
        // reminder stay in place for another try.
        if (self && self->open_ && form) {
            const std::optional<QString> error = form->state().error;
            if (error && !error->isEmpty() && showToast)
                showToast(*error, ColorRole::Error);
        }
        co_return std::nullopt;
    }
    follow.task = *created;

    // Each item on its own, so one refusal does not cost the others.
    QStringList failedItems;
    for (const TaskChecklistItem &item : std::as_const(follow.checklist)) {
        try {
            const TaskChecklistItem added = co_await repository.addChecklistItem(
                follow.task.id, item.title, follow.workspaceId);
            // Adding sends only the title, so an item ticked in the dialog needs a second request,
            // with the id from the answer instead of the "temp_" one.
            if (item.isDone)
                co_await repository.setChecklistItemDone(added.id, true, follow.workspaceId);
        } catch (...) {
            failedItems.append(item.title);
        }
    }
    if (!failedItems.isEmpty()) {
        // The names are joined with the language's own comma.
        const QString comma =
            translations.isRightToLeft() ? QStringLiteral("، ") : QStringLiteral(", ");
        // One toast for all refused items: "Milk" and "Bread" give the argument "Milk, Bread", or
        // the Arabic comma in a right-to-left language.
        say("tasks.checklist_items_failed", ColorRole::Warning, {failedItems.join(comma)});
    }

    if (!follow.filePaths.isEmpty()) {
        bool uploaded = true;
        try {
            // The whole list goes in one call, so a failure gives one warning without file names.
            co_await repository.uploadAttachments(follow.task.id, follow.filePaths,
                                                  follow.workspaceId);
        } catch (...) {
            uploaded = false;
        }
        // The copies are not needed any more, whatever the upload did.
        if (follow.staging)
            follow.staging->remove();
        if (!uploaded)
            say("tasks.attachment_upload_failed", ColorRole::Warning);
    }

    if (reloadFeed)
        reloadFeed();
    // The board is reloaded for the project that was selected at the submit, even if another has
    // been selected since.
    if (follow.selectedProject && reloadBoards)
        reloadBoards(*follow.selectedProject);

    if (follow.reminder && reminders) {
        // Comes this late because it needs the new task's id and title.
        const bool scheduled = co_await reminders->schedule(
            follow.reminder,
            translations.translate(QStringLiteral("tasks.reminder_notification_title")),
            follow.task.id, follow.task.title, follow.userId, follow.workspaceId,
            follow.reminderSession);
        if (!scheduled)
            say("tasks.reminder_schedule_failed", ColorRole::Warning);
    }

    // The staged data is cleared before created() is emitted, so a slot that reads this state
    // finds none left. Such a slot may also destroy the dialog, so only the follow-up copy is used
    // after the signal.
    if (self && self->open_) {
        say("tasks.create_task_success", ColorRole::Success);
        self->files_.clear();
        self->checklist_.clear();
        self->reminder_.reset();
        Q_EMIT self->created(follow.task.id);
    }
    co_return follow.task;
}

namespace {

// T needs a toJson() that gives a JSON object; as variant maps, its fields can be read by name in
// QML.
template <typename T> QVariantList jsonList(const QList<T> &items)
{
    QVariantList list;
    for (const T &item : items)
        list.append(item.toJson().toVariantMap());
    return list;
}

} // namespace

QVariantMap CreateTaskDialogState::formMap() const
{
    const TaskCreationMetadata &form = services_.form.state();
    // Projects are written field by field, unlike the other lists. The colour loses its alpha and
    // is upper-cased, as in "#2590B8", or is "" when the project has none.
    QVariantList projects;
    for (const ProjectModel &project : form.projects)
        projects.append(QVariantMap{
            {QStringLiteral("id"), project.id},
            {QStringLiteral("name"), project.name},
            {QStringLiteral("icon"), project.icon.value_or(QString())},
            {QStringLiteral("color"),
             project.color ? project.color->name(QColor::HexRgb).toUpper() : QString()}});
    // Absent optional values become "", so QML gets a string for every such field.
    return {{QStringLiteral("title"), form.title},
            {QStringLiteral("description"), form.description},
            {QStringLiteral("priority"), TaskWire::priorityWord(form.priority)},
            {QStringLiteral("dueDate"), form.dueDate.value_or(QString())},
            {QStringLiteral("projectId"), form.projectId.value_or(QString())},
            {QStringLiteral("columnId"), form.columnId.value_or(QString())},
            {QStringLiteral("assigneeIds"), form.assigneeIds},
            {QStringLiteral("labelIds"), form.labelIds},
            {QStringLiteral("isSubmitting"), form.isSubmitting},
            {QStringLiteral("isLoadingMetadata"), form.isLoadingMetadata},
            {QStringLiteral("metadataFailed"), form.metadataFailed},
            {QStringLiteral("error"), form.error.value_or(QString())},
            {QStringLiteral("projects"), projects},
            {QStringLiteral("columns"), jsonList(form.columns)},
            {QStringLiteral("people"), jsonList(form.people)},
            {QStringLiteral("labels"), jsonList(form.labels)}};
}

QVariantList CreateTaskDialogState::checklistItems() const
{
    QVariantList items;
    for (const TaskChecklistItem &item : checklist_)
        items.append(QVariantMap{{QStringLiteral("id"), item.id},
                                 {QStringLiteral("title"), item.title},
                                 {QStringLiteral("done"), item.isDone}});
    return items;
}

// Paths stay out of the maps. The dialog names a file by its index, so the order here must remain
// that of files_.
QVariantList CreateTaskDialogState::stagedFiles() const
{
    QVariantList files;
    for (const StagedFile &file : files_)
        files.append(QVariantMap{{QStringLiteral("name"), file.name},
                                 {QStringLiteral("preparing"), file.preparing}});
    return files;
}

// The answer always carries the asked id, by match or by placeholder, so assigneeChips() gives one
// chip per chosen id even for a person nobody knows.
TaskUser CreateTaskDialogState::assigneeFor(const QString &userId) const
{
    for (const TaskUser &person : services_.form.state().people)
        if (person.id == userId)
            return person;
    if (const std::optional<TaskUser> user = services_.shell.currentUser();
        user && user->id == userId)
        return *user;
    // The callback is optional; without it the search moves on to the project's members.
    if (services_.feedMembers)
        for (const TaskUser &member : services_.feedMembers())
            if (member.id == userId)
                return member;
    for (const TaskUser &member : services_.shell.selectedProjectMembers())
        if (member.id == userId)
            return member;
    return TaskUser{.id = userId, .name = userId};
}

TaskLabel CreateTaskDialogState::tagFor(const QString &labelId) const
{
    for (const TaskLabel &label : services_.form.state().labels)
        if (label.id == labelId)
            return label;
    return TaskLabel{.id = labelId, .title = labelId, .color = QStringLiteral("#2590B8")};
}

QVariantList CreateTaskDialogState::assigneeChips() const
{
    const QString fallback = translated("common.user");
    QVariantList chips;
    for (const QString &id : services_.form.state().assigneeIds) {
        const TaskUser person = assigneeFor(id);
        chips.append(
            QVariantMap{{QStringLiteral("id"), id},
                        {QStringLiteral("label"), person.displayLabel(fallback)},
                        {QStringLiteral("avatar"), person.avatarSource().value_or(QString())}});
    }
    return chips;
}

QVariantList CreateTaskDialogState::tagChips() const
{
    QVariantList chips;
    for (const QString &id : services_.form.state().labelIds) {
        const TaskLabel tag = tagFor(id);
        chips.append(QVariantMap{{QStringLiteral("id"), tag.id},
                                 {QStringLiteral("title"), tag.title},
                                 {QStringLiteral("color"), tag.color}});
    }
    return chips;
}

QVariantList CreateTaskDialogState::priorityOptions()
{
    QVariantList options;
    // The order here is the order offered. A priority added to the enum has to be added here and
    // in setPriority().
    for (TaskPriority priority :
         {TaskPriority::low, TaskPriority::medium, TaskPriority::high, TaskPriority::urgent})
        options.append(QVariantMap{
            {QStringLiteral("value"), TaskWire::priorityWord(priority)},
            {QStringLiteral("role"), TaskBoardRules::cardPriorityRole(priority, false)}});
    return options;
}

void CreateTaskDialogState::setTitle(const QString &title)
{
    services_.form.setTitle(title);
}

void CreateTaskDialogState::setDescription(const QString &description)
{
    services_.form.setDescription(description);
}

void CreateTaskDialogState::setPriority(const QString &priority)
{
    // Compares the word with what priorityWord() gives for each priority, so the spelling lives in
    // one place. An unknown word changes nothing.
    for (TaskPriority candidate :
         {TaskPriority::low, TaskPriority::medium, TaskPriority::high, TaskPriority::urgent})
        if (TaskWire::priorityWord(candidate) == priority)
            services_.form.setPriority(candidate);
}

void CreateTaskDialogState::setDueDay(const QDateTime &day)
{
    if (!day.isValid()) {
        services_.form.setDueDate(std::nullopt);
        return;
    }
    // The ISO text "2031-05-07T14:30:00" is cut after ten characters to "2031-05-07", which drops
    // the time.
    services_.form.setDueDate(day.toString(Qt::ISODate).left(10));
}

void CreateTaskDialogState::clearDueDay()
{
    services_.form.setDueDate(std::nullopt);
}

QDateTime CreateTaskDialogState::quickDay(int option) const
{
    // A row without a day becomes an invalid QDateTime, since QML cannot hold a std::optional.
    return TaskDatePicks::quickDay(option, QDate::currentDate()).value_or(QDateTime());
}

bool CreateTaskDialogState::chooseQuickDueDay(int option)
{
    const QDateTime day = quickDay(option);
    // Caught here because setDueDay() takes an invalid day as the wish to clear the due date.
    if (!day.isValid())
        return false;
    setDueDay(day);
    return true;
}

bool CreateTaskDialogState::pickReminder(const QDateTime &day, int hour, int minute)
{
    // Only the day's local date counts; its time is replaced by hour and minute. Converting first
    // matters because a moment can fall on another date elsewhere: 23:00 UTC is already the next
    // day at UTC+2.
    const std::optional<QDateTime> at = TaskDatePicks::reminderAt(
        day.toLocalTime().date(), hour, minute, QDateTime::currentDateTime());
    if (!at) {
        Q_EMIT warningRequested(translated("tasks.reminder_future"));
        return false;
    }
    setReminder(at);
    return true;
}

void CreateTaskDialogState::setReminderAt(const QDateTime &at)
{
    // An invalid moment must become "none" and not be stored, or hasReminder() would answer true
    // for it.
    setReminder(at.isValid() ? std::optional(at.toLocalTime()) : std::nullopt);
}

void CreateTaskDialogState::togglePendingChecklistItem(const QString &id)
{
    for (qsizetype i = 0; i < checklist_.size(); ++i)
        if (checklist_.at(i).id == id) {
            // Emits changed() itself. An id still fits after a removal has shifted the indexes,
            // which is what this lookup is for.
            toggleChecklistItem(int(i));
            return;
        }
}

void CreateTaskDialogState::removePendingChecklistItem(const QString &id)
{
    const qsizetype removed =
        checklist_.removeIf([&id](const TaskChecklistItem &item) { return item.id == id; });
    if (removed > 0)
        Q_EMIT changed();
}

void CreateTaskDialogState::clearReminder()
{
    setReminder(std::nullopt);
}

int CreateTaskDialogState::stageUrls(const QList<QUrl> &urls)
{
    QStringList paths;
    for (const QUrl &url : urls)
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    return stageFiles(paths);
}

void CreateTaskDialogState::toggleAssignee(const QString &userId)
{
    services_.form.toggleAssignee(userId);
}

void CreateTaskDialogState::toggleLabel(const QString &labelId)
{
    services_.form.toggleLabel(labelId);
}

void CreateTaskDialogState::selectProject(const QString &projectId)
{
    services_.form.selectProject(projectId);
}

void CreateTaskDialogState::setColumn(const QString &columnId)
{
    // An empty id stands for no column.
    services_.form.setColumn(columnId.isEmpty() ? std::nullopt : std::optional(columnId));
}

void CreateTaskDialogState::retry()
{
    const TaskCreationMetadata &form = services_.form.state();
    // Loads with the board, column and project the form holds now, not those given to open(), and
    // does not rebuild the form first.
    services_.form.loadMetadata(form.boardId, form.columnId, form.projectId);
}

void CreateTaskDialogState::submit()
{
    // A QCoro task starts at once and runs on when its handle is dropped. The outcome shows in
    // created() and the toasts.
    submitTask();
}

void CreateTaskDialogState::createLabel(const QString &title, const QString &color)
{
    // The answer may come after the dialog has gone; the pointer is null then and the answer is
    // dropped.
    QPointer<CreateTaskDialogState> self(this);
    services_.form.createLabel(title, color).then([self](std::optional<TaskLabel> label) {
        if (self)
            Q_EMIT self->labelCreated(label ? QVariant(label->toJson().toVariantMap())
                                            : QVariant());
    });
}

void CreateTaskDialogState::renameLabel(const QString &labelId, const QString &title,
                                        const QString &color)
{
    TaskLabel label;
    label.id = labelId;
    label.title = title;
    label.color = color;
    // The result is not signalled; a refusal shows only as the toast from updateTag().
    updateTag(label);
}

void CreateTaskDialogState::removeLabel(const QString &labelId)
{
    QPointer<CreateTaskDialogState> self(this);
    // On a refusal, deleteTag() has already shown its toast when this runs, so a slot needs to
    // handle only the outcome.
    deleteTag(labelId).then([self](bool deleted) {
        if (self)
            Q_EMIT self->tagDeleted(deleted);
    });
}

void CreateTaskDialogState::saveTag(const QString &labelId, const QString &title,
                                    const QString &color)
{
    QPointer<CreateTaskDialogState> self(this);
    if (labelId.isEmpty()) {
        services_.form.createLabel(title, color).then([self](std::optional<TaskLabel> label) {
            if (!self)
                return;
            if (label)
                Q_EMIT self->tagSaved(label->toJson().toVariantMap(), true);
            else
                Q_EMIT self->tagSaveFailed();
        });
        return;
    }
    TaskLabel label;
    label.id = labelId;
    label.title = title.trimmed();
    label.color = color;
    // The label is captured by value: a changed tag is reported with the values that were sent, a
    // new one with the label the form answered.
    updateTag(label).then([self, label](bool updated) {
        if (!self)
            return;
        if (updated)
            Q_EMIT self->tagSaved(label.toJson().toVariantMap(), false);
        else
            Q_EMIT self->tagSaveFailed();
    });
}

} // namespace vesk
