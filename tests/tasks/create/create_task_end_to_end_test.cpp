// A task created through the create-task dialog's state over the stand-in, end to end: an
// assignee, a tag, a due day, two checklist items, a file and a reminder an hour ahead on the
// test's clock. The task is on the board and in the list, and the reminder shows on the test's
// notification daemon on the private session bus; its click opens the task's location, and clearing
// the reminder takes it off the screen.

#include "../data/task_repository_fixture.h"

#include "desktop/notifications/freedesktop_toast_facility.h"
#include "desktop/notifications/notification_opener.h"
#include "desktop/notifications/notification_service.h"
#include "notifications/fake_notification_daemon.h"
#include "tasks/create/create_task_dialog_state.h"
#include "tasks/create/task_creation_shell_access.h"
#include "tasks/create/task_creation_view_model.h"
#include "tasks/data/task_feed_filter.h"
#include "tasks/data/task_feed_response.h"
#include "tasks/reminders/task_reminder_scheduler.h"
#include "tasks/reminders/timed_task_reminder_notifications.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

using namespace vesk;
using namespace vesk::test;

namespace {

class Shell : public TaskCreationShellAccess
{
public:
    std::optional<QString> currentWorkspaceId() const override { return own(); }
    std::optional<TaskUser> currentUser() const override
    {
        return TaskUser{.id = QString::fromLatin1(dev::WorkspaceStore::kDemoUserId),
                        .name = QStringLiteral("Sara"),
                        .displayName = QStringLiteral("Sara")};
    }
    std::optional<QString> selectedProjectId() const override
    {
        return QString::fromLatin1(dev::WorkspaceStore::kWebsiteProjectId);
    }
    QList<ProjectModel> projects() const override { return {}; }
};

class CreateTaskEndToEndTest : public TaskRepositoryTest
{
protected:
    Shell shell;
    FakeNotificationDaemon daemon;
};

TEST_F(CreateTaskEndToEndTest, CreatedTaskIsListedAndItsReminderOpensIt)
{
    ASSERT_TRUE(daemon.start());
    NotificationService notifications(std::make_shared<FreedesktopToastFacility>(), logger,
                                      [] { return true; });
    // The reminder's clock is the test's: the reminder stays ahead however long the creation
    // takes on a loaded machine, and comes due when the test moves the clock past it.
    QDateTime now = QDateTime::currentDateTime();
    const auto clock = [&now] { return now; };
    TimedTaskReminderNotifications timers(
        {.ensureReady = [&notifications] { return notifications.ensureInitialized(); },
         .show =
             [&notifications](const QString &key, const QString &title, const QString &body,
                              const QString &payload) {
                 notifications.showNotification(key, title, body, payload);
             },
         .close = [&notifications](const QString &key) { notifications.closeNotification(key); },
         .now = clock,
         .longestWaitMs = 20});
    TaskReminderScheduler reminders(cache, timers, clock);
    QStringList locations;
    NotificationOpener opener({.isMounted = [] { return true; },
                               .bringForward = [] {},
                               .selectModule = [](const QString &) {},
                               .navigate = [&](const QString &at) { locations.append(at); }});
    notifications.setTapHandler([&opener](const QString &payload) { opener.open(payload); });

    TaskCreationViewModel form(TaskCreationServices{*repository, translations, shell, logger});
    CreateTaskDialogState dialog(CreateTaskDialogServices{.form = form,
                                                          .repository = *repository,
                                                          .shell = shell,
                                                          .translations = translations,
                                                          .reminders = &reminders});
    dialog.open(std::nullopt, std::nullopt, std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return !form.state().isLoadingMetadata; }));
    ASSERT_FALSE(form.state().metadataFailed);
    ASSERT_TRUE(form.state().boardId);

    form.setTitle(QStringLiteral("Ship the landing page"));
    const std::optional<TaskLabel> tag =
        runTask(form.createLabel(QStringLiteral("Launch"), QStringLiteral("#2590B8")));
    ASSERT_TRUE(tag);
    dialog.toggleLabel(tag->id);
    ASSERT_TRUE(dialog.chooseQuickDueDay(1));
    dialog.addChecklistItem(QStringLiteral("Write the copy"));
    dialog.addChecklistItem(QStringLiteral("Pick the images"));
    QTemporaryDir files;
    QFile brief(files.filePath(QStringLiteral("brief.txt")));
    ASSERT_TRUE(brief.open(QIODevice::WriteOnly));
    brief.write("the brief");
    brief.close();
    ASSERT_EQ(dialog.stageFiles({brief.fileName()}), 1);
    ASSERT_TRUE(waitUntil([&] { return !dialog.isPreparingFiles(); }));
    // A reminder already past when it is scheduled is dropped.
    dialog.setReminder(now.addSecs(60 * 60));

    const std::optional<TaskItem> task = runTask(dialog.submitTask());
    ASSERT_TRUE(task);

    const QJsonObject held = *store().task(task->id);
    EXPECT_EQ(held.value(QStringLiteral("checklist")).toArray().size(), 2);
    EXPECT_EQ(held.value(QStringLiteral("attachments")).toArray().size(), 1);
    const QStringList assignees = form.state().assigneeIds;
    EXPECT_EQ(assignees, QStringList{QString::fromLatin1(dev::WorkspaceStore::kDemoUserId)});
    const auto contains = [&](const QList<TaskItem> &tasks) {
        for (const TaskItem &item : tasks)
            if (item.id == task->id)
                return true;
        return false;
    };
    EXPECT_TRUE(contains(runTask(repository->getBoardTasks(*form.state().boardId, own()))));
    EXPECT_TRUE(contains(runTask(repository->getFeed(TaskFeedFilter{}, own())).tasks));

    // Not before it is due; then it shows, and its click opens the task.
    spin(std::chrono::milliseconds(100));
    EXPECT_TRUE(daemon.calls.isEmpty());
    now = now.addSecs(2 * 60 * 60);
    ASSERT_TRUE(waitUntil([&] { return !daemon.calls.isEmpty(); }));
    EXPECT_EQ(daemon.calls.first().summary, translated("tasks.reminder_notification_title"));
    EXPECT_EQ(daemon.calls.first().body, QStringLiteral("Ship the landing page"));
    daemon.click(1);
    ASSERT_TRUE(waitUntil([&] { return !locations.isEmpty(); }));
    EXPECT_EQ(locations.first(), QStringLiteral("/tasks?task=") + task->id);

    // Clearing the reminder takes the shown notification off the screen.
    EXPECT_TRUE(runTask(reminders.schedule(
        std::nullopt, translated("tasks.reminder_notification_title"), task->id, task->title,
        QString::fromLatin1(dev::WorkspaceStore::kDemoUserId), own(), reminders.session())));
    ASSERT_TRUE(waitUntil([&] { return !daemon.closed.isEmpty(); }));
    EXPECT_EQ(daemon.closed, QList<uint>{1u});
}

} // namespace
