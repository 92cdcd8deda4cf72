// The pure parts of the task detail: comments as chat messages, files as chat attachments and
// in groups, the property dates, and the activity timeline's order, day headers and sentences.

#include "tasks/detail/task_activity_timeline.h"
#include "tasks/detail/task_detail_texts.h"

#include "support/bidi_contained.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace vesk;

namespace {

// The parse result is dereferenced without a check, so the argument must be a well-formed
// timestamp. Callers with a possibly missing time test for it first, as file() does with a null
// pointer and OrderAndDayHeaders with an empty string.
Timestamp at(const char *iso)
{
    return *Timestamp::parse(QString::fromLatin1(iso));
}

// Gives name and displayName the same text, so the tests using it do not depend on which of the
// two is preferred for display.
TaskUser person(const char *id, const char *name)
{
    return TaskUser{.id = QString::fromLatin1(id),
                    .name = QString::fromUtf8(name),
                    .displayName = QString::fromUtf8(name)};
}

// Without the last two arguments the attachment has neither uploader nor date, which the grouping
// test needs for its senderless, undated group. The name is read as UTF-8, but the id and URL as
// Latin-1, so keep those two to ASCII. The MIME type is not set here; a test that depends on it
// assigns it afterwards.
TaskAttachment file(const char *id, const char *name, const char *url,
                    std::optional<TaskUser> uploader = std::nullopt, const char *created = nullptr)
{
    TaskAttachment attachment;
    attachment.id = QString::fromLatin1(id);
    attachment.fileName = QString::fromUtf8(name);
    attachment.fileUrl = QString::fromLatin1(url);
    attachment.uploadedBy = uploader;
    // A null pointer leaves createdAt unset, which is a different state from any parsed time.
    if (created)
        attachment.createdAt = at(created);
    return attachment;
}

// Stands in for the translator by wrapping the key in angle brackets. An expectation then shows
// exactly which key was asked for, and a leading "<" tells a translated word from text that was
// built, as the check on a later due date uses.
QString translateKey(const QString &key)
{
    return QLatin1Char('<') + key + QLatin1Char('>');
}

} // namespace

// The kind can come from either the MIME type or the name. With a generic type the name decides,
// while "anim.bin" as image/gif and the extensionless "memo" as audio/ogg are settled by the type
// alone. A name without a dot counts as its own extension, so "mp4" is a video even under
// application/pdf.
TEST(TaskDetailTexts, AttachmentKindFollowsTypeAndExtension)
{
    struct Case
    {
        const char *mime;
        const char *name;
        ChatAttachmentKindModel kind;
    };
    // The image test keeps the name's case; video and audio lower-case the extension.
    const Case cases[] = {
        {"application/octet-stream", "SHOT.PNG", ChatAttachmentKindModel::file},
        {"application/octet-stream", "shot.png", ChatAttachmentKindModel::image},
        {"application/octet-stream", "clip.MOV", ChatAttachmentKindModel::video},
        {"application/octet-stream", "song.FLAC", ChatAttachmentKindModel::audio},
        {"image/gif", "anim.bin", ChatAttachmentKindModel::image},
        {"audio/ogg", "memo", ChatAttachmentKindModel::audio},
        {"application/pdf", "mp4", ChatAttachmentKindModel::video},
        {"application/pdf", "brief.pdf", ChatAttachmentKindModel::file},
    };
    for (const Case &c : cases) {
        // The URL is the same in every case and has no extension, so it cannot influence the kind.
        TaskAttachment attachment = file("a1", c.name, "/media/x");
        attachment.mimeType = QString::fromLatin1(c.mime);
        const ChatAttachmentModel chat =
            TaskDetailTexts::toChatAttachment(QStringLiteral("t1"), attachment);
        EXPECT_EQ(chat.kind, c.kind) << c.mime << " " << c.name;
        // The chat id joins the task id and the attachment id after a "task_" prefix: t1 and a1
        // give task_t1_a1. Both parts are needed to keep files of different tasks apart within the
        // chat models.
        EXPECT_EQ(chat.id, QStringLiteral("task_t1_a1"));
        EXPECT_EQ(chat.fileName, QString::fromUtf8(c.name));
    }
}

// Converts one sparse comment and one full reply in the same call, so the values used for absent
// fields can be compared with those carried over from present ones.
TEST(TaskDetailTexts, CommentsBecomeMessagesWithTheirMetadata)
{
    TaskItem task;
    task.id = QStringLiteral("t1");
    // Neither createdAt nor canDelete is set here; the metadata expected below shows what the
    // conversion makes of each.
    TaskComment undated{.id = QStringLiteral("c1"), .body = QStringLiteral("first")};
    undated.author = TaskUser{.id = QStringLiteral("u1"), .avatar = QStringLiteral("/a.png")};
    TaskComment reply{.id = QStringLiteral("c2"), .body = QStringLiteral("second")};
    reply.replyTo = TaskCommentReply{.id = QStringLiteral("c1"), .body = QStringLiteral("first")};
    // The quoted author has only an id, which forces the fallback name given as the second
    // argument of taskCommentMessages to be used.
    reply.replyTo->author = TaskUser{.id = QStringLiteral("u1")};
    reply.createdAt = at("2024-03-02T09:05:00Z");
    reply.canDelete = true;
    reply.attachments = {file("f1", "a.png", "/media/a.png")};
    task.comments = QList<TaskComment>{undated, reply};

    const QList<ChatMessageModel> messages =
        TaskDetailTexts::taskCommentMessages(task, QStringLiteral("User"));
    // A fatal check, because the at() calls below need both messages to exist.
    ASSERT_EQ(messages.size(), 2);
    const ChatMessageModel &first = messages.at(0);
    EXPECT_EQ(first.roomId, QStringLiteral("task_t1"));
    // The sequence number is the comment's position in the task's list, starting at 0, so the
    // reply gets 1.
    EXPECT_EQ(first.seq, 0);
    // A message needs some time, so an undated comment gets the epoch. The timestamp_missing flag
    // in its metadata is what tells this placeholder from a real date, and the two have to be kept
    // in step.
    EXPECT_EQ(first.createdAt.toMSecsSinceEpoch(), 0);
    EXPECT_EQ(first.sender->avatar, QStringLiteral("/a.png"));
    // The whole object is compared, so this also proves that a comment which is no reply has no
    // reply_sender_name entry at all.
    EXPECT_EQ(first.metadata, QJsonObject({{"can_delete", false}, {"timestamp_missing", true}}));
    EXPECT_FALSE(first.replyToId);
    EXPECT_TRUE(first.replyPreview.isEmpty());

    const ChatMessageModel &second = messages.at(1);
    EXPECT_EQ(second.seq, 1);
    EXPECT_EQ(second.replyToId, QStringLiteral("c1"));
    EXPECT_EQ(second.replyPreview, QStringLiteral("first"));
    // A quoted author without names is "common.user".
    EXPECT_EQ(second.metadata, QJsonObject({{"can_delete", true},
                                            {"timestamp_missing", false},
                                            {"reply_sender_name", "User"}}));
    ASSERT_EQ(second.attachments.size(), 1);
    EXPECT_EQ(second.attachments.at(0).kind, ChatAttachmentKindModel::image);

    // A comment list that was never set is a separate state from an empty one, and it must also
    // give no messages rather than be dereferenced.
    task.comments.reset();
    EXPECT_TRUE(TaskDetailTexts::taskCommentMessages(task, {}).isEmpty());
}

// Six files go in and four groups come out: f-dup is dropped, f-1 and f-2 share an uploader and a
// day, and f-3, f-4 and f-c each stand alone. The unsorted grouping is checked first, then the
// order by time.
TEST(TaskDetailTexts, FilesAreGroupedOnceBySenderAndDayNewestFirst)
{
    const TaskUser reza = person("u-reza", "Reza");
    TaskItem task;
    task.id = QStringLiteral("t1");
    // The same file in a comment and among the task's files (another query string): shown once,
    // in the comment's group.
    TaskComment comment{.id = QStringLiteral("c1")};
    comment.author = reza;
    comment.createdAt = at("2024-03-05T10:00:00Z");
    // This file has no uploader or date of its own. Its group can only take its time from the
    // comment, and that time is what puts it first in the sorted order.
    comment.attachments = {file("f-c", "plan.pdf", "https://h/media/plan.pdf?sig=1")};
    task.comments = QList<TaskComment>{comment};
    // f-dup differs from the comment's file in its id and in the query string, so only the URL
    // without the query can match them. f-4 has an empty URL and still has to be kept, as a group
    // without sender or time.
    task.attachments = QList<TaskAttachment>{
        file("f-dup", "plan.pdf", "https://h/media/plan.pdf?sig=2", reza, "2024-03-01T09:00:00Z"),
        file("f-1", "a.pdf", "https://h/media/a.pdf", reza, "2024-03-01T09:00:00Z"),
        file("f-2", "b.pdf", "https://h/media/b.pdf", reza, "2024-03-01T11:00:00Z"),
        file("f-3", "c.pdf", "https://h/media/c.pdf", reza, "2024-03-03T09:00:00Z"),
        file("f-4", "d.pdf", "", std::nullopt, nullptr)};

    const QList<TaskFileGroup> groups = TaskDetailTexts::taskFileGroups(task);
    ASSERT_EQ(groups.size(), 4);
    // Task groups first: one uploader and day each, the later time of the two.
    EXPECT_TRUE(groups.at(0).isTaskAttachment);
    // A fatal check again, since the first file is read by index below. The count of two also
    // shows that f-dup was not added here, although its uploader and day would fit this group.
    ASSERT_EQ(groups.at(0).files.size(), 2);
    EXPECT_EQ(groups.at(0).files.at(0).id, QStringLiteral("f-1"));
    // The files were added at 09:00 and 11:00, and the group takes 11:00. The sorted order relies
    // on this time.
    EXPECT_EQ(groups.at(0).time, at("2024-03-01T11:00:00Z"));
    EXPECT_EQ(groups.at(1).files.at(0).id, QStringLiteral("f-3"));
    EXPECT_EQ(groups.at(2).files.at(0).id, QStringLiteral("f-4"));
    EXPECT_FALSE(groups.at(2).sender);
    EXPECT_FALSE(groups.at(3).isTaskAttachment);
    EXPECT_EQ(groups.at(3).files.at(0).id, QStringLiteral("f-c"));

    // The same groups by time: f-c on 5 March, f-3 on 3 March, f-1 with f-2 on 1 March, and the
    // undated f-4 last. Here the split between task and comment groups no longer affects the
    // order.
    const QList<TaskFileGroup> sorted = TaskDetailTexts::sortedFileGroups(task);
    QStringList order;
    for (const TaskFileGroup &group : sorted)
        order.append(group.files.at(0).id);
    EXPECT_EQ(order, QStringList({"f-c", "f-3", "f-1", "f-4"}));
}

TEST(TaskDetailTexts, PropertyDates)
{
    // 19 March 2024 is a Tuesday, 29 Esfand 1402; the weekday keeps its zero-width non-joiner.
    EXPECT_EQ(TaskDetailTexts::formatTaskCreatedDate(QDateTime(QDate(2024, 3, 19), QTime(10, 0))),
              QString::fromUtf8("سه\u200Cشنبه ۲۹ اسفند"));
    // A missing creation date gives a plain dash, whereas a missing due date below gives a
    // translated phrase.
    EXPECT_EQ(TaskDetailTexts::formatTaskCreatedDate(std::nullopt), QStringLiteral("-"));

    // The current day is passed in rather than read from the clock, so the words for neighbouring
    // days can be tested with fixed dates.
    const QDate today(2024, 5, 10);
    struct Case
    {
        std::optional<QString> due;
        QString expected;
    };
    // Only the date part counts, so 08:00 on 11 May is still tomorrow. Text that is not a date,
    // such as "soon", is treated like an absent value instead of being shown as it is.
    const Case cases[] = {
        {QStringLiteral("2024-05-10"), QStringLiteral("<tasks.today>")},
        {QStringLiteral("2024-05-09"), QStringLiteral("<tasks.yesterday>")},
        {QStringLiteral("2024-05-11T08:00:00"), QStringLiteral("<tasks.tomorrow>")},
        {std::nullopt, QStringLiteral("<tasks.not_recorded>")},
        {QStringLiteral("soon"), QStringLiteral("<tasks.not_recorded>")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TaskDetailTexts::formatTaskDueDate(c.due, today, translateKey), c.expected)
            << c.due.value_or(QStringLiteral("none")).toStdString();
    // The day after tomorrow is a Jalali date in Persian digits, not a word.
    const QString later =
        TaskDetailTexts::formatTaskDueDate(QStringLiteral("2024-05-12"), today, translateKey);
    // A leading "<" would mean that one of the translated words was returned. 12 May 2024 is 23
    // Ordibehesht 1403, hence the Persian 23 looked for next.
    EXPECT_FALSE(later.startsWith(QLatin1Char('<')));
    EXPECT_TRUE(later.contains(QString::fromUtf8("۲۳"))) << later.toStdString();
}

namespace {

// Builds an entry with a fixed id and no date, as the phrasing tests need neither. The defaults
// let a case name only the fields that matter to it.
TaskActivity activity(const char *type, const char *message, const char *oldValue = "",
                      const char *newValue = "", const char *metadata = "{}")
{
    TaskActivity entry;
    entry.id = QStringLiteral("ac");
    entry.activityType = QString::fromUtf8(type);
    entry.message = QString::fromUtf8(message);
    entry.oldValue = QString::fromUtf8(oldValue);
    entry.newValue = QString::fromUtf8(newValue);
    // Malformed JSON, or JSON that is not an object, ends up as an empty object without an error.
    // A typo in a case's metadata therefore shows only as an unexpected phrase.
    entry.metadata = QJsonDocument::fromJson(QByteArray(metadata)).object();
    return entry;
}

// Text from outside (a chip's name, the server's sentence) comes as one isolate, a full stop
// after it at most; the short form shows it without the isolate's marks.
QString unwrapped(const QString &text)
{
    // Blank text and a lone full stop have nothing to isolate, so they skip the check below. An
    // entry with an empty message is phrased as just ".".
    if (text.trimmed().isEmpty() || text == QLatin1String("."))
        return text;
    // Finds the last closing mark, U+2069. If there is none the result is -1, which the check
    // below rejects before any slice is trusted. Everything up to the mark has to be a single
    // isolate, and at most one character may follow it.
    const qsizetype end = text.lastIndexOf(QChar(0x2069));
    EXPECT_TRUE(end > 0 && test::firstStrongIsolated(text.left(end + 1)) &&
                text.mid(end + 1).size() <= 1)
        << text.toStdString();
    QString plain = text;
    // Both marks are removed only after the isolation has been checked, so the expected phrases
    // can be written as plain text without losing that check.
    plain.remove(QChar(0x2068));
    plain.remove(QChar(0x2069));
    return plain;
}

// A sentence in a short form: keys in <>, chips in [], the message as it is.
QString summary(const QList<TaskActivityPart> &parts)
{
    QStringList out;
    // Taken by value because the text is rewritten for the short form, while the caller's parts
    // stay unchanged.
    for (TaskActivityPart part : parts) {
        // The program's own words (a key's text) stay as they are.
        if (part.kind != TaskActivityPart::Text || part.key.isEmpty())
            part.text = unwrapped(part.text);
        switch (part.kind) {
        case TaskActivityPart::Text:
            out.append(part.text);
            break;
        case TaskActivityPart::ListChip:
            out.append(QStringLiteral("[list:%1]").arg(part.text));
            break;
        case TaskActivityPart::ProjectChip:
            // The link target follows ">", so "[project:Website>p-web]" opens a project and
            // "[project:Old>]" has nothing to open.
            out.append(QStringLiteral("[project:%1>%2]").arg(part.text, part.linkTarget));
            break;
        case TaskActivityPart::ChecklistChip:
            // The state is added only when the entry is about ticking: "[check:Wireframe:on]"
            // after a tick, but plain "[check:Wireframe]" when the item was added. A done value
            // without the toggled flag is not shown.
            out.append(QStringLiteral("[check:%1%2]")
                           .arg(part.text, part.toggled ? (part.done ? QStringLiteral(":on")
                                                                     : QStringLiteral(":off"))
                                                        : QString()));
            break;
        case TaskActivityPart::FileChip:
            // The chip's icon is chosen from the name as it stands, without the isolation.
            EXPECT_TRUE(part.text.contains(part.fileName)) << part.fileName.toStdString();
            EXPECT_FALSE(part.fileName.contains(QChar(0x2068)));
            // The attachment id follows "#" and is empty when the name was only found in the
            // sentence, as in "[file:plan.png#]".
            out.append(QStringLiteral("[file:%1#%2]").arg(part.text, part.attachmentId));
            break;
        }
    }
    // Parts are joined by a space, so a full stop directly after a key or message in an
    // expectation belongs to that same part. An empty list gives an empty string, which is what a
    // case without values expects.
    return out.join(QLatin1Char(' '));
}

} // namespace

// Each case checks the wording and also the row, the number of the rule that matched, so the right
// words from the wrong rule still fail. Rows run from 1 for project changes to 11, the last
// resort, which keeps the entry's own message.
TEST(TaskActivityTimeline, PhrasesFollowTheCascade)
{
    ProjectModel website;
    website.id = QStringLiteral("p-web");
    website.name = QStringLiteral("Website");
    TaskItem task;
    task.id = QStringLiteral("t1");
    task.projectId = QStringLiteral("p-web");
    task.checklist = QList<TaskChecklistItem>{
        {.id = QStringLiteral("ck-1"), .title = QStringLiteral("Wireframe")}};
    // The same task without a project. The creation cases need it to show that the English wording
    // is used only when the task leads to no project.
    TaskItem loose = task;
    loose.projectId.reset();
    const QList<TaskBoardColumn> lists{
        {.id = QStringLiteral("c1"), .title = QStringLiteral("To do")},
        {.id = QStringLiteral("c2"), .title = QStringLiteral("Doing")}};
    const auto translate = [](const QString &key) {
        return QLatin1Char('<') + key + QLatin1Char('>');
    };
    // The files are handed over separately from the task, whose own attachment list stays unset,
    // so att-1 can only be resolved through this argument.
    const TaskActivityTimeline withProject(
        {task, {file("att-1", "brief.pdf", "/m/b.pdf")}, lists, {website}, translate});
    // Website is still listed here, so it is the task's missing project id, not an empty project
    // list, that leaves a creation without a project.
    const TaskActivityTimeline withoutProject({loose, {}, lists, {website}, translate});
    // Has the shape of an id but matches no listed project. The chip then uses it both as its text
    // and as its target, unlike "Old", which is taken for a name and gets no target.
    const char *uuid = "0b1e2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d";

    struct Case
    {
        const char *name;
        const TaskActivityTimeline *timeline;
        TaskActivity entry;
        int row;
        QString phrase;
        // The default lets most cases leave out the values line, and it is still compared, so
        // values that appear unexpectedly fail the case.
        QString values = {};
    };
    // Entries of type "x" have no usable type, so what they match must come from the message or
    // the metadata. Project values work as a name or an id: "Website" resolves to p-web. In the
    // unticked case the change from "1" to "0" gives the off state, and as no title can be found
    // the new value "0" becomes the chip's text. "Hello " keeps its trailing space, hence "Hello
    // .".
    const Case cases[] = {
        {"created in a listed project", &withProject,
         activity("created", "x", "", "", R"({"project_id": "p-web"})"), 8,
         "<tasks.activity_created_prefix> [project:Website>p-web] "
         "<tasks.activity_created_suffix>."},
        {"created in a project not listed", &withProject,
         activity("created", "x", "", "", R"({"project_id": "p-other"})"), 9,
         "<tasks.task_created_activity>."},
        // The English wording counts only when no project is found.
        {"english creation, project found", &withProject, activity("note", "task created"), 11,
         "task created."},
        {"english creation, no project", &withoutProject, activity("note", "task created"), 9,
         "<tasks.task_created_activity>."},
        {"project from nothing", &withProject, activity("project_changed", "", "", "Website"), 1,
         "<tasks.activity_project_from> <tasks.activity_project_to> [project:Website>p-web] "
         "<tasks.activity_project_suffix>."},
        {"project id not listed links by id", &withProject,
         activity("project_changed", "", "", uuid), 1,
         QStringLiteral("<tasks.activity_project_from> <tasks.activity_project_to> [project:%1>%1] "
                        "<tasks.activity_project_suffix>.")
             .arg(QLatin1String(uuid))},
        {"project name not listed takes no tap", &withProject,
         activity("x", "پروژه\u0654 وظیفه تغییر کرد", "Old", ""), 1,
         "<tasks.activity_project_from> [project:Old>] <tasks.activity_project_to> "
         "<tasks.activity_project_suffix>."},
        {"list change by ids", &withProject, activity("column_changed", "", "c1", "c2"), 6,
         "<tasks.activity_board_list_from> [list:To do] <tasks.activity_project_to> [list:Doing] "
         "<tasks.activity_project_suffix>."},
        {"list change to only", &withProject, activity("moved", "", "", "c2"), 6,
         "<tasks.activity_board_list_to_only> [list:Doing] <tasks.activity_project_suffix>."},
        {"list change without values", &withProject, activity("moved", "moved"), 7,
         "<tasks.board_list_changed>"},
        {"file named between guillemets", &withProject,
         activity("attachment_added", "فایل «plan.png» اضافه شد"), 2,
         "<tasks.activity_file_prefix> [file:plan.png#] <tasks.activity_file_suffix>."},
        {"file named in the Persian sentence", &withProject,
         activity("x", "فایل پیوست notes.txt به پیوست\u200Cهای وظیفه اضافه شد"), 2,
         "<tasks.activity_file_prefix> [file:notes.txt#] <tasks.activity_file_suffix>."},
        {"file of the task taps through", &withProject,
         activity("x", "", "", "", R"({"attachment_id": "att-1"})"), 2,
         "<tasks.activity_file_prefix> [file:brief.pdf#att-1] <tasks.activity_file_suffix>."},
        // No name anywhere: phrased further down and never given a values line.
        {"file without a name", &withProject, activity("file_removed", "removed"), 11, "removed."},
        {"checklist add without a title", &withProject, activity("checklist_item_added", ""), 11,
         "."},
        {"checklist add", &withProject,
         activity("checklist_item_added", "", "", "", R"({"checklist_item_id": "ck-1"})"), 3,
         "<tasks.activity_checklist_item_prefix> [check:Wireframe] "
         "<tasks.activity_checklist_add_suffix>."},
        {"checklist delete", &withProject,
         activity("checklist_item_deleted", "", "", "", R"({"title": "Colours"})"), 4,
         "<tasks.activity_checklist_item_prefix> [check:Colours] "
         "<tasks.activity_checklist_delete_suffix>."},
        {"checklist ticked by metadata", &withProject,
         activity("checklist_toggled", "", "", "",
                  R"({"checklist_item_id": "ck-1", "is_done": true})"),
         5,
         "<tasks.activity_checklist_item_prefix> [check:Wireframe:on] "
         "<tasks.activity_checklist_checked>."},
        {"checklist unticked by value", &withProject,
         activity("checklist_item_check", "", "1", "0"), 5,
         "<tasks.activity_checklist_item_prefix> [check:0:off] "
         "<tasks.activity_checklist_unchecked>."},
        {"Persian checklist word", &withProject, activity("x", "مورد چک\u200Cلیست «Copy» اضافه شد"),
         3,
         "<tasks.activity_checklist_item_prefix> [check:Copy] "
         "<tasks.activity_checklist_add_suffix>."},
        {"comment", &withProject, activity("x", "نظر جدید ثبت شد"), 10,
         "<tasks.activity_comment_added>."},
        {"unknown with values", &withProject,
         activity("priority", "Did a thing.", "medium", "high"), 11, "Did a thing.",
         "[list:medium] [list:high]"},
        {"unknown keeps its text and gains a stop", &withProject, activity("x", "Hello "), 11,
         "Hello ."},
    };
    for (const Case &c : cases) {
        const TaskActivityPhrase phrase = c.timeline->phrase(c.entry);
        EXPECT_EQ(phrase.row, c.row) << c.name;
        EXPECT_EQ(summary(phrase.parts), c.phrase) << c.name;
        EXPECT_EQ(summary(phrase.values), c.values) << c.name;
    }
}

// A name or title from outside with a right-to-left override ("gpj.exe" that would read
// "exe.jpg") stays inside its own isolate wherever the sentence places it, its override shown.
TEST(TaskActivityTimeline, OutsideNamesCannotReorderTheSentence)
{
    // One text serves as project name, list title, file name and checklist title, so every route
    // by which an outside name enters a sentence is tried with the same input.
    const QString hostile = test::hostileBidiText();
    ProjectModel project;
    project.id = QStringLiteral("p-1");
    project.name = hostile;
    TaskItem task;
    task.id = QStringLiteral("t1");
    task.projectId = project.id;
    task.checklist = QList<TaskChecklistItem>{{.id = QStringLiteral("ck-1"), .title = hostile}};
    TaskAttachment attachment = file("att-1", "", "/m/a");
    attachment.fileName = hostile;
    const QList<TaskBoardColumn> lists{{.id = QStringLiteral("c1"), .title = hostile}};
    const TaskActivityTimeline timeline({task, {attachment}, lists, {project}, {}});
    // Kept in a named variable because the cases pass its constData() pointer, which would dangle
    // if the bytes were a temporary.
    const QByteArray name = hostile.toUtf8();
    // Another value than the file's name, which would make the entry a file's.
    const QByteArray value = (hostile + QStringLiteral(" 2")).toUtf8();

    const struct
    {
        const char *where;
        TaskActivity entry;
    } cases[] = {
        {"project chip", activity("project_changed", "", "", "p-1")},
        {"project chip of an unknown name", activity("project_changed", "", name.constData(), "")},
        {"list chip", activity("column_changed", "", "c1", "")},
        {"list chip of an unknown list", activity("moved", "", "", name.constData())},
        {"file chip", activity("x", "", "", "", R"({"attachment_id": "att-1"})")},
        {"checklist chip", activity("checklist_toggled", "", "", "", R"({"item_id": "ck-1"})")},
        {"created in the project", activity("created", "x")},
        {"the server's sentence and its values",
         activity("priority", name.constData(), "medium", value.constData())},
    };
    for (const auto &c : cases) {
        const TaskActivityPhrase phrase = timeline.phrase(c.entry);
        // Counts the parts that show the outside name. Without it a case would pass when the name
        // never reached the phrase, since the checks on the marks would then not run.
        int outside = 0;
        // The values line is walked as well as the sentence, because the old and new values of an
        // unrecognised entry appear there and not among the parts.
        for (const QList<TaskActivityPart> *parts : {&phrase.parts, &phrase.values})
            for (const TaskActivityPart &part : *parts) {
                EXPECT_TRUE(test::bidiContained(part.text)) << c.where;
                if (part.text.contains(QStringLiteral("gpj.exe"))) {
                    ++outside;
                    // The opening mark U+2068 has to come first, so nothing of the name lies
                    // outside the isolate. The next check wants the override spelled out as
                    // "[U+202E]" rather than left active or silently removed.
                    EXPECT_TRUE(part.text.startsWith(QChar(0x2068))) << c.where;
                    EXPECT_TRUE(part.text.contains(QStringLiteral("[U+202E]gpj.exe"))) << c.where;
                }
            }
        EXPECT_GT(outside, 0) << c.where;
    }
}

// The entries go in with the undated one first and the rest oldest to newest, so the expected
// order is the exact reverse and cannot come from leaving the list as it was.
TEST(TaskActivityTimeline, OrderAndDayHeaders)
{
    QList<TaskActivity> entries;
    for (const char *time :
         {"", "2024-03-01T09:00:00Z", "2024-03-02T07:00:00Z", "2024-03-02T23:30:00Z"}) {
        TaskActivity entry;
        // The time string doubles as the id, so the order can be compared as readable text, with
        // an empty id for the undated entry.
        entry.id = QString::fromLatin1(time);
        if (*time)
            entry.createdAt = at(time);
        entries.append(entry);
    }
    const QList<TaskActivity> ordered = TaskActivityTimeline::ordered(entries);
    QStringList ids;
    for (const TaskActivity &entry : ordered)
        ids.append(entry.id);
    EXPECT_EQ(ids, QStringList({"2024-03-02T23:30:00Z", "2024-03-02T07:00:00Z",
                                "2024-03-01T09:00:00Z", ""}));
    QList<bool> headers;
    // Each entry is compared with the one before it, so this only works on the ordered list. The
    // first-entry flag is separate because a missing previous time could also mean that the
    // previous entry is undated.
    for (qsizetype i = 0; i < ordered.size(); ++i)
        headers.append(TaskActivityTimeline::startsNewActivityDay(
            ordered.at(i).createdAt, i > 0 ? ordered.at(i - 1).createdAt : std::nullopt, i == 0));
    // Same day shares one header; the undated entry has none.
    EXPECT_EQ(headers, QList<bool>({true, false, true, false}));

    // The 32 hexadecimal digits are accepted without dashes. This test decides whether an unlisted
    // project value is linked as an id or shown as a mere name.
    EXPECT_TRUE(
        TaskActivityTimeline::looksLikeUuid(QStringLiteral("0b1e2c3d4e5f4a6b8c7d9e0f1a2b3c4d")));
    EXPECT_FALSE(TaskActivityTimeline::looksLikeUuid(QStringLiteral("Website")));
}
