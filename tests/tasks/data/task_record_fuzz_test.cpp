// Thousands of mutated documents through every task reader (and back through its writer): a
// reader may refuse a document with JsonTypeError, which its callers handle, but nothing else
// may escape, nothing may crash, and whatever is read writes back into an equal record.

#include "tasks/data/task_board.h"
#include "tasks/data/task_feed_response.h"
#include "tasks/data/task_item.h"
#include "tasks/data/task_members_response.h"
#include "tasks/data/task_move_result.h"

#include "core/records/json_fields.h"
#include "support/json_mutator.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <functional>

using namespace vesk;

namespace {

// Takes a few well-formed documents, has each mutated many times over, and hands every result to
// all the readers in one table, whichever record the seed was written for, so the task reader also
// meets boards and feeds. Readers with a writer go through roundTrip, which compares records; the
// rest are only read. A JsonTypeError is counted and the loop moves on, while any other standard
// exception ends the test with the document that caused it. A new seed must be valid JSON with an
// object at its top, or it shrinks to an empty object and exercises little but defaults.
const char *const kSeeds[] = {
    R"({"id": "t1", "title": "T", "board_id": "b", "column_id": "c", "column": {"title": "C"},
        "project_id": "p", "assignees": [{"id": "u", "name": "N", "avatar": "/a.png"}],
        "creator": {"id": "u"}, "mentioned_users": [{"id": "m"}], "mentioned_user_ids": ["m", 4],
        "priority": "HIGH", "status": "Completed", "is_pinned": true, "due_date": "2024-03-01",
        "recurrence_type": "weekly", "recurrence_interval": 2, "recurrence_days_of_week": [1, 3],
        "recurrence_end_type": "after_count", "recurrence_count": 4, "position": 3,
        "completed_at": "2024-03-01T10:00:00.123456Z", "created_at": "2024-03-01 10:00",
        "labels": [{"id": "l", "title": "L", "color": "#fff"}], "can_delete": true,
        "description": "d", "zendaril_report_id": 17,
        "checklist": [{"id": "i", "is_done": true, "position": 1, "done_by": {"id": "u"},
                       "done_at": "2024-03-01T10:00:00+03:30"}],
        "comments": [{"id": "c", "body": "b", "author": {"id": "u"},
                      "reply_to": {"id": "c0", "author": {"id": "v"}},
                      "attachments": [{"id": "a", "file_size": 10}], "can_delete": true}],
        "attachments": [{"id": "a", "file_name": "f.pdf", "file_size": 9,
                         "uploaded_by": {"id": "u"}}],
        "viewers": [{"id": "v", "viewed_at": "2024-03-01T10:00:00Z"}],
        "activities": [{"id": "x", "user": {"id": "u"}, "metadata": {"k": [1]},
                        "created_at": "2024-03-01T10:00:00Z"}]})",
    R"({"id": "b", "title": "B", "status": "archived", "position": 1, "task_count": 3,
        "columns": [{"id": "c", "position": 0, "is_done_column": true, "icon": "x",
                     "task_count": 2}], "created_at": "2024-03-01T10:00:00Z"})",
    R"({"tasks": [{"id": "t", "checklist_total": 2}], "tab": "daily",
        "counts": {"mine": 1, "daily": 2.5}, "pagination": {"total_count": 4}})",
    R"({"task": {"id": "t", "position": 1}, "order": {"c": ["t", "u"]}, "source_column_id": "s"})",
    R"({"members": [{"id": "u"}], "workspace_members": [{"id": "w", "avatar_url": "x"}]})",
};

// The comparison is between records, not JSON texts, because a writer may normalise: it can add
// null keys, fill in defaults and leave out keys it does not know. When the first read refuses the
// document, the exception leaves here before anything is compared.
template <typename Record> void roundTrip(const QJsonObject &document)
{
    const Record record = Record::fromJson(document);
    EXPECT_EQ(Record::fromJson(record.toJson()), record);
}

TEST(TaskRecordFuzz, MutatedDocumentsNeverCrashAReader)
{
    // std::function gives the template instances and the lambdas one common type, so a single loop
    // can call them all. A new record with both fromJson and toJson needs only another roundTrip
    // line.
    const std::function<void(const QJsonObject &)> readers[] = {
        roundTrip<TaskItem>,
        roundTrip<TaskBoard>,
        roundTrip<TaskBoardColumn>,
        roundTrip<TaskFeedResponse>,
        roundTrip<TaskUser>,
        roundTrip<TaskChecklistItem>,
        roundTrip<TaskComment>,
        roundTrip<TaskActivity>,
        roundTrip<TaskAttachment>,
        roundTrip<TaskViewer>,
        [](const QJsonObject &o) { TaskMoveResult::fromJson(o); },
        [](const QJsonObject &o) { TaskMembersResponse::fromJson(o); },
        [](const QJsonObject &o) {
            // The label and the avatar source are worked out from whatever odd texts the user was
            // read with. Their results are dropped: only a crash or an exception counts here.
            const TaskUser user = TaskUser::fromJson(o);
            user.displayLabel(QStringLiteral("U"));
            user.avatarSource();
        },
    };
    // The first list holds field names the seeds use, plus "created_by", which none of them
    // carries. The second holds awkward texts: an impossible date and time, a seven-digit fraction
    // with a far offset, status words in other spellings, a number one above the largest qint64,
    // and a path with both kinds of separator.
    test::JsonMutator mutator(20240312,
                              {"id",
                               "title",
                               "position",
                               "status",
                               "priority",
                               "assignees",
                               "checklist",
                               "comments",
                               "attachments",
                               "counts",
                               "pagination",
                               "total_count",
                               "columns",
                               "is_pinned",
                               "created_at",
                               "labels",
                               "tasks",
                               "order",
                               "recurrence_days_of_week",
                               "metadata",
                               "user",
                               "creator",
                               "created_by",
                               "column",
                               "can_delete",
                               "members",
                               "file_size",
                               "checklist_total"},
                              {"2024-13-45T99:99:99Z", "2024-03-01T10:00:00.9999999-14:00",
                               "IN_PROGRESS", "canceled", "9223372036854775808", "../..\\x"});
    int refused = 0;
    // 600 rounds over 5 seeds make 3000 documents, and 13 readers each make 39000 reads when
    // nothing ends the test early.
    for (int round = 0; round < 600; ++round) {
        for (const char *seed : kSeeds) {
            // The seed is parsed afresh each round, so mutations do not pile up on one another and
            // a document stays close to a form the readers know.
            const QJsonObject document = mutator.mutate(QJsonDocument::fromJson(seed).object());
            for (const auto &read : readers) {
                try {
                    read(document);
                } catch (const JsonTypeError &) {
                    // This handler has to stand before the one for std::exception: handlers are
                    // tried in order, and the wider one would take a refusal too if the type
                    // derives from it.
                    ++refused;
                } catch (const std::exception &error) {
                    // FAIL() returns from the whole test, so the first offending document is the
                    // only one printed. It is written out as compact JSON so that it can be fed to
                    // the reader again by hand.
                    FAIL() << "a reader let through " << error.what() << " for "
                           << QJsonDocument(document).toJson(QJsonDocument::Compact).toStdString();
                }
            }
        }
    }
    // The mutations reach the refusal paths too, not only the defaults.
    EXPECT_GT(refused, 0);
}

} // namespace
