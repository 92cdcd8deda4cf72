/*
 * Holds the create-task form as one value that is copied, changed and published whole, and fills
 * it from the shell, the caches and the repository. build() gives a form at once from what is
 * cached; loadMetadata() and selectProject() then fetch what is missing, and submit() validates,
 * fills in defaults and sends. Two counters guard the waits: generation_ decides whether a load
 * may still change the form, cacheEpoch_ whether its results may be kept. A coroutine may resume
 * after the object is gone, so a QPointer is checked after the waits before members are touched
 * again.
 */
#include "task_creation_view_model.h"

#include "core/i18n/translation_service.h"
#include "core/logging/app_logger.h"
#include "core/network/api_exception.h"
#include "task_creation_shell_access.h"
#include "tasks/data/task_answer.h"
#include "tasks/data/task_create_request.h"
#include "tasks/data/task_members_response.h"
#include "tasks/data/task_repository.h"
#include "tasks/feed/task_badge_count.h"

#include <QPointer>

namespace vesk {

namespace {

// Rethrows the stored exception to get at its type, then takes its text. What remains is shown to
// the user, so the "Exception: " marker is cut out wherever it occurs: "Exception: no access"
// becomes "no access".
QString failureText(std::exception_ptr error)
{
    QString text;
    try {
        std::rethrow_exception(error);
    } catch (const ApiException &failure) {
        text = failure.message();
    } catch (const std::exception &failure) {
        text = QString::fromUtf8(failure.what());
    } catch (...) {
        text = QStringLiteral("unknown failure");
    }
    return text.remove(QStringLiteral("Exception: "));
}

bool containsPerson(const QList<TaskUser> &people, const QString &id)
{
    for (const TaskUser &person : people)
        if (person.id == id)
            return true;
    return false;
}

} // namespace

// The services hold references to the repository, translations and shell and a plain pointer to
// the badge, so those must outlive the view model; the logger alone is shared. The form stays at
// its defaults until build() is called.
TaskCreationViewModel::TaskCreationViewModel(TaskCreationServices services, QObject *parent)
    : QObject(parent), services_(std::move(services))
{}

TaskCreationViewModel::~TaskCreationViewModel()
{
    // Loads still running drop their results.
    ++generation_;
}

// No workspace becomes an empty string, which the loads pass on and compare like an id. A load
// begun without a workspace therefore stays current as long as there is still none.
QString TaskCreationViewModel::workspaceId() const
{
    return services_.shell.currentWorkspaceId().value_or(QString());
}

// Decides whether a load may change the form. The workspace is compared as well as the generation
// because the shell can switch workspace without telling this class, which would leave generation_
// unchanged.
bool TaskCreationViewModel::isCurrent(quint64 generation, const QString &workspaceId) const
{
    return generation == generation_ && this->workspaceId() == workspaceId;
}

QString TaskCreationViewModel::translated(const char *key) const
{
    return services_.translations.translate(QString::fromLatin1(key));
}

// The state is replaced before the signal goes out, so a slot that reads state() sees the new
// form. The signal is sent even when nothing differs from before.
void TaskCreationViewModel::publish(const TaskCreationMetadata &next)
{
    state_ = next;
    Q_EMIT stateChanged();
}

// The form's own project wins, then the shell's selection, then the first project in the shell's
// list. An empty id in the form counts as no choice, but an id from the shell is returned as it
// is, so validate() still tests for an empty one.
std::optional<QString> TaskCreationViewModel::chosenProject() const
{
    if (state_.projectId && !state_.projectId->isEmpty())
        return state_.projectId;
    if (const std::optional<QString> selected = services_.shell.selectedProjectId())
        return selected;
    const QList<ProjectModel> projects = services_.shell.projects();
    if (!projects.isEmpty())
        return projects.first().id;
    return std::nullopt;
}

// The user goes to the end of the list, and only when no entry has that id, so people the server
// returned keep their order.
QList<TaskUser> TaskCreationViewModel::withCurrentUser(QList<TaskUser> people) const
{
    const std::optional<TaskUser> user = services_.shell.currentUser();
    if (user && !containsPerson(people, user->id))
        people.append(*user);
    return people;
}

// Looser than isCurrent(): a load overtaken by a newer one in the same workspace may no longer
// touch the form, yet what it fetched is still valid for the caches and is kept.
bool TaskCreationViewModel::cachesFor(quint64 cacheEpoch, const QString &workspaceId) const
{
    return cacheEpoch == cacheEpoch_ && this->workspaceId() == workspaceId;
}

void TaskCreationViewModel::dropCaches()
{
    // Without this step, a load begun before the drop could put its old results back into the
    // emptied caches once that workspace is current again.
    ++cacheEpoch_;
    boardsByProject_.clear();
    listsByBoard_.clear();
    peopleByProject_.clear();
    workspaceTags_.reset();
}

// Advancing the generation stops running loads from changing the form, and dropping the caches
// stops them from storing results. With the workspace key gone, the next build() that finds a
// workspace starts from empty caches, even if it is the same one. The form itself is not touched
// here.
void TaskCreationViewModel::endSession()
{
    ++generation_;
    dropCaches();
    cacheWorkspace_.reset();
}

void TaskCreationViewModel::build()
{
    const std::optional<QString> workspace = services_.shell.currentWorkspaceId();
    // With no current workspace the caches are left alone, so returning to the same workspace
    // finds them filled. On the first call cacheWorkspace_ is unset and thus differs from whatever
    // workspace is found.
    if (workspace && workspace != cacheWorkspace_) {
        dropCaches();
        cacheWorkspace_ = workspace;
    }
    const std::optional<TaskUser> user = services_.shell.currentUser();
    const QList<ProjectModel> projects = services_.shell.projects();
    std::optional<QString> project = services_.shell.selectedProjectId();
    if (!project && !projects.isEmpty())
        project = projects.first().id;

    // The user is put first here and cached people follow without repeats. The user is thus
    // offered even before anything has been loaded.
    QList<TaskUser> people;
    if (user)
        people.append(*user);
    // loadMetadata() stores people under the project id and under the empty key. A key that has no
    // entry falls back to the empty one, so a project opened for the first time offers the people
    // loaded last until its own arrive.
    const QString peopleKey = project.value_or(workspace.value_or(QString()));
    const QList<TaskUser> cachedPeople = peopleByProject_.contains(peopleKey)
                                             ? peopleByProject_.value(peopleKey)
                                             : peopleByProject_.value(QString());
    for (const TaskUser &person : cachedPeople)
        if (!containsPerson(people, person.id))
            people.append(person);

    // Starting from a default value, not from state_, is what clears the title, description,
    // labels, due date, error and flags of the previous form.
    TaskCreationMetadata next;
    next.projectId = project;
    next.boards = boardsByProject_.value(project.value_or(QString()));
    // Defaults come from the caches alone. With boards b1 and b2 cached and lists c1 and c2 cached
    // for b1, the form opens on b1 and c1; if b1 has no cached lists, the column stays unset until
    // loadMetadata() picks one.
    if (!next.boards.isEmpty()) {
        next.boardId = next.boards.first().id;
        next.columns = listsByBoard_.value(*next.boardId);
        if (!next.columns.isEmpty())
            next.columnId = next.columns.first().id;
    }
    if (user)
        next.assigneeIds = {user->id};
    next.projects = projects;
    next.people = people;
    next.labels = workspaceTags_.value_or(QList<TaskLabel>{});
    publish(next);
}

// People are requested on each call, while tags, boards and lists are requested only when the
// caches lack them. An empty list of boards or columns counts as missing and is asked for again,
// but a known empty tag list does not. The arguments are taken by value because the coroutine
// outlives the call that started it.
QCoro::Task<> TaskCreationViewModel::loadMetadata(std::optional<QString> boardId,
                                                  std::optional<QString> columnId,
                                                  std::optional<QString> projectId)
{
    QPointer<TaskCreationViewModel> self(this);
    // Taking a new number makes loads already under way stale. It is kept in a local, as are the
    // epoch and workspace, to be compared with the members after the waits.
    const quint64 generation = ++generation_;
    const quint64 cacheEpoch = cacheEpoch_;
    const QString w = workspaceId();
    // The loading flag is shown only when some choice is missing. If boards, columns and people
    // are all there, the refresh runs without a visible change until its result is published.
    if (state_.boards.isEmpty() || state_.columns.isEmpty() || state_.people.isEmpty()) {
        TaskCreationMetadata loading = state_;
        loading.isLoadingMetadata = true;
        loading.metadataFailed = false;
        loading.error.reset();
        publish(loading);
    }
    std::optional<QString> project =
        projectId && !projectId->isEmpty() ? projectId : chosenProject();
    const std::optional<TaskUser> user = services_.shell.currentUser();

    std::exception_ptr failure;
    try {
        // The tags (unless known) and the people are asked for together.
        std::optional<QCoro::Task<QList<TaskLabel>>> tagsCall;
        if (!workspaceTags_)
            tagsCall.emplace(services_.repository.getLabels(w));
        QCoro::Task<TaskMembersResponse> membersCall = services_.repository.getMembers(w, project);
        std::exception_ptr callFailure;
        QList<TaskLabel> tags = workspaceTags_.value_or(QList<TaskLabel>{});
        // A failure of the tags is held back so that the members call is still awaited. If both
        // fail, the tags' failure is the one reported. No member is touched between the two waits,
        // so a single check of self after them is enough.
        if (tagsCall) {
            try {
                tags = co_await std::move(*tagsCall);
            } catch (...) {
                callFailure = std::current_exception();
            }
        }
        TaskMembersResponse members;
        try {
            members = co_await std::move(membersCall);
        } catch (...) {
            if (!callFailure)
                callFailure = std::current_exception();
        }
        if (!self)
            co_return;
        if (callFailure)
            std::rethrow_exception(callFailure);
        // The caches are written only while they still belong to the workspace asked.
        if (cachesFor(cacheEpoch, w))
            workspaceTags_ = tags;

        // Project members first, then the workspace's; a repeated person keeps the first place.
        QList<TaskUser> people;
        // The later record replaces the earlier one in its place. Project members u1, u2 and
        // workspace members u2, u3 give u1, u2, u3, with the workspace's data for u2.
        for (const QList<TaskUser> *list : {&members.members, &members.workspaceMembers})
            for (const TaskUser &person : *list) {
                bool replaced = false;
                for (TaskUser &held : people)
                    if (held.id == person.id) {
                        held = person;
                        replaced = true;
                    }
                if (!replaced)
                    people.append(person);
            }
        people = withCurrentUser(people);
        // The second entry, under the empty key, is the fallback build() uses for a project whose
        // people have not been loaded.
        if (cachesFor(cacheEpoch, w)) {
            if (project)
                peopleByProject_.insert(*project, people);
            peopleByProject_.insert(QString(), people);
        }

        // Chosen assignees who are not among the people just loaded are dropped. If none remain,
        // the signed-in user is taken, else the first person. With u1 and u9 chosen and only u1
        // and u2 loaded, u1 remains.
        QStringList assignees;
        for (const QString &id : std::as_const(state_.assigneeIds))
            if (containsPerson(people, id))
                assignees.append(id);
        if (assignees.isEmpty()) {
            if (user && containsPerson(people, user->id))
                assignees = {user->id};
            else if (!people.isEmpty())
                assignees = {people.first().id};
        }

        const QString projectKey = project.value_or(QString());
        QList<TaskBoard> boards = boardsByProject_.value(projectKey);
        // The caller's board takes precedence over the form's. An empty id passes through here and
        // is treated further down as no choice, which leads to the first board.
        std::optional<QString> board = boardId ? boardId : state_.boardId;
        if (project && boards.isEmpty()) {
            boards = co_await services_.repository.getBoards(w, project);
            if (!self)
                co_return;
            if (cachesFor(cacheEpoch, w))
                boardsByProject_.insert(projectKey, boards);
        }
        QList<TaskBoardColumn> lists = listsByBoard_.value(board.value_or(QString()));
        std::optional<QString> list = columnId ? columnId : state_.columnId;
        if (!boards.isEmpty()) {
            if (!board || board->isEmpty())
                board = boards.first().id;
            lists = listsByBoard_.value(*board);
            if (lists.isEmpty()) {
                lists = co_await services_.repository.getColumns(*board, w);
                if (!self)
                    co_return;
                if (cachesFor(cacheEpoch, w))
                    listsByBoard_.insert(*board, lists);
            }
            if (!lists.isEmpty() && (!list || list->isEmpty()))
                list = lists.first().id;
        }

        // This check stands after the cache writes on purpose of order: a stale load stops here,
        // having already stored what it fetched, and only the form is spared its result.
        if (!isCurrent(generation, w))
            co_return;
        // The copy is made after the last wait, so a title, description or due date entered while
        // the load ran is carried over. A copy taken before the waits would undo such edits.
        TaskCreationMetadata next = state_;
        next.isLoadingMetadata = false;
        next.projects = services_.shell.projects();
        next.boards = boards;
        next.columns = lists;
        next.labels = tags;
        next.people = people;
        next.assigneeIds = assignees;
        next.projectId = project;
        next.boardId = board;
        next.columnId = list;
        publish(next);
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    // A failure of a load that has been overtaken is neither logged nor shown, since a newer load
    // now answers for the form.
    if (!self || !isCurrent(generation, w))
        co_return;
    services_.logger->error(QStringLiteral("Failed to initialize task creation metadata"),
                            TaskAnswer::describe(failure));
    TaskCreationMetadata failed = state_;
    failed.isLoadingMetadata = false;
    // submit() returns at once while this flag is set. Tags or people cached before a later
    // request failed stay cached, so another attempt has less to fetch.
    failed.metadataFailed = true;
    failed.error = translated("tasks.error_loading_metadata");
    publish(failed);
}

// Publishes twice: first the new project with whatever is cached, then the fetched boards and
// lists. Board and column are reset in the first step because ids of the previous project must not
// be sent with the new one.
QCoro::Task<> TaskCreationViewModel::selectProject(QString projectId)
{
    if (state_.projectId == projectId)
        co_return;
    QPointer<TaskCreationViewModel> self(this);
    // A loadMetadata() still running for the previous project becomes stale here and can no longer
    // put that project back into the form.
    const quint64 generation = ++generation_;
    const quint64 cacheEpoch = cacheEpoch_;
    const QString w = workspaceId();
    const QList<TaskBoard> cachedBoards = boardsByProject_.value(projectId);
    TaskCreationMetadata shown = state_;
    shown.projectId = projectId;
    shown.boards = cachedBoards;
    shown.boardId.reset();
    shown.columns.clear();
    shown.columnId.reset();
    if (!cachedBoards.isEmpty()) {
        shown.boardId = cachedBoards.first().id;
        shown.columns = listsByBoard_.value(*shown.boardId);
        if (!shown.columns.isEmpty())
            shown.columnId = shown.columns.first().id;
    }
    // Only missing boards count as loading. When boards are cached but the first board's lists are
    // not, the lists are fetched without raising the flag.
    shown.isLoadingMetadata = cachedBoards.isEmpty();
    shown.metadataFailed = false;
    shown.error.reset();
    publish(shown);

    std::exception_ptr failure;
    try {
        QList<TaskBoard> boards = cachedBoards;
        std::optional<QString> board = shown.boardId;
        QList<TaskBoardColumn> lists = shown.columns;
        std::optional<QString> list = shown.columnId;
        if (!cachedBoards.isEmpty()) {
            if (board && lists.isEmpty()) {
                lists = co_await services_.repository.getColumns(*board, w);
                if (!self)
                    co_return;
                if (cachesFor(cacheEpoch, w))
                    listsByBoard_.insert(*board, lists);
                // The column is chosen again only after a fetch, because the lists were empty
                // before it and no default could be set. A board without lists leaves the column
                // unset.
                list = lists.isEmpty() ? std::nullopt : std::optional(lists.first().id);
            }
        } else {
            boards = co_await services_.repository.getBoards(w, projectId);
            if (!self)
                co_return;
            if (cachesFor(cacheEpoch, w))
                boardsByProject_.insert(projectId, boards);
            if (!boards.isEmpty()) {
                board = boards.first().id;
                lists = co_await services_.repository.getColumns(*board, w);
                if (!self)
                    co_return;
                if (cachesFor(cacheEpoch, w))
                    listsByBoard_.insert(*board, lists);
                list = lists.isEmpty() ? std::nullopt : std::optional(lists.first().id);
            }
        }
        if (!isCurrent(generation, w))
            co_return;
        TaskCreationMetadata next = state_;
        next.isLoadingMetadata = false;
        next.boards = boards;
        next.columns = lists;
        next.boardId = board;
        next.columnId = list;
        publish(next);
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !isCurrent(generation, w))
        co_return;
    services_.logger->error(QStringLiteral("Failed to load project boards on selection"),
                            TaskAnswer::describe(failure));
    TaskCreationMetadata failed = state_;
    failed.isLoadingMetadata = false;
    // With cached boards only the lists can have failed; the form then stays open for submitting
    // and the failure is just logged. Without them there is no board to offer, so the form is
    // blocked with an error.
    if (cachedBoards.isEmpty()) {
        failed.metadataFailed = true;
        failed.error = translated("tasks.error_loading_boards");
    }
    publish(failed);
}

// Like the setters below, it copies the form, changes one field and publishes. The text is kept as
// typed; trimming waits until validate() and submit(). An error already shown is not cleared.
void TaskCreationViewModel::setTitle(const QString &title)
{
    TaskCreationMetadata next = state_;
    next.title = title;
    publish(next);
}

void TaskCreationViewModel::setDescription(const QString &description)
{
    TaskCreationMetadata next = state_;
    next.description = description;
    publish(next);
}

void TaskCreationViewModel::setPriority(TaskPriority priority)
{
    TaskCreationMetadata next = state_;
    next.priority = priority;
    publish(next);
}

// The id is taken without checking it against the offered columns; none clears the choice.
void TaskCreationViewModel::setColumn(const std::optional<QString> &columnId)
{
    TaskCreationMetadata next = state_;
    next.columnId = columnId;
    publish(next);
}

void TaskCreationViewModel::setDueDate(const std::optional<QString> &dueDate)
{
    TaskCreationMetadata next = state_;
    next.dueDate = dueDate;
    publish(next);
}

// removeOne() reports whether the id was there, so one call both tests and removes. From a, b,
// toggling a gives b, and toggling it again gives b, a: a person added back goes to the end.
// toggleLabel() works the same way.
void TaskCreationViewModel::toggleAssignee(const QString &userId)
{
    TaskCreationMetadata next = state_;
    if (!next.assigneeIds.removeOne(userId))
        next.assigneeIds.append(userId);
    publish(next);
}

void TaskCreationViewModel::toggleLabel(const QString &labelId)
{
    TaskCreationMetadata next = state_;
    if (!next.labelIds.removeOne(labelId))
        next.labelIds.append(labelId);
    publish(next);
}

// A blank title ends without a request, and otherwise the trimmed title is sent. The new tag is
// offered but not picked, as labelIds is left alone; picking it takes a call to toggleLabel().
QCoro::Task<std::optional<TaskLabel>> TaskCreationViewModel::createLabel(QString title,
                                                                         QString color)
{
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty())
        co_return std::nullopt;
    QPointer<TaskCreationViewModel> self(this);
    const quint64 cacheEpoch = cacheEpoch_;
    const QString w = workspaceId();
    std::exception_ptr failure;
    try {
        const TaskLabel label = co_await services_.repository.createLabel(trimmed, color, w);
        // The server has made the tag by now, so the caller gets it even though there is no form
        // left to add it to.
        if (!self)
            co_return label;
        TaskCreationMetadata next = state_;
        next.labels.append(label);
        // Kept only in the caches of the workspace it was made in, in the same session.
        if (cachesFor(cacheEpoch, w)) {
            if (workspaceTags_)
                workspaceTags_->append(label);
            else
                workspaceTags_ = QList<TaskLabel>{label};
        }
        publish(next);
        co_return label;
    } catch (...) {
        failure = std::current_exception();
    }
    if (self)
        services_.logger->error(QStringLiteral("Failed to create label in task creation"),
                                TaskAnswer::describe(failure));
    co_return std::nullopt;
}

// The request goes first and the lists change only after it succeeds, so a failure needs nothing
// undone. The record the server returns, not the argument, is what gets stored.
QCoro::Task<bool> TaskCreationViewModel::updateLabel(TaskLabel label)
{
    QPointer<TaskCreationViewModel> self(this);
    std::exception_ptr failure;
    try {
        const TaskLabel updated = co_await services_.repository.updateLabel(
            label.id, label.title, label.color, workspaceId());
        if (!self)
            co_return true;
        // Matches by id and never inserts, so a list that lacks the tag stays as it is. The same
        // step serves the form and the cache, keeping the two in agreement.
        const auto replace = [&](QList<TaskLabel> &labels) {
            for (TaskLabel &held : labels)
                if (held.id == updated.id)
                    held = updated;
        };
        TaskCreationMetadata next = state_;
        replace(next.labels);
        if (workspaceTags_)
            replace(*workspaceTags_);
        publish(next);
        co_return true;
    } catch (...) {
        failure = std::current_exception();
    }
    if (self)
        services_.logger->error(QStringLiteral("Failed to update label in task creation"),
                                TaskAnswer::describe(failure));
    co_return false;
}

// Once the server has agreed, the tag leaves the offered ones, the cache and the form's picks. If
// it stayed in labelIds, submit() would send the id of a deleted tag.
QCoro::Task<bool> TaskCreationViewModel::deleteLabel(QString labelId)
{
    QPointer<TaskCreationViewModel> self(this);
    std::exception_ptr failure;
    try {
        co_await services_.repository.deleteLabel(labelId, workspaceId());
        if (!self)
            co_return true;
        const auto drop = [&](const TaskLabel &label) { return label.id == labelId; };
        TaskCreationMetadata next = state_;
        next.labels.removeIf(drop);
        next.labelIds.removeAll(labelId);
        if (workspaceTags_)
            workspaceTags_->removeIf(drop);
        publish(next);
        co_return true;
    } catch (...) {
        failure = std::current_exception();
    }
    if (self)
        services_.logger->error(QStringLiteral("Failed to delete label in task creation"),
                                TaskAnswer::describe(failure));
    co_return false;
}

// Reports the first problem found, in the order title, project, assignee, and changes nothing
// itself. A title of spaces counts as missing.
std::optional<QString> TaskCreationViewModel::validate() const
{
    if (state_.title.trimmed().isEmpty())
        return translated("tasks.error_title_required");
    const std::optional<QString> project = chosenProject();
    if (!project || project->isEmpty())
        return translated("tasks.error_project_required");
    // An empty choice is a problem only when submit() would have nobody to fall back on: no
    // signed-in user and no people offered.
    if (state_.assigneeIds.isEmpty() && !services_.shell.currentUser() && state_.people.isEmpty())
        return translated("tasks.error_assignee_required");
    return std::nullopt;
}

QCoro::Task<std::optional<TaskItem>> TaskCreationViewModel::submit()
{
    // While a request is under way a second call does nothing, so a double click does not create
    // two tasks. In this case none is returned without setting an error.
    if (state_.isSubmitting || state_.metadataFailed)
        co_return std::nullopt;
    if (const std::optional<QString> problem = validate()) {
        TaskCreationMetadata next = state_;
        next.error = problem;
        publish(next);
        co_return std::nullopt;
    }
    // The dereference relies on validate() having just found a project that is present and not
    // empty, with no wait in between. The project may come from the shell when the form has none.
    const QString project = *chosenProject();
    QStringList assignees = state_.assigneeIds;
    if (assignees.isEmpty()) {
        if (const std::optional<TaskUser> user = services_.shell.currentUser())
            assignees = {user->id};
        else if (!state_.people.isEmpty())
            assignees = {state_.people.first().id};
    }
    if (assignees.isEmpty()) {
        TaskCreationMetadata next = state_;
        next.error = translated("tasks.error_assignee_required");
        publish(next);
        co_return std::nullopt;
    }
    TaskCreationMetadata sending = state_;
    sending.isSubmitting = true;
    // The assignees filled in by default are written to the form too, so it shows who the task is
    // being created for.
    sending.assigneeIds = assignees;
    sending.error.reset();
    publish(sending);

    const TaskCreateRequest request{.title = state_.title.trimmed(),
                                    .projectId = project,
                                    .boardId = state_.boardId,
                                    .columnId = state_.columnId,
                                    .assigneeIds = assignees,
                                    .description = state_.description.trimmed(),
                                    .priority = state_.priority,
                                    .dueDate = state_.dueDate,
                                    .labelIds = state_.labelIds};
    // There is no generation check after this wait, unlike in the loads: the task exists whatever
    // was loaded meanwhile, and isSubmitting must be cleared or the form could not be sent again.
    QPointer<TaskCreationViewModel> self(this);
    std::exception_ptr failure;
    try {
        const TaskItem created = co_await services_.repository.createTask(request, workspaceId());
        if (!self)
            co_return created;
        // The badge is optional. It is marked stale only after the server has created the task,
        // since a failed request changes no count.
        if (services_.badge)
            services_.badge->invalidate();
        // The entered values stay in the form after success; build() is what empties it for the
        // next task.
        TaskCreationMetadata done = state_;
        done.isSubmitting = false;
        publish(done);
        co_return created;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return std::nullopt;
    services_.logger->error(QStringLiteral("Failed to submit new task"),
                            TaskAnswer::describe(failure));
    // The user sees the failure's own text here, where the loads show a fixed translated message.
    // The entered values are kept and metadataFailed is not set, so the form can be corrected and
    // sent again.
    TaskCreationMetadata failed = state_;
    failed.isSubmitting = false;
    failed.error = failureText(failure);
    publish(failed);
    co_return std::nullopt;
}

// The return type is spelled out because a lambda that only throws would otherwise be deduced to
// return void.
const Provider<TaskCreationServices> taskCreationServicesProvider{
    QStringLiteral("taskCreationServicesProvider"),
    [](ProviderContainer &) -> std::shared_ptr<TaskCreationServices> {
        throw std::logic_error(
            "taskCreationServicesProvider was read without the start's override");
    }};

// The services are read when the view model is made, so their override has to be in place before
// this provider is first read.
const Provider<TaskCreationViewModel> taskCreationViewModelProvider{
    QStringLiteral("taskCreationViewModelProvider"), [](ProviderContainer &c) {
        return std::make_shared<TaskCreationViewModel>(c.read(taskCreationServicesProvider));
    }};

} // namespace vesk
