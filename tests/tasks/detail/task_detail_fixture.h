#pragma once

#include "../data/task_repository_fixture.h"

#include "tasks/detail/task_detail_dialog_model.h"
#include "tasks/detail/task_detail_left_panel_state.h"
#include "tasks/detail/task_detail_notifier.h"
#include "tasks/detail/task_detail_shell_access.h"
#include "tasks/detail/task_detail_side_panel_state.h"

#include <QTemporaryDir>

namespace vesk::test {

inline QString sara()
{
    return QString::fromLatin1(dev::WorkspaceStore::kDemoUserId);
}

// The shell as the detail reads it: the demo user in their own workspace, with its projects.
class FakeDetailShell : public TaskDetailShellAccess
{
public:
    std::optional<QString> currentWorkspaceId() const override { return workspace; }
    std::optional<TaskUser> currentUser() const override { return user; }
    QList<ProjectModel> projects() const override { return list; }

    // The id is stored before the signal goes out, so a listener that asks for the current
    // workspace gets the new one. The signal is sent even when the id is unchanged.
    void switchTo(const std::optional<QString> &id)
    {
        workspace = id;
        Q_EMIT changed();
    }

    // Evaluated while the fixture object is constructed, before SetUp(), so own() and sara() must
    // work without a running server.
    std::optional<QString> workspace = own();
    std::optional<TaskUser> user = TaskUser{.id = sara(),
                                            .name = QStringLiteral("سارا احمدی"),
                                            .displayName = QStringLiteral("سارا احمدی")};
    QList<ProjectModel> list{};
};

// The stand-in with the demo account, the detail notifier over its task repository, and the
// screen services the panels use, with the toasts they show recorded.
class TaskDetailTest : public TaskRepositoryTest
{
protected:
    void SetUp() override
    {
        TaskRepositoryTest::SetUp();
        ProjectModel website;
        website.id = QString::fromLatin1(dev::WorkspaceStore::kWebsiteProjectId);
        website.name = QStringLiteral("Website");
        // Set before the notifier exists, so no changed() is needed for it to see the project.
        shell.list = {website};
        notifier = std::make_unique<TaskDetailNotifier>(
            TaskDetailServices{*repository, taskCache, cache, translations, shell, logger});
    }

    void TearDown() override
    {
        // The notifier was built over the base fixture's repository and caches, so it goes before
        // the base takes those down.
        notifier.reset();
        TaskRepositoryTest::TearDown();
    }

    TaskDetailScreenServices screens() { return screens(*notifier); }
    // The callbacks capture the fixture, so the result must not outlive it. This overload serves
    // tests that bring a notifier of their own. Connectivity is left unset; a test that needs it
    // adds it to the returned value.
    TaskDetailScreenServices screens(TaskDetailNotifier &over)
    {
        return TaskDetailScreenServices{
            .notifier = over,
            .shell = shell,
            .localCache = cache,
            .repository = *repository,
            .translations = translations,
            .showToast = [this](const QString &text, int) { toasts.append(text); },
            .copyText = [this](const QString &text) { copied = text; },
            .navigate = [this](const QString &location) { navigated = location; },
            .showAssignees = [this](const QList<TaskUser> &people) { assigneesShown = people; },
            .webHost = QStringLiteral("https://app.example"),
            .temporaryFolder = temporary.path()};
    }

    const TaskDetailState &state() const { return notifier->state(); }

    // The closing slash matters: the same string is used to script replies, to count calls and to
    // match the end of logged paths, and nested paths such as "move/" are appended to it directly.
    QString taskPath(const QString &id = designTask()) const
    {
        return QStringLiteral("tasks/items/") + id + QLatin1Char('/');
    }

    // The requests of one method, as "METHOD path".
    QStringList sentWith(const char *method) const
    {
        // Keeps the order of the log. Calling resetCounters() first leaves out the requests made
        // while loading.
        QStringList lines;
        for (const dev::LoggedRequest &request : server->requests())
            if (request.method == QLatin1String(method))
                lines.append(request.method + QLatin1Char(' ') + request.rawPath);
        return lines;
    }

    QJsonObject lastBody(const char *method, const QString &pathEnd) const
    {
        // One copy of the log serves both iterators, and the search runs from its end, so the
        // latest match wins. Without a match, or with a body that is no JSON object, the result is
        // empty; a test for an absent key therefore needs a check for a present one beside it.
        const QList<dev::LoggedRequest> requests = server->requests();
        for (auto it = requests.crbegin(); it != requests.crend(); ++it)
            if (it->method == QLatin1String(method) && it->rawPath.endsWith(pathEnd))
                return QJsonDocument::fromJson(it->body).object();
        return {};
    }

    FakeDetailShell shell;
    std::unique_ptr<TaskDetailNotifier> notifier;
    QTemporaryDir temporary;
    QStringList toasts;
    QString copied;
    QString navigated;
    QList<TaskUser> assigneesShown;
};

} // namespace vesk::test
