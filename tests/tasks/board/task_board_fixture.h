#pragma once

#include "../data/task_repository_fixture.h"

#include "tasks/board/task_board_shell_access.h"
#include "tasks/board/task_board_view_model.h"

#include <QJsonObject>

#include <memory>

namespace vesk::test {

// A shell of the test's own: the workspace and project the board follows, the permission
// inputs, and a record of the notices and selections it was asked for.
class FakeBoardShell : public TaskBoardShellAccess
{
public:
    std::optional<QString> currentWorkspaceId() const override { return workspace; }
    std::optional<QString> selectedProjectId() const override { return project; }
    bool workspaceCanManageProjects() const override { return canManage; }
    std::optional<QString> selectedProjectRole() const override { return role; }
    bool ensureCanManageProjects() override
    {
        ++permissionChecks;
        if (workspace && !canManage) {
            deniedNotices.append(QStringLiteral("workspace.permissions.manage_projects_denied"));
            return false;
        }
        return true;
    }
    void selectProject(const QString &projectId) override
    {
        selected.append(projectId);
        project = projectId;
        Q_EMIT changed();
    }

    void setWorkspace(const std::optional<QString> &id)
    {
        workspace = id;
        Q_EMIT changed();
    }

    std::optional<QString> workspace = own();
    std::optional<QString> project{};
    bool canManage = true;
    std::optional<QString> role{};
    int permissionChecks = 0;
    QStringList deniedNotices{};
    QStringList selected{};
};

inline QString website()
{
    return QString::fromLatin1(dev::WorkspaceStore::kWebsiteProjectId);
}
inline QString column(const char *id)
{
    return QString::fromLatin1(id);
}

// The board view model over the stand-in's task API with a shell of the test's own. Every
// state the view model shows is recorded.
class TaskBoardTest : public TaskRepositoryTest
{
protected:
    using Dev = dev::TaskStore;

    void SetUp() override
    {
        TaskRepositoryTest::SetUp();
        shell.project = website();
        makeViewModel();
    }

    void TearDown() override
    {
        viewModel.reset();
        TaskRepositoryTest::TearDown();
    }

    void makeViewModel()
    {
        viewModel = std::make_unique<TaskBoardViewModel>(
            TaskBoardServices{*repository, taskCache, translations, shell, logger});
        states.clear();
        QObject::connect(viewModel.get(), &TaskBoardViewModel::stateChanged, viewModel.get(),
                         [this] { states.append(viewModel->state()); });
    }

    const TaskBoardState &state() const { return viewModel->state(); }

    // The app project's board with both its lists deleted.
    void loadAppBoardWithoutLists()
    {
        runTask(viewModel->loadBoards(QString::fromLatin1(dev::WorkspaceStore::kAppProjectId)));
        const QString doing = state().columns.at(1).id;
        runTask(viewModel->deleteColumn(doing));
        runTask(viewModel->deleteColumn(column(Dev::kBacklogColumnId)));
    }

    // The ids of a list's cards in their order.
    QStringList idsOf(const char *columnId) const
    {
        QStringList ids;
        for (const TaskItem &task : state().tasksByColumn.value(column(columnId)))
            ids.append(task.id);
        return ids;
    }

    // A copy of the pricing task under another id in a list of the website board.
    QString addTask(const char *id, const char *columnId, int position, const char *status = "todo")
    {
        QJsonObject task = *store().task(QString::fromLatin1(Dev::kCopyTaskId));
        task.insert(QStringLiteral("id"), QString::fromLatin1(id));
        task.insert(QStringLiteral("title"), QString::fromLatin1(id));
        task.insert(QStringLiteral("column_id"), column(columnId));
        task.insert(QStringLiteral("position"), position);
        task.insert(QStringLiteral("status"), QString::fromLatin1(status));
        store().tasks.append(task);
        return QString::fromLatin1(id);
    }

    // The list a task stands in on the stand-in, and its position there.
    std::pair<QString, int> storedPlace(const QString &taskId)
    {
        const QJsonObject *task = store().task(taskId);
        return {task->value(QStringLiteral("column_id")).toString(),
                task->value(QStringLiteral("position")).toInt()};
    }

    QJsonObject lastBody(const QString &method, const QString &pathPart) const
    {
        const QList<dev::LoggedRequest> requests = server->requests();
        for (auto it = requests.crbegin(); it != requests.crend(); ++it)
            if (it->method == method && it->rawPath.contains(pathPart))
                return QJsonDocument::fromJson(it->body).object();
        return {};
    }

    int countOf(const QString &method, const QString &pathPart) const
    {
        int count = 0;
        for (const dev::LoggedRequest &request : server->requests())
            count += request.method == method && request.rawPath.contains(pathPart) ? 1 : 0;
        return count;
    }

    FakeBoardShell shell;
    std::unique_ptr<TaskBoardViewModel> viewModel;
    QList<TaskBoardState> states;
};

} // namespace vesk::test
