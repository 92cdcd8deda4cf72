#pragma once

#include "tasks/data/task_checklist_item.h"
#include "tasks/data/task_item.h"
#include "tasks/data/task_label.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QTemporaryDir;

namespace vesk {

class TaskCreationShellAccess;
class TaskCreationViewModel;
class TaskReminderScheduler;
class TaskRepository;
class TranslationService;

// What the create-task dialog works with besides its form: the window's repository, shell and
// translations, the process's reminder scheduler, the task list's and the board's reloads
// (started, never awaited) and the window's toasts. The toasts are the window's, so a warning
// about a task created after its dialog closed is still seen.
struct CreateTaskDialogServices
{
    TaskCreationViewModel &form;
    TaskRepository &repository;
    TaskCreationShellAccess &shell;
    const TranslationService &translations;
    TaskReminderScheduler *reminders = nullptr;
    std::function<void()> reloadFeed{};
    std::function<void(const QString &projectId)> reloadBoards{};
    // A translated text in a ColorRole's look.
    std::function<void(const QString &text, int colorRole)> showToast{};
};

// The create-task dialog's own part: the reminder, the staged checklist items and files, and
// the create sequence that follows a successful create (checklist, files, reloads, reminder,
// success toast, close).
//
// Picked or dropped files are copied at once into a private folder of this dialog (created
// with owner-only access under a fresh unique name), so what is uploaded is what the user
// chose at that moment; the folder is removed after the upload, or with the dialog when
// nothing was created.
//
// Once the server has the task, everything the user staged is added to it even when the
// dialog closes meanwhile; only the success toast and the closing belong to an open dialog.
class CreateTaskDialogState : public QObject
{
    Q_OBJECT

public:
    struct StagedFile
    {
        QString name;
        // The copy in the private folder.
        QString path;
        // Where it was picked from; a second pick of the same file is ignored.
        QString sourcePath;
    };

    explicit CreateTaskDialogState(CreateTaskDialogServices services, QObject *parent = nullptr);
    ~CreateTaskDialogState() override;

    // A fresh form, then its choices loaded with the presets (not awaited).
    void open(std::optional<QString> boardId, std::optional<QString> columnId,
              std::optional<QString> projectId);
    // The dialog went away: late results show nothing and close nothing.
    void markClosed();
    bool isOpen() const { return open_; }

    const std::optional<QDateTime> &reminder() const { return reminder_; }
    void setReminder(const std::optional<QDateTime> &reminder);

    const QList<TaskChecklistItem> &checklist() const { return checklist_; }
    // False (nothing added) for a blank title.
    bool addChecklistItem(const QString &title);
    void toggleChecklistItem(int index);
    void removeChecklistItem(int index);
    int doneChecklistCount() const;

    const QList<StagedFile> &files() const { return files_; }
    // Stages local files; a path already staged or a file that cannot be copied is skipped.
    // Answers how many were staged.
    int stageFiles(const QStringList &localPaths);
    // Dropped files arrive as paths in either separator; the name is the part after the last.
    int stageDroppedFiles(const QStringList &paths);
    void removeFile(int index);
    // The private folder the copies live in; empty until a file is staged.
    QString stagingFolder() const;

    // The title holds more than spaces, the choices did not fail and nothing is being sent.
    bool canCreate() const;
    // Cancel is refused while the create request runs.
    bool canCancel() const;
    // Escape or a tap outside: only without any input and while nothing is being sent.
    bool canDismiss() const;

    // Through the tag picker: a failure is shown and the tag stays as it was.
    QCoro::Task<bool> updateTag(TaskLabel label);
    QCoro::Task<bool> deleteTag(QString labelId);

    // The create sequence; the created task, or none.
    QCoro::Task<std::optional<TaskItem>> submitTask();

Q_SIGNALS:
    void changed();
    // The dialog is to close with this task.
    void created(const QString &taskId);

private:
    QString translated(const char *key) const;
    void toast(const QString &text, int colorRole) const;
    QTemporaryDir *stagingDir();

    CreateTaskDialogServices services_;
    bool open_ = true;
    std::optional<QDateTime> reminder_{};
    QList<TaskChecklistItem> checklist_{};
    QList<StagedFile> files_{};
    std::shared_ptr<QTemporaryDir> staging_{};
    int stagedCount_ = 0;
};

} // namespace vesk
