#pragma once

#include "core/providers/provider_container.h"
#include "tasks/data/task_board_state.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace vesk {

class AppLogger;
class TaskBoardShellAccess;
class TaskCacheService;
class TaskRepository;
class TranslationService;

// What the board view model works with: the task repository, the task caches (for the saved
// board), the translations of its error texts, the shell it follows and the logger.
struct TaskBoardServices
{
    TaskRepository &repository;
    TaskCacheService &cache;
    const TranslationService &translations;
    TaskBoardShellAccess &shell;
    std::shared_ptr<AppLogger> logger;
};

// How a list change ended, for the dialog that asked for it: on a failure, the text of the
// reply's "error" when the server sent one.
struct TaskColumnOutcome
{
    bool ok = true;
    std::optional<QString> serverError{};
};

// The notifier behind the board screen: loads the boards of the current project in the current
// workspace, picks one and loads its lists and cards (grouped by list, each list by position),
// moves cards at once and then on the server, ticks cards done, and creates, edits and deletes
// lists. It follows the shell: a change of the current workspace or of the selected project
// reloads. When the boards cannot be fetched, the board saved for that workspace and project
// stands in.
//
// Every load takes a generation; after each await a load goes on only while the view model is
// alive, its generation is still the newest and the current workspace is still the one it
// started in. No operation lets a failure reach its caller: loads and list changes log and
// report through the state's error (list changes also through their outcome).
class TaskBoardViewModel : public QObject
{
    Q_OBJECT

public:
    // Descriptions missing from the board's cards are fetched this many at a time.
    static constexpr int kDescriptionBatch = 4;

    explicit TaskBoardViewModel(TaskBoardServices services, QObject *parent = nullptr);
    ~TaskBoardViewModel() override;

    const TaskBoardState &state() const { return state_; }

    // Starts following the shell and schedules the first load (of the shell's selected
    // project) for the next turn of the event loop.
    void start();

    QCoro::Task<> loadBoards(std::optional<QString> projectId, bool silent = false);
    // A silent load of the shell's selected project.
    QCoro::Task<> refreshBoards();
    // Puts the card at that index of the list (clamped to the list) at once and sends the same
    // index to the server. A refusal puts back only this card, where it stood before.
    QCoro::Task<> moveCard(QString columnId, qint64 position, QString taskId);
    // Ticking done moves the card to the top of the board's done list when it has one and the
    // card stands elsewhere; otherwise the status changes in place. A refused status change
    // (or the move to the done list) puts the card back as it was and reports
    // "tasks.error_status_update".
    QCoro::Task<> toggleCompletion(QString taskId, bool completed);
    // Without a selected board (a project that has none) nothing is sent and the outcome is a
    // failure without a server text.
    QCoro::Task<TaskColumnOutcome> createColumn(QString title, QString color, QString icon);
    QCoro::Task<TaskColumnOutcome> updateColumn(QString columnId, QString title, QString color,
                                                QString icon, bool isDoneColumn,
                                                bool isCancelledColumn);
    // The list's cards go, unchanged, to the end of the first remaining list.
    QCoro::Task<TaskColumnOutcome> deleteColumn(QString columnId);
    void setDraggingTask(const std::optional<QString> &taskId);

    // The shell's selected project, for the screens.
    std::optional<QString> selectedProjectId() const;

Q_SIGNALS:
    void stateChanged();
    // A card change the user made did not go through; the text is for a notice.
    void cardChangeFailed(const QString &message);

private:
    // moveCard with the translation key its refusal reports.
    QCoro::Task<> moveCardReporting(QString columnId, qint64 position, QString taskId,
                                    const char *failureKey);
    QCoro::Task<> loadColumnsAndTasks(TaskBoard board, QList<TaskBoard> boards, quint64 generation,
                                      bool silent, std::optional<QString> projectId);
    QCoro::Task<> fillMissingDescriptions(QList<TaskItem> &tasks, quint64 generation,
                                          QString workspaceId, bool &stillCurrent);
    bool isCurrent(quint64 generation, const QString &workspaceId) const;
    QString workspaceId() const;
    void update(const TaskBoardStateChanges &changes);
    bool showSavedBoard(const QString &workspaceId, const std::optional<QString> &projectId);
    QString translated(const char *key) const;
    void onShellChanged();

    TaskBoardServices services_;
    TaskBoardState state_;
    quint64 generation_ = 0;
    bool hasLoaded_ = false;
    std::optional<QString> lastWorkspaceId_{};
    std::optional<QString> lastProjectId_{};
    // What the shell showed last, to tell its changes apart.
    std::optional<QString> seenWorkspaceId_{};
    std::optional<QString> seenProjectId_{};
    int movesInFlight_ = 0;
};

// Filled by each window's start; reading it without that override is a wiring error.
extern const Provider<TaskBoardServices> taskBoardServicesProvider;
// One per window, started on first read.
extern const Provider<TaskBoardViewModel> taskBoardViewModelProvider;

} // namespace vesk
