/*
 * Turns the feed view model's state into the grouped rows and properties a task list page binds
 * to, and passes the page's actions on to the view model, the shell and the dialogs. Each state or
 * shell change runs rebuild, which draws a short list at once and sends a longer one to the pool
 * through drawOffThread; both paths end in applyDrawn, which records what was drawn and hands the
 * groups to the list model. The shell and the translations are read on the GUI thread into a
 * RowContext, so that the static drawing functions work from their arguments alone. A generation
 * number, advanced by each rebuild, decides whether a pooled result may still be applied.
 */
#include "task_list_screen_model.h"

#include "core/i18n/translation_service.h"
#include "core/locale/bidi_text.h"
#include "core/storage/off_thread.h"
#include "tasks/board/task_board_rules.h"
#include "tasks/feed/task_badge_count.h"
#include "tasks/feed/task_feed_shell_access.h"
#include "tasks/feed/task_list_rules.h"
#include "tasks/task_dialog_openers.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>

namespace vesk {

namespace {

// The name is wrapped by isolatedText so that its writing direction cannot disturb the text around
// it; the "person" entry carries the user's whole JSON. A missing avatar becomes an empty string.
QVariantMap personOf(const TaskUser &user)
{
    return {{QStringLiteral("id"), user.id},
            {QStringLiteral("name"), isolatedText(user.displayLabel(QString()))},
            {QStringLiteral("avatar"), user.avatarSource().value_or(QString())},
            {QStringLiteral("person"), user.toJson().toVariantMap()}};
}

// Finds the option by writing each one as its word and comparing, so the words themselves stay
// defined in TaskWire. An unknown word gives nothing, and setSort then leaves the sort as it was.
std::optional<TaskSortOption> sortOf(const QString &word)
{
    for (TaskSortOption sort :
         {TaskSortOption::defaultSort, TaskSortOption::due, TaskSortOption::priority,
          TaskSortOption::title, TaskSortOption::created})
        if (TaskWire::sortWord(sort) == word)
            return sort;
    return std::nullopt;
}

// Lets a coroutine run with nobody waiting for it. The task is moved into the wrapper's parameter,
// which lives in the wrapper's frame until the work ends; the lambda captures nothing because the
// closure itself is gone after this statement, while the coroutine may still be suspended.
void detach(QCoro::Task<> task)
{
    [](QCoro::Task<> running) -> QCoro::Task<> { co_await std::move(running); }(std::move(task));
}

} // namespace

TaskListScreenModel::TaskListScreenModel(Services services, QObject *parent)
    : QObject(parent), services_(std::move(services)), viewModel_(&services_.viewModel),
      now_([] { return QDateTime::currentDateTime(); })
{
    connect(viewModel_, &TaskFeedViewModel::stateChanged, this, [this] {
        // The groups are rebuilt before the signal, so a handler of stateChanged that reads a
        // short list finds the new rows. A list drawn on the pool follows later, through the list
        // model's own signals.
        rebuild();
        Q_EMIT stateChanged();
        Q_EMIT titleCountChanged();
    });
    if (services_.badge)
        connect(services_.badge, &TaskBadgeCount::changed, this,
                &TaskListScreenModel::titleCountChanged);
    // The shell's projects name the rows' project badges.
    connect(&services_.shell, &TaskFeedShellAccess::changed, this, [this] {
        // Badges are not part of the key rebuild compares, nor of the tasks, so without this a
        // renamed or recoloured project would keep its old badge on rows whose task did not
        // change.
        forgetDrawnRows();
        rebuild();
        Q_EMIT stateChanged();
    });
    rebuild();
}

QVariantList TaskListScreenModel::quickPicks() const
{
    QVariantList picks;
    for (const TaskProjectPick &project : services_.shell.activeProjects()) {
        if (picks.size() == kQuickPicks)
            break;
        picks.append(QVariantMap{{QStringLiteral("id"), project.id},
                                 {QStringLiteral("title"), isolatedText(project.look.name)},
                                 {QStringLiteral("icon"), project.look.icon},
                                 {QStringLiteral("color"), project.look.color}});
    }
    return picks;
}

QString TaskListScreenModel::projectTasksLocation(const QString &projectId)
{
    // The id is encoded so that it stays one path segment: "a/b" gives "/projects/a%2Fb/tasks".
    return QStringLiteral("/projects/") + QString::fromLatin1(QUrl::toPercentEncoding(projectId)) +
           QStringLiteral("/tasks");
}

void TaskListScreenModel::setNow(std::function<QDateTime()> now)
{
    now_ = std::move(now);
    // The key of the drawn rows holds only the minute, so a new clock within the same minute would
    // otherwise look like no change and leave the old rows standing.
    forgetDrawnRows();
    rebuild();
    Q_EMIT stateChanged();
}

bool TaskListScreenModel::isLoading() const
{
    // viewModel_ is a guarded pointer that turns null when the view model is destroyed; this
    // getter and the ones after it then answer with false, empty or zero instead of touching it.
    return viewModel_ && viewModel_->state().isLoading;
}

bool TaskListScreenModel::isRefreshing() const
{
    return viewModel_ && viewModel_->state().isRefreshing;
}

QString TaskListScreenModel::error() const
{
    return viewModel_ ? viewModel_->state().error.value_or(QString()) : QString();
}

bool TaskListScreenModel::hasTasks() const
{
    return viewModel_ && !viewModel_->state().tasks.isEmpty();
}

QString TaskListScreenModel::tab() const
{
    return viewModel_ ? TaskWire::feedTabWord(viewModel_->state().filter.tab) : QString();
}

QString TaskListScreenModel::sort() const
{
    return viewModel_ ? TaskWire::sortWord(viewModel_->state().filter.sort) : QString();
}

QString TaskListScreenModel::searchText() const
{
    return viewModel_ ? viewModel_->state().filter.searchText.value_or(QString()) : QString();
}

QVariantList TaskListScreenModel::tabs() const
{
    QVariantList list;
    if (!viewModel_)
        return list;
    const std::pair<TaskFeedTab, const char *> options[] = {
        {TaskFeedTab::mine, "tasks.my_tasks"},
        {TaskFeedTab::following, "tasks.following_tasks"},
        {TaskFeedTab::daily, "tasks.daily_tasks"}};
    for (const auto &[tab, labelKey] : options)
        list.append(QVariantMap{
            {QStringLiteral("value"), TaskWire::feedTabWord(tab)},
            {QStringLiteral("labelKey"), QString::fromLatin1(labelKey)},
            {QStringLiteral("count"), TaskListRules::tabCount(viewModel_->state(), tab)}});
    return list;
}

int TaskListScreenModel::titleCount() const
{
    // The test is for the presence of a badge value, not its size, so a badge of 0 is shown as 0
    // and does not fall through to the feed's count.
    if (services_.badge && services_.badge->value())
        return int(*services_.badge->value());
    if (viewModel_)
        return int(viewModel_->state().counts.value(QStringLiteral("mine"), 0));
    return 0;
}

QVariantMap TaskListScreenModel::rowOf(const TaskItem &task, const QDateTime &now) const
{
    // Draws from a context made for this one task and neither reads nor fills the kept rows.
    return rowOf(task, rowContext({task}, now));
}

TaskListScreenModel::RowContext TaskListScreenModel::rowContext(const QList<TaskItem> &tasks,
                                                                const QDateTime &now) const
{
    RowContext context{
        now,
        services_.shell.currentUserId(),
        services_.translations.translate(QStringLiteral("tasks.task_created_activity")),
        {}};
    // Each project is looked up once however many tasks name it: 3000 tasks in 4 projects cost 4
    // lookups. A project without a badge is stored too, as an empty optional, so it is not asked
    // for again.
    for (const TaskItem &task : tasks)
        if (task.projectId && !task.projectId->isEmpty() &&
            !context.projectBadges.contains(*task.projectId))
            context.projectBadges.insert(*task.projectId,
                                         services_.shell.projectBadge(*task.projectId));
    return context;
}

// Static, and given the context ready made, because it also runs on a pool thread, where the shell
// and the translations must not be read. Anything new a row needs from them belongs in RowContext.
QVariantMap TaskListScreenModel::rowOf(const TaskItem &task, const RowContext &context)
{
    const QDateTime &now = context.now;
    const bool done = task.status == TaskStatus::done;
    const bool hasDue = task.dueDate && !task.dueDate->isEmpty();
    const TaskBoardRules::DueLabel due =
        hasDue ? TaskBoardRules::dueDateLabel(*task.dueDate, now) : TaskBoardRules::DueLabel{};
    // The counter and the loaded comments can differ, so the larger wins: a counter of 2 with 3
    // comments loaded shows 3, and a counter of 5 with none loaded shows 5. Attachments follow the
    // same rule.
    const qint64 comments =
        std::max<qint64>(task.commentCount, task.comments ? task.comments->size() : 0);
    const qint64 attachments =
        std::max<qint64>(task.attachmentCount, task.attachments ? task.attachments->size() : 0);

    QVariantList people;
    for (const TaskUser &user : task.assignees)
        people.append(personOf(user));
    // Stays an invalid QVariant when the task has no project or the context holds no badge for it,
    // which tells the row to expect no name, icon or colour.
    QVariant project;
    if (task.projectId && !task.projectId->isEmpty())
        if (const std::optional<TaskProjectBadge> badge =
                context.projectBadges.value(*task.projectId))
            project = QVariantMap{{QStringLiteral("name"), badge->name},
                                  {QStringLiteral("icon"), badge->icon},
                                  {QStringLiteral("color"), badge->color}};
    QVariant activity;
    if (const std::optional<TaskListRules::TaskActivityLine> line =
            TaskListRules::activityLine(task, context.createdActivityText)) {
        QVariantMap shown{{QStringLiteral("text"), isolatedText(line->text)}};
        // An activity line without a person has no "name" or "avatar" entry at all, rather than
        // empty ones.
        if (line->person) {
            shown.insert(QStringLiteral("name"),
                         isolatedText(line->person->displayLabel(QString())));
            shown.insert(QStringLiteral("avatar"),
                         line->person->avatarSource().value_or(QString()));
        }
        activity = shown;
    }
    QVariantList labels;
    for (const TaskLabel &label : task.labels.mid(0, 3))
        labels.append(QVariantMap{{QStringLiteral("title"), isolatedText(label.title)},
                                  {QStringLiteral("color"), label.color}});

    return {
        {QStringLiteral("taskId"), task.id},
        {QStringLiteral("title"), isolatedText(task.title)},
        {QStringLiteral("done"), done},
        {QStringLiteral("priorityRole"), TaskBoardRules::cardPriorityRole(task.priority, done)},
        {QStringLiteral("hasDue"), hasDue},
        {QStringLiteral("dueKey"), due.key},
        {QStringLiteral("dueText"), due.text},
        {QStringLiteral("overdue"), TaskListRules::isTaskOverdue(task, now)},
        {QStringLiteral("assignees"), people},
        {QStringLiteral("project"), project},
        {QStringLiteral("showDetails"), TaskListRules::hasRowDetails(task)},
        {QStringLiteral("commentCount"), comments},
        {QStringLiteral("attachmentCount"), attachments},
        {QStringLiteral("activity"), activity},
        {QStringLiteral("labels"), labels},
        {QStringLiteral("canDelete"), TaskListRules::canDeleteTask(task, context.currentUserId)}};
}

void TaskListScreenModel::forgetDrawnRows()
{
    // An empty drawnFor_ never equals a key made by rebuild, which contains its separators even
    // without a user, so the next rebuild cannot take the list for already drawn.
    drawnRows_.clear();
    drawnFor_.clear();
    drawnTasks_.clear();
}

TaskListScreenModel::DrawnList TaskListScreenModel::drawList(const QList<TaskItem> &tasks,
                                                             const RowContext &context,
                                                             const QHash<QString, DrawnRow> &before)
{
    // The new hash is filled only with the tasks of this list, so rows of tasks that left are not
    // kept on.
    DrawnList drawn;
    drawn.rows.reserve(tasks.size());
    for (const TaskListGroup &group : TaskListRules::buildGroups(tasks, context.now.date())) {
        QList<QVariantMap> rows;
        rows.reserve(group.tasks.size());
        for (const TaskItem &task : group.tasks) {
            // A kept row is reused only when the whole task compares equal. The context is not
            // compared here: the caller must pass rows drawn for the same one, or an empty hash,
            // or outdated due labels and delete rights would survive.
            const auto known = before.constFind(task.id);
            QVariantMap row = known != before.constEnd() && known->task == task
                                  ? known->row
                                  : rowOf(task, context);
            // The row is appended before it is moved into the hash; the other way round the group
            // would receive an emptied map.
            rows.append(row);
            drawn.rows.insert(task.id, {task, std::move(row)});
        }
        drawn.groups.append({group.key, group.titleKey, rows});
    }
    return drawn;
}

void TaskListScreenModel::applyDrawn(DrawnList drawn, const QString &drawnFor,
                                     const QList<TaskItem> &tasks)
{
    // These three records must change together with the model: rebuild skips its work when
    // drawnFor_ and drawnTasks_ match, and reuses drawnRows_ on the strength of the same key.
    drawnRows_ = std::move(drawn.rows);
    drawnFor_ = drawnFor;
    drawnTasks_ = tasks;
    groups_.setGroups(drawn.groups);
}

void TaskListScreenModel::rebuild()
{
    // A list still being drawn on the pool is dropped: this state replaces it.
    const quint64 generation = ++drawGeneration_;
    // The generation has already advanced here, so a list still on the pool cannot fill the groups
    // again after they are emptied.
    if (!viewModel_) {
        groups_.setGroups({});
        return;
    }
    const QDateTime now = now_();
    const QList<TaskItem> &tasks = viewModel_->state().tasks;
    // The key joins the minute, the user and the translated activity text, which changes with the
    // language. Seconds 120 and 179 both divide to minute 2 and share rows, while 180 gives 3 and
    // has them drawn anew.
    const QString drawnFor =
        QString::number(now.toSecsSinceEpoch() / 60) + QLatin1Char('|') +
        services_.shell.currentUserId().value_or(QString()) + QLatin1Char('|') +
        services_.translations.translate(QStringLiteral("tasks.task_created_activity"));
    // Rows drawn for another key are dropped before either path below can pass them to drawList as
    // reusable.
    if (drawnFor != drawnFor_)
        drawnRows_.clear();
    // 200 tasks are still drawn here and 201 go to the pool. The context is built in this call, on
    // the GUI thread, before the work is handed over.
    if (tasks.size() > kRowsDrawnInPlace) {
        // Comparing, grouping and drawing thousands of rows takes longer than a frame.
        detach(drawOffThread(generation, tasks, rowContext(tasks, now), drawnFor));
        return;
    }
    // Many state changes, such as a loading flag, leave the tasks alone; the model is then current
    // and nothing is drawn.
    if (drawnFor == drawnFor_ && tasks == drawnTasks_)
        return;
    applyDrawn(drawList(tasks, rowContext(tasks, now), drawnRows_), drawnFor, tasks);
}

// The list, context and key are taken by value because the coroutine outlives rebuild's locals,
// and a reference would dangle after the first suspension.
QCoro::Task<> TaskListScreenModel::drawOffThread(quint64 generation, QList<TaskItem> tasks,
                                                 RowContext context, QString drawnFor)
{
    // The model may be destroyed while the pool is drawing, so members may be used after the await
    // only once this pointer has been checked.
    QPointer<TaskListScreenModel> self(this);
    const bool sameContext = drawnFor == drawnFor_;
    // The list comes back in a holder rather than as the work's answer, which the future would
    // keep a copy of: a list that a newer state makes useless goes back to the pool to be
    // freed, since freeing thousands of rows takes the GUI thread longer than a frame.
    const auto drawn = std::make_shared<std::optional<DrawnList>>();
    // The work gets its own copies of the last tasks and rows, taken on the GUI thread. Qt's
    // containers share their data until one side changes, so the copies are cheap and later
    // changes to the members do not reach the worker.
    auto drawing = runOffThread(
        [drawn, tasks, context, sameContext, drawnTasks = drawnTasks_, before = drawnRows_] {
            // The comparison of thousands of tasks is done here too, off the GUI thread. When
            // nothing changed the holder stays empty, and the code after the await leaves the
            // model as it is.
            if (!(sameContext && tasks == drawnTasks))
                *drawn = drawList(tasks, context, before);
        });
    co_await std::move(drawing);
    // The order matters: self is tested before drawGeneration_, which is a member and must not be
    // read once the model is gone.
    if (!self || generation != drawGeneration_ || !*drawn) {
        // The holder's content is reset, rather than just one reference to it dropped, so the rows
        // are freed on the pool even while this coroutine still holds the pointer.
        if (*drawn)
            fileWorkPool().start([drawn] { drawn->reset(); });
        co_return;
    }
    applyDrawn(std::move(**drawn), drawnFor, tasks);
}

std::optional<TaskItem> TaskListScreenModel::taskById(const QString &taskId) const
{
    // Searches the current state, not the drawn rows, so it finds a task whose row is still being
    // drawn on the pool. The result is a copy.
    if (!viewModel_)
        return std::nullopt;
    for (const TaskItem &task : viewModel_->state().tasks)
        if (task.id == taskId)
            return task;
    return std::nullopt;
}

void TaskListScreenModel::setTab(const QString &tab)
{
    // A word that names no tab is ignored and the current tab stays.
    if (const std::optional<TaskFeedTab> chosen = TaskWire::feedTab(tab); chosen && viewModel_)
        viewModel_->setTab(*chosen);
}

void TaskListScreenModel::setSort(const QString &sort)
{
    if (const std::optional<TaskSortOption> chosen = sortOf(sort); chosen && viewModel_)
        viewModel_->setSort(*chosen);
}

void TaskListScreenModel::setSearchQuery(const QString &text)
{
    if (viewModel_)
        viewModel_->setSearchQuery(text);
}

void TaskListScreenModel::refresh()
{
    if (viewModel_)
        viewModel_->loadFeed(true);
}

void TaskListScreenModel::toggleCompletion(const QString &taskId)
{
    if (viewModel_)
        viewModel_->toggleCompletion(taskId);
}

void TaskListScreenModel::syncProject(const QString &projectId)
{
    // A project that is already selected is not selected again, but the feed's filter is set in
    // every case, since the shell's selection and the filter are held separately.
    if (projectId.isEmpty())
        services_.shell.clearSelectedProject();
    else if (services_.shell.selectedProjectId() != projectId)
        services_.shell.selectProject(projectId);
    if (viewModel_)
        viewModel_->setProject(projectId.isEmpty() ? std::nullopt
                                                   : std::optional<QString>(projectId));
}

void TaskListScreenModel::prepareDialogs()
{
    if (openers_)
        openers_->prepare();
}

void TaskListScreenModel::openRequestedTask(QQuickItem *context, const QString &taskId)
{
    if (taskId.isEmpty())
        return;
    if (!openers_) {
        Q_EMIT dialogUnavailable();
        return;
    }
    QPointer<TaskListScreenModel> self(this);
    // No first record is passed, as the linked task need not be in the loaded list. The callback
    // may come after this model is destroyed, hence the guarded pointer in its capture.
    openers_->showTaskDetailDialog(context, taskId, std::nullopt, [self](std::optional<TaskItem>) {
        if (self && self->viewModel_)
            self->viewModel_->loadFeed(false, true);
    });
}

void TaskListScreenModel::openTaskDetail(QQuickItem *context, const QString &taskId)
{
    if (!openers_) {
        Q_EMIT dialogUnavailable();
        return;
    }
    QPointer<TaskListScreenModel> self(this);
    // If the task has left the list meanwhile, taskById gives nothing and the dialog opens from
    // the id alone.
    openers_->showTaskDetailDialog(context, taskId, taskById(taskId),
                                   [self](std::optional<TaskItem>) {
                                       if (self && self->viewModel_)
                                           self->viewModel_->loadFeed(false, true);
                                   });
}

void TaskListScreenModel::openAssignees(QQuickItem *context, const QString &taskId)
{
    // The dialog is given the assignees themselves, so a task no longer listed opens nothing. This
    // is checked before the openers, so that case raises no dialogUnavailable either.
    const std::optional<TaskItem> task = taskById(taskId);
    if (!task)
        return;
    if (!openers_) {
        Q_EMIT dialogUnavailable();
        return;
    }
    openers_->showTaskAssigneesDialog(context, task->assignees);
}

void TaskListScreenModel::openCreateTask()
{
    if (!createTask_) {
        Q_EMIT dialogUnavailable();
        return;
    }
    createTask_(services_.shell.selectedProjectId().value_or(QString()));
}

QString TaskListScreenModel::copyLink(const QString &taskId) const
{
    const QString link =
        TaskListRules::taskLink(services_.webHost, taskId).toString(QUrl::FullyEncoded);
    // The link is returned even when there is no clipboard to put it on.
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(link);
    return link;
}

QString TaskListScreenModel::currentWorkspaceId() const
{
    return services_.shell.currentWorkspaceId().value_or(QString());
}

void TaskListScreenModel::deleteTask(const QString &taskId, const QString &workspaceId)
{
    // The call returns at the coroutine's first suspension; the outcome reaches the page later, as
    // failureNotice or as a reloaded list.
    deleteAndRefresh(taskId, workspaceId);
}

QCoro::Task<> TaskListScreenModel::deleteAndRefresh(QString taskId, QString workspaceId)
{
    QPointer<TaskListScreenModel> self(this);
    // A deletion confirmed after the user switched workspace does nothing.
    if (!viewModel_ || currentWorkspaceId() != workspaceId)
        co_return;
    co_await viewModel_->deleteTask(taskId);
    // Checked again because the wait gives time for the model to go or the workspace to change.
    // After a switch neither the notice nor the reload is made, as both would concern a list the
    // user has left.
    if (!self || !viewModel_ || currentWorkspaceId() != workspaceId)
        co_return;
    // The failure is copied out of the state before the signal, whose handlers may change that
    // state. A failed deletion ends here without a reload.
    if (const std::optional<QString> failure = viewModel_->state().error) {
        Q_EMIT failureNotice(*failure);
        co_return;
    }
    co_await viewModel_->loadFeed(true);
}

} // namespace vesk
