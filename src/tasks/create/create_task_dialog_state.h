#pragma once

#include "tasks/data/task_checklist_item.h"
#include "tasks/data/task_item.h"
#include "tasks/data/task_label.h"
#include "tasks/data/task_user.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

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
    // The people the task list knows (its feed's members); an assignee the form does not
    // offer is looked up there.
    std::function<QList<TaskUser>()> feedMembers{};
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
    QML_ELEMENT
    QML_UNCREATABLE("made by the window's create-task opener")
    // The form as the dialog shows it: "title", "description", "priority", "dueDate" ("" for
    // none), "projectId", "columnId", "assigneeIds", "labelIds", "isSubmitting",
    // "isLoadingMetadata", "metadataFailed", "error", and the offered "projects", "columns",
    // "people" and "labels" as JSON objects.
    Q_PROPERTY(QVariantMap form READ formMap NOTIFY changed)
    // Each {"id", "title", "done"}.
    Q_PROPERTY(QVariantList checklistItems READ checklistItems NOTIFY changed)
    Q_PROPERTY(int checklistDone READ doneChecklistCount NOTIFY changed)
    // Each {"name", "preparing"}.
    Q_PROPERTY(QVariantList stagedFiles READ stagedFiles NOTIFY changed)
    // The chosen assignees as chips draw them: each {"id", "label", "avatar"} (avatar "" for a
    // letter avatar).
    Q_PROPERTY(QVariantList assigneeChips READ assigneeChips NOTIFY changed)
    // The chosen tags: each {"id", "title", "color"}.
    Q_PROPERTY(QVariantList tagChips READ tagChips NOTIFY changed)
    // The priorities offered: each {"value", "role"} ("error", "warning" or "info").
    Q_PROPERTY(QVariantList priorityOptions READ priorityOptions CONSTANT)
    Q_PROPERTY(bool hasReminder READ hasReminder NOTIFY changed)
    Q_PROPERTY(QDateTime reminderAt READ reminderAt NOTIFY changed)
    Q_PROPERTY(bool canCreate READ canCreate NOTIFY changed)
    Q_PROPERTY(bool canCancel READ canCancel NOTIFY changed)
    Q_PROPERTY(bool canDismiss READ canDismiss NOTIFY changed)

public:
    struct StagedFile
    {
        QString name;
        // The copy in the private folder.
        QString path;
        // Where it was picked from; a second pick of the same file is ignored.
        QString sourcePath;
        // The copy is still being written (off the UI thread).
        bool preparing = false;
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
    // Stages local files; a path already staged or one that is not a file is skipped. Answers
    // how many were taken. Each is copied off the UI thread and shows as preparing meanwhile;
    // one that cannot be copied leaves the list again.
    int stageFiles(const QStringList &localPaths);
    // A staged file's copy is still being written; creating waits for it.
    bool isPreparingFiles() const;
    // Dropped files arrive as paths in either separator; the name is the part after the last.
    int stageDroppedFiles(const QStringList &paths);
    void removeFile(int index);
    // The private folder the copies live in; empty until a file is staged.
    QString stagingFolder() const;

    // The title holds more than spaces, the choices did not fail, no staged file is still
    // being copied and nothing is being sent.
    bool canCreate() const;
    // Cancel is refused while the create request runs.
    bool canCancel() const;
    // Escape or a tap outside: only without any input and while nothing is being sent. A title
    // or description of spaces is no input.
    bool canDismiss() const;

    // The person shown for a chosen assignee id: among the offered people, else the signed-in
    // user, else the task list's member, else the selected project's member with that user
    // id, else a placeholder named by the id.
    TaskUser assigneeFor(const QString &userId) const;
    // The tag shown for a chosen tag id: among the offered tags, else a placeholder titled by
    // the id in #2590B8.
    TaskLabel tagFor(const QString &labelId) const;

    // Through the tag picker: a failure is shown and the tag stays as it was.
    QCoro::Task<bool> updateTag(TaskLabel label);
    QCoro::Task<bool> deleteTag(QString labelId);

    // The create sequence; the created task, or none.
    QCoro::Task<std::optional<TaskItem>> submitTask();

    // The dialog's controls.
    QVariantMap formMap() const;
    QVariantList checklistItems() const;
    QVariantList stagedFiles() const;
    QVariantList assigneeChips() const;
    QVariantList tagChips() const;
    static QVariantList priorityOptions();
    bool hasReminder() const { return reminder_.has_value(); }
    QDateTime reminderAt() const { return reminder_.value_or(QDateTime()); }
    Q_INVOKABLE void setTitle(const QString &title);
    Q_INVOKABLE void setDescription(const QString &description);
    // "low", "medium", "high" or "urgent".
    Q_INVOKABLE void setPriority(const QString &priority);
    // A picked day (its first ten characters as "yyyy-MM-dd"), or an invalid one to clear.
    Q_INVOKABLE void setDueDay(const QDateTime &day);
    Q_INVOKABLE void clearDueDay();
    // A quick menu row 0 to 2 (today and the next two days); false for another row.
    Q_INVOKABLE bool chooseQuickDueDay(int option);
    // The quick day of a row, or an invalid date for the date picker's row.
    Q_INVOKABLE QDateTime quickDay(int option) const;
    // The reminder chip's pick: false (and no change) when it is not in the future.
    Q_INVOKABLE bool pickReminder(const QDateTime &day, int hour, int minute);
    // The reminder chip's new reminder (it refused a moment that does not lie ahead).
    Q_INVOKABLE void setReminderAt(const QDateTime &at);
    Q_INVOKABLE void clearReminder();
    Q_INVOKABLE bool addChecklistEntry(const QString &title) { return addChecklistItem(title); }
    Q_INVOKABLE void toggleChecklistEntry(int index) { toggleChecklistItem(index); }
    Q_INVOKABLE void removeChecklistEntry(int index) { removeChecklistItem(index); }
    // By the staged item's id: flips the one item with it; removes every item with it.
    Q_INVOKABLE void togglePendingChecklistItem(const QString &id);
    Q_INVOKABLE void removePendingChecklistItem(const QString &id);
    // Files from the file dialog or a drop; answers how many were staged.
    Q_INVOKABLE int stageUrls(const QList<QUrl> &urls);
    Q_INVOKABLE void removeStagedFile(int index) { removeFile(index); }
    Q_INVOKABLE void toggleAssignee(const QString &userId);
    Q_INVOKABLE void toggleLabel(const QString &labelId);
    Q_INVOKABLE void selectProject(const QString &projectId);
    Q_INVOKABLE void setColumn(const QString &columnId);
    Q_INVOKABLE void retry();
    // Starts the create sequence.
    Q_INVOKABLE void submit();
    // Asks for a tag; labelCreated() answers with it (null when it failed).
    Q_INVOKABLE void createLabel(const QString &title, const QString &color);
    Q_INVOKABLE void renameLabel(const QString &labelId, const QString &title,
                                 const QString &color);
    Q_INVOKABLE void removeLabel(const QString &labelId);
    // The tag editor's save: a new tag with an empty id, else the tag changed. Answered by
    // tagSaved() with the tag, or tagSaveFailed() (a refused change is also shown).
    Q_INVOKABLE void saveTag(const QString &labelId, const QString &title, const QString &color);
    Q_INVOKABLE void dialogClosed() { markClosed(); }

Q_SIGNALS:
    void changed();
    // The dialog is to close with this task.
    void created(const QString &taskId);
    void labelCreated(const QVariant &tag);
    void tagSaved(const QVariant &tag, bool created);
    void tagSaveFailed();
    // The tag editor's delete finished; false when the server refused it.
    void tagDeleted(bool deleted);
    // A translated warning for the dialog to show.
    void warningRequested(const QString &text);

private:
    QString translated(const char *key) const;
    void toast(const QString &text, int colorRole) const;
    QTemporaryDir *stagingDir();
    void copyFinished(const QString &copyPath, bool copied);

    CreateTaskDialogServices services_;
    bool open_ = true;
    std::optional<QDateTime> reminder_{};
    QList<TaskChecklistItem> checklist_{};
    QList<StagedFile> files_{};
    std::shared_ptr<QTemporaryDir> staging_{};
    int stagedCount_ = 0;
    qint64 lastChecklistStamp_ = 0;
};

} // namespace vesk
