#pragma once

#include "tasks/data/task_user.h"

#include <QList>
#include <QString>

#include <functional>

namespace vesk {

class ConnectivityService;
class LocalCacheService;
class TaskDetailNotifier;
class TaskDetailShellAccess;
class TaskReminderScheduler;
class TaskRepository;
class TranslationService;

// What the detail dialog's panels work with besides the notifier: the window's shell, caches,
// repository and translations, the process's reminder scheduler, the window's toasts (a
// translated text in a ColorRole's look), the clipboard, the router, the assignees dialog, the
// product's web host
// for task links and the temporary folder a comment's in-memory files are staged under.
struct TaskDetailScreenServices
{
    TaskDetailNotifier &notifier;
    TaskDetailShellAccess &shell;
    LocalCacheService &localCache;
    TaskRepository &repository;
    const TranslationService &translations;
    TaskReminderScheduler *reminders = nullptr;
    // The backend's reachability, for the report composer's send button; none counts as online.
    const ConnectivityService *connectivity = nullptr;
    std::function<void(const QString &text, int colorRole)> showToast{};
    std::function<void(const QString &text)> copyText{};
    std::function<void(const QString &location)> navigate{};
    // The read-only list of a task's assignees.
    std::function<void(const QList<TaskUser> &people)> showAssignees{};
    QString webHost{};
    QString temporaryFolder{};
};

} // namespace vesk
