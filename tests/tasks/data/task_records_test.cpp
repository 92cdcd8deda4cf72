// The task, board and column readers and writers against the wire's edge cases: status and
// priority words, counts that fall back on list lengths, absent against empty against null,
// defaults, numbers where texts belong, and values of the wrong kind that fail the read.

#include "tasks/data/task_board.h"
#include "tasks/data/task_feed_response.h"
#include "tasks/data/task_item.h"
#include "tasks/data/task_members_response.h"
#include "tasks/data/task_move_result.h"

#include "core/records/json_fields.h"
#include "support/json_text.h"

#include <QJsonArray>
#include <QtNumeric>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace vesk;
using test::json;

namespace {

// Reads short literal JSON documents into records, checks the fields that come out, then often
// writes the record and checks which keys appear and how. Most task cases enter through this
// helper, which parses the text and passes the object to TaskItem::fromJson; a JsonTypeError
// passes through it untouched, which the tests of failing input rely on. Reading is lenient in
// some fields and strict in others, so similar-looking inputs can end in a default, an absent
// value or an exception. The tests share no state and can run in any order.
TaskItem task(const char *text)
{
    return TaskItem::fromJson(json(text));
}

// Writing and reading again gives the same task: the caches depend on it.
void expectRoundTrip(const TaskItem &item)
{
    // Records are compared rather than JSON, since the written object may hold more keys than the
    // one read: {"id": "t"} gains a null "project_id", for instance.
    EXPECT_EQ(TaskItem::fromJson(item.toJson()), item);
}

TEST(TaskRecords, EnumerationWordsIgnoreCaseAndAcceptSynonyms)
{
    const struct
    {
        const char *status;
        TaskStatus expected;
    } statuses[] = {{"Completed", TaskStatus::done},        {"done", TaskStatus::done},
                    {"CANCELED", TaskStatus::cancelled},    {"cancelled", TaskStatus::cancelled},
                    {"InProgress", TaskStatus::inProgress}, {"in_progress", TaskStatus::inProgress},
                    {"blocked", TaskStatus::todo}};
    for (const auto &c : statuses) {
        SCOPED_TRACE(c.status);
        QJsonObject object{{"status", QString::fromLatin1(c.status)}};
        EXPECT_EQ(TaskItem::fromJson(object).status, c.expected);
    }
    const struct
    {
        // Held as a QJsonValue, not a text, so that the table can also carry a number and a null.
        // Both read as no priority instead of failing.
        QJsonValue priority;
        TaskPriority expected;
    } priorities[] = {{"no_priority", TaskPriority::none},
                      {"critical", TaskPriority::none},
                      {"URGENT", TaskPriority::urgent},
                      {"Low", TaskPriority::low},
                      {3, TaskPriority::none},
                      {QJsonValue::Null, TaskPriority::none}};
    for (const auto &c : priorities)
        EXPECT_EQ(TaskItem::fromJson({{"priority", c.priority}}).priority, c.expected);

    // The record is filled in directly, without a read, so these checks depend on the writer
    // alone. It must give the lower-case words with underscores, not the names of the enumerators.
    TaskItem item;
    item.status = TaskStatus::inProgress;
    item.priority = TaskPriority::none;
    item.recurrenceEndType = TaskRecurrenceEndType::afterCount;
    const QJsonObject written = item.toJson();
    EXPECT_EQ(written["status"], "in_progress");
    EXPECT_EQ(written["priority"], "none");
    EXPECT_EQ(written["recurrence_end_type"], "after_count");
    EXPECT_EQ(task(R"({"recurrence_end_type": "UNTIL_DATE", "recurrence_type": "Weekly"})")
                  .recurrenceEndType,
              TaskRecurrenceEndType::untilDate);
}

// Covers three kinds of leniency: a second key used when the first is missing, numbers turned into
// texts, and fractions cut to whole numbers.
TEST(TaskRecords, FallbacksSynonymsAndTextForms)
{
    const TaskItem creator = task(R"({"creator": {"id": "u1", "name": "Ali"}})");
    ASSERT_TRUE(creator.createdBy);
    EXPECT_EQ(creator.createdBy->id, "u1");
    EXPECT_EQ(creator.createdBy->displayName, "Ali");
    // The presence of "created_by" decides, not its usefulness. A plain text there gives no
    // person, and the valid "creator" beside it is still not consulted.
    EXPECT_FALSE(task(R"({"created_by": "u1", "creator": {"id": "u2"}})").createdBy);

    EXPECT_EQ(task(R"({"column_name": "Doing"})").columnTitle, "Doing");
    EXPECT_EQ(task(R"({"column": {"title": "Review"}})").columnTitle, "Review");
    // "column_title" wins over "column_name". A "column" that is not an object, as in the next
    // check, leaves the title absent rather than failing the read.
    EXPECT_EQ(task(R"({"column_title": "A", "column_name": "B"})").columnTitle, "A");
    EXPECT_FALSE(task(R"({"column": "Review"})").columnTitle);

    const TaskItem numbers = task(R"({"id": 42, "title": 7.5, "mentioned_user_ids": [1, "x"],
                                      "recurrence_interval": 2.9, "position": -3.7})");
    EXPECT_EQ(numbers.id, "42");
    EXPECT_EQ(numbers.title, "7.5");
    EXPECT_EQ(numbers.mentionedUserIds, QStringList({"1", "x"}));
    // Fractions are cut towards zero, not rounded or floored: 2.9 becomes 2, and -3.7 becomes -3
    // where flooring would give -4.
    EXPECT_EQ(numbers.recurrenceInterval, 2);
    EXPECT_EQ(numbers.position, -3);
    // A missing interval means 1, whereas other missing numbers, such as the counts, come out as
    // 0.
    EXPECT_EQ(task("{}").recurrenceInterval, 1);

    // Permissions: true unless false; "can_delete" is three-valued.
    const TaskItem permissions = task(R"({"can_edit": "no", "can_delete": "yes"})");
    // "no" is a text and not the value false, so editing stays allowed; only a real false
    // withdraws it.
    EXPECT_TRUE(permissions.canEdit);
    EXPECT_TRUE(permissions.canChangeStatus);
    // A "can_delete" that is no boolean counts as not given, and the writer then leaves the key
    // out. A real false is kept as an answer of its own, which the last check of this test shows.
    EXPECT_FALSE(permissions.canDelete);
    EXPECT_FALSE(permissions.toJson().contains("can_delete"));
    EXPECT_FALSE(task(R"({"can_edit": false})").canEdit);
    EXPECT_EQ(task(R"({"can_delete": false})").canDelete, false);
}

// A count that is sent wins over the length of its list; the length serves only when the count is
// missing. Each count decides for itself: with three items and "checklist_total" 5, the total is 5
// while the done count still comes from the list.
TEST(TaskRecords, CountsFallBackOnTheListsOfTheSameObject)
{
    // Three items but only two done: "b" carries the text "true", which is not the boolean and
    // does not count.
    const char *checklist = R"([{"id": "a", "is_done": true}, {"id": "b", "is_done": "true"},
                                {"id": "c", "is_done": true}])";
    const struct
    {
        QString text;
        qint64 total, done, comments, attachments;
    } cases[] = {
        {QStringLiteral(R"({"checklist": %1})").arg(checklist), 3, 2, 0, 0},
        {QStringLiteral(R"({"checklist": %1, "checklist_total": 5})").arg(checklist), 5, 2, 0, 0},
        {QStringLiteral(R"({"checklist_total": 4, "checklist_done": 1, "comment_count": 9})"), 4, 1,
         9, 0},
        {QStringLiteral(R"({"comments": [{"id": "c"}, {"id": "d"}], "attachments": [{}]})"), 0, 0,
         2, 1},
        {QStringLiteral(R"({"comments": [], "comment_count": 6})"), 0, 0, 6, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // The bytes from toUtf8() live until the end of this full expression, long enough for
        // json() to read them. Keeping the bare pointer in a variable would leave it dangling.
        const TaskItem item = TaskItem::fromJson(json(c.text.toUtf8().constData()));
        EXPECT_EQ(item.checklistTotal, c.total);
        EXPECT_EQ(item.checklistDone, c.done);
        EXPECT_EQ(item.commentCount, c.comments);
        EXPECT_EQ(item.attachmentCount, c.attachments);
        // The round trip matters most where count and list disagree, such as 6 comments beside an
        // empty list: the writer has to store the count, or the next read would fall back to 0.
        expectRoundTrip(item);
    }
}

// A list that was never loaded must not turn into an empty one on its way through a cache, since
// empty says that there is nothing to show.
TEST(TaskRecords, AbsentEmptyAndNullStayApart)
{
    // Absent optional lists are not written and read back absent; empty ones stay empty.
    const TaskItem bare = task(R"({"id": "t"})");
    EXPECT_FALSE(bare.checklist);
    const QJsonObject written = bare.toJson();
    for (const char *key : {"checklist", "comments", "attachments", "viewers", "activities",
                            "description", "created_at", "board_title", "column_title",
                            "created_by", "zendaril_report_id", "can_delete"})
        EXPECT_FALSE(written.contains(QLatin1String(key))) << key;
    // Keys always written are there as null when absent, and null reads back as absent.
    for (const char *key : {"column_id", "project_id", "parent_id", "start_date", "due_time",
                            "recurrence_count", "recurrence_parent_id"}) {
        EXPECT_TRUE(written.contains(QLatin1String(key))) << key;
        // value() gives Undefined for a missing key, and isNull() is false for that, so this
        // passes only when a null was really written.
        EXPECT_TRUE(written.value(QLatin1String(key)).isNull()) << key;
    }
    expectRoundTrip(bare);

    // Null and missing are the same to the reader: "comments" ends up absent. An empty list and an
    // empty text are values and stay present.
    const TaskItem empty = task(R"({"checklist": [], "comments": null, "description": ""})");
    ASSERT_TRUE(empty.checklist);
    EXPECT_TRUE(empty.checklist->isEmpty());
    EXPECT_FALSE(empty.comments);
    EXPECT_EQ(empty.description, "");
    EXPECT_TRUE(empty.toJson().contains("checklist"));
    expectRoundTrip(empty);
}

// QDateTime holds milliseconds only, so of .123456 it could keep .123; the remaining 456
// microseconds have to survive beside it.
TEST(TaskRecords, DatesKeepMicrosecondsAndTheirZone)
{
    const TaskItem item = task(R"({"created_at": "2024-03-01T10:15:00Z",
                                   "updated_at": "2024-03-01T10:15:00.123456",
                                   "completed_at": "yesterday", "zendaril_synced_at": 17})");
    const QJsonObject written = item.toJson();
    // A time in whole seconds is written with three decimals, so the text may differ from the one
    // read although the moment is the same.
    EXPECT_EQ(written["created_at"], "2024-03-01T10:15:00.000Z");
    // A local time stays local: no "Z" and no shift by this machine's zone.
    EXPECT_EQ(written["updated_at"], "2024-03-01T10:15:00.123456");
    // A text that is no date, or a number in its place, leaves the field absent without failing
    // the read, and the writer then omits the key.
    EXPECT_FALSE(item.completedAt);
    EXPECT_FALSE(written.contains("completed_at"));
    EXPECT_FALSE(item.zendarilSyncedAt);
    expectRoundTrip(item);
}

TEST(TaskRecords, PeopleAndCompanionsReadAndWriteTheirDefaults)
{
    const TaskUser person =
        TaskUser::fromJson(json(R"({"id": 7, "name": "Sara", "avatar": "a.png"})"));
    EXPECT_EQ(person.displayName, "Sara");
    EXPECT_EQ(person.avatarUrl, "a.png");
    EXPECT_FALSE(person.username);
    const QJsonObject writtenPerson = person.toJson();
    // The exact size catches a key that is added or dropped. A person is written with the full set
    // of keys, nulls included, unlike a task, which omits some absent fields.
    EXPECT_EQ(writtenPerson.size(), 7);
    EXPECT_TRUE(writtenPerson["username_handle"].isNull());
    EXPECT_EQ(TaskUser::fromJson(writtenPerson), person);

    // A null color is treated like a missing one and takes the default.
    EXPECT_EQ(TaskLabel::fromJson(json(R"({"id": "l", "color": null})")).color, "#007AFF");
    const TaskAttachment file = TaskAttachment::fromJson(json(R"({"uploaded_by": "x"})"));
    EXPECT_EQ(file.mimeType, "application/octet-stream");
    EXPECT_FALSE(file.uploadedBy);
    const TaskComment comment = TaskComment::fromJson(
        json(R"({"reply_to": {"id": "c0", "author": {"id": "u"}}, "can_delete": "true"})"));
    ASSERT_TRUE(comment.replyTo);
    EXPECT_EQ(comment.replyTo->author->id, "u");
    // A comment's "can_delete" needs the boolean true, so the text "true" gives false. In a task
    // the same key would be left absent by such a text.
    EXPECT_FALSE(comment.canDelete);
    EXPECT_EQ(TaskComment::fromJson(comment.toJson()), comment);
    const TaskActivity activity =
        TaskActivity::fromJson(json(R"({"metadata": [1], "user": {"id": "u"}, "old_value": 3})"));
    // Metadata that is not an object becomes an empty one, so a list there costs only the metadata
    // and not the whole activity.
    EXPECT_TRUE(activity.metadata.isEmpty());
    EXPECT_EQ(activity.oldValue, "3");
    EXPECT_EQ(TaskActivity::fromJson(activity.toJson()), activity);
    const TaskViewer viewer = TaskViewer::fromJson(
        json(R"({"id": "u", "name": "N", "viewed_at": "2024-01-01T00:00:00Z"})"));
    // The person's fields lie in the same object as "viewed_at", not in a nested "user", so the
    // viewer builds its user from its own top level.
    EXPECT_EQ(viewer.user.id, "u");
    EXPECT_EQ(viewer.toJson()["viewed_at"], "2024-01-01T00:00:00.000Z");
}

// One bad value deep inside rejects the whole task: a text as "file_size" within an attachment of
// a comment is thrown out through both lists. A list also fails on a single bad element, as [1,
// "2"] shows, rather than dropping it.
TEST(TaskRecords, WrongKindsFailTheWholeRead)
{
    const char *failing[] = {
        R"({"position": "3"})",
        R"({"recurrence_interval": true})",
        R"({"checklist_total": "5"})",
        R"({"assignees": {"id": "u"}})",
        R"({"assignees": ["u1"]})",
        R"({"labels": [null]})",
        R"({"recurrence_days_of_week": [1, "2"]})",
        R"({"is_pinned": "true"})",
        R"({"checklist": [{"position": "1"}]})",
        R"({"comments": [{"attachments": [{"file_size": "9"}]}]})",
        R"({"mentioned_user_ids": "u1"})",
    };
    for (const char *text : failing) {
        SCOPED_TRACE(text);
        // The exception has to be exactly this type or one derived from it, because callers handle
        // a refusal by that type.
        EXPECT_THROW(task(text), JsonTypeError);
    }
    // Texts, flags compared with true, people, metadata and dates never fail.
    EXPECT_NO_THROW(task(R"({"title": [1], "can_edit": 3, "created_by": 4, "due_date": 5,
                             "created_at": {}, "is_pinned": null, "position": null})"));
}

TEST(TaskRecords, FeedRepliesReadCountsTabAndTotal)
{
    const TaskFeedResponse feed = TaskFeedResponse::fromJson(
        json(R"({"tasks": [], "counts": {"mine": 3.7, "following": "x", "daily": 2},
                 "pagination": {"total_count": null}})"));
    // A count that is not a number is dropped from the map without failing the reply, and 3.7 is
    // cut to 3. The tab falls back to "mine" when none is sent.
    EXPECT_EQ(feed.counts, (QMap<QString, qint64>{{"mine", 3}, {"daily", 2}}));
    EXPECT_EQ(feed.tab, "mine");
    EXPECT_FALSE(feed.totalCount);
    // Without a total there is nothing to put under "pagination", so the key is left out instead
    // of being written with a null.
    EXPECT_FALSE(feed.toJson().contains("pagination"));
    const TaskFeedResponse paged = TaskFeedResponse::fromJson(
        json(R"({"tab": "following", "pagination": {"total_count": 12}, "tasks": [{"id": 1}]})"));
    EXPECT_EQ(paged.totalCount, 12);
    EXPECT_EQ(TaskFeedResponse::fromJson(paged.toJson()), paged);
    // A "pagination" of the wrong kind is ignored, yet a text as "total_count" inside a proper one
    // is refused, as the loop below checks.
    EXPECT_FALSE(TaskFeedResponse::fromJson(json(R"({"pagination": 5})")).totalCount);
    for (const char *text : {R"({"tasks": {}})", R"({"counts": []})",
                             R"({"pagination": {"total_count": "12"}})", R"({"tasks": [3]})"})
        EXPECT_THROW(TaskFeedResponse::fromJson(json(text)), JsonTypeError) << text;

    // A count past the 64-bit range is held at its ends and one that is no number at all is
    // none of any size, never what a cast makes of it.
    const auto mine = [](double count) {
        // The object is built from a double, not parsed from text, because JSON has no way to
        // write NaN. A plain cast to qint64 would be undefined behaviour in C++ for all three
        // values tried below.
        return TaskFeedResponse::fromJson(QJsonObject{{"counts", QJsonObject{{"mine", count}}}})
            .counts.value("mine");
    };
    EXPECT_EQ(mine(1e300), std::numeric_limits<qint64>::max());
    EXPECT_EQ(mine(-1e300), std::numeric_limits<qint64>::min());
    EXPECT_EQ(mine(qQNaN()), 0);
}

TEST(TaskRecords, BoardsAndColumnsKeepTheirDefaultsAndKeys)
{
    const TaskBoard board = TaskBoard::fromJson(
        json(R"({"id": "b", "status": "ARCHIVED", "zendaril_sync_enabled": "true",
                 "columns": [{"id": "c", "is_done_column": "true"}]})"));
    EXPECT_EQ(board.color, "#5856D6");
    EXPECT_EQ(board.status, TaskBoardStatus::archived);
    // Flags of boards and columns are true only for the boolean true. The text "true" gives false
    // here, where "is_pinned" of a task would refuse it.
    EXPECT_FALSE(board.zendarilSyncEnabled);
    ASSERT_EQ(board.columns.size(), 1);
    EXPECT_EQ(board.columns[0].color, "#8E8E93");
    EXPECT_FALSE(board.columns[0].isDoneColumn);
    EXPECT_EQ(TaskBoard::fromJson(json(R"({"status": "closed"})")).status, TaskBoardStatus::active);

    const QJsonObject written = board.toJson();
    // A board writes its absent fields as null, so the number of keys stays fixed. A column
    // instead leaves out "icon" and "task_count" when it has none.
    EXPECT_EQ(written.size(), 14);
    EXPECT_EQ(written["status"], "archived");
    for (const char *key : {"project_id", "created_at", "updated_at"})
        EXPECT_TRUE(written[QLatin1String(key)].isNull()) << key;
    EXPECT_EQ(TaskBoard::fromJson(written), board);
    const QJsonObject column = board.columns[0].toJson();
    EXPECT_FALSE(column.contains("icon"));
    EXPECT_FALSE(column.contains("task_count"));
    const TaskBoardColumn full =
        TaskBoardColumn::fromJson(json(R"({"id": "c", "icon": "check", "task_count": 4})"));
    EXPECT_EQ(TaskBoardColumn::fromJson(full.toJson()), full);
    EXPECT_THROW(TaskBoard::fromJson(json(R"({"columns": [{"position": "1"}]})")), JsonTypeError);
    // The given columns replace the old ones and are not merged with them, so an empty list clears
    // them while the other fields stay.
    EXPECT_EQ(board.copyWithColumns({}).columns.size(), 0);
    EXPECT_EQ(board.copyWithColumns({}).id, "b");
}

TEST(TaskRecords, MoveAndMembersRepliesReadWhatTheyCan)
{
    const TaskMoveResult moved = TaskMoveResult::fromJson(
        json(R"({"task": "t1", "order": {"c1": ["a", 2], "c2": "x"}, "source_column_id": 9})"));
    // A "task" that is only an id gives a default task rather than an error, so a caller cannot
    // take the presence of a reply as proof that it holds a task.
    EXPECT_EQ(moved.task, TaskItem());
    // Within "order", a column whose value is not a list is skipped, and numeric ids become texts.
    // "order" itself must be an object; a list there fails the read.
    EXPECT_EQ(moved.order, (QMap<QString, QStringList>{{"c1", {"a", "2"}}}));
    EXPECT_EQ(moved.sourceColumnId, "9");
    EXPECT_THROW(TaskMoveResult::fromJson(json(R"({"order": []})")), JsonTypeError);

    const TaskMembersResponse members = TaskMembersResponse::fromJson(
        json(R"({"members": [{"id": "u"}], "workspace_members": null})"));
    EXPECT_EQ(members.members.size(), 1);
    // A null list of members reads as empty, while an object in place of a list is refused.
    EXPECT_TRUE(members.workspaceMembers.isEmpty());
    EXPECT_THROW(TaskMembersResponse::fromJson(json(R"({"members": {}})")), JsonTypeError);
}

TEST(TaskRecords, CopyWithReplacesOnlyWhatIsGiven)
{
    const TaskItem original = task(R"({"id": "t", "title": "A", "column_id": "c1", "position": 2,
                                       "status": "done", "description": "d", "checklist": []})");
    TaskItemChanges changes;
    changes.columnId = QStringLiteral("c2");
    // Zero is a real position, the top of a column, and must count as given. The original has 2,
    // so treating 0 as "not set" would show up as an unchanged position.
    changes.position = 0;
    changes.status = TaskStatus::inProgress;
    const TaskItem moved = original.copyWith(changes);
    EXPECT_EQ(moved.columnId, "c2");
    EXPECT_EQ(moved.position, 0);
    EXPECT_EQ(moved.status, TaskStatus::inProgress);
    EXPECT_EQ(moved.title, "A");
    EXPECT_EQ(moved.description, "d");
    // The empty checklist has to stay present in the copy, since losing it would turn "no items"
    // into "not loaded".
    EXPECT_TRUE(moved.checklist);
    EXPECT_EQ(original.copyWith({}), original);
}

} // namespace
