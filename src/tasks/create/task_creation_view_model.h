#pragma once

#include "core/providers/provider_container.h"
#include "task_creation_metadata.h"
#include "tasks/data/task_item.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace vesk {

class AppLogger;
class TaskBadgeCount;
class TaskCreationShellAccess;
class TaskRepository;
class TranslationService;

// What the creation view model works with: the task repository, the translations of its
// messages, the shell it reads, the badge it marks stale after a new task and the logger.
struct TaskCreationServices
{
    TaskRepository &repository;
    const TranslationService &translations;
    TaskCreationShellAccess &shell;
    std::shared_ptr<AppLogger> logger;
    TaskBadgeCount *badge = nullptr;
};

// The notifier behind the create-task form: its values, the projects, boards, lists, people
// and tags it offers (kept per workspace between openings of the form, so a second opening
// offers them at once and only refreshes), validation and the create request.
//
// Every choices load and project selection advances a generation; a result is applied only
// while the view model lives, the generation is unchanged and the current workspace is the one
// the load started in.
class TaskCreationViewModel : public QObject
{
    Q_OBJECT

public:
    explicit TaskCreationViewModel(TaskCreationServices services, QObject *parent = nullptr);
    ~TaskCreationViewModel() override;

    const TaskCreationMetadata &state() const { return state_; }

    // A fresh form from the shell and the caches (which are dropped for another workspace).
    void build();
    // The user signed out: the caches go with their workspace key, and loads under way neither
    // show nor keep what they bring.
    void endSession();
    // Loads tags, people, boards and lists and picks defaults: the given board, list and
    // project, else the form's. Never throws.
    QCoro::Task<> loadMetadata(std::optional<QString> boardId = std::nullopt,
                               std::optional<QString> columnId = std::nullopt,
                               std::optional<QString> projectId = std::nullopt);
    // Shows the project's cached boards and lists at once and loads what is missing.
    QCoro::Task<> selectProject(QString projectId);

    void setTitle(const QString &title);
    void setDescription(const QString &description);
    void setPriority(TaskPriority priority);
    void setColumn(const std::optional<QString> &columnId);
    void setDueDate(const std::optional<QString> &dueDate);
    void toggleAssignee(const QString &userId);
    void toggleLabel(const QString &labelId);

    // The new tag joins the offered ones; none for a blank title or a failure.
    QCoro::Task<std::optional<TaskLabel>> createLabel(QString title, QString color);
    // False when the server refused: the tag then stays as it was, here and in the form.
    QCoro::Task<bool> updateLabel(TaskLabel label);
    QCoro::Task<bool> deleteLabel(QString labelId);

    // The translated reason the form cannot be sent, or none.
    std::optional<QString> validate() const;
    // The created task, or none (the reason is then the form's error).
    QCoro::Task<std::optional<TaskItem>> submit();

Q_SIGNALS:
    void stateChanged();

private:
    QString workspaceId() const;
    bool isCurrent(quint64 generation, const QString &workspaceId) const;
    // Whether what a load begun at that cache epoch in that workspace brings may be kept: the
    // caches were not dropped since (another workspace, a sign-out) and the workspace is current.
    bool cachesFor(quint64 cacheEpoch, const QString &workspaceId) const;
    void dropCaches();
    std::optional<QString> chosenProject() const;
    QList<TaskUser> withCurrentUser(QList<TaskUser> people) const;
    void publish(const TaskCreationMetadata &next);
    QString translated(const char *key) const;

    TaskCreationServices services_;
    TaskCreationMetadata state_;
    quint64 generation_ = 0;
    QHash<QString, QList<TaskBoard>> boardsByProject_;
    QHash<QString, QList<TaskBoardColumn>> listsByBoard_;
    // The empty key holds the list loaded last.
    QHash<QString, QList<TaskUser>> peopleByProject_;
    std::optional<QList<TaskLabel>> workspaceTags_{};
    std::optional<QString> cacheWorkspace_{};
    // Advanced whenever the caches are dropped.
    quint64 cacheEpoch_ = 0;
};

// Filled by each window's start; reading it without that override is a wiring error.
extern const Provider<TaskCreationServices> taskCreationServicesProvider;
// One per window, made on first use and kept with the window, so its caches outlive a dialog.
extern const Provider<TaskCreationViewModel> taskCreationViewModelProvider;

} // namespace vesk
