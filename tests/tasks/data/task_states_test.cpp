// The view states' copy rules, the feed counts, the board's grouping and selection, the update
// and create bodies, the feed query and the person labels.

#include "tasks/data/task_board_layout.h"
#include "tasks/data/task_board_state.h"
#include "tasks/data/task_create_request.h"
#include "tasks/data/task_feed_state.h"
#include "tasks/data/task_update_request.h"

#include "core/records/record_read_hooks.h"
#include "support/json_text.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace vesk;

namespace {

TaskItem taskAt(const QString &id, std::optional<QString> column, qint64 position)
{
    TaskItem t;
    t.id = id;
    t.columnId = std::move(column);
    t.position = position;
    return t;
}

QStringList idsOf(const QList<TaskItem> &tasks)
{
    QStringList ids;
    for (const TaskItem &t : tasks)
        ids.append(t.id);
    return ids;
}

TEST(TaskViewStates, BoardStateCopiesKeepWhatIsNotGivenAndClearFlagsWin)
{
    TaskBoardState state;
    TaskBoard selected;
    selected.id = QStringLiteral("b1");
    state = state.copyWith({.error = QStringLiteral("boom"),
                            .selectedBoard = selected,
                            .columns = QList<TaskBoardColumn>{TaskBoardColumn()},
                            .tasksByColumn = QMap<QString, QList<TaskItem>>{{"", {}}},
                            .draggingTaskId = QStringLiteral("t1")});
    EXPECT_TRUE(state.isLoading);

    const TaskBoardState withBoards = state.copyWith({.boards = QList<TaskBoard>{selected}});
    EXPECT_EQ(withBoards.selectedBoard, state.selectedBoard);
    EXPECT_EQ(withBoards.columns, state.columns);
    EXPECT_EQ(withBoards.tasksByColumn, state.tasksByColumn);
    EXPECT_EQ(withBoards.draggingTaskId, "t1");
    EXPECT_EQ(withBoards.error, "boom");

    const TaskBoardState cleared = state.copyWith({.error = QStringLiteral("again"),
                                                   .draggingTaskId = QStringLiteral("t2"),
                                                   .clearError = true,
                                                   .clearSelectedBoard = true,
                                                   .clearDraggingTask = true});
    EXPECT_FALSE(cleared.error);
    EXPECT_FALSE(cleared.selectedBoard);
    EXPECT_FALSE(cleared.draggingTaskId);
    EXPECT_EQ(cleared.columns, state.columns);

    TaskFeedState feed;
    feed = feed.copyWith({.error = QStringLiteral("e"), .projectId = QStringLiteral("p")});
    const TaskFeedState feedCleared =
        feed.copyWith({.projectId = QStringLiteral("q"), .clearError = true, .clearProject = true});
    EXPECT_FALSE(feedCleared.error);
    EXPECT_FALSE(feedCleared.projectId);
    EXPECT_EQ(feed.copyWith({.isRefreshing = true}).projectId, "p");
}

TEST(TaskViewStates, FeedCountsMergeUnlessSearching)
{
    TaskFeedState state;
    state.counts = {{"mine", 4}};
    TaskFeedResponse following;
    following.tab = QStringLiteral("following");
    following.totalCount = 7;
    following.tasks = {TaskItem(), TaskItem()};

    const struct
    {
        std::optional<QString> search;
        QMap<QString, qint64> expected;
    } cases[] = {
        {std::nullopt, {{"mine", 4}, {"following", 7}}},
        {QStringLiteral("report"), {{"mine", 4}}},
        // A search of blanks is no search.
        {QStringLiteral("   "), {{"mine", 4}, {"following", 7}}},
    };
    for (const auto &c : cases) {
        state.filter.searchText = c.search;
        EXPECT_EQ(state.mergeFeedCounts(following), c.expected);
    }

    state.filter.searchText.reset();
    TaskFeedResponse mine;
    mine.counts = {{"mine", 9}, {"daily", 1}};
    EXPECT_EQ(state.mergeFeedCounts(mine), (QMap<QString, qint64>{{"mine", 9}, {"daily", 1}}));
    // Without a count or a total, the page's own length.
    TaskFeedResponse daily;
    daily.tab = QStringLiteral("daily");
    daily.tasks = {TaskItem(), TaskItem(), TaskItem()};
    EXPECT_EQ(state.mergeFeedCounts(daily), (QMap<QString, qint64>{{"mine", 4}, {"daily", 3}}));
}

TEST(TaskViewStates, TasksStandInTheirColumnsByPosition)
{
    TaskBoardColumn todo;
    todo.id = QStringLiteral("todo");
    TaskBoardColumn done;
    done.id = QStringLiteral("done");
    const auto grouped = TaskBoardLayout::groupByColumn(
        {todo, done}, {taskAt("c", "todo", 3), taskAt("a", "todo", 1), taskAt("x", std::nullopt, 2),
                       taskAt("z", "gone", 0)});
    EXPECT_EQ(idsOf(grouped.value("todo")), QStringList({"a", "x", "c"}));
    EXPECT_TRUE(grouped.contains("done"));
    EXPECT_TRUE(grouped.value("done").isEmpty());
    EXPECT_EQ(idsOf(grouped.value("gone")), QStringList({"z"}));

    // No columns: a task without one goes under the empty id.
    const auto bare = TaskBoardLayout::groupByColumn({}, {taskAt("x", std::nullopt, 0)});
    EXPECT_EQ(idsOf(bare.value(QString())), QStringList({"x"}));
}

TEST(TaskViewStates, AReloadKeepsTheSelectedBoardOnlyForTheSameScope)
{
    TaskBoard first, second;
    first.id = QStringLiteral("b1");
    second.id = QStringLiteral("b2");
    EXPECT_EQ(TaskBoardLayout::selectAfterReload({first, second}, second, true)->id, "b2");
    EXPECT_EQ(TaskBoardLayout::selectAfterReload({first, second}, second, false)->id, "b1");
    TaskBoard gone;
    gone.id = QStringLiteral("b9");
    EXPECT_EQ(TaskBoardLayout::selectAfterReload({first, second}, gone, true)->id, "b1");
    EXPECT_FALSE(TaskBoardLayout::selectAfterReload({}, first, true));
}

TEST(TaskBodies, UpdateRequestsCarryOnlyWhatIsSet)
{
    const struct
    {
        TaskUpdateRequest request;
        const char *expected;
    } cases[] = {
        {{}, "{}"},
        {{.status = TaskStatus::done}, R"({"status": "done"})"},
        {{.status = TaskStatus::inProgress}, R"({"status": "in_progress"})"},
        {{.priority = TaskPriority::none}, R"({"priority": "none"})"},
        {{.description = QString(), .labelIds = QStringList()},
         R"({"description": "", "label_ids": []})"},
        {{.title = QStringLiteral("T"),
          .projectId = QStringLiteral("p"),
          .assigneeIds = QStringList{"u1", "u2"},
          .dueDate = QStringLiteral("2024-03-01")},
         R"({"title": "T", "project_id": "p", "assignee_ids": ["u1", "u2"],
             "due_date": "2024-03-01"})"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.request.toJson(), test::json(c.expected));
    }
}

TEST(TaskBodies, CreateRequestsTrimAndLeaveOutEmptyOptionals)
{
    TaskCreateRequest request;
    request.title = QStringLiteral("  Plan  ");
    request.projectId = QStringLiteral("p1");
    request.boardId = QStringLiteral("b1");
    request.columnId = QString();
    request.description = QStringLiteral("   ");
    request.assigneeIds = {QStringLiteral("u1")};
    EXPECT_EQ(request.toJson(), test::json(R"({"title": "Plan", "project_id": "p1",
        "assignee_ids": ["u1"], "priority": "medium", "recurrence_type": "none",
        "recurrence_interval": 1, "recurrence_days_of_week": [], "recurrence_end_type": "never",
        "label_ids": [], "mentioned_user_ids": [], "sync_to_zendaril": false})"));
    request.columnId = QStringLiteral("c1");
    request.description = QStringLiteral(" notes ");
    request.dueDate = QStringLiteral("2024-03-20");
    const QJsonObject json = request.toJson();
    EXPECT_EQ(json["column_id"], "c1");
    EXPECT_EQ(json["description"], "notes");
    EXPECT_EQ(json["due_date"], "2024-03-20");
    EXPECT_FALSE(json.contains("board_id"));
}

TEST(TaskBodies, CreateBodyKeepsTheKeysInTheirOrder)
{
    TaskCreateRequest request;
    request.title = QStringLiteral("Plan \"v2\"");
    request.projectId = QStringLiteral("p1");
    request.assigneeIds = {QStringLiteral("u1"), QStringLiteral("u2")};
    request.priority = TaskPriority::urgent;
    request.labelIds = {QStringLiteral("t1")};
    EXPECT_EQ(
        request.toBody(),
        QByteArray(R"({"title":"Plan \"v2\"","project_id":"p1","assignee_ids":["u1","u2"],)"
                   R"("priority":"urgent","recurrence_type":"none","recurrence_interval":1,)"
                   R"("recurrence_days_of_week":[],"recurrence_end_type":"never",)"
                   R"("label_ids":["t1"],"mentioned_user_ids":[],"sync_to_zendaril":false})"));
    request.columnId = QStringLiteral("c1");
    request.description = QStringLiteral("notes");
    request.dueDate = QStringLiteral("2024-03-20");
    EXPECT_TRUE(request.toBody().startsWith(
        R"({"title":"Plan \"v2\"","project_id":"p1","column_id":"c1","assignee_ids":["u1","u2"],)"
        R"("description":"notes","priority":"urgent","due_date":"2024-03-20","recurrence_type")"));
    EXPECT_EQ(QJsonDocument::fromJson(request.toBody()).object(), request.toJson());
}

TEST(TaskBodies, FeedQueriesKeepTheirOrderAndTrimTheSearch)
{
    TaskFeedFilter filter;
    using Pairs = QList<QPair<QString, QString>>;
    EXPECT_EQ(filter.toQueryParameters(), (Pairs{{"tab", "mine"}, {"sort", "default"}}));
    filter.tab = TaskFeedTab::following;
    filter.sort = TaskSortOption::priority;
    filter.businessId = QStringLiteral("w");
    filter.projectId = QStringLiteral("p");
    filter.searchText = QStringLiteral("  a&b ");
    EXPECT_EQ(filter.toQueryParameters(), (Pairs{{"tab", "following"},
                                                 {"sort", "priority"},
                                                 {"business_id", "w"},
                                                 {"project_id", "p"},
                                                 {"q", "a&b"}}));
    filter.searchText = QStringLiteral("  ");
    EXPECT_EQ(filter.toQueryParameters().size(), 4);
}

TEST(TaskPeople, LabelsAndPicturesFallBackInOrder)
{
    const auto person = [](const char *text) { return TaskUser::fromJson(test::json(text)); };
    EXPECT_EQ(person(R"({"display_name": "", "name": "Reza"})").displayLabel("User"), "Reza");
    EXPECT_EQ(person(R"({"display_name": "", "name": ""})").displayLabel("User"), "User");
    // Blanks are text as they stand.
    EXPECT_EQ(person(R"({"display_name": " ", "name": "Reza"})").displayLabel("User"), " ");

    EXPECT_EQ(person(R"({"avatar_url": "", "avatar": "https://x/a.png"})").avatarSource(),
              "https://x/a.png");
    EXPECT_FALSE(person(R"({"avatar_url": "", "avatar": ""})").avatarSource());
    EXPECT_FALSE(person(R"({"name": "N"})").avatarSource());

    // Server paths are completed with the backend address by the process's hook.
    RecordReadHooks &hooks = recordReadHooks();
    const auto saved = hooks.resolveMediaUrl;
    hooks.resolveMediaUrl = [](const QString &path) { return QStringLiteral("http://b") + path; };
    EXPECT_EQ(person(R"({"avatar": "/media/a.png"})").avatarSource(), "http://b/media/a.png");
    hooks.resolveMediaUrl = saved;
}

} // namespace
