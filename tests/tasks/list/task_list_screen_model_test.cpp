// The task list page's model against the stand-in: a confirmed deletion runs only in the
// workspace its menu was opened in and then refreshes, or shows the refusal; the shell follows
// the page's project; the shared link; the module title's count; the texts of a row isolated.

#include "../feed/task_feed_fixture.h"

#include "support/bidi_contained.h"
#include "tasks/list/task_list_screen_model.h"

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

using namespace vesk;
using namespace vesk::test;

namespace {

class TaskListScreenTest : public TaskFeedTest
{
protected:
    void SetUp() override
    {
        TaskFeedTest::SetUp();
        makeLoadedViewModel();
        screen = std::make_unique<TaskListScreenModel>(
            TaskListScreenModel::Services{*viewModel, shell, translations, badge.get(),
                                          QUrl(QStringLiteral("https://app.vesk.example"))});
    }

    void TearDown() override
    {
        screen.reset();
        TaskFeedTest::TearDown();
    }

    std::unique_ptr<TaskListScreenModel> screen;
};

TEST_F(TaskListScreenTest, ConfirmedDeletionRunsOnlyInTheWorkspaceOfItsMenu)
{
    const QString menuWorkspace = screen->currentWorkspaceId();
    shell.workspace = QString::fromLatin1(dev::WorkspaceStore::kMemberWorkspaceId);

    screen->deleteTask(designTask(), menuWorkspace);
    QTest::qWait(100);

    EXPECT_TRUE(store().task(designTask()));
    EXPECT_TRUE(idsOf(state().tasks).contains(designTask()));
}

TEST_F(TaskListScreenTest, AcceptedDeletionRefreshesAndARefusalIsANotice)
{
    QSignalSpy notices(screen.get(), &TaskListScreenModel::failureNotice);
    const QString first = state().tasks.first().id;
    reply(QStringLiteral("tasks/items/") + first + QLatin1Char('/'), 403,
          R"({"error": "Not yours"})");

    screen->deleteTask(first, own());
    ASSERT_TRUE(waitUntil([&] { return notices.size() == 1; }));
    EXPECT_EQ(notices.first().first().toString(), translated("tasks.error_delete_task"));
    EXPECT_TRUE(idsOf(state().tasks).contains(first));
    EXPECT_EQ(feedRequests(), 0);

    screen->deleteTask(first, own());
    ASSERT_TRUE(waitUntil([&] { return feedRequests() >= 1 && !state().isRefreshing; }));
    EXPECT_FALSE(store().task(first));
    EXPECT_FALSE(idsOf(state().tasks).contains(first));
    EXPECT_EQ(notices.size(), 1);
}

TEST_F(TaskListScreenTest, ShellFollowsThePagesProject)
{
    const QString project = QString::fromLatin1(dev::WorkspaceStore::kWebsiteProjectId);

    screen->syncProject(project);
    EXPECT_EQ(shell.selected, QStringList{project});
    EXPECT_EQ(state().projectId, project);
    ASSERT_TRUE(waitUntil([&] { return !state().isLoading; }));
    EXPECT_TRUE(lastFeedQuery().contains("project_id=" + project));

    screen->syncProject(QString());
    EXPECT_EQ(shell.selected.last(), QString());
    EXPECT_FALSE(state().projectId);
}

TEST_F(TaskListScreenTest, LinkGoesToTheClipboard)
{
    const QString link = screen->copyLink(QStringLiteral("t 1"));
    EXPECT_EQ(link, QStringLiteral("https://app.vesk.example/tasks?task=t%201"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), link);
}

TEST_F(TaskListScreenTest, TitleCountIsTheBadgeElseTheOwnTabsCount)
{
    // The badge has not counted yet: the feed's count of "mine".
    EXPECT_EQ(screen->titleCount(), state().counts.value("mine"));
    reply(QStringLiteral("tasks/feed/"), 200, R"({"tasks": [], "counts": {"mine": 42}})");
    startBadge();
    EXPECT_EQ(screen->titleCount(), 42);
}

TEST_F(TaskListScreenTest, TabsCarryTheirCounts)
{
    const QVariantList tabs = screen->tabs();
    ASSERT_EQ(tabs.size(), 3);
    EXPECT_EQ(tabs.at(0).toMap().value("value").toString(), QStringLiteral("mine"));
    EXPECT_EQ(tabs.at(0).toMap().value("count").toLongLong(), state().counts.value("mine"));
    EXPECT_EQ(tabs.at(1).toMap().value("labelKey").toString(),
              QStringLiteral("tasks.following_tasks"));
}

QVariantMap rowOf(const char *id, const char *title)
{
    return {{QStringLiteral("taskId"), QString::fromLatin1(id)},
            {QStringLiteral("title"), QString::fromLatin1(title)}};
}

TEST(TaskListGroupsModelTest, SameGroupsAndTasksChangeInPlaceAnythingElseResets)
{
    TaskListGroupsModel groups;
    QAbstractItemModelTester groupsTester(&groups,
                                          QAbstractItemModelTester::FailureReportingMode::Fatal);
    groups.setGroups({{"today", "tasks.today_tasks", {rowOf("a", "A"), rowOf("b", "B")}},
                      {"completed", "tasks.completed_tasks", {rowOf("c", "C")}}});
    ASSERT_EQ(groups.keys(), (QStringList{"today", "completed"}));
    auto *today = groups.data(groups.index(0), TaskListGroupsModel::RowsRole).value<QObject *>();
    auto *rows = qobject_cast<TaskListRowsModel *>(today);
    ASSERT_TRUE(rows);
    QAbstractItemModelTester rowsTester(rows,
                                        QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy groupResets(&groups, &QAbstractItemModel::modelReset);
    QSignalSpy rowResets(rows, &QAbstractItemModel::modelReset);
    QSignalSpy rowChanges(rows, &QAbstractItemModel::dataChanged);

    // The same tasks, one renamed: only that row changes.
    groups.setGroups({{"today", "tasks.today_tasks", {rowOf("a", "A"), rowOf("b", "B2")}},
                      {"completed", "tasks.completed_tasks", {rowOf("c", "C")}}});
    EXPECT_EQ(groupResets.size(), 0);
    EXPECT_EQ(rowResets.size(), 0);
    ASSERT_EQ(rowChanges.size(), 1);
    EXPECT_EQ(rowChanges.first().first().toModelIndex().row(), 1);
    EXPECT_EQ(groups.row("b").value("title").toString(), QStringLiteral("B2"));

    // Another task in the group: the group's rows reset, the groups stay.
    groups.setGroups({{"today", "tasks.today_tasks", {rowOf("a", "A")}},
                      {"completed", "tasks.completed_tasks", {rowOf("c", "C"), rowOf("b", "B2")}}});
    EXPECT_EQ(groupResets.size(), 0);
    EXPECT_EQ(rowResets.size(), 1);
    EXPECT_EQ(groups.data(groups.index(1), TaskListGroupsModel::CountRole).toInt(), 2);

    // A group gone: the groups reset.
    groups.setGroups({{"completed", "tasks.completed_tasks", {rowOf("c", "C")}}});
    EXPECT_EQ(groupResets.size(), 1);
    EXPECT_EQ(groups.keys(), QStringList{"completed"});
    EXPECT_TRUE(groups.row("a").isEmpty());
}

// Every text of a row that members wrote reaches the view isolated: the title, the assignees'
// names, the last comment with its author and the labels.
TEST_F(TaskListScreenTest, ARowsTextsFromOutsideAreIsolated)
{
    TaskUser person;
    person.id = QStringLiteral("u1");
    person.displayName = hostileBidiText();
    TaskComment comment;
    comment.id = QStringLiteral("k1");
    comment.body = hostileBidiText();
    comment.author = person;
    TaskLabel label;
    label.id = QStringLiteral("l1");
    label.title = hostileBidiText();
    TaskItem task;
    task.id = QStringLiteral("t1");
    task.title = hostileBidiText();
    task.assignees = {person};
    task.comments = QList<TaskComment>{comment};
    task.labels = {label};

    const QVariantMap row = screen->rowOf(task, QDateTime::currentDateTime());
    const QVariantMap activity = row.value(QStringLiteral("activity")).toMap();
    const struct
    {
        const char *name;
        QString shown;
    } cases[] = {
        {"title", row.value(QStringLiteral("title")).toString()},
        {"assignee",
         row.value(QStringLiteral("assignees")).toList().value(0).toMap().value("name").toString()},
        {"comment", activity.value(QStringLiteral("text")).toString()},
        {"comment's author", activity.value(QStringLiteral("name")).toString()},
        {"label",
         row.value(QStringLiteral("labels")).toList().value(0).toMap().value("title").toString()},
    };
    for (const auto &c : cases)
        EXPECT_TRUE(firstStrongIsolated(c.shown)) << c.name << ": " << qPrintable(c.shown);

    // A description stands in for a task without comments.
    task.comments.reset();
    task.description = hostileBidiText();
    const QString description = screen->rowOf(task, QDateTime::currentDateTime())
                                    .value(QStringLiteral("activity"))
                                    .toMap()
                                    .value(QStringLiteral("text"))
                                    .toString();
    EXPECT_TRUE(firstStrongIsolated(description)) << qPrintable(description);
}

} // namespace
