// The task list's rules: grouping by date around midnight, the overdue test of the due chip,
// the delete rule of a row, the tab counts and the shared link.

#include "tasks/feed/task_list_rules.h"

#include <gtest/gtest.h>

using namespace vesk;

namespace {

// Builds a task from string literals. An empty start or time leaves that field as TaskItem
// initialises it, while the due date is assigned either way, as a null QString when the literal is
// empty. The pointers are dereferenced to test for emptiness, so pass "" and not nullptr.
TaskItem taskOf(const char *id, TaskStatus status, const char *due, const char *start = "",
                const char *dueTime = "")
{
    TaskItem task{.id = QString::fromLatin1(id), .status = status};
    if (*due)
        task.dueDate = QString::fromLatin1(due);
    else
        task.dueDate = QString();
    if (*start)
        task.startDate = QString::fromLatin1(start);
    if (*dueTime)
        task.dueTime = QString::fromLatin1(dueTime);
    return task;
}

// Reduces the groups to their keys in list order, so one comparison checks both the order and
// which groups are absent.
QStringList keysOf(const QList<TaskListGroup> &groups)
{
    QStringList keys;
    for (const TaskListGroup &group : groups)
        keys.append(group.key);
    return keys;
}

struct GroupCase
{
    // Becomes the suffix of the generated test name, so it has to be unique within the suite and
    // use only letters, digits and underscores.
    const char *name;
    TaskItem task;
    // The day the list is drawn on.
    QDate today;
    const char *group;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// GroupCase. A failing case is then reported by its name instead of a dump of the struct's bytes.
void PrintTo(const GroupCase &c, std::ostream *out)
{
    *out << c.name;
}

class TaskListGroupTest : public ::testing::TestWithParam<GroupCase>
{};

TEST_P(TaskListGroupTest, TaskLandsInItsGroup)
{
    const GroupCase &c = GetParam();
    const QList<TaskListGroup> groups = TaskListRules::buildGroups({c.task}, c.today);
    // An assertion rather than an expectation, because first() below must not be called on an
    // empty list.
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups.first().key, QString::fromLatin1(c.group));
    EXPECT_EQ(groups.first().tasks, QList<TaskItem>{c.task});
}

const QDate kMarch20(2024, 3, 20);
const QDate kMarch21(2024, 3, 21);
// Pairs with a due date of 2024-12-31. By month and day alone 12-31 would come after 01-01, so the
// case passes only if the year is compared too.
const QDate kNewYear(2025, 1, 1);

// The grouping gets a date and no clock time, so due times of 10:00 and 23:59 make no difference
// here. A task due 2024-03-20 is in "today" on the 20th and in "overdue" on the 21st; one due on
// the 21st is in "future" on the 20th.
INSTANTIATE_TEST_SUITE_P(
    AroundMidnight, TaskListGroupTest,
    ::testing::Values(
        GroupCase{"dueTodayBeforeMidnight",
                  taskOf("a", TaskStatus::todo, "2024-03-20", "", "10:00"), kMarch20, "today"},
        // The same task once the day has turned.
        GroupCase{"dueYesterdayAfterMidnight",
                  taskOf("a", TaskStatus::todo, "2024-03-20", "", "23:59"), kMarch21, "overdue"},
        GroupCase{"dueTomorrow", taskOf("a", TaskStatus::inProgress, "2024-03-21"), kMarch20,
                  "future"},
        GroupCase{"acrossTheYear", taskOf("a", TaskStatus::todo, "2024-12-31"), kNewYear,
                  "overdue"},
        GroupCase{"startDateStandsInForAnEmptyDueDate",
                  taskOf("a", TaskStatus::todo, "", "2024-03-19"), kMarch20, "overdue"},
        GroupCase{"startDateToday", taskOf("a", TaskStatus::todo, "", "2024-03-20"), kMarch20,
                  "today"},
        GroupCase{"noDates", taskOf("a", TaskStatus::todo, ""), kMarch20, "unscheduled"},
        GroupCase{"doneWhateverItsDate", taskOf("a", TaskStatus::done, "2020-01-01"), kMarch20,
                  "completed"},
        // Cancelled tasks are grouped by their dates like open ones.
        GroupCase{"cancelledYesterday", taskOf("a", TaskStatus::cancelled, "2024-03-19"), kMarch20,
                  "overdue"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TaskListRulesTest, GroupsComeInTheirOrderWithoutEmptyOnesAndKeepTheListsOrder)
{
    // The input is deliberately out of group order and has nothing due on March 20, so the "today"
    // group must be left out of the result.
    const QList<TaskItem> tasks{
        taskOf("done", TaskStatus::done, ""), taskOf("later", TaskStatus::todo, "2024-04-01"),
        taskOf("late-2", TaskStatus::todo, "2024-03-02"), taskOf("loose", TaskStatus::todo, ""),
        taskOf("late-1", TaskStatus::todo, "2024-03-01")};
    const QList<TaskListGroup> groups = TaskListRules::buildGroups(tasks, kMarch20);

    EXPECT_EQ(keysOf(groups), (QStringList{"overdue", "unscheduled", "future", "completed"}));
    EXPECT_EQ(groups.first().titleKey, QStringLiteral("tasks.overdue_tasks"));
    EXPECT_EQ(groups.at(2).titleKey, QStringLiteral("tasks.upcoming_tasks"));
    ASSERT_EQ(groups.first().tasks.size(), 2);
    // The task due March 2 stays ahead of the one due March 1 because it came first in the input:
    // tasks are not sorted by date within a group.
    EXPECT_EQ(groups.first().tasks.at(0).id, QStringLiteral("late-2"));
    EXPECT_EQ(groups.first().tasks.at(1).id, QStringLiteral("late-1"));
    EXPECT_TRUE(TaskListRules::buildGroups({}, kMarch20).isEmpty());
}

struct OverdueCase
{
    const char *name;
    TaskItem task;
    // A moment rather than a day as in GroupCase, since the chip also depends on the due time.
    QDateTime now;
    bool overdue;
};

void PrintTo(const OverdueCase &c, std::ostream *out)
{
    *out << c.name;
}

class TaskOverdueTest : public ::testing::TestWithParam<OverdueCase>
{};

TEST_P(TaskOverdueTest, ChipTellsOverdueByDateAndTime)
{
    const OverdueCase &c = GetParam();
    EXPECT_EQ(TaskListRules::isTaskOverdue(c.task, c.now), c.overdue);
}

// No time zone is given, so the moment is in local time.
QDateTime at(const QDate &day, int hour, int minute)
{
    return QDateTime(day, QTime(hour, minute));
}

// The chip and the groups differ on purpose. A cancelled task from yesterday, or a task with only
// a past start date, is grouped as overdue, yet its chip is not. Without a readable time the due
// day counts to its end: not overdue at 23:59 on the 20th, overdue at 00:00 on the 21st. A due
// date that can't be read as three numbers is never overdue.
INSTANTIATE_TEST_SUITE_P(
    AroundMidnight, TaskOverdueTest,
    ::testing::Values(
        // Listed under today all day, but the chip turns once the time has passed.
        OverdueCase{"dueAtTenSeenAtNine", taskOf("a", TaskStatus::todo, "2024-03-20", "", "10:00"),
                    at(kMarch20, 9, 0), false},
        OverdueCase{"dueAtTenSeenAtEleven",
                    taskOf("a", TaskStatus::todo, "2024-03-20", "", "10:00"), at(kMarch20, 11, 0),
                    true},
        OverdueCase{"noTimeMeansEndOfDay", taskOf("a", TaskStatus::todo, "2024-03-20"),
                    at(kMarch20, 23, 59), false},
        OverdueCase{"noTimePastMidnight", taskOf("a", TaskStatus::todo, "2024-03-20"),
                    at(kMarch21, 0, 0), true},
        OverdueCase{"unreadableTimeFallsBack",
                    taskOf("a", TaskStatus::todo, "2024-03-20", "", "xx:yy"), at(kMarch20, 23, 0),
                    false},
        OverdueCase{"doneNeverOverdue", taskOf("a", TaskStatus::done, "2024-03-01"),
                    at(kMarch20, 12, 0), false},
        OverdueCase{"cancelledNeverOverdue", taskOf("a", TaskStatus::cancelled, "2024-03-19"),
                    at(kMarch20, 12, 0), false},
        OverdueCase{"startDateDoesNotCount", taskOf("a", TaskStatus::todo, "", "2024-03-01"),
                    at(kMarch20, 12, 0), false},
        OverdueCase{"notThreeParts", taskOf("a", TaskStatus::todo, "2024-03"), at(kMarch20, 12, 0),
                    false},
        OverdueCase{"notNumbers", taskOf("a", TaskStatus::todo, "2024-03-xx"), at(kMarch20, 12, 0),
                    false}),
    [](const auto &info) { return std::string(info.param.name); });

struct DeleteCase
{
    const char *name;
    // Three states: the server allows, the server refuses, or it gave no answer and the rule has
    // to decide by itself.
    std::optional<bool> canDelete;
    bool canEdit;
    // An empty string leaves the task without a creator.
    const char *creator;
    // No value stands for nobody being signed in.
    std::optional<QString> user;
    bool allowed;
};

void PrintTo(const DeleteCase &c, std::ostream *out)
{
    *out << c.name;
}

class TaskDeleteRuleTest : public ::testing::TestWithParam<DeleteCase>
{};

TEST_P(TaskDeleteRuleTest, DeleteIsOfferedByTheRowRule)
{
    const DeleteCase &c = GetParam();
    TaskItem task{.id = "t", .canEdit = c.canEdit, .canDelete = c.canDelete};
    if (*c.creator)
        task.createdBy = TaskUser{.id = QString::fromLatin1(c.creator)};
    EXPECT_EQ(TaskListRules::canDeleteTask(task, c.user), c.allowed);
}

// An answer from the server settles it, even against the creator or for someone without edit
// rights. With no answer, deletion needs both the right to edit and a signed-in user who is the
// task's creator; each of the last four cases breaks one part of that.
INSTANTIATE_TEST_SUITE_P(
    Rows, TaskDeleteRuleTest,
    ::testing::Values(
        DeleteCase{"serverAllows", true, false, "other", "me", true},
        DeleteCase{"serverRefusesTheCreator", false, true, "me", "me", false},
        DeleteCase{"unknownCreatorWithEditRights", std::nullopt, true, "me", "me", true},
        DeleteCase{"unknownCreatorWithoutEditRights", std::nullopt, false, "me", "me", false},
        DeleteCase{"unknownSomeoneElses", std::nullopt, true, "other", "me", false},
        DeleteCase{"unknownNoCreator", std::nullopt, true, "", "me", false},
        DeleteCase{"unknownSignedOut", std::nullopt, true, "me", std::nullopt, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TaskListRulesTest, TabCountsFallBackOnTheShownListExceptFollowing)
{
    TaskFeedState state;
    state.tasks = {TaskItem{.id = "a"}, TaskItem{.id = "b"}};
    state.filter.tab = TaskFeedTab::following;
    // Two tasks are shown under this very tab and there are no counts, yet the result is 0:
    // "following" doesn't borrow the length of the list.
    EXPECT_EQ(TaskListRules::tabCount(state, TaskFeedTab::following), 0);
    // The shown list belongs to another tab, so it says nothing about this one.
    EXPECT_EQ(TaskListRules::tabCount(state, TaskFeedTab::mine), 0);
    state.filter.tab = TaskFeedTab::daily;
    EXPECT_EQ(TaskListRules::tabCount(state, TaskFeedTab::daily), 2);
    state.counts = {{"daily", 5}, {"following", 3}};
    // A count from the state wins over the length of the list, 5 against 2.
    EXPECT_EQ(TaskListRules::tabCount(state, TaskFeedTab::daily), 5);
    EXPECT_EQ(TaskListRules::tabCount(state, TaskFeedTab::following), 3);
}

TaskUser person(const char *id)
{
    return TaskUser{.id = QString::fromLatin1(id), .name = QString::fromLatin1(id)};
}

TEST(TaskListRulesTest, ActivityLineTakesTheLaterOfCommentAndActivity)
{
    const Timestamp early = Timestamp::fromDateTime(QDateTime(kMarch20, QTime(9, 0)));
    const Timestamp late = Timestamp::fromDateTime(QDateTime(kMarch20, QTime(10, 0)));
    TaskItem task{.id = "t", .assignees = {person("assignee")}, .createdBy = person("creator")};
    task.activities = QList<TaskActivity>{
        TaskActivity{.user = person("actor"), .message = "moved", .createdAt = late}};
    task.comments = QList<TaskComment>{
        TaskComment{.body = "first", .author = person("a")},
        TaskComment{.body = "last", .author = person("writer"), .createdAt = early}};
    // Captures the task by reference, so each call sees the changes made to it since the last one.
    const auto line = [&] { return TaskListRules::activityLine(task, "created"); };

    // The activity at 10:00 beats the last comment at 9:00.
    EXPECT_EQ(line(), (TaskListRules::TaskActivityLine{"moved", person("actor")}));
    // A later comment wins; a tie goes to the activity.
    (*task.comments)[1].createdAt = Timestamp::fromDateTime(QDateTime(kMarch21, QTime(0, 0)));
    EXPECT_EQ(line(), (TaskListRules::TaskActivityLine{"last", person("writer")}));
    (*task.comments)[1].createdAt = late;
    EXPECT_EQ(line()->text, QStringLiteral("moved"));
    // A missing time counts as 1970, so any dated activity beats it.
    (*task.comments)[1].createdAt.reset();
    EXPECT_EQ(line()->text, QStringLiteral("moved"));
    // An absent person is the creator, else the first assignee.
    task.comments.reset();
    (*task.activities)[0].user.reset();
    EXPECT_EQ(line()->person, person("creator"));
    task.createdBy.reset();
    EXPECT_EQ(line()->person, person("assignee"));

    // Neither: the trimmed description, else the created text with the creator, else nothing.
    task.activities.reset();
    task.description = QStringLiteral("  Draft the page  ");
    // The creator was removed above, so the description is credited to the first assignee.
    EXPECT_EQ(line(), (TaskListRules::TaskActivityLine{"Draft the page", person("assignee")}));
    task.description = QStringLiteral("   ");
    // The blanks trim to nothing, and without a creator there is no created text to fall back on.
    EXPECT_FALSE(line());
    // The assignee is still set, so an assignee alone doesn't give a row details.
    EXPECT_FALSE(TaskListRules::hasRowDetails(task));
    task.createdBy = person("creator");
    EXPECT_EQ(line(), (TaskListRules::TaskActivityLine{"created", person("creator")}));
    EXPECT_TRUE(TaskListRules::hasRowDetails(task));
    // An empty text gives no line.
    task.activities = QList<TaskActivity>{TaskActivity{.user = person("actor")}};
    // The creator is still set, yet an activity with an empty message doesn't fall through to the
    // created text.
    EXPECT_FALSE(line());
}

TEST(TaskListRulesTest, LinkNamesTheTaskOnTheWebHost)
{
    // The id has to be escaped: a bare "&" would end the value at "a b" and start a second
    // parameter "c". FullyEncoded is needed for the comparison because the default form of
    // toString() shows %20 as a space.
    EXPECT_EQ(TaskListRules::taskLink(QUrl("https://app.example.com"), "a b&c")
                  .toString(QUrl::FullyEncoded),
              QStringLiteral("https://app.example.com/tasks?task=a%20b%26c"));
}

} // namespace
