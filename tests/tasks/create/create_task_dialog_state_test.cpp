// The create-task dialog's own part against the stand-in: the create sequence (checklist,
// files, reloads, reminder, toast, close) with each step's failure, a dialog closed while the
// task is being created, the staged files' private folder, what the buttons allow, and tag
// changes the server refused.

#include "../data/task_repository_fixture.h"
#include "support/scribbled.h"

#include "tasks/create/create_task_dialog_state.h"
#include "tasks/create/task_creation_shell_access.h"
#include "tasks/create/task_creation_view_model.h"
#include "tasks/reminders/task_reminder_notifications.h"
#include "tasks/reminders/task_reminder_scheduler.h"
#include "ui_kit/theme/app_colors.h"

#include <QFile>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

using namespace vesk;
using namespace vesk::test;

namespace {

// The project the fake shell reports as selected. It is also the text expected in the list of
// reloads, since a board reload records the project id it was given.
QString website()
{
    return QString::fromLatin1(dev::WorkspaceStore::kWebsiteProjectId);
}
QString sara()
{
    return QString::fromLatin1(dev::WorkspaceStore::kDemoUserId);
}

// A shell with fixed answers: one workspace, Sara as the signed-in user and the website as the one
// project. The form and the dialog both read from it, so they agree on who creates the task and
// where.
class FakeCreationShell : public TaskCreationShellAccess
{
public:
    std::optional<QString> currentWorkspaceId() const override { return own(); }
    std::optional<TaskUser> currentUser() const override
    {
        return TaskUser{
            .id = sara(), .name = QStringLiteral("Sara"), .displayName = QStringLiteral("Sara")};
    }
    std::optional<QString> selectedProjectId() const override { return website(); }
    QList<ProjectModel> projects() const override
    {
        ProjectModel project;
        project.id = website();
        project.name = QStringLiteral("Website");
        return {project};
    }
    QList<TaskUser> selectedProjectMembers() const override { return projectMembers; }

    // Public so that a test can fill it after the dialog is built. The getter returns the current
    // content at each call, so a later change is seen.
    QList<TaskUser> projectMembers;
};

// The stand-in's repository, refusing checklist items of one title and, when asked, uploads.
class FlakyRepository : public DioTaskRepository
{
public:
    using DioTaskRepository::DioTaskRepository;

    // Because the body uses co_return this is a coroutine, and the exception reaches the caller
    // when the task is awaited, as a refused request would. The arguments are taken by value and
    // so live in the coroutine while it waits.
    QCoro::Task<TaskChecklistItem> addChecklistItem(QString taskId, QString title,
                                                    QString workspaceId) override
    {
        if (title == refusedItem)
            throw std::runtime_error("refused");
        co_return co_await DioTaskRepository::addChecklistItem(taskId, title, workspaceId);
    }
    QCoro::Task<QList<TaskAttachment>> uploadAttachments(QString taskId, QStringList paths,
                                                         QString workspaceId) override
    {
        uploadedFrom = paths;
        if (refuseUpload)
            throw std::runtime_error("refused");
        co_return co_await DioTaskRepository::uploadAttachments(taskId, paths, workspaceId);
    }

    // A title that no test adds, so by default nothing is refused. The tests that loop over cases
    // put it back before each one.
    QString refusedItem = QStringLiteral("never");
    bool refuseUpload = false;
    QStringList uploadedFrom;
};

// Stands in for the platform's notifications. It reports itself ready, ignores cancelling, and
// writes down what is scheduled, so a test can see that a reminder was or was not handed on.
class FakeNotifications : public TaskReminderNotifications
{
public:
    QCoro::Task<bool> ensureInitialized() override { co_return true; }
    quint64 session() const override { return 0; }
    QCoro::Task<> cancel(int) override { co_return; }
    QCoro::Task<> schedule(int, QDateTime at, QString title, QString body, QString,
                           quint64) override
    {
        // Throws before anything is recorded, so a refused reminder leaves the list of scheduled
        // ones unchanged.
        if (refuse)
            throw std::runtime_error("the platform refused");
        // Time, title and body become one line, which lets a test compare a whole notification at
        // once. The ISO format used here stops at full seconds.
        scheduled.append(at.toString(Qt::ISODate) + QLatin1Char(' ') + title + QLatin1Char(' ') +
                         body);
        co_return;
    }
    bool refuse = false;
    QStringList scheduled;
};

// Builds the dialog state on the real form and a repository that can be told to fail, with the
// calls to the surrounding page replaced by lists. Tests read reloads and toasts to see what the
// dialog asked for, and in which order.
class CreateTaskDialogTest : public TaskRepositoryTest
{
protected:
    // The base fixture comes first because the repository is built from its client and cache.
    // After that each object is built on the one before it: the form on the repository, the dialog
    // on both.
    void SetUp() override
    {
        TaskRepositoryTest::SetUp();
        flaky = std::make_unique<FlakyRepository>(*client, taskCache, translations, logger);
        form = std::make_unique<TaskCreationViewModel>(
            TaskCreationServices{*flaky, translations, shell, logger, nullptr});
        dialog = makeDialog();
        QFile file(sourceDir.filePath(QStringLiteral("brief.txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the brief");
    }

    // Builds a dialog state with nothing staged on the same form and repository, so a test can
    // start over without a new fixture. The callbacks capture the fixture, which outlives the
    // dialog.
    std::unique_ptr<CreateTaskDialogState> makeDialog()
    {
        return std::make_unique<CreateTaskDialogState>(CreateTaskDialogServices{
            .form = *form,
            .repository = *flaky,
            .shell = shell,
            .translations = translations,
            .reminders = &reminders,
            .reloadFeed = [this] { reloads.append(QStringLiteral("feed")); },
            .reloadBoards = [this](const QString &project) { reloads.append(project); },
            .feedMembers = [this] { return feedMembers; },
            .showToast =
                [this](const QString &text, int role) {
                    toasts.append({text, role});
                }});
    }

    // Takes things down in the reverse order of SetUp, because the dialog refers to the form and
    // the repository, and the form to the repository. The base fixture goes last, as the
    // repository refers to its members.
    void TearDown() override
    {
        dialog.reset();
        form.reset();
        flaky.reset();
        TaskRepositoryTest::TearDown();
    }

    // A form ready to send: the choices loaded, a title typed.
    void typeTask(const QString &title = QStringLiteral("Launch page"))
    {
        // build() starts the form afresh, so the title has to be set after it. Tests that run
        // several tasks through one form rely on this call to begin again.
        form->build();
        runTask(form->loadMetadata());
        form->setTitle(title);
    }

    QString brief() const { return sourceDir.filePath(QStringLiteral("brief.txt")); }

    // Stages files and waits until their copies are written.
    int stage(const QStringList &paths)
    {
        // The count is known at once and says how many paths were accepted. The copies themselves
        // are still being written when the call returns, hence the wait.
        const int staged = dialog->stageFiles(paths);
        // An EXPECT and not an ASSERT, since GoogleTest's fatal assertions return without a value
        // and do not compile in a function that returns an int.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !dialog->isPreparingFiles(); }, 5000));
        return staged;
    }

    QJsonObject taskOnServer(const QString &id)
    {
        const QJsonObject *task = store().task(id);
        return task ? *task : QJsonObject{};
    }

    bool toasted(const char *key, int role) const
    {
        // Text and role must match in the same entry; the right text in the wrong colour does not
        // count.
        return toasts.contains(qMakePair(translated(key), role));
    }

    FakeCreationShell shell;
    QTemporaryDir sourceDir;
    std::unique_ptr<FlakyRepository> flaky;
    std::unique_ptr<TaskCreationViewModel> form;
    FakeNotifications notifications;
    // Members are initialised in the order of their declaration, so the notifications this refers
    // to have to be declared above it.
    TaskReminderScheduler reminders{cache, notifications};
    std::unique_ptr<CreateTaskDialogState> dialog;
    QStringList reloads;
    QList<QPair<QString, int>> toasts;
    QList<TaskUser> feedMembers;
};

TEST_F(CreateTaskDialogTest, CreatedTaskGetsItsChecklistFilesAndReminderThenCloses)
{
    typeTask();
    // The title is stored without the spaces around it, as the server's copy shows further down. A
    // title of spaces alone is refused with false and adds no row.
    ASSERT_TRUE(dialog->addChecklistItem(QStringLiteral("  Draft copy  ")));
    ASSERT_TRUE(dialog->addChecklistItem(QStringLiteral("Pick images")));
    EXPECT_FALSE(dialog->addChecklistItem(QStringLiteral("   ")));
    // Ticked while the task does not exist yet. After creating, the second item must also be done
    // on the server, so the tick has to be carried over to an item with a new id.
    dialog->toggleChecklistItem(1);
    // The server gives items their ids only after the task is created. Until then a "temp_" id
    // stands in, by which rows can be ticked and removed.
    EXPECT_TRUE(dialog->checklist().first().id.startsWith(QStringLiteral("temp_")));
    ASSERT_EQ(stage({brief()}), 1);
    const QDateTime ahead = QDateTime::currentDateTime().addSecs(3600);
    dialog->setReminder(ahead);
    // Has to be connected before submitting, because a spy does not record earlier signals.
    QSignalSpy closing(dialog.get(), &CreateTaskDialogState::created);

    const std::optional<TaskItem> task = runTask(dialog->submitTask());

    ASSERT_TRUE(task);
    const QJsonObject held = taskOnServer(task->id);
    const QJsonArray checklist = held.value(QStringLiteral("checklist")).toArray();
    ASSERT_EQ(checklist.size(), 2);
    EXPECT_EQ(checklist[0].toObject().value(QStringLiteral("title")), QStringLiteral("Draft copy"));
    EXPECT_FALSE(checklist[0].toObject().value(QStringLiteral("is_done")).toBool());
    EXPECT_TRUE(checklist[1].toObject().value(QStringLiteral("is_done")).toBool());
    EXPECT_EQ(held.value(QStringLiteral("attachments")).toArray().size(), 1);
    // The feed is reloaded first and then the board of the task's project, once each.
    EXPECT_EQ(reloads, (QStringList{QStringLiteral("feed"), website()}));
    EXPECT_EQ(notifications.scheduled, QStringList{ahead.toString(Qt::ISODate) + QLatin1Char(' ') +
                                                   translated("tasks.reminder_notification_title") +
                                                   QStringLiteral(" Launch page")});
    // Compared in whole seconds, so milliseconds lost on the way through the cache do not matter.
    EXPECT_EQ(TaskReminders::readStored(cache, sara(), own(), task->id)->toSecsSinceEpoch(),
              ahead.toSecsSinceEpoch());
    // The complete list is compared, so a warning next to the success message would fail the test
    // as well.
    EXPECT_EQ(toasts, (QList<QPair<QString, int>>{
                          {translated("tasks.create_task_success"), ColorRole::Success}}));
    ASSERT_EQ(closing.size(), 1);
    EXPECT_EQ(closing.first().first().toString(), task->id);
}

// Each later step's failure is reported and the task is kept, the dialog still closing.
TEST_F(CreateTaskDialogTest, LaterStepFailuresWarnAndKeepTheTask)
{
    // One later step to break, with the warning it must raise and the number of checklist items
    // the server should still receive.
    struct Case
    {
        const char *name;
        std::function<void()> breakIt;
        const char *warning;
        int checklistOnServer;
    };
    // In the first row the refused item is the first of two, and one item still reaches the
    // server. A failed item therefore does not stop the ones after it. The other two rows leave
    // the checklist complete with 2.
    const QList<Case> cases{
        {"checklist item", [this] { flaky->refusedItem = QStringLiteral("Pick images"); },
         "tasks.checklist_items_failed", 1},
        {"upload", [this] { flaky->refuseUpload = true; }, "tasks.attachment_upload_failed", 2},
        {"reminder", [this] { notifications.refuse = true; }, "tasks.reminder_schedule_failed", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one fixture, so the previous row's failure has to be switched off and its
        // toasts forgotten before the next begins.
        flaky->refusedItem = QStringLiteral("never");
        flaky->refuseUpload = false;
        notifications.refuse = false;
        toasts.clear();
        dialog = makeDialog();
        typeTask();
        dialog->addChecklistItem(QStringLiteral("Pick images"));
        dialog->addChecklistItem(QStringLiteral("Draft copy"));
        stage({brief()});
        dialog->setReminder(QDateTime::currentDateTime().addSecs(600));
        // Breaks the step after everything is staged and before submitting, so the failure happens
        // during the create and not while the input is entered.
        c.breakIt();
        QSignalSpy closing(dialog.get(), &CreateTaskDialogState::created);

        const std::optional<TaskItem> task = runTask(dialog->submitTask());

        ASSERT_TRUE(task);
        EXPECT_EQ(taskOnServer(task->id).value(QStringLiteral("checklist")).toArray().size(),
                  c.checklistOnServer);
        // The checklist warning names the item that was not added, so its text needs the title as
        // an argument. The other warnings take none.
        const QString warning =
            QString::fromLatin1(c.warning) == QLatin1String("tasks.checklist_items_failed")
                ? translations.translate(QString::fromLatin1(c.warning),
                                         {QStringLiteral("Pick images")})
                : translated(c.warning);
        ASSERT_EQ(toasts.size(), 2);
        // The warning comes before the success message. The task exists by then, so the create
        // still counts as done and the dialog closes.
        EXPECT_EQ(toasts[0], qMakePair(warning, int(ColorRole::Warning)));
        EXPECT_EQ(toasts[1],
                  qMakePair(translated("tasks.create_task_success"), int(ColorRole::Success)));
        EXPECT_EQ(closing.size(), 1);
    }
}

TEST_F(CreateTaskDialogTest, RefusedCreateShowsTheServersTextAndRunsNothingElse)
{
    typeTask();
    dialog->addChecklistItem(QStringLiteral("Draft copy"));
    dialog->setReminder(QDateTime::currentDateTime().addSecs(600));
    // The server's text starts with "Exception: ", which the toast must leave out: the user reads
    // just "Too many tasks".
    reply(QStringLiteral("tasks/items/"), 400, R"({"error": "Exception: Too many tasks"})");
    QSignalSpy closing(dialog.get(), &CreateTaskDialogState::created);

    EXPECT_FALSE(runTask(dialog->submitTask()));

    EXPECT_EQ(toasts,
              (QList<QPair<QString, int>>{{QStringLiteral("Too many tasks"), ColorRole::Error}}));
    // Without a task there is nothing to reload or to remind of, and the dialog stays open because
    // created is not sent.
    EXPECT_TRUE(reloads.isEmpty());
    EXPECT_TRUE(notifications.scheduled.isEmpty());
    EXPECT_EQ(closing.size(), 0);
    // The staged input is still there for another try.
    EXPECT_EQ(dialog->checklist().size(), 1);
}

// Once the server has the task, what the user staged is added to it even though the dialog
// has gone; only the success toast and the closing are left out.
TEST_F(CreateTaskDialogTest, DialogClosedDuringTheCreateStillCompletesTheTask)
{
    typeTask();
    dialog->addChecklistItem(QStringLiteral("Draft copy"));
    stage({brief()});
    // Read now, because the dialog that knows the path is destroyed before the folder is checked.
    const QString folder = dialog->stagingFolder();
    // Holds the create request for 300 ms, so the dialog can be closed and destroyed while the
    // server has not answered yet.
    server->script(QStringLiteral("tasks/items/"), {.delayMs = 300, .passThrough = true});
    QSignalSpy closing(dialog.get(), &CreateTaskDialogState::created);

    QCoro::Task<std::optional<TaskItem>> running = dialog->submitTask();
    // submitTask() has run up to its first wait when it returns, so the create already counts as
    // under way. Cancelling, creating again and dismissing are refused from that moment.
    EXPECT_FALSE(dialog->canCancel());
    EXPECT_FALSE(dialog->canCreate());
    EXPECT_FALSE(dialog->canDismiss());
    dialog->markClosed();
    // The running task outlives the dialog here. Whatever it still needs, such as the staged items
    // and files, must belong to it and not be read through the dialog.
    dialog.reset();
    const std::optional<TaskItem> task = runTask(std::move(running));

    ASSERT_TRUE(task);
    EXPECT_EQ(taskOnServer(task->id).value(QStringLiteral("checklist")).toArray().size(), 1);
    // The copies must therefore still be there when the upload starts, although the dialog has
    // gone.
    EXPECT_EQ(taskOnServer(task->id).value(QStringLiteral("attachments")).toArray().size(), 1);
    EXPECT_EQ(closing.size(), 0);
    EXPECT_TRUE(toasts.isEmpty());
    // The staging folder goes once the create has finished with it. Removing it together with the
    // dialog would have taken the files from the upload.
    EXPECT_FALSE(QFileInfo::exists(folder));
}

// A window closed while the server creates the task takes its shell, its form and the dialog
// with it: the follow-up still adds the checklist in the workspace the task was made in, and
// reads nothing of what the window owned.
TEST_F(CreateTaskDialogTest, WindowClosedDuringTheCreateLeavesItsShellAlone)
{
    // This shell belongs to the test and not to the fixture, so it can be ended while the create
    // runs. The form and the dialog refer to it and are therefore ended first.
    Scribbled<FakeCreationShell> windowShell;
    auto windowForm = std::make_unique<TaskCreationViewModel>(
        TaskCreationServices{*flaky, translations, *windowShell, logger, nullptr});
    // Reminders, reloads and the toast callback are left out, so the create sequence has to cope
    // with services that are not given.
    auto windowDialog = std::make_unique<CreateTaskDialogState>(
        CreateTaskDialogServices{.form = *windowForm,
                                 .repository = *flaky,
                                 .shell = *windowShell,
                                 .translations = translations});
    windowForm->build();
    runTask(windowForm->loadMetadata());
    windowForm->setTitle(QStringLiteral("Launch page"));
    windowDialog->addChecklistItem(QStringLiteral("Draft copy"));
    server->script(QStringLiteral("tasks/items/"), {.delayMs = 300, .passThrough = true});

    QCoro::Task<std::optional<TaskItem>> running = windowDialog->submitTask();
    windowDialog->markClosed();
    // Dialog, form and shell end in this order before the server's answer is awaited. What the
    // follow-up needs from them, such as the workspace, has to be taken before the create is sent.
    windowDialog.reset();
    windowForm.reset();
    windowShell.reset();
    const std::optional<TaskItem> task = runTask(std::move(running));

    ASSERT_TRUE(task);
    EXPECT_EQ(taskOnServer(task->id).value(QStringLiteral("checklist")).toArray().size(), 1);
}

// A time one minute ago cannot be notified any more, but it is still kept for the task. The create
// neither fails nor warns because of it.
TEST_F(CreateTaskDialogTest, PastReminderIsStoredNotScheduledAndTheCreateSucceeds)
{
    typeTask();
    const QDateTime past = QDateTime::currentDateTime().addSecs(-60);
    dialog->setReminder(past);

    const std::optional<TaskItem> task = runTask(dialog->submitTask());

    ASSERT_TRUE(task);
    EXPECT_TRUE(notifications.scheduled.isEmpty());
    EXPECT_TRUE(TaskReminders::readStored(cache, sara(), own(), task->id));
    EXPECT_TRUE(toasted("tasks.create_task_success", ColorRole::Success));
}

TEST_F(CreateTaskDialogTest, StagedFilesAreCopiesInAPrivateFolderRemovedAfterwards)
{
    // The folder is made only when there is something to stage, so a dialog without files leaves
    // nothing on the disk.
    EXPECT_TRUE(dialog->stagingFolder().isEmpty());
    typeTask();
    // Three paths give one file: the second is the same path again, and the third names a file
    // that does not exist. Both are left out without stopping the rest.
    ASSERT_EQ(dialog->stageFiles({brief(), brief(), sourceDir.filePath(QStringLiteral("gone"))}),
              1);
    // The copy is written off the UI thread; creating waits for it.
    EXPECT_TRUE(dialog->isPreparingFiles());
    EXPECT_TRUE(dialog->stagedFiles().first().toMap().value("preparing").toBool());
    // The title is there and would be enough; it is the unfinished copy that holds the button
    // back.
    EXPECT_FALSE(dialog->canCreate());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !dialog->isPreparingFiles(); }, 5000));
    EXPECT_TRUE(dialog->canCreate());
    const QString folder = dialog->stagingFolder();
    // Masks the bits that let the group or others read or write and expects none of them to be
    // set. The staged files may be private, and the folder is what keeps other users of the
    // machine out.
    EXPECT_EQ(QFileInfo(folder).permissions() &
                  (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());
    const QString copy = dialog->files().first().path;
    EXPECT_TRUE(copy.startsWith(folder));
    // The name shown and sent is that of the user's file, kept separately from the path of the
    // copy.
    EXPECT_EQ(dialog->files().first().name, QStringLiteral("brief.txt"));
    // The copy is what the user picked at that moment.
    QFile original(brief());
    // Opening with WriteOnly empties the file, so the original really changes here while the copy
    // keeps "the brief".
    ASSERT_TRUE(original.open(QIODevice::WriteOnly));
    original.write("changed later");
    original.close();
    QFile staged(copy);
    ASSERT_TRUE(staged.open(QIODevice::ReadOnly));
    EXPECT_EQ(staged.readAll(), QByteArray("the brief"));
    staged.close();

    // A drop names its file by the last part of a Windows path too.
    QString windowsPath = brief();
    // Where a backslash is an ordinary character in file names, the changed path names no existing
    // file, so the drop stages nothing.
    windowsPath.replace(QLatin1Char('/'), QLatin1Char('\\'));
    EXPECT_EQ(dialog->stageDroppedFiles({windowsPath}), 0);

    dialog.reset();
    // The folder may still be there for a moment after the dialog has gone, so the test waits up
    // to two seconds for it to disappear.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFileInfo::exists(folder); }, 2000));
}

TEST_F(CreateTaskDialogTest, WhatTheButtonsAllow)
{
    form->build();
    // A fresh form already names the user as assignee; that alone counts as input.
    form->toggleAssignee(sara());
    EXPECT_TRUE(dialog->canDismiss());
    form->setTitle(QStringLiteral("   "));
    EXPECT_FALSE(dialog->canCreate());
    // Spaces are no input: Escape still closes the form.
    EXPECT_TRUE(dialog->canDismiss());
    // submitTask() checks the title itself instead of relying on the disabled button: it returns
    // no task, and the next line proves that no request was sent.
    EXPECT_FALSE(runTask(dialog->submitTask()));
    EXPECT_EQ(server->callCount(QStringLiteral("tasks/items/")), 0);
    form->setTitle(QStringLiteral("Launch"));
    EXPECT_TRUE(dialog->canCreate());
    EXPECT_TRUE(dialog->canCancel());
}

// Escape and a press outside close only a form without input; spaces are no input, and a
// create under way holds the dialog whatever the form holds.
TEST_F(CreateTaskDialogTest, DismissIsRefusedOnlyForRealInput)
{
    // One kind of input, entered through the form or the dialog, and whether the dialog may still
    // be dismissed afterwards.
    struct Case
    {
        const char *name;
        std::function<void()> enter;
        bool dismissible;
    };
    // The first three rows hold nothing worth keeping; each of the others enters a single real
    // input, which alone must be enough to refuse. The ids "u9" and "l9" are not offered by the
    // form, and still count as chosen.
    const QList<Case> cases{
        {"empty form", [] {}, true},
        {"title of spaces", [this] { form->setTitle(QStringLiteral("   ")); }, true},
        {"description of spaces and lines",
         [this] { form->setDescription(QStringLiteral(" \n\t ")); }, true},
        {"title", [this] { form->setTitle(QStringLiteral(" a ")); }, false},
        {"description", [this] { form->setDescription(QStringLiteral("notes")); }, false},
        {"checklist item", [this] { dialog->addChecklistItem(QStringLiteral("x")); }, false},
        {"reminder", [this] { dialog->setReminder(QDateTime::currentDateTime().addSecs(60)); },
         false},
        {"priority", [this] { form->setPriority(TaskPriority::high); }, false},
        {"due day", [this] { dialog->chooseQuickDueDay(0); }, false},
        {"assignee", [this] { form->toggleAssignee(QStringLiteral("u9")); }, false},
        {"tag", [this] { form->toggleLabel(QStringLiteral("l9")); }, false},
        {"file", [this] { stage({brief()}); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Checklist, reminder and files are kept by the dialog, the other inputs by the form. Both
        // have to start afresh, or an input from the row before would decide the result.
        dialog = makeDialog();
        form->build();
        // The fresh form names the user; take that away so only the case's input is left.
        form->toggleAssignee(sara());
        c.enter();
        EXPECT_EQ(dialog->canDismiss(), c.dismissible);
    }
}

// A chosen id the offered people lack is looked up in order: the signed-in user, the task
// list's members, the selected project's members (by user id), else shown by the id itself.
TEST_F(CreateTaskDialogTest, AssigneesTheFormDoesNotOfferAreResolvedInOrder)
{
    typeTask();
    ASSERT_FALSE(form->state().people.isEmpty());
    const TaskUser offered = form->state().people.first();
    TaskUser feedReza{.id = QStringLiteral("u-reza"), .name = QStringLiteral("Reza (feed)")};
    feedReza.avatarUrl = QStringLiteral("https://cdn.example/reza.png");
    // The dialog asks for these members through its callback, so they can be set after it was
    // built. "u-both" is in both lists under different names, which shows the one that is asked
    // first.
    feedMembers = {feedReza,
                   TaskUser{.id = QStringLiteral("u-both"), .name = QStringLiteral("Feed")}};
    shell.projectMembers = {
        TaskUser{.id = QStringLiteral("u-both"), .name = QStringLiteral("Project")},
        TaskUser{.id = QStringLiteral("u-mina"),
                 .name = QStringLiteral("Mina"),
                 .displayName = QStringLiteral("Mina K.")},
        TaskUser{.id = QStringLiteral("u-blank")}};

    struct Case
    {
        QString id;
        QString label;
    };
    // Each row is a step further down the search. "u-blank" is found but has no name, so it gets
    // the translated word for a user; "u-gone" is not found anywhere and is shown by its id.
    const QList<Case> cases{
        {offered.id, offered.displayLabel(translated("common.user"))},
        {QStringLiteral("u-reza"), QStringLiteral("Reza (feed)")},
        // The task list's member wins over the project's.
        {QStringLiteral("u-both"), QStringLiteral("Feed")},
        {QStringLiteral("u-mina"), QStringLiteral("Mina K.")},
        {QStringLiteral("u-blank"), translated("common.user")},
        {QStringLiteral("u-gone"), QStringLiteral("u-gone")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        EXPECT_EQ(dialog->assigneeFor(c.id).displayLabel(translated("common.user")), c.label);
    }

    // The chips follow the chosen ids in order, with the picture to load.
    while (!form->state().assigneeIds.isEmpty())
        form->toggleAssignee(form->state().assigneeIds.first());
    // The form accepts ids it does not offer, so the chips have to be able to show them. The known
    // person comes with a picture address, the unknown one with an empty one.
    form->toggleAssignee(QStringLiteral("u-reza"));
    form->toggleAssignee(QStringLiteral("u-gone"));
    const QVariantList chips = dialog->assigneeChips();
    ASSERT_EQ(chips.size(), 2);
    EXPECT_EQ(chips[0].toMap().value("label"), QStringLiteral("Reza (feed)"));
    EXPECT_EQ(chips[0].toMap().value("avatar"), QStringLiteral("https://cdn.example/reza.png"));
    EXPECT_EQ(chips[1].toMap().value("label"), QStringLiteral("u-gone"));
    EXPECT_EQ(chips[1].toMap().value("avatar"), QString());

    // A tag id the form does not offer shows under its id in the new-tag colour.
    form->toggleLabel(QStringLiteral("l-gone"));
    // The chosen tag must stay visible even though its title and colour are unknown; hiding it
    // would leave a chosen id that the user cannot see or remove.
    const QVariantMap tag = dialog->tagChips().first().toMap();
    EXPECT_EQ(tag.value("title"), QStringLiteral("l-gone"));
    EXPECT_EQ(tag.value("color"), QStringLiteral("#2590B8"));
}

// Items added in the same millisecond still get ids of their own, so a tick or a removal by
// id reaches exactly one.
TEST_F(CreateTaskDialogTest, ChecklistItemsAreToggledAndRemovedByTheirOwnId)
{
    // Added in a tight loop, so several items are likely to share a millisecond. An id made from
    // the time alone would then be the same for two of them.
    for (const char *title : {"one", "two", "three"})
        ASSERT_TRUE(dialog->addChecklistItem(QString::fromLatin1(title)));
    const QList<TaskChecklistItem> items = dialog->checklist();
    EXPECT_NE(items[0].id, items[1].id);
    EXPECT_NE(items[1].id, items[2].id);

    // Ticks the second and third items, which makes two done. The third is then unticked and the
    // first removed, leaving "two" done and "three" open.
    dialog->togglePendingChecklistItem(items[1].id);
    dialog->togglePendingChecklistItem(items[2].id);
    EXPECT_EQ(dialog->doneChecklistCount(), 2);
    dialog->togglePendingChecklistItem(items[2].id);
    dialog->removePendingChecklistItem(items[0].id);
    // An id that no item has removes nothing and is no error; the count of two below depends on
    // it.
    dialog->removePendingChecklistItem(QStringLiteral("temp_0"));
    ASSERT_EQ(dialog->checklist().size(), 2);
    EXPECT_EQ(dialog->checklist()[0].title, QStringLiteral("two"));
    EXPECT_TRUE(dialog->checklist()[0].isDone);
    EXPECT_FALSE(dialog->checklist()[1].isDone);
    // The rows handed to the view carry the same ids as the items, and those ids are what the view
    // passes back for a tick or a removal.
    EXPECT_EQ(dialog->checklistItems()[0].toMap().value("id"), items[1].id);
}

TEST_F(CreateTaskDialogTest, RefusedTagChangesAreShownAndLeaveTheTag)
{
    typeTask();
    const std::optional<TaskLabel> tag =
        runTask(form->createLabel(QStringLiteral("Design"), QStringLiteral("#2590B8")));
    ASSERT_TRUE(tag);
    form->toggleLabel(tag->id);
    const QString path = QStringLiteral("tasks/labels/") + tag->id + QLatin1Char('/');
    // Two refusals for the same path, one for the change and one for the deletion that follow.
    reply(path, 500, R"({"detail": "down"})");
    reply(path, 500, R"({"detail": "down"})");

    // A copy is renamed, so the original stays at hand for comparison, and the form's own tag can
    // change only through the update.
    TaskLabel renamed = *tag;
    renamed.title = QStringLiteral("Visual");
    EXPECT_FALSE(runTask(dialog->updateTag(renamed)));
    EXPECT_FALSE(runTask(dialog->deleteTag(tag->id)));

    // The tag must also stay chosen: a deletion that was refused may not take it off the task.
    EXPECT_EQ(form->state().labelIds, QStringList{tag->id});
    // Looks for id and old title together. Finding the id alone would not show that the refused
    // rename was undone or never applied.
    bool kept = false;
    for (const TaskLabel &label : form->state().labels)
        kept = kept || (label.id == tag->id && label.title == QStringLiteral("Design"));
    EXPECT_TRUE(kept);
    EXPECT_TRUE(toasted("tasks.error_update_tag", ColorRole::Error));
    EXPECT_TRUE(toasted("tasks.error_delete_tag", ColorRole::Error));
}

} // namespace

namespace {

// The tag editor's save and delete, answered through the dialog state's signals.
TEST_F(CreateTaskDialogTest, TagEditorSavesAndDeletesThroughTheForm)
{
    typeTask();
    // saveTag and removeLabel give nothing back to wait for, so the test follows these three
    // signals instead.
    QSignalSpy saved(dialog.get(), &CreateTaskDialogState::tagSaved);
    QSignalSpy failed(dialog.get(), &CreateTaskDialogState::tagSaveFailed);
    QSignalSpy deleted(dialog.get(), &CreateTaskDialogState::tagDeleted);

    // An empty id asks for a new tag, and the spaces around the title are dropped. The signal's
    // second value is true for a new tag and false for a changed one.
    dialog->saveTag(QString(), QStringLiteral(" Launch "), QStringLiteral("#41A375"));
    ASSERT_TRUE(saved.wait(5000));
    const QVariantMap created = saved.first().at(0).toMap();
    EXPECT_TRUE(saved.first().at(1).toBool());
    EXPECT_EQ(created.value("title").toString(), QStringLiteral("Launch"));
    const QString id = created.value("id").toString();

    dialog->saveTag(id, QStringLiteral("Release"), QStringLiteral("#41A375"));
    ASSERT_TRUE(saved.wait(5000));
    // Both saves land in the same spy, so last() is the rename here and first() would still be the
    // creation.
    EXPECT_FALSE(saved.last().at(1).toBool());
    EXPECT_EQ(saved.last().at(0).toMap().value("title").toString(), QStringLiteral("Release"));

    reply(QStringLiteral("tasks/labels/") + id + QLatin1Char('/'), 500, R"({"detail": "down"})");
    dialog->saveTag(id, QStringLiteral("Later"), QStringLiteral("#41A375"));
    ASSERT_TRUE(failed.wait(5000));
    bool kept = false;
    // The refused save answers through tagSaveFailed, and the form keeps "Release", the last title
    // the server accepted.
    for (const TaskLabel &label : form->state().labels)
        kept = kept || (label.id == id && label.title == QStringLiteral("Release"));
    EXPECT_TRUE(kept);

    dialog->removeLabel(id);
    ASSERT_TRUE(deleted.wait(5000));
    // The signal tells whether the deletion went through, so receiving it is not enough; its value
    // has to be true.
    EXPECT_TRUE(deleted.first().first().toBool());
    // After a successful deletion the tag must be gone from the form's own list too, or it would
    // still be offered for this task.
    for (const TaskLabel &label : form->state().labels)
        EXPECT_NE(label.id, id);
}

} // namespace
