// The task list page's model against the stand-in: a confirmed deletion runs only in the
// workspace its menu was opened in and then refreshes, or shows the refusal; the shell follows
// the page's project; the shared link; the module title's count; the texts of a row isolated.

#include "../feed/task_feed_fixture.h"

#include "support/bidi_contained.h"
#include "support/held_pool.h"
#include "tasks/list/task_list_screen_model.h"

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>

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

// The list as the view sees it: "g:<key>" for a header, "t:<task>" for a row.
QStringList entriesOf(const TaskListGroupsModel &model)
{
    QStringList entries;
    for (int i = 0; i < model.rowCount(); ++i) {
        const QModelIndex at = model.index(i);
        entries.append(at.data(TaskListGroupsModel::KindRole).toString() == "group"
                           ? "g:" + at.data(TaskListGroupsModel::KeyRole).toString()
                           : "t:" + at.data(TaskListGroupsModel::TaskIdRole).toString());
    }
    return entries;
}

// Every change reaches the view as the few rows it touches, never as a reset: a reload keeps
// the rows' views, and a view of thousands of tasks keeps its place.
TEST(TaskListGroupsModelTest, ChangesReachTheViewAsTheRowsTheyTouch)
{
    TaskListGroupsModel groups;
    QAbstractItemModelTester tester(&groups, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(&groups, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&groups, &QAbstractItemModel::dataChanged);
    QSignalSpy moves(&groups, &QAbstractItemModel::rowsMoved);
    QSignalSpy inserts(&groups, &QAbstractItemModel::rowsInserted);
    QSignalSpy removals(&groups, &QAbstractItemModel::rowsRemoved);
    const auto clearSpies = [&] {
        for (QSignalSpy *spy : {&changes, &moves, &inserts, &removals})
            spy->clear();
    };
    groups.setGroups({{"today", "tasks.today_tasks", {rowOf("a", "A"), rowOf("b", "B")}},
                      {"completed", "tasks.completed_tasks", {rowOf("c", "C")}}});
    ASSERT_EQ(entriesOf(groups), (QStringList{"g:today", "t:a", "t:b", "g:completed", "t:c"}));
    EXPECT_EQ(groups.keys(), (QStringList{"today", "completed"}));
    EXPECT_EQ(groups.index(3).data(TaskListGroupsModel::CountRole).toInt(), 1);
    EXPECT_TRUE(groups.index(1).data(TaskListGroupsModel::FirstRole).toBool());
    EXPECT_FALSE(groups.index(2).data(TaskListGroupsModel::FirstRole).toBool());
    clearSpies();

    // The same tasks, one renamed: only that row changes.
    groups.setGroups({{"today", "tasks.today_tasks", {rowOf("a", "A"), rowOf("b", "B2")}},
                      {"completed", "tasks.completed_tasks", {rowOf("c", "C")}}});
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes.first().first().toModelIndex().row(), 2);
    EXPECT_EQ(moves.size() + inserts.size() + removals.size(), 0);
    EXPECT_EQ(groups.row("b").value("title").toString(), QStringLiteral("B2"));
    clearSpies();

    // A tick moves one row into another group: one move, and the two counts change.
    groups.setGroups({{"today", "tasks.today_tasks", {rowOf("a", "A")}},
                      {"completed", "tasks.completed_tasks", {rowOf("c", "C"), rowOf("b", "B2")}}});
    EXPECT_EQ(entriesOf(groups), (QStringList{"g:today", "t:a", "g:completed", "t:c", "t:b"}));
    EXPECT_EQ(moves.size(), 1);
    EXPECT_EQ(inserts.size() + removals.size(), 0);
    EXPECT_EQ(groups.index(2).data(TaskListGroupsModel::CountRole).toInt(), 2);
    clearSpies();

    // A collapsed group hides its rows from the view, not from the list's questions.
    groups.setCollapsedKeys({"completed"});
    EXPECT_EQ(entriesOf(groups), (QStringList{"g:today", "t:a", "g:completed"}));
    EXPECT_TRUE(groups.index(2).data(TaskListGroupsModel::CollapsedRole).toBool());
    EXPECT_EQ(groups.taskIds("completed"), (QStringList{"c", "b"}));
    groups.setCollapsedKeys({});
    EXPECT_EQ(entriesOf(groups), (QStringList{"g:today", "t:a", "g:completed", "t:c", "t:b"}));

    // A group gone takes its header and rows; the first header left is the first.
    groups.setGroups({{"completed", "tasks.completed_tasks", {rowOf("c", "C")}}});
    EXPECT_EQ(entriesOf(groups), (QStringList{"g:completed", "t:c"}));
    EXPECT_TRUE(groups.index(0).data(TaskListGroupsModel::FirstRole).toBool());
    EXPECT_TRUE(groups.row("a").isEmpty());

    // Any new order is reached (the tester checks every step), a reversed one too.
    QList<QVariantMap> many;
    for (int i = 0; i < 40; ++i)
        many.append(rowOf(QByteArray::number(i).constData(), "T"));
    groups.setGroups({{"today", "tasks.today_tasks", many}});
    std::reverse(many.begin(), many.end());
    groups.setGroups({{"future", "tasks.future_tasks", many.mid(0, 10)},
                      {"today", "tasks.today_tasks", many.mid(10)}});
    QStringList expected{"g:future"};
    for (int i = 39; i >= 30; --i)
        expected.append("t:" + QString::number(i));
    expected.append("g:today");
    for (int i = 29; i >= 0; --i)
        expected.append("t:" + QString::number(i));
    EXPECT_EQ(entriesOf(groups), expected);
    EXPECT_EQ(resets.size(), 0);
}

// A feed naming a task twice lists it once, at its first place, whatever the list held before:
// the rows are kept by their task, and two rows of one task broke every later change.
TEST(TaskListGroupsModelTest, ATaskNamedTwiceIsListedOnce)
{
    using Rows = QList<QVariantMap>;
    const QVariantMap x = rowOf("x", "X");
    const QVariantMap y = rowOf("y", "Y");
    const struct
    {
        const char *name;
        QList<TaskListGroupsModel::Group> before;
        QList<TaskListGroupsModel::Group> after;
        QStringList expected;
        int count;
    } cases[] = {
        {"one then two copies",
         {{"today", "t", Rows{x}}},
         {{"today", "t", Rows{x, x}}},
         {"g:today", "t:x"},
         1},
        {"two copies then one",
         {{"today", "t", Rows{x, x}}},
         {{"today", "t", Rows{x}}},
         {"g:today", "t:x"},
         1},
        {"a copy behind another task",
         {{"today", "t", Rows{x, y}}},
         {{"today", "t", Rows{y, x, y}}},
         {"g:today", "t:y", "t:x"},
         2},
        {"a copy in another group",
         {{"today", "t", Rows{x}}},
         {{"today", "t", Rows{y, x}}, {"completed", "c", Rows{x, y}}},
         {"g:today", "t:y", "t:x", "g:completed"},
         2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TaskListGroupsModel groups;
        QAbstractItemModelTester tester(&groups,
                                        QAbstractItemModelTester::FailureReportingMode::Fatal);
        groups.setGroups(c.before);
        groups.setGroups(c.after);
        EXPECT_EQ(entriesOf(groups), c.expected);
        EXPECT_EQ(groups.count(), c.expected.size());
        EXPECT_EQ(groups.index(0).data(TaskListGroupsModel::CountRole).toInt(), c.count);
        // And the list still follows the next feed.
        groups.setGroups({{"today", "t", Rows{y}}});
        EXPECT_EQ(entriesOf(groups), (QStringList{"g:today", "t:y"}));
    }
}

// A list longer than what is drawn in place is drawn on the pool: the rows shown stay as they
// were until the new ones are ready and then change in one go; a newer state drops a drawing
// still under way, and a model gone meanwhile is left alone.
TEST_F(TaskListScreenTest, ALongListIsDrawnOffTheGuiThread)
{
    const QJsonObject model = *store().task(designTask());
    const QDate due =
        model.value(QStringLiteral("due_date")).toString().isEmpty()
            ? QDate(2024, 3, 20)
            : QDate::fromString(model.value(QStringLiteral("due_date")).toString(), Qt::ISODate);
    const int added = int(TaskListScreenModel::kRowsDrawnInPlace) + 50;
    for (int i = 0; i < added; ++i) {
        QJsonObject task = model;
        task.insert(QStringLiteral("id"),
                    QStringLiteral("7a5c0000-0000-4000-9000-%1").arg(i, 12, 10, QLatin1Char('0')));
        task.insert(QStringLiteral("due_date"), due.toString(Qt::ISODate));
        store().tasks.append(task);
    }
    const auto at = [&](QDate day) { return QDateTime(day, QTime(9, 0)); };
    screen->setNow([&] { return at(due); });
    runTask(viewModel->loadFeed());
    TaskListGroupsModel &groups = *screen->groups();
    const QString added0 = QStringLiteral("7a5c0000-0000-4000-9000-000000000000");
    ASSERT_TRUE(waitUntil([&] { return !groups.row(added0).isEmpty(); }));
    EXPECT_GT(groups.count(), added);
    const auto dueKey = [&] {
        return groups.row(added0).value(QStringLiteral("dueKey")).toString();
    };
    EXPECT_EQ(dueKey(), QStringLiteral("tasks.today"));

    {
        test::HeldPool held;
        // Drawn for the day before the due date, then at once for two days before: only the
        // second may land.
        screen->setNow([&] { return at(due.addDays(-1)); });
        EXPECT_EQ(dueKey(), QStringLiteral("tasks.today"));
        screen->setNow([&] { return at(due.addDays(1)); });
        EXPECT_EQ(dueKey(), QStringLiteral("tasks.today"));
        held.release();
        ASSERT_TRUE(waitUntil([&] { return dueKey() != QStringLiteral("tasks.today"); }));
        EXPECT_EQ(dueKey(), QStringLiteral("tasks.yesterday"));
        spin(std::chrono::milliseconds(100));
        EXPECT_EQ(dueKey(), QStringLiteral("tasks.yesterday"));
    }

    test::HeldPool held;
    screen->setNow([&] { return at(due.addDays(-1)); });
    screen.reset();
    held.release();
    spin(std::chrono::milliseconds(100));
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
