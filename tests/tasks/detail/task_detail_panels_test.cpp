// The detail dialog's panels against the stand-in: what counts as an unsaved change, the save
// sequences (task update, list move, checklist requests, reload) with their failures, the
// comment send with staged files, the dialog's choice of card, and the texts members wrote
// shown isolated.

#include "task_detail_fixture.h"

#include "chat/screens/thread/chat_message_list_model.h"
#include "core/logging/app_logger.h"
#include "core/network/connectivity_service.h"
#include "support/bidi_contained.h"
#include "support/scribbled.h"

#include <QDir>
#include <QJsonArray>
#include <QSignalSpy>

using namespace vesk;
using namespace vesk::test;

namespace {

// Adds a dialog model over the fixture's notifier. A test calls open() first, because side() and
// left() go through `dialog` without a check.
class TaskDetailPanelsTest : public TaskDetailTest
{
protected:
    void open(const QString &taskId = designTask())
    {
        dialog = std::make_unique<TaskDetailDialogModel>(screens(), taskId, std::nullopt);
        dialog->start();
        // Three conditions, since a cached task can be on show before the load has ended, and the
        // lists are needed for setColumn(). A failed assertion leaves only this helper, not the
        // test that called it.
        ASSERT_TRUE(waitUntil([&] {
            return notifier->state().task && !notifier->state().isLoading &&
                   !notifier->state().columns.isEmpty();
        }));
    }
    TaskDetailSidePanelState &side() { return dialog->sidePanel(); }
    TaskDetailLeftPanelState &left() { return dialog->leftPanel(); }
    // A copy of the record as it is now; later changes in the store do not show in it. The design
    // task must exist.
    QJsonObject storedTask() { return *store().task(designTask()); }

    std::unique_ptr<TaskDetailDialogModel> dialog;
};

} // namespace

TEST_F(TaskDetailPanelsTest, ChangesThatCountAndThoseThatDoNot)
{
    open();
    side().startEditing();
    // Kept so that the first case can wrap the same title in spaces.
    const QString title = side().titleText();
    struct Case
    {
        const char *name;
        std::function<void()> edit;
        bool changed;
    };
    // A change is judged by comparing values with the task's, not by whether a setter ran. The
    // priority rows rest on the demo task being "high": setting "high" is no change, "low" and
    // then "high" is none either, and "low" alone is one.
    const Case cases[] = {
        {"spaces around the title", [&] { side().setTitleText("  " + title + "  "); }, false},
        {"an empty title", [&] { side().setTitleText(QString()); }, false},
        {"spaces around the description",
         [&] { side().setDescriptionText(side().descriptionText() + QStringLiteral("   ")); },
         false},
        {"the task's own priority", [&] { side().setPriority(QStringLiteral("high")); }, false},
        {"another priority and back",
         [&] {
             side().setPriority(QStringLiteral("low"));
             side().setPriority(QStringLiteral("high"));
         },
         false},
        {"another priority", [&] { side().setPriority(QStringLiteral("low")); }, true},
        {"a cleared due date", [&] { side().clearDueDate(); }, true},
        {"a ticked checklist item", [&] { side().toggleChecklistItem(QStringLiteral("ck-2")); },
         true},
        {"an item added and removed",
         [&] {
             side().addChecklistItem(QStringLiteral("temp"));
             // A new item is appended, so it is the last one. The server does not know it, and
             // removing it must not leave an id to delete.
             side().removeChecklistItem(side().checklist().last().id);
         },
         false},
        {"a tag removed",
         [&] { side().removeTag(QString::fromLatin1(dev::TaskStore::kDesignLabelId)); }, true},
    };
    for (const Case &c : cases) {
        // Cancelling and starting again puts the task's values back, so no case inherits the edits
        // of the one before.
        side().cancelEditing();
        side().startEditing();
        c.edit();
        EXPECT_EQ(side().hasChanges(), c.changed) << c.name;
        // Ids waiting for deletion are allowed only where a change is counted; an item added and
        // removed must leave none.
        EXPECT_TRUE(side().deletedChecklistIds().isEmpty() || c.changed) << c.name;
    }
}

TEST_F(TaskDetailPanelsTest, ReloadKeepsUnsavedEditsAndCancelRestores)
{
    open();
    side().startEditing();
    side().setTitleText(QStringLiteral("typed"));
    // Forced, so that the server's values really arrive while there is an unsaved edit.
    runTask(notifier->loadTask(designTask(), true));
    EXPECT_EQ(side().titleText(), QStringLiteral("typed"));
    EXPECT_TRUE(side().editing());

    side().cancelEditing();
    EXPECT_FALSE(side().editing());
    EXPECT_EQ(side().titleText(), storedTask().value("title").toString());

    // Without changes, a reload brings the server's values into edit mode.
    side().startEditing();
    store().task(designTask())->insert("title", "renamed elsewhere");
    runTask(notifier->loadTask(designTask(), true));
    EXPECT_EQ(side().titleText(), QStringLiteral("renamed elsewhere"));
    EXPECT_TRUE(side().editing());
}

TEST_F(TaskDetailPanelsTest, ChecklistOnlySaveSendsNoTaskUpdate)
{
    open();
    side().startEditing();
    side().toggleChecklistItem(QStringLiteral("ck-2"));
    // Leaves out the requests of open(), so only those of the save are counted.
    server->resetCounters();
    runTask(side().saveNow());

    // The task and its checklist items have different paths, so the filter tells a PATCH of the
    // task from a PATCH of ck-2.
    EXPECT_TRUE(sentWith("PATCH").filter(QStringLiteral("tasks/items/")).isEmpty());
    EXPECT_EQ(sentWith("PATCH").filter(QStringLiteral("tasks/checklist/ck-2/")).size(), 1);
    // No PATCH went to this path, so the call counted here is the reload that follows the save.
    EXPECT_GE(server->callCount(taskPath()), 1);
    EXPECT_FALSE(side().editing());
    EXPECT_EQ(toasts.last(), translated("tasks.task_updated"));
}

// A window closed during a save takes the dialog and the notifier with it: what is already on
// its way finishes, and nothing the window owned is used when the answer comes.
TEST_F(TaskDetailPanelsTest, WindowClosedDuringASaveUsesNothingOfIt)
{
    struct Case
    {
        const char *name;
        std::function<void()> edit;
        // The path whose answer is delayed: the window closes while that first request of the save
        // is on its way.
        QString held;
    };
    const Case cases[] = {
        {"a checklist tick, then the reload",
         [&] { side().toggleChecklistItem(QStringLiteral("ck-2")); },
         QStringLiteral("tasks/checklist/ck-2/")},
        {"a task update, then the list move",
         [&] {
             side().setTitleText(QStringLiteral("New title"));
             side().setColumn(QString::fromLatin1(dev::TaskStore::kDoingColumnId));
         },
         taskPath()},
    };
    for (const Case &c : cases) {
        // A notifier apart from the fixture's, because this test destroys it halfway. The
        // repository, caches and shell belong to the fixture and live on.
        Scribbled<TaskDetailNotifier> windowNotifier(
            TaskDetailServices{*repository, taskCache, cache, translations, shell, logger});
        TaskDetailScreenServices services = screens(*windowNotifier);
        dialog = std::make_unique<TaskDetailDialogModel>(services, designTask(), std::nullopt);
        dialog->start();
        ASSERT_TRUE(waitUntil([&] {
            return windowNotifier->state().task && !windowNotifier->state().isLoading &&
                   !windowNotifier->state().columns.isEmpty();
        }));
        side().startEditing();
        c.edit();
        server->resetCounters();
        // Scripted only after the load has finished, so that the delay falls on the save's request
        // and not on the opening.
        server->script(c.held, {.delayMs = 300, .passThrough = true});

        // The save runs up to its first wait here, so the held request is already out when the
        // next two lines destroy its owners.
        QCoro::Task<> saving = side().saveNow();
        // The dialog goes first because its services refer to the notifier. The coroutine itself
        // lives on in `saving` and is run to its end afterwards.
        dialog.reset();
        windowNotifier.reset();
        runTask(std::move(saving));

        // The held request was sent once. The steps that would follow it, the reload in the first
        // case and the list move in the second, must not start any more.
        EXPECT_EQ(server->callCount(c.held), 1) << c.name;
        EXPECT_TRUE(sentWith("GET").filter(taskPath()).isEmpty()) << c.name;
        EXPECT_EQ(server->callCount(taskPath() + QStringLiteral("move/")), 0) << c.name;
    }
}

TEST_F(TaskDetailPanelsTest, SaveSendsEditsAClearedDueDateAndMovesTheList)
{
    open();
    side().startEditing();
    side().setTitleText(QStringLiteral("  New title  "));
    side().setPriority(QStringLiteral("urgent"));
    side().clearDueDate();
    side().setColumn(QString::fromLatin1(dev::TaskStore::kDoingColumnId));
    // A new item ticked before the save, an old one removed.
    side().addChecklistItem(QStringLiteral("Copy"));
    // The new item can be ticked before the server has given it an id; until then it goes by the
    // one the panel gave it.
    side().toggleChecklistItem(side().checklist().last().id);
    side().removeChecklistItem(QStringLiteral("ck-1"));
    server->resetCounters();
    runTask(side().saveNow());

    const QJsonObject body = lastBody("PATCH", taskPath());
    EXPECT_EQ(body.value("title"), QJsonValue("New title"));
    EXPECT_EQ(body.value("priority"), QJsonValue("urgent"));
    // A cleared date has to be sent as an explicit null, so the key must be present and its value
    // null; a PATCH without the key would leave the date as it was.
    ASSERT_TRUE(body.contains("due_date"));
    EXPECT_TRUE(body.value("due_date").isNull());
    // The status was not edited and is left out. The list change does not belong to this body
    // either: it has a request of its own.
    EXPECT_FALSE(body.contains("status"));

    const QJsonObject task = storedTask();
    EXPECT_TRUE(task.value("due_date").isNull());
    EXPECT_EQ(task.value("column_id").toString(),
              QString::fromLatin1(dev::TaskStore::kDoingColumnId));
    // Delete first, then the new item created and ticked, one request at a time.
    const QStringList order = sentWith("DELETE") + sentWith("POST").filter("checklist");
    // One deletion for ck-1 and one creation for "Copy" make two.
    ASSERT_EQ(order.size(), 2);
    EXPECT_TRUE(order.at(0).endsWith(QStringLiteral("tasks/checklist/ck-1/")));
    const QJsonArray checklist = task.value("checklist").toArray();
    // ck-1 is gone, ck-2 stays at index 0 and "Copy" follows at index 1, created and already
    // ticked.
    ASSERT_EQ(checklist.size(), 2);
    EXPECT_EQ(checklist.at(1)["title"].toString(), QStringLiteral("Copy"));
    EXPECT_TRUE(checklist.at(1)["is_done"].toBool());

    EXPECT_FALSE(side().editing());
    EXPECT_EQ(notifier->state().task->title, QStringLiteral("New title"));
    // The reload after the save brought the cleared date into the notifier as well.
    EXPECT_FALSE(notifier->state().task->dueDate);
    EXPECT_EQ(toasts.last(), translated("tasks.task_updated"));
}

TEST_F(TaskDetailPanelsTest, RefusedPartsOfASaveAreNamedNotHidden)
{
    open();
    side().startEditing();
    side().removeChecklistItem(QStringLiteral("ck-1"));
    // Only the deletion of the item fails; the save goes on to its end and reports what was left
    // behind.
    reply(QStringLiteral("tasks/checklist/ck-1/"), 500, R"({})");
    runTask(side().saveNow());
    ASSERT_FALSE(toasts.isEmpty());
    EXPECT_NE(toasts.last(), translated("tasks.task_updated"));
    // The toast gives the title of the item that could not be removed, so the user can tell which
    // part failed.
    EXPECT_EQ(toasts.last(), translations.translate(QStringLiteral("tasks.changes_not_saved"),
                                                    {QStringLiteral("Wireframe")}));

    // A refused task update keeps edit mode and the typed values, and shows the server's text.
    side().startEditing();
    side().setTitleText(QStringLiteral("Refused"));
    reply(taskPath(), 400, R"({"detail": "Title taken"})");
    runTask(side().saveNow());
    EXPECT_TRUE(side().editing());
    EXPECT_EQ(side().titleText(), QStringLiteral("Refused"));
    EXPECT_TRUE(toasts.last().contains(QStringLiteral("Title taken")));
}

TEST_F(TaskDetailPanelsTest, ARefusedTagRenameOrDeleteLeavesTheWorkingTags)
{
    open();
    side().startEditing();
    const QString design = QString::fromLatin1(dev::TaskStore::kDesignLabelId);
    // A snapshot to compare with after each refusal.
    const QVariantList before = side().tagValues();
    const QString path = QStringLiteral("tasks/labels/") + design + QLatin1Char('/');
    // Two replies are queued because each serves one request: the first is for the rename, the
    // second for the deletion.
    reply(path, 500, R"({"detail": "down"})");
    reply(path, 500, R"({"detail": "down"})");

    side().editTag(design, QStringLiteral("Visual"), QStringLiteral("#B84279"));
    // editTag() returns nothing to wait for, so the toast is the sign that the refusal has been
    // handled.
    ASSERT_TRUE(waitUntil([&] { return !toasts.isEmpty(); }));
    EXPECT_EQ(toasts.last(), translated("tasks.error_update_tag"));
    EXPECT_EQ(side().tagValues(), before);

    side().deleteTag(design);
    ASSERT_TRUE(waitUntil([&] { return toasts.size() == 2; }));
    EXPECT_EQ(toasts.last(), translated("tasks.error_delete_tag"));
    EXPECT_EQ(side().tagValues(), before);
    // A refused tag request must not count as an unsaved edit either.
    EXPECT_FALSE(side().hasChanges());

    // Once the server takes the rename the working tag shows what it saved.
    side().editTag(design, QStringLiteral("  Visual "), QStringLiteral("#B84279"));
    // The tag is found by its trimmed title, "Visual", as soon as the server's answer has been
    // taken over.
    ASSERT_TRUE(waitUntil([&] {
        for (const QVariant &tag : side().tagValues())
            if (tag.toMap().value("title") == QStringLiteral("Visual"))
                return true;
        return false;
    }));
    // Still the two toasts of the refusals: a rename that succeeds shows none.
    EXPECT_EQ(toasts.size(), 2);
}

TEST_F(TaskDetailPanelsTest, DeleteAndEditFollowTheirPermissions)
{
    open();
    // Copied from the loaded task, so that it has the checklist and the status the checks below
    // read.
    TaskItem locked = *notifier->state().task;
    locked.id = QStringLiteral("locked");
    locked.canEdit = false;
    locked.canChangeStatus = false;
    notifier->showInitialTask(locked);
    // The model gets the record directly and start() is not called, so no load replaces the locked
    // copy.
    TaskDetailDialogModel other(screens(), QStringLiteral("locked"), locked);
    other.sidePanel().startEditing();
    EXPECT_FALSE(other.sidePanel().editMode());
    // Outside edit mode a tick or a status change goes straight to the notifier, so the
    // permissions have to stop it in the panel.
    other.sidePanel().toggleChecklistItem(QStringLiteral("ck-2"));
    other.sidePanel().setDone(true);
    EXPECT_FALSE(notifier->state().task->checklist->at(1).isDone);
    EXPECT_EQ(notifier->state().task->status, TaskStatus::todo);

    // Delete follows the server's can_delete; where it says nothing, can_edit.
    struct Case
    {
        bool canEdit;
        std::optional<bool> canDelete;
        bool offered;
    };
    // The first and third rows show the server's can_delete winning over can_edit both ways; the
    // second and fourth leave it out, and the result equals can_edit.
    for (const Case &c : {Case{true, false, false}, Case{true, std::nullopt, true},
                          Case{false, true, true}, Case{false, std::nullopt, false}}) {
        TaskItem task = locked;
        task.id = QStringLiteral("perm");
        task.canEdit = c.canEdit;
        task.canDelete = c.canDelete;
        TaskDetailDialogModel model(screens(), task.id, task);
        // The message prints a missing can_delete as 0, the same as false.
        EXPECT_EQ(model.sidePanel().canDelete(), c.offered)
            << c.canEdit << " " << c.canDelete.value_or(false);
    }

    // The avatar stack's bubble lists every assignee.
    other.sidePanel().showAllAssignees();
    EXPECT_EQ(assigneesShown.size(), locked.assignees.size());

    other.sidePanel().copyLink();
    // The link is the web host given in screens(), followed by the task's id as a query value.
    EXPECT_EQ(copied, QStringLiteral("https://app.example/tasks?task=locked"));
    EXPECT_EQ(toasts.last(), translated("shell.link_copied"));
}

TEST_F(TaskDetailPanelsTest, CommentWithStagedFilesAndItsFailure)
{
    open();
    AiPromptAttachment picture;
    picture.id = QStringLiteral("img1");
    // The name holds two characters that cannot stand in a plain file name, "/" and ":".
    picture.name = QStringLiteral("a/b:c.png");
    picture.type = QStringLiteral("image");
    picture.url = QStringLiteral(
        "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8"
        "z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");
    AiPromptAttachment text;
    text.id = QStringLiteral("txt");
    text.name = QStringLiteral("notes.txt");
    text.url = QStringLiteral("data:text/plain;base64,aGk=");

    left().replyTo(QStringLiteral("cm-1"));
    // Text of spaces alone is allowed here because files are staged; the comment is sent with an
    // empty body.
    left().setComposerText(QStringLiteral("   "));
    left().addStagedFile(picture);
    left().addStagedFile(text);
    runTask(left().sendComment());

    const QJsonArray comments = storedTask().value("comments").toArray();
    const QJsonObject sent = comments.last().toObject();
    EXPECT_EQ(sent.value("body").toString(), QString());
    EXPECT_EQ(sent.value("reply_to").toObject().value("id").toString(), QStringLiteral("cm-1"));
    // Only the picture: a non-image data address without bytes is left out.
    const QJsonArray files = sent.value("attachments").toArray();
    ASSERT_EQ(files.size(), 1);
    // The staged file's id is put in front and "/" and ":" become "_": img1 and a/b:c.png give
    // img1_a_b_c.png, which cannot point into another folder.
    EXPECT_EQ(files.at(0)["file_name"].toString(), QStringLiteral("img1_a_b_c.png"));
    // The composer is empty again and the staging folder gone.
    EXPECT_TRUE(left().composerText().isEmpty());
    EXPECT_TRUE(left().stagedFiles().isEmpty());
    EXPECT_FALSE(left().hasReplyTarget());
    EXPECT_TRUE(
        QDir(temporary.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    // The thread on show holds as many comments as the server does, the new one included.
    EXPECT_EQ(left().threadModel().messages().size(), comments.size());

    // Only spaces and nothing staged: nothing is sent.
    server->resetCounters();
    runTask(left().sendComment());
    EXPECT_TRUE(sentWith("POST").isEmpty());

    // A refused post keeps the text for another try.
    reply(taskPath() + QStringLiteral("comments/"), 500, R"({"detail": "down"})");
    // The reply target and files were cleared by the first send, so this is a plain text comment.
    left().setComposerText(QStringLiteral("retry me"));
    runTask(left().sendComment());
    EXPECT_EQ(left().composerText(), QStringLiteral("retry me"));
    EXPECT_EQ(toasts.last(), translated("tasks.error_send_comment"));
    // After a failure the panel must be free again, or the second try could not be sent.
    EXPECT_FALSE(left().busy());
}

TEST_F(TaskDetailPanelsTest, DialogCardsAndTabs)
{
    // Nothing cached, no record: the loading card until the server answers.
    TaskDetailDialogModel waiting(screens(), designTask(), std::nullopt);
    EXPECT_EQ(waiting.view(), QStringLiteral("loading"));
    waiting.start();
    // start() has sent its request, but no answer can arrive until the event loop runs in
    // waitUntil().
    EXPECT_EQ(waiting.view(), QStringLiteral("loading"));
    ASSERT_TRUE(waitUntil([&] { return waiting.view() == QLatin1String("task"); }));

    // Gone without a record: the not-found card; with one, the record stays.
    reply(taskPath(QStringLiteral("missing")), 404, R"({"detail": "Not found."})");
    // The id is unknown to the cache and no record is given, so there is nothing to fall back on
    // when the 404 comes.
    TaskDetailDialogModel gone(screens(), QStringLiteral("missing"), std::nullopt);
    gone.start();
    ASSERT_TRUE(waitUntil([&] { return gone.view() == QLatin1String("notFound"); }));
    EXPECT_EQ(gone.errorText(), translated("tasks.task_not_found"));

    TaskItem record;
    record.id = QStringLiteral("missing");
    record.title = QStringLiteral("From the list");
    reply(taskPath(QStringLiteral("missing")), 404, R"({"detail": "Not found."})");
    TaskDetailDialogModel kept(screens(), QStringLiteral("missing"), record);
    kept.start();
    ASSERT_TRUE(waitUntil([&] { return notifier->state().error.has_value(); }));
    EXPECT_EQ(kept.view(), QStringLiteral("task"));

    // The files link switches both the left tab and the narrow tab.
    kept.openFiles();
    // Index 2 is the files tab among the left tabs. The narrow layout has its own index, and the
    // panel must agree with the dialog.
    EXPECT_EQ(kept.leftTab(), 2);
    EXPECT_EQ(kept.narrowTab(), 1);
    EXPECT_EQ(kept.leftPanel().selectedTab(), 2);
}

// A focused file's group stands at 0.4 of the free height, within the list's offsets.
TEST(TaskDetailLeftPanelRules, RevealOffsetPutsTheGroupAtItsAlignment)
{
    // The offset is top - 0.4 * (viewport - height), held within the first and last offset. 1000 -
    // 0.4 * 500 = 800 fits; 50 - 200 = -150 is raised to -64; 2900 - 200 = 2700 is lowered to
    // 2400.
    const struct
    {
        double top;
        double height;
        double expected;
    } cases[] = {
        // 600 high viewport, a 100 high group: 0.4 of the 500 free above it.
        {1000, 100, 800},
        // Near the start it stops at the first offset, near the end at the last.
        {50, 100, -64},
        {2900, 100, 2400},
    };
    // The trailing arguments are the viewport height, 600, and the first and last offsets, -64 and
    // 2400.
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(TaskDetailLeftPanelState::revealOffset(c.top, c.height, 600, -64, 2400),
                         c.expected)
            << c.top;
    // A list shorter than its viewport stays at its first offset.
    EXPECT_DOUBLE_EQ(TaskDetailLeftPanelState::revealOffset(300, 100, 600, -64, -100), -64);
}

TEST_F(TaskDetailPanelsTest, FocusingAFileShowsItsGroupAndAnotherTaskClearsTheComposer)
{
    open();
    QList<QList<QVariant>> requests;
    // Each request carries the group's index and a generation number, which focusShown() later
    // takes back to say which request has been served.
    QObject::connect(&left(), &TaskDetailLeftPanelState::focusRequested, &left(),
                     [&](int group, int generation) {
                         requests.append({group, generation});
                     });
    left().focusAttachment(QStringLiteral("att-1"));
    // The panel and the dialog each expose the tab, and both must move to the files.
    EXPECT_EQ(left().selectedTab(), 2);
    EXPECT_EQ(dialog->leftTab(), 2);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_GE(requests.at(0).at(0).toInt(), 0);
    EXPECT_EQ(left().highlightedAttachmentId(), QStringLiteral("att-1"));
    // A file in no group: the files tab and nothing more.
    left().focusAttachment(QStringLiteral("no-such-file"));
    // The request is sent even so, with -1 as the group, and the highlight moves to the new id.
    EXPECT_EQ(requests.last().at(0).toInt(), -1);
    // An older request's end does not clear the newer highlight.
    left().focusShown(requests.at(0).at(1).toInt());
    EXPECT_EQ(left().highlightedAttachmentId(), QStringLiteral("no-such-file"));

    left().setComposerText(QStringLiteral("draft"));
    left().replyTo(QStringLiteral("cm-1"));
    // Everything but the id is the same, so the id alone decides that this is another task.
    TaskItem other = *notifier->state().task;
    other.id = QStringLiteral("other");
    left().setInput(other);
    EXPECT_TRUE(left().composerText().isEmpty());
    EXPECT_FALSE(left().hasReplyTarget());
    // The new task opens on the first tab, although the files tab was selected before.
    EXPECT_EQ(left().selectedTab(), 0);
}

TEST_F(TaskDetailPanelsTest, EachNewErrorIsShownOnce)
{
    open();
    toasts.clear();
    reply(taskPath(), 400, R"({"detail": "Status is locked"})");
    runTask(notifier->changeStatus(designTask(), TaskStatus::done));
    // A reply serves one request, so the second attempt needs its own; both failures then carry
    // the same text.
    reply(taskPath(), 400, R"({"detail": "Status is locked"})");
    runTask(notifier->changeStatus(designTask(), TaskStatus::done));
    // The same text again is not shown again.
    EXPECT_EQ(toasts.filter(QStringLiteral("Status is locked")).size(), 1);
    // A different text after the repeated one is shown, so a repeated error does not silence the
    // next.
    reply(QStringLiteral("tasks/checklist/ck-2/"), 500, R"({})");
    runTask(notifier->toggleChecklistItem(QStringLiteral("ck-2"), true));
    EXPECT_EQ(toasts.last(), translated("tasks.error_toggle_checklist"));
}

TEST_F(TaskDetailPanelsTest, ADialogWhoseTaskIsNoLongerHeldSaysSoAndSendsNothing)
{
    open();
    TaskItem another;
    another.id = QStringLiteral("another");
    // The dialog was built for the design task, but the notifier it shares now holds another one.
    notifier->showInitialTask(another);
    server->resetCounters();
    toasts.clear();
    const QString notOpen = translated("tasks.error_task_not_open");

    // Each action from here to deleteNow() must add one toast, which is why the expected index
    // runs from 0 to 3.
    side().setDone(true);
    // value() gives an empty string when the toast is missing, so a failure shows as a mismatch
    // and not as an access out of range.
    EXPECT_EQ(toasts.value(0), notOpen);
    side().startEditing();
    side().setTitleText(QStringLiteral("Renamed"));
    runTask(side().saveNow());
    EXPECT_EQ(toasts.value(1), notOpen);
    // The typed title is still there to be saved later, and the panel is not left waiting for an
    // answer that will not come.
    EXPECT_TRUE(side().editing());
    EXPECT_FALSE(side().busy());
    left().setComposerText(QStringLiteral("draft"));
    runTask(left().sendComment());
    EXPECT_EQ(toasts.value(2), notOpen);
    // The draft is kept for the same reason: nothing was posted.
    EXPECT_EQ(left().composerText(), QStringLiteral("draft"));
    EXPECT_FALSE(runTask(side().deleteNow()));
    EXPECT_EQ(toasts.value(3), notOpen);

    EXPECT_TRUE(server->requests().isEmpty());
    EXPECT_EQ(notifier->state().task->id, another.id);
}

TEST_F(TaskDetailPanelsTest, ARefusedListMoveIsReportedOnce)
{
    open();
    side().startEditing();
    side().setColumn(QString::fromLatin1(dev::TaskStore::kDoingColumnId));
    // Read after setColumn(), because the toast is expected to give the list title the panel shows
    // at that moment.
    const QString list = side().listTitle();
    reply(QStringLiteral("tasks/items/") + designTask() + QStringLiteral("/move/"), 400,
          R"({"detail": "List is closed"})");
    toasts.clear();
    runTask(side().saveNow());
    // Comparing the whole list rules out a second report from the notifier's error as well as the
    // toast of a successful save.
    EXPECT_EQ(toasts, QStringList{translations.translate(QStringLiteral("tasks.changes_not_saved"),
                                                         {list})});
}

// The title, description, people's names and comments a member wrote reach the panels
// isolated, whatever direction controls they carry.
TEST_F(TaskDetailPanelsTest, TextsFromOutsideReachThePanelsIsolated)
{
    // Replaces the names only. The id and the other fields stay, so the panels still recognise the
    // person.
    const auto hostilePerson = [](QJsonValue value) {
        QJsonObject person = value.toObject();
        person.insert(QStringLiteral("name"), hostileBidiText());
        person.insert(QStringLiteral("display_name"), hostileBidiText());
        return person;
    };
    QJsonObject &task = *store().task(designTask());
    task.insert(QStringLiteral("title"), hostileBidiText());
    task.insert(QStringLiteral("description"), hostileBidiText());
    QJsonArray assignees = task.value(QStringLiteral("assignees")).toArray();
    for (QJsonValueRef person : assignees)
        person = hostilePerson(person);
    // The loop above wrote into a local copy of the array, so it has to be put back into the task;
    // the comments and activities need the same.
    task.insert(QStringLiteral("assignees"), assignees);
    QJsonArray comments = task.value(QStringLiteral("comments")).toArray();
    for (QJsonValueRef value : comments) {
        // toObject() returns a copy too, which is why the changed comment is assigned back to the
        // element at the end of the loop.
        QJsonObject comment = value.toObject();
        comment.insert(QStringLiteral("body"), hostileBidiText());
        comment.insert(QStringLiteral("author"), hostilePerson(comment.value("author")));
        value = comment;
    }
    task.insert(QStringLiteral("comments"), comments);
    QJsonArray activities = task.value(QStringLiteral("activities")).toArray();
    for (QJsonValueRef value : activities) {
        QJsonObject activity = value.toObject();
        activity.insert(QStringLiteral("user"), hostilePerson(activity.value("user")));
        value = activity;
    }
    task.insert(QStringLiteral("activities"), activities);
    open();

    const QVariantMap shown = side().shown();
    QList<std::pair<QString, QString>> texts{
        {"title", shown.value(QStringLiteral("title")).toString()},
        {"description", shown.value(QStringLiteral("description")).toString()}};
    for (const QVariant &person : shown.value(QStringLiteral("assignees")).toList())
        texts.append({"assignee", person.toMap().value(QStringLiteral("displayName")).toString()});
    for (const QVariant &activity : left().activityValues())
        texts.append(
            {"activity's actor", activity.toMap().value(QStringLiteral("actorName")).toString()});
    for (const QVariant &group : left().fileGroupValues())
        texts.append(
            {"file's sender", group.toMap().value(QStringLiteral("senderName")).toString()});
    const ChatMessageListModel &thread = left().threadModel();
    for (int row = 0; row < thread.rowCount(); ++row) {
        const QModelIndex at = thread.index(row);
        texts.append({"comment", thread.data(at, ChatMessageListModel::BodyRole).toString()});
        // A user's own messages are skipped here, as only the others are checked for a sender's
        // name.
        if (!thread.data(at, ChatMessageListModel::OwnRole).toBool())
            texts.append({"comment's author",
                          thread.data(at, ChatMessageListModel::SenderNameRole).toString()});
    }
    // Two assignees, two actors, a file's sender and two comments at least.
    ASSERT_GE(texts.size(), 9);
    // The minimum is 2 for title and description, 2 assignees, 2 actors, 1 sender and 2 comment
    // bodies, 9 in all. Without it, empty lists would let this loop pass without checking
    // anything.
    for (const auto &[name, text] : texts)
        EXPECT_TRUE(firstStrongIsolated(text)) << qPrintable(name) << ": " << qPrintable(text);
}

// The report composer's send button waits while the backend cannot be reached, and is told
// when it can be again.
TEST_F(TaskDetailPanelsTest, TheReportComposerFollowsTheOfflineState)
{
    // The state is set by hand with markOffline() and markOnline(), so the test needs no answer
    // from this address. Declared before the panel, the monitor also outlives it.
    ConnectivityService connectivity(QUrl(QStringLiteral("http://127.0.0.1:1")),
                                     AppLogger::create());
    TaskDetailScreenServices services = screens();
    services.connectivity = &connectivity;
    TaskDetailLeftPanelState panel(services);
    EXPECT_FALSE(panel.offline());
    // Counted with "at least", since what matters is that the panel tells of each change, not how
    // many times.
    QSignalSpy told(&panel, &TaskDetailLeftPanelState::composerChanged);
    connectivity.markOffline();
    EXPECT_TRUE(panel.offline());
    EXPECT_GE(told.count(), 1);
    connectivity.markOnline();
    EXPECT_FALSE(panel.offline());
    EXPECT_GE(told.count(), 2);

    // Without a reachability monitor the panel counts as online.
    TaskDetailLeftPanelState plain(screens());
    EXPECT_FALSE(plain.offline());
}
