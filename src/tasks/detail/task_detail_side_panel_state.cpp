/*
 * Keeps the working copy of a task that the side panel edits and turns it into the values the view
 * displays. setInput fills the copy from the task, the setters change it in edit mode, and saveNow
 * sends the differences and reloads. Outside edit mode, status and checklist ticks go straight to
 * the notifier. The getters mix three sources: the working fields, the task given by shownTask,
 * and the notifier's lists of columns, labels and members. Changes are announced through one
 * signal, changed, which also passes on those of the notifier and the shell.
 */
#include "task_detail_side_panel_state.h"

#include "core/i18n/translation_service.h"
#include "core/locale/bidi_text.h"
#include "task_detail_notifier.h"
#include "task_detail_shell_access.h"
#include "task_detail_texts.h"
#include "tasks/board/task_board_rules.h"
#include "tasks/data/task_repository.h"
#include "tasks/data/task_wire_enums.h"
#include "tasks/reminders/task_date_picks.h"
#include "tasks/reminders/task_reminder_scheduler.h"
#include "ui_kit/theme/app_colors.h"

#include <QPointer>
#include <QUrl>

namespace vesk {

namespace {

// A missing, an empty and a blank description all come out as the same empty text, so switching
// between them is not taken for an edit.
QString trimmedDescription(const TaskItem &task)
{
    return task.description.value_or(QString()).trimmed();
}

template <typename T> QSet<QString> idSet(const QList<T> &records)
{
    QSet<QString> ids;
    for (const T &record : records)
        ids.insert(record.id);
    return ids;
}

// Compares membership only: [a, b] equals [b, a], and a renamed tag with the same id counts as the
// same. The size check comes first because sets drop duplicates, so [a, a] and [a] differ.
template <typename T> bool sameIds(const QList<T> &a, const QList<T> &b)
{
    return a.size() == b.size() && idSet(a) == idSet(b);
}

// The display name has passed through isolatedText and is meant for showing. Use the id to compare
// people.
QVariantMap personValue(const TaskUser &person, const QString &fallback)
{
    return {{QStringLiteral("id"), person.id},
            {QStringLiteral("displayName"), isolatedText(person.displayLabel(fallback))},
            {QStringLiteral("username"), person.username.value_or(QString())},
            {QStringLiteral("avatar"), person.avatarSource().value_or(QString())}};
}

QVariantMap tagValue(const TaskLabel &tag)
{
    return {{QStringLiteral("id"), tag.id},
            {QStringLiteral("title"), tag.title},
            {QStringLiteral("color"), tag.color}};
}

// The id and the name each appear twice, because the same map serves as a plain record and,
// through projects(), as a dropdown option with value and label. A project without an icon gets
// "folder", and one without a colour an empty text.
QVariantMap projectEntry(const ProjectModel &project)
{
    return {{QStringLiteral("id"), project.id},
            {QStringLiteral("value"), project.id},
            {QStringLiteral("name"), project.name},
            {QStringLiteral("label"), project.name},
            {QStringLiteral("icon"), project.icon.value_or(QStringLiteral("folder"))},
            {QStringLiteral("color"), project.color ? project.color->name() : QString()}};
}

} // namespace

TaskDetailSidePanelState::TaskDetailSidePanelState(TaskDetailScreenServices services,
                                                   QObject *parent)
    : QObject(parent), services_(std::move(services))
{
    connect(&services_.notifier, &TaskDetailNotifier::stateChanged, this,
            &TaskDetailSidePanelState::onDetailChanged);
    connect(&services_.shell, &TaskDetailShellAccess::changed, this,
            &TaskDetailSidePanelState::changed);
    // An error that was already there when the panel opened counts as seen, so it is not shown
    // again as a toast.
    lastError_ = services_.notifier.state().error;
}

QString TaskDetailSidePanelState::translated(const char *key) const
{
    return services_.translations.translate(QString::fromLatin1(key));
}

// Silent when no toast callback was given or the text is empty, so callers need not check either.
void TaskDetailSidePanelState::toast(const QString &text, int role) const
{
    if (services_.showToast && !text.isEmpty())
        services_.showToast(text, role);
}

void TaskDetailSidePanelState::onDetailChanged()
{
    // Every new failure text of the notifier's operations reaches the user once.
    const std::optional<QString> &error = services_.notifier.state().error;
    // The comparison is with the last text seen. An operation that clears the error when it
    // starts, as updateTask and postComment do, resets this as well, so the same failure on a
    // second try is shown again.
    if (error != lastError_) {
        lastError_ = error;
        if (error && !error->isEmpty())
            toast(*error, ColorRole::Error);
    }
    Q_EMIT changed();
}

// The texts are optional because setInput handles title and description on its own, so that a
// refresh does not disturb what stands in the text fields. The other fields are always taken over.
void TaskDetailSidePanelState::copyFrom(const TaskItem &task, bool texts)
{
    if (texts) {
        title_ = task.title;
        description_ = task.description.value_or(QString());
    }
    priority_ = task.priority;
    dueDate_ = task.dueDate;
    columnId_ = task.columnId;
    projectId_ = task.projectId;
    checklist_ = task.checklist.value_or(QList<TaskChecklistItem>());
    tags_ = task.labels;
    assignees_ = task.assignees;
}

// Reads the reminder for this user, workspace and task from the local cache. The second copy is
// what cancelEditing goes back to.
void TaskDetailSidePanelState::loadStoredReminder()
{
    const std::optional<TaskUser> user = services_.shell.currentUser();
    reminder_ = TaskReminders::readStored(services_.localCache, user ? user->id : QString(),
                                          services_.shell.currentWorkspaceId().value_or(QString()),
                                          taskId());
    storedReminder_ = reminder_;
    reminderChanged_ = false;
}

// Called with the same task it is a refresh that respects unsaved edits; with another id it starts
// over and leaves edit mode. In both cases input_ becomes the base that hasChanges compares with.
void TaskDetailSidePanelState::setInput(const TaskItem &task)
{
    if (input_ && input_->id == task.id) {
        const TaskItem previous = *input_;
        // Unsaved edits survive a reload of the same task.
        const bool keepEdits = editing_ && hasChanges();
        input_ = task;
        if (!keepEdits) {
            // The text fields are touched only when the server's text really changed. If the user
            // typed "Plan " over "Plan", hasChanges sees no edit, and a refresh with the same
            // title leaves the trailing space alone.
            if (task.title != previous.title)
                title_ = task.title;
            if (task.description.value_or(QString()) != previous.description.value_or(QString()))
                description_ = task.description.value_or(QString());
            copyFrom(task, false);
        }
        Q_EMIT changed();
        return;
    }
    // Another task: nothing of the previous one may remain, neither edits nor reminder nor the
    // sets of added and deleted checklist ids, which would otherwise be sent with the next save.
    input_ = task;
    editing_ = false;
    taskAtEditStart_.reset();
    loadStoredReminder();
    copyFrom(task, true);
    deletedChecklistIds_.clear();
    newChecklistIds_.clear();
    addingChecklistItem_ = false;
    Q_EMIT changed();
}

// During editing the snapshot wins, so a reload does not change the display under the user's
// hands. Otherwise the notifier's copy is preferred, as it carries later changes, but only when it
// is the same task; input_ is the fallback.
std::optional<TaskItem> TaskDetailSidePanelState::shownTask() const
{
    if (editing_ && taskAtEditStart_)
        return taskAtEditStart_;
    const std::optional<TaskItem> &stateTask = services_.notifier.state().task;
    if (input_ && stateTask && stateTask->id == input_->id)
        return stateTask;
    return input_;
}

// Covers the panel's own save, which goes on after updateTask with the checklist and reminder, as
// well as a save by the notifier, such as a status change.
bool TaskDetailSidePanelState::busy() const
{
    return saving_ || services_.notifier.state().isSaving;
}

bool TaskDetailSidePanelState::refreshing() const
{
    return services_.notifier.state().isLoading;
}

// Compares each working field with input_. It says whether there is something to save, and
// setInput uses it to decide whether a refresh may overwrite the fields.
bool TaskDetailSidePanelState::hasChanges() const
{
    if (!input_)
        return false;
    const TaskItem &task = *input_;
    const QString title = title_.trimmed();
    // An empty title is not a change, because saveNow keeps the old title in that case.
    if (!title.isEmpty() && title != task.title.trimmed())
        return true;
    if (description_.trimmed() != trimmedDescription(task))
        return true;
    if (priority_ && *priority_ != task.priority)
        return true;
    // A plain comparison of the optionals, so removing the date counts too. The reminder has its
    // own flag, since it is not part of the task.
    if (dueDate_ != task.dueDate || reminderChanged_)
        return true;
    if (projectId_ != task.projectId)
        return true;
    // An unset column means that none was chosen. It does not mean the task should leave its
    // column.
    if (columnId_ && columnId_ != task.columnId)
        return true;
    const QList<TaskChecklistItem> original = task.checklist.value_or(QList<TaskChecklistItem>());
    // The two sets catch a case the size misses: one item removed and another added leaves the
    // count the same.
    if (!deletedChecklistIds_.isEmpty() || !newChecklistIds_.isEmpty() ||
        checklist_.size() != original.size())
        return true;
    // The sizes match here, so finding each original item unchanged in the working list is enough.
    // The order of the items is not compared.
    for (const TaskChecklistItem &item : original) {
        const auto working =
            std::find_if(checklist_.cbegin(), checklist_.cend(),
                         [&item](const TaskChecklistItem &w) { return w.id == item.id; });
        if (working == checklist_.cend() || working->isDone != item.isDone ||
            working->title != item.title)
            return true;
    }
    return !sameIds(tags_, task.labels) || !sameIds(assignees_, task.assignees);
}

// Takes the snapshot that shownTask displays during editing and that saveNow uses as the base of
// the edited task.
void TaskDetailSidePanelState::startEditing()
{
    if (!input_)
        return;
    editing_ = true;
    taskAtEditStart_ = input_;
    Q_EMIT changed();
}

void TaskDetailSidePanelState::cancelEditing()
{
    // Goes back to input_ and not to the snapshot, so a refresh that arrived during editing
    // becomes visible now.
    if (input_)
        copyFrom(*input_, true);
    reminder_ = storedReminder_;
    reminderChanged_ = false;
    deletedChecklistIds_.clear();
    newChecklistIds_.clear();
    addingChecklistItem_ = false;
    taskAtEditStart_.reset();
    editing_ = false;
    Q_EMIT changed();
}

// An unchanged text ends here, so a field that writes back the value it was just given causes no
// further signal.
void TaskDetailSidePanelState::setTitleText(const QString &text)
{
    if (text == title_)
        return;
    title_ = text;
    Q_EMIT changed();
}

void TaskDetailSidePanelState::setDescriptionText(const QString &text)
{
    if (text == description_)
        return;
    description_ = text;
    Q_EMIT changed();
}

void TaskDetailSidePanelState::setPriority(const QString &word)
{
    if (!editMode())
        return;
    // Finds the priority whose wire word matches. Only these four can be chosen; an unknown word
    // leaves the priority as it is and sends no signal.
    for (TaskPriority candidate :
         {TaskPriority::low, TaskPriority::medium, TaskPriority::high, TaskPriority::urgent})
        if (TaskWire::priorityWord(candidate) == word) {
            priority_ = candidate;
            Q_EMIT changed();
        }
}

void TaskDetailSidePanelState::setDueDay(const QDateTime &day)
{
    if (!editMode() || !day.isValid())
        return;
    // Keeps only the date part: 2025-03-07T14:30:00 becomes "2025-03-07". The day is the one
    // written in the value's own time zone, with no conversion.
    dueDate_ = day.toString(Qt::ISODate).left(10);
    Q_EMIT changed();
}

void TaskDetailSidePanelState::clearDueDate()
{
    if (!editMode())
        return;
    dueDate_.reset();
    Q_EMIT changed();
}

// Joins the local day with the chosen hour and minute. When reminderAt gives no time for them, the
// user gets a warning and false is returned, so the picker can stay open.
bool TaskDetailSidePanelState::pickReminder(const QDateTime &day, int hour, int minute)
{
    const std::optional<QDateTime> at = TaskDatePicks::reminderAt(
        day.toLocalTime().date(), hour, minute, QDateTime::currentDateTime());
    if (!at) {
        toast(translated("tasks.reminder_future"), ColorRole::Warning);
        return false;
    }
    setReminder(at);
    return true;
}

// An empty value removes the reminder. The flag is set even when the same time is picked again, so
// the next save passes it to the scheduler once more.
void TaskDetailSidePanelState::setReminder(const std::optional<QDateTime> &reminder)
{
    if (!editMode())
        return;
    reminder_ = reminder;
    reminderChanged_ = true;
    Q_EMIT changed();
}

void TaskDetailSidePanelState::setProject(const QString &projectId)
{
    // An empty id is ignored, so a project can be exchanged here but not removed. setColumn treats
    // its id in the same way.
    if (!editMode() || projectId.isEmpty())
        return;
    projectId_ = projectId;
    Q_EMIT changed();
}

void TaskDetailSidePanelState::setColumn(const QString &columnId)
{
    if (!editMode() || columnId.isEmpty())
        return;
    columnId_ = columnId;
    Q_EMIT changed();
}

void TaskDetailSidePanelState::toggleAssignee(const QVariantMap &person)
{
    if (!editMode())
        return;
    const QString id = person.value(QStringLiteral("id")).toString();
    if (id.isEmpty())
        return;
    // A person already assigned is removed, and the function returns at once because the index no
    // longer fits the shortened list.
    for (qsizetype i = 0; i < assignees_.size(); ++i)
        if (assignees_.at(i).id == id) {
            assignees_.removeAt(i);
            Q_EMIT changed();
            return;
        }
    // The person as the detail offers them, else as the picker named them.
    TaskUser chosen;
    bool found = false;
    for (const TaskUser &candidate : services_.notifier.state().members)
        if (candidate.id == id) {
            chosen = candidate;
            found = true;
        }
    // Someone missing from the notifier's members can still be assigned, with name and picture
    // taken from the picker's map. The update request sends only ids, so these values are just for
    // display until the next load.
    if (!found) {
        chosen.id = id;
        chosen.name = person.value(QStringLiteral("displayName")).toString();
        chosen.displayName = chosen.name;
        const QString avatar = person.value(QStringLiteral("avatar")).toString();
        if (!avatar.isEmpty())
            chosen.avatarUrl = avatar;
    }
    assignees_.append(chosen);
    Q_EMIT changed();
}

// Unlike the toggle, this never adds anyone. An id that is not assigned leaves the list unchanged.
void TaskDetailSidePanelState::removeAssignee(const QString &personId)
{
    if (!editMode())
        return;
    assignees_.removeIf([&personId](const TaskUser &p) { return p.id == personId; });
    Q_EMIT changed();
}

void TaskDetailSidePanelState::toggleTag(const QString &tagId)
{
    if (!editMode())
        return;
    for (qsizetype i = 0; i < tags_.size(); ++i)
        if (tags_.at(i).id == tagId) {
            tags_.removeAt(i);
            Q_EMIT changed();
            return;
        }
    // The tag is copied from the workspace's labels. An id not found there is ignored, in contrast
    // to an unknown assignee, who is built from the picker's values.
    for (const TaskLabel &tag : services_.notifier.state().labels)
        if (tag.id == tagId) {
            tags_.append(tag);
            Q_EMIT changed();
            return;
        }
}

void TaskDetailSidePanelState::removeTag(const QString &tagId)
{
    if (!editMode())
        return;
    tags_.removeIf([&tagId](const TaskLabel &t) { return t.id == tagId; });
    Q_EMIT changed();
}

// The new tag is reported through tagCreated and is not put on the task here. After a failure the
// signal carries an invalid QVariant, so the receiver learns that the request is over either way.
void TaskDetailSidePanelState::createTag(const QString &title, const QString &color)
{
    QPointer<TaskDetailSidePanelState> self(this);
    services_.notifier.createLabel(title, color).then([self](std::optional<TaskLabel> label) {
        if (self)
            Q_EMIT self->tagCreated(label ? QVariant(tagValue(*label)) : QVariant());
    });
}

void TaskDetailSidePanelState::editTag(const QString &tagId, const QString &title,
                                       const QString &color)
{
    // The panel can be closed before the answer arrives, so the callback holds a guarded pointer
    // and tests it first.
    QPointer<TaskDetailSidePanelState> self(this);
    TaskLabel tag{.id = tagId, .title = title.trimmed(), .color = color};
    // The working tags take what the server saved, and only once it did: a refused rename must
    // not reach the next save of the task.
    services_.notifier.updateLabel(tag).then([self](std::optional<TaskLabel> saved) {
        if (!self)
            return;
        if (!saved) {
            self->toast(self->translated("tasks.error_update_tag"), ColorRole::Error);
            return;
        }
        for (TaskLabel &working : self->tags_)
            if (working.id == saved->id)
                working = *saved;
        Q_EMIT self->changed();
    });
}

void TaskDetailSidePanelState::deleteTag(const QString &tagId)
{
    QPointer<TaskDetailSidePanelState> self(this);
    // A refused delete leaves the tag on the task: dropping it here would take it off the task
    // at the next save although the tag still exists.
    services_.notifier.deleteLabel(tagId).then([self, tagId](bool deleted) {
        if (!self)
            return;
        if (!deleted) {
            self->toast(self->translated("tasks.error_delete_tag"), ColorRole::Error);
            return;
        }
        self->tags_.removeIf([&tagId](const TaskLabel &t) { return t.id == tagId; });
        Q_EMIT self->changed();
    });
}

// Has two ways: outside edit mode the tick goes to the server at once, while in edit mode it
// changes only the working copy and waits for saveNow.
void TaskDetailSidePanelState::toggleChecklistItem(const QString &itemId)
{
    if (!canEdit())
        return;
    // The new value is derived from the working list. The change comes back through the notifier's
    // state, which also takes the tick back if the server refuses.
    if (!editing_) {
        const std::optional<TaskItem> task = shownTask();
        for (const TaskChecklistItem &item : checklist_)
            if (item.id == itemId && task)
                services_.notifier.toggleChecklistItem(itemId, !item.isDone);
        return;
    }
    for (TaskChecklistItem &item : checklist_)
        if (item.id == itemId) {
            item.isDone = !item.isDone;
            Q_EMIT changed();
            return;
        }
}

void TaskDetailSidePanelState::removeChecklistItem(const QString &itemId)
{
    if (!editMode())
        return;
    checklist_.removeIf([&itemId](const TaskChecklistItem &i) { return i.id == itemId; });
    // An item added since editing started simply goes.
    if (!newChecklistIds_.remove(itemId))
        deletedChecklistIds_.insert(itemId);
    Q_EMIT changed();
}

void TaskDetailSidePanelState::openNewChecklistItem()
{
    if (!editMode())
        return;
    addingChecklistItem_ = true;
    Q_EMIT changed();
}

void TaskDetailSidePanelState::cancelNewChecklistItem()
{
    addingChecklistItem_ = false;
    Q_EMIT changed();
}

// Returns false for a blank title or outside edit mode, so the input row can stay open. The item
// exists only in the working copy until saveNow creates it on the server.
bool TaskDetailSidePanelState::addChecklistItem(const QString &title)
{
    const QString trimmed = title.trimmed();
    if (!editMode() || trimmed.isEmpty())
        return false;
    // The draft id is the time in milliseconds times 1000 plus the list size: at 1700000000000 ms
    // with four items it is "draft_1700000000000004". The size keeps two items added within the
    // same millisecond apart. The position counts from 1, so this one gets 5.
    const TaskChecklistItem item{
        .id = QStringLiteral("draft_") +
              QString::number(QDateTime::currentDateTimeUtc().toMSecsSinceEpoch() * 1000 +
                              qint64(checklist_.size())),
        .title = trimmed,
        .isDone = false,
        .position = checklist_.size() + 1};
    checklist_.append(item);
    newChecklistIds_.insert(item.id);
    addingChecklistItem_ = false;
    Q_EMIT changed();
    return true;
}

void TaskDetailSidePanelState::setDone(bool done)
{
    // During editing the status is not sent, as a save may be pending. holdsTask stands last
    // because it shows a toast when it fails, which must not happen for the other two reasons.
    if (!canChangeStatus() || editing_ || !holdsTask())
        return;
    services_.notifier.changeStatus(input_->id, done ? TaskStatus::done : TaskStatus::todo);
}

// Not a plain query: when the notifier holds another task or none, the user is told so. Call it
// only where the action is really about to happen.
bool TaskDetailSidePanelState::holdsTask() const
{
    if (input_ && services_.notifier.showsTask(input_->id))
        return true;
    toast(translated("tasks.error_task_not_open"), ColorRole::Error);
    return false;
}

QString TaskDetailSidePanelState::taskLink(const QString &webHost, const QString &taskId)
{
    QString host = webHost;
    // Strips every trailing slash, so the path is not joined with a double one. The id is
    // percent-encoded: "a b&c" becomes "a%20b%26c" and cannot add a second parameter.
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    return host + QStringLiteral("/tasks?task=") +
           QString::fromUtf8(QUrl::toPercentEncoding(taskId));
}

void TaskDetailSidePanelState::copyLink()
{
    if (!input_)
        return;
    if (services_.copyText)
        services_.copyText(taskLink(services_.webHost, input_->id));
    toast(translated("shell.link_copied"), ColorRole::Success);
}

// Lists the assignees of the task shown, not the unsaved selection being edited.
void TaskDetailSidePanelState::showAllAssignees()
{
    const std::optional<TaskItem> task = shownTask();
    if (task && services_.showAssignees)
        services_.showAssignees(task->assignees);
}

// Asks for the panel to be closed only after a successful delete. After a failure it stays open
// and the notifier's error arrives as a toast.
void TaskDetailSidePanelState::deleteConfirmed()
{
    QPointer<TaskDetailSidePanelState> self(this);
    deleteNow().then([self](bool deleted) {
        if (self && deleted)
            Q_EMIT self->closeRequested();
    });
}

QCoro::Task<bool> TaskDetailSidePanelState::deleteNow()
{
    if (!holdsTask())
        co_return false;
    co_return co_await services_.notifier.deleteTask(input_->id);
}

// Sends the edits in order: task fields, column, checklist, reminder, then a forced reload. A
// refused field update ends the save and keeps the user in edit mode with the edits. Later
// refusals are collected and named in one warning while the rest goes on.
QCoro::Task<> TaskDetailSidePanelState::saveNow()
{
    if (!input_ || busy())
        co_return;
    QPointer<TaskDetailSidePanelState> self(this);
    // Set before the first await, so a second click finds busy() true and returns.
    saving_ = true;
    Q_EMIT changed();

    // The repository and the translations are the session's; the notifier is the window's and
    // is reached only through a panel that is still there.
    TaskRepository &repository = services_.repository;
    const TranslationService &translations = services_.translations;
    TaskReminderScheduler *reminders = services_.reminders;
    const QString workspace = services_.shell.currentWorkspaceId().value_or(QString());
    // The reminder is the user's who saved, armed only while they are still signed in.
    const std::optional<TaskUser> user = services_.shell.currentUser();
    // The scheduler's session is read now and handed over at the end, so the reminder stays tied
    // to the session in which the user pressed save.
    const quint64 reminderSession = reminders ? reminders->session() : 0;
    // From here on the save works with copies. The panel may be destroyed during an await, and the
    // checklist requests go on without it.
    const TaskItem task = *input_;
    const QString title = title_.trimmed();
    const QString description = description_.trimmed();
    const QList<TaskChecklistItem> checklist = checklist_;
    const QSet<QString> deleted = deletedChecklistIds_;
    const QSet<QString> added = newChecklistIds_;
    const std::optional<QString> columnId = columnId_;
    const bool reminderChanged = reminderChanged_;
    const std::optional<QDateTime> reminder = reminder_;
    // What did not reach the server, named for the warning that replaces the success toast.
    QStringList failed;

    try {
        // Column and fields are tracked apart because they use different requests. A save that
        // only changes the checklist or the column sends no field update.
        const bool listChanged = columnId && columnId != task.columnId;
        const bool taskChanged = (!title.isEmpty() && title != task.title) ||
                                 description != task.description.value_or(QString()) ||
                                 (priority_ && *priority_ != task.priority) ||
                                 dueDate_ != task.dueDate || !sameIds(tags_, task.labels) ||
                                 !sameIds(assignees_, task.assignees) ||
                                 projectId_ != task.projectId;
        if (taskChanged) {
            // Starts from the snapshot and sets the edited fields on top. The column is set here
            // too, but updateTask does not send it; the move below does.
            TaskItem edited = taskAtEditStart_.value_or(task);
            edited.assignees = assignees_;
            edited.labels = tags_;
            edited.columnId = columnId ? columnId : task.columnId;
            edited.dueDate = dueDate_;
            edited.priority = priority_.value_or(task.priority);
            edited.description = description;
            edited.title = title.isEmpty() ? task.title : title;
            edited.projectId = projectId_;
            if (!holdsTask()) {
                saving_ = false;
                Q_EMIT changed();
                co_return;
            }
            const bool accepted = co_await services_.notifier.updateTask(edited);
            // Nothing has been sent beyond the refused update. Edit mode and the working fields
            // are left untouched, so the user can correct them and save again.
            if (!accepted) {
                if (self) {
                    self->saving_ = false;
                    Q_EMIT self->changed();
                    // A refusal of the server arrives as the notifier's error; a reply that
                    // came when the detail held another task is said here.
                    if (!self->services_.notifier.showsTask(task.id))
                        self->holdsTask();
                }
                co_return;
            }
        }

        // The list goes through the move call, which is what changes a task's list.
        if (listChanged && self) {
            const bool moved = co_await self->services_.notifier.moveToColumn(task.id, *columnId);
            // The title is read after the move failed, while the chosen column is still the
            // working one, so the warning names the target list.
            if (!moved && self)
                failed.append(self->listTitle());
        }

        // One checklist request at a time; a refusal does not stop the others.
        for (const QString &id : deleted) {
            try {
                co_await repository.deleteChecklistItem(id, workspace);
            } catch (...) {
                for (const TaskChecklistItem &item :
                     task.checklist.value_or(QList<TaskChecklistItem>()))
                    if (item.id == id)
                        failed.append(item.title);
            }
        }
        for (const TaskChecklistItem &item : checklist) {
            // Only drafts are created here; items that already exist on the server are handled by
            // the next loop.
            if (!added.contains(item.id))
                continue;
            try {
                const TaskChecklistItem created =
                    co_await repository.addChecklistItem(task.id, item.title, workspace);
                // A new item is created open, so a draft that was already ticked needs a second
                // request with the id the server gave it. If either request fails, the title is
                // reported.
                if (item.isDone)
                    co_await repository.setChecklistItemDone(created.id, true, workspace);
            } catch (...) {
                failed.append(item.title);
            }
        }
        // Covers items that exist on both sides. Only those whose tick differs from the original
        // cause a request: with five items and one newly ticked, one is sent.
        for (const TaskChecklistItem &item : task.checklist.value_or(QList<TaskChecklistItem>())) {
            if (deleted.contains(item.id))
                continue;
            for (const TaskChecklistItem &working : checklist)
                if (working.id == item.id && working.isDone != item.isDone) {
                    try {
                        co_await repository.setChecklistItemDone(item.id, working.isDone,
                                                                 workspace);
                    } catch (...) {
                        failed.append(item.title);
                    }
                }
        }

        if (reminderChanged) {
            // The checklist could be sent without the panel, but the reminder fields belong to it,
            // so the save ends here when it is gone.
            if (!self)
                co_return;
            bool scheduled = true;
            const QString reminderTitle = title.isEmpty() ? task.title : title;
            const QString userId = user ? user->id : QString();
            if (reminders) {
                const bool done = co_await reminders->schedule(
                    reminder,
                    translations.translate(QStringLiteral("tasks.reminder_notification_title")),
                    task.id, reminderTitle, userId, workspace, reminderSession);
                scheduled = done;
            }
            if (!self)
                co_return;
            // The new time becomes the one that cancelEditing goes back to. This happens even when
            // scheduling failed; the user is then warned separately.
            reminderChanged_ = false;
            storedReminder_ = reminder;
            if (!scheduled)
                toast(translated("tasks.reminder_schedule_failed"), ColorRole::Warning);
        }

        if (!self)
            co_return;
        // Forced, so that it runs even when a load of this task is already under way. It brings
        // the real ids of new checklist items and the column's title.
        co_await services_.notifier.loadTask(task.id, true);
        if (!self)
            co_return;
        // Edit mode and the sets of ids have to be cleared before setInput. Otherwise it would
        // take the saved fields for unsaved edits and keep them over the server's values.
        saving_ = false;
        editing_ = false;
        taskAtEditStart_.reset();
        deletedChecklistIds_.clear();
        newChecklistIds_.clear();
        // Follow what the server holds now.
        if (const std::optional<TaskItem> &fresh = services_.notifier.state().task;
            fresh && fresh->id == task.id)
            setInput(*fresh);
        Q_EMIT changed();
        // The success toast appears only when nothing was refused. Otherwise the refused titles
        // are joined into one warning, and the reload has already replaced them with what the
        // server holds.
        if (failed.isEmpty())
            toast(translated("tasks.task_updated"), ColorRole::Success);
        else
            toast(translations.translate(QStringLiteral("tasks.changes_not_saved"),
                                         {failed.join(QStringLiteral("، "))}),
                  ColorRole::Warning);
    } catch (...) {
        // Ends the busy state but leaves edit mode on, so the edits are still there for another
        // try.
        if (!self)
            co_return;
        saving_ = false;
        Q_EMIT changed();
        toast(TaskDetailTexts::taskErrorText(std::current_exception(),
                                             translated("tasks.error_edit_title")),
              ColorRole::Error);
    }
}

// Describes the task given by shownTask, without unsaved edits; those come from the getters below
// that read the working fields. With no task the map is empty.
QVariantMap TaskDetailSidePanelState::shown() const
{
    const std::optional<TaskItem> task = shownTask();
    if (!task)
        return {};
    const QString fallback = translated("common.user");
    QVariantList assignees;
    for (const TaskUser &person : task->assignees)
        assignees.append(personValue(person, fallback));
    QVariantList labels;
    for (const TaskLabel &tag : task->labels)
        labels.append(tagValue(tag));
    // Attachments are turned into the form that chat attachments have, so the view gets the same
    // keys for both.
    QVariantList attachments;
    for (const TaskAttachment &file : task->attachments.value_or(QList<TaskAttachment>()))
        attachments.append(
            TaskDetailTexts::toChatAttachment(task->id, file).toJson().toVariantMap());
    return {{QStringLiteral("id"), task->id},
            {QStringLiteral("title"), isolatedText(task->title)},
            {QStringLiteral("description"),
             isolatedText(task->description.value_or(QString()).trimmed())},
            {QStringLiteral("done"), task->status == TaskStatus::done},
            {QStringLiteral("hasCreatedAt"), task->createdAt.has_value()},
            {QStringLiteral("createdText"),
             TaskDetailTexts::formatTaskCreatedDate(
                 task->createdAt ? std::optional(task->createdAt->toDateTime().toLocalTime())
                                 : std::nullopt)},
            {QStringLiteral("assignees"), assignees},
            {QStringLiteral("labels"), labels},
            {QStringLiteral("attachments"), attachments},
            {QStringLiteral("hasProject"), task->projectId.has_value()},
            {QStringLiteral("columnTitle"), task->columnTitle.value_or(QString())}};
}

QString TaskDetailSidePanelState::priorityWord() const
{
    // The working priority comes first, then that of the task shown, and without a task the word
    // for none.
    if (priority_)
        return TaskWire::priorityWord(*priority_);
    const std::optional<TaskItem> task = shownTask();
    return TaskWire::priorityWord(task ? task->priority : TaskPriority::none);
}

// Today's date is passed in on each call, so the caption is worked out afresh and not stored. An
// unset or empty date gives the prompt to choose one.
QString TaskDetailSidePanelState::dueDateCaption() const
{
    if (!dueDate_ || dueDate_->isEmpty())
        return translated("tasks.select_date");
    return TaskDetailTexts::formatTaskDueDate(
        dueDate_, QDate::currentDate(),
        [this](const QString &key) { return services_.translations.translate(key); });
}

// Looks up the working project, or that of the shown task when none is set, among the shell's
// projects. If the id is not listed there, the map is empty.
QVariantMap TaskDetailSidePanelState::project() const
{
    std::optional<QString> id = projectId_;
    if (!id) {
        const std::optional<TaskItem> task = shownTask();
        id = task ? task->projectId : std::nullopt;
    }
    if (!id)
        return {};
    for (const ProjectModel &candidate : services_.shell.projects())
        if (candidate.id == *id)
            return projectEntry(candidate);
    return {};
}

QVariantList TaskDetailSidePanelState::projects() const
{
    // Options of a select dropdown, where "icon" is a component to draw: the project's icon
    // name stays with the shown project only.
    QVariantList list;
    for (const ProjectModel &candidate : services_.shell.projects()) {
        QVariantMap option = projectEntry(candidate);
        option.remove(QStringLiteral("icon"));
        list.append(option);
    }
    return list;
}

// The row appears when there are columns to choose from, or at least a title to show because the
// columns could not be loaded.
bool TaskDetailSidePanelState::showsListRow() const
{
    const std::optional<TaskItem> task = shownTask();
    return !services_.notifier.state().columns.isEmpty() ||
           (task && !task->columnTitle.value_or(QString()).isEmpty());
}

QVariantMap TaskDetailSidePanelState::currentList() const
{
    const QList<TaskBoardColumn> &columns = services_.notifier.state().columns;
    const std::optional<TaskItem> task = shownTask();
    // The chosen column comes before the one of the task. The pointer below refers into the
    // notifier's state, so it is used only within this call.
    const std::optional<QString> id =
        columnId_ ? columnId_ : (task ? task->columnId : std::nullopt);
    const TaskBoardColumn *current = nullptr;
    for (const TaskBoardColumn &column : columns)
        if (id && column.id == *id)
            current = &column;
    // Falls back to the first column when the id is unset or unknown: with lists A and B and an id
    // found in neither, A is returned. The result is empty only when there are no columns at all.
    if (!current && !columns.isEmpty())
        current = &columns.first();
    if (!current)
        return {};
    return {{QStringLiteral("id"), current->id},
            {QStringLiteral("title"), current->title},
            {QStringLiteral("color"), TaskBoardRules::parseColumnColor(current->color)}};
}

// Without loaded columns the title stored on the task is used, so the list still has a name to
// show and to put into the warning of saveNow.
QString TaskDetailSidePanelState::listTitle() const
{
    const QVariantMap list = currentList();
    if (!list.isEmpty())
        return list.value(QStringLiteral("title")).toString();
    const std::optional<TaskItem> task = shownTask();
    return task ? task->columnTitle.value_or(QString()) : QString();
}

QVariantList TaskDetailSidePanelState::lists() const
{
    QVariantList list;
    for (const TaskBoardColumn &column : services_.notifier.state().columns)
        list.append(
            QVariantMap{{QStringLiteral("value"), column.id},
                        {QStringLiteral("label"), column.title},
                        {QStringLiteral("color"), TaskBoardRules::parseColumnColor(column.color)}});
    return list;
}

// Reads the working copy, so drafts and unsaved ticks are included. The same list feeds the count
// below, which keeps both in step.
QVariantList TaskDetailSidePanelState::checklistValues() const
{
    QVariantList list;
    for (const TaskChecklistItem &item : checklist_)
        list.append(QVariantMap{{QStringLiteral("id"), item.id},
                                {QStringLiteral("title"), item.title},
                                {QStringLiteral("done"), item.isDone}});
    return list;
}

int TaskDetailSidePanelState::checklistDone() const
{
    return int(std::count_if(checklist_.cbegin(), checklist_.cend(),
                             [](const TaskChecklistItem &i) { return i.isDone; }));
}

QVariantList TaskDetailSidePanelState::tagValues() const
{
    QVariantList list;
    for (const TaskLabel &tag : tags_)
        list.append(tagValue(tag));
    return list;
}

QStringList TaskDetailSidePanelState::tagIds() const
{
    QStringList ids;
    for (const TaskLabel &tag : tags_)
        ids.append(tag.id);
    return ids;
}

// The labels that can be chosen, as opposed to tagValues, which gives those selected on the
// working copy.
QVariantList TaskDetailSidePanelState::workspaceTags() const
{
    QVariantList list;
    for (const TaskLabel &tag : services_.notifier.state().labels)
        list.append(tagValue(tag));
    return list;
}

QVariantList TaskDetailSidePanelState::assigneeValues() const
{
    const QString fallback = translated("common.user");
    QVariantList list;
    for (const TaskUser &person : assignees_)
        list.append(personValue(person, fallback));
    return list;
}

// The people who can be assigned, taken from the notifier's members. toggleAssignee looks up a
// picked id in the same list.
QVariantList TaskDetailSidePanelState::people() const
{
    const QString fallback = translated("common.user");
    QVariantList list;
    for (const TaskUser &person : services_.notifier.state().members)
        list.append(personValue(person, fallback));
    return list;
}

} // namespace vesk
