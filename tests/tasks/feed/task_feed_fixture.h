#pragma once

#include "../data/task_repository_fixture.h"

#include "tasks/feed/task_badge_count.h"
#include "tasks/feed/task_feed_shell_access.h"
#include "tasks/feed/task_feed_view_model.h"

#include <QJsonArray>
#include <QJsonObject>

#include <memory>

namespace vesk::test {

// A shell of the test's own: the workspace, project and user the list follows, and a record
// of the project selections it was asked for.
class FakeFeedShell : public TaskFeedShellAccess
{
public:
    std::optional<QString> currentWorkspaceId() const override { return workspace; }
    std::optional<QString> selectedProjectId() const override { return project; }
    std::optional<QString> currentUserId() const override { return user; }
    std::optional<TaskProjectBadge> projectBadge(const QString &id) const override
    {
        for (const TaskProjectPick &pick : projects)
            if (pick.id == id)
                return pick.look;
        return std::nullopt;
    }
    QList<TaskProjectPick> activeProjects() const override { return projects; }
    void selectProject(const QString &projectId) override
    {
        selected.append(projectId);
        project = projectId;
        Q_EMIT changed();
    }
    void clearSelectedProject() override
    {
        selected.append(QString());
        project.reset();
        Q_EMIT changed();
    }

    std::optional<QString> workspace = own();
    std::optional<QString> project{};
    QList<TaskProjectPick> projects{};
    std::optional<QString> user = QString::fromLatin1(dev::WorkspaceStore::kDemoUserId);
    QStringList selected{};
};

// The feed view model and the badge over the stand-in's task API with a shell of the test's
// own. Every state the view model shows is recorded.
class TaskFeedTest : public TaskRepositoryTest
{
protected:
    void SetUp() override { TaskRepositoryTest::SetUp(); }

    void TearDown() override
    {
        viewModel.reset();
        badge.reset();
        TaskRepositoryTest::TearDown();
    }

    // The view model, started, with the badge it marks stale (not started: it counts only
    // when marked stale).
    void makeViewModel()
    {
        makeBadge();
        viewModel = std::make_unique<TaskFeedViewModel>(TaskFeedServices{
            *repository, taskCache, cache, translations, shell, logger, badge.get(),
            [this](const QString &taskId) { forgotten.append(taskId); }});
        states.clear();
        QObject::connect(viewModel.get(), &TaskFeedViewModel::stateChanged, viewModel.get(),
                         [this] { states.append(viewModel->state()); });
        viewModel->start();
    }

    // The badge alone, not started, for the tests of its own counts: no view model beside it
    // reads the saved page the badge's count leaves and loads its list from the same route.
    void makeBadge()
    {
        badge =
            std::make_unique<TaskBadgeCount>(TaskBadgeCount::Services{*repository, cache, shell});
    }

    // The badge follows the shell and has counted; its requests are not what tests count.
    void startBadge()
    {
        badge->start();
        runTask(badge->settled());
        server->resetCounters();
    }

    // The view model after its first load of the workspace.
    void makeLoadedViewModel()
    {
        makeViewModel();
        runTask(viewModel->ensureFeedLoaded(false));
        states.clear();
        server->resetCounters();
    }

    const TaskFeedState &state() const { return viewModel->state(); }

    static QStringList idsOf(const QList<TaskItem> &tasks)
    {
        QStringList ids;
        for (const TaskItem &task : tasks)
            ids.append(task.id);
        return ids;
    }

    int feedRequests() const { return server->callCount(QStringLiteral("tasks/feed/")); }

    // The query of the last feed request, still encoded.
    QString lastFeedQuery() const
    {
        const QList<dev::LoggedRequest> requests = server->requests();
        for (auto it = requests.crbegin(); it != requests.crend(); ++it)
            if (it->rawPath.contains(QLatin1String("tasks/feed/")))
                return it->rawQuery;
        return {};
    }

    // A feed reply of the given tasks of the stand-in, with these counts and no total.
    QByteArray feedReply(const QStringList &taskIds, const QJsonObject &counts,
                         const char *tab = "mine")
    {
        QJsonArray tasks;
        for (const QString &id : taskIds)
            tasks.append(dev::TaskStore::summary(*store().task(id)));
        return QJsonDocument(QJsonObject{{QStringLiteral("tasks"), tasks},
                                         {QStringLiteral("tab"), QString::fromLatin1(tab)},
                                         {QStringLiteral("counts"), counts}})
            .toJson();
    }

    FakeFeedShell shell;
    std::unique_ptr<TaskBadgeCount> badge;
    std::unique_ptr<TaskFeedViewModel> viewModel;
    QList<TaskFeedState> states;
    QStringList forgotten;
};

} // namespace vesk::test
