#pragma once

#include "task_list_groups_model.h"

#include "tasks/feed/task_feed_shell_access.h"
#include "tasks/feed/task_feed_view_model.h"
#include <QHash>

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace vesk {

class TaskBadgeCount;
class TaskDialogOpeners;
class TaskFeedShellAccess;
class TranslationService;

// What the task list page, its filter bar, groups and rows show and ask: the feed view model's
// state as properties (the groups with their rows ready to draw, the tab options with their
// counts), the page's actions (following the route's project, opening the linked task, a row's
// tap, tick, link and deletion, the create button) and the tasks module title's count.
class TaskListScreenModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("One per window, made by its start")
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(bool isRefreshing READ isRefreshing NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    Q_PROPERTY(bool hasTasks READ hasTasks NOTIFY stateChanged)
    Q_PROPERTY(QString tab READ tab NOTIFY stateChanged)
    Q_PROPERTY(QString sort READ sort NOTIFY stateChanged)
    Q_PROPERTY(QString searchText READ searchText NOTIFY stateChanged)
    Q_PROPERTY(QVariantList tabs READ tabs NOTIFY stateChanged)
    Q_PROPERTY(vesk::TaskListGroupsModel *groups READ groups CONSTANT)
    Q_PROPERTY(int titleCount READ titleCount NOTIFY titleCountChanged)
    Q_PROPERTY(QVariantList quickPicks READ quickPicks NOTIFY stateChanged)

public:
    // Opens the create-task dialog for a project (empty: none); empty: not available.
    using CreateTaskOpener = std::function<void(const QString &projectId)>;

    struct Services
    {
        TaskFeedViewModel &viewModel;
        TaskFeedShellAccess &shell;
        const TranslationService &translations;
        TaskBadgeCount *badge = nullptr;
        // The product's web host, where shared task links point.
        QUrl webHost{};
    };

    explicit TaskListScreenModel(Services services, QObject *parent = nullptr);

    bool isLoading() const;
    bool isRefreshing() const;
    QString error() const;
    bool hasTasks() const;
    QString tab() const;
    QString sort() const;
    QString searchText() const;
    // {value, labelKey, count} of mine, following and daily.
    QVariantList tabs() const;
    // The groups in their order; each row as rowOf gives it.
    TaskListGroupsModel *groups() { return &groups_; }
    // The badge's count, else the feed's count of "mine", else 0.
    int titleCount() const;
    // The global list's project chips: the first kQuickPicks projects that are not archived,
    // each {id, title, icon, color} (the title isolated).
    QVariantList quickPicks() const;
    static constexpr int kQuickPicks = 7;

    void setDialogOpeners(TaskDialogOpeners *openers) { openers_ = openers; }
    void setCreateTaskOpener(CreateTaskOpener opener) { createTask_ = std::move(opener); }
    // The moment rows are drawn for (the clock by default); tests fix it.
    void setNow(std::function<QDateTime()> now);

    // What every row depends on besides its task, read from the shell and the translations on
    // the GUI thread, so that rows can be drawn on another.
    struct RowContext
    {
        QDateTime now;
        std::optional<QString> currentUserId;
        QString createdActivityText;
        // By project id, for the projects the tasks name (none: the shell has no such project).
        QHash<QString, std::optional<TaskProjectBadge>> projectBadges;
    };
    // A list up to this many tasks is drawn on the GUI thread when it changes; a longer one is
    // drawn on the pool and applied in one go when drawn, unless a newer state came meanwhile.
    static constexpr qsizetype kRowsDrawnInPlace = 200;

    // Everything a row draws: taskId, title, done, priorityRole, hasDue, dueKey, dueText,
    // overdue, assignees [{id, name, avatar, person}], project {name, icon, color} or null,
    // showDetails, commentCount, attachmentCount, activity {text, name, avatar} or null,
    // labels (the first three, {title, color}), canDelete and the task's JSON.
    QVariantMap rowOf(const TaskItem &task, const QDateTime &now) const;
    static QVariantMap rowOf(const TaskItem &task, const RowContext &context);

    Q_INVOKABLE void setTab(const QString &tab);
    Q_INVOKABLE void setSort(const QString &sort);
    Q_INVOKABLE void setSearchQuery(const QString &text);
    // The pull and the retry: a reload with the refreshing line.
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void toggleCompletion(const QString &taskId);
    // The shell follows the page's project (selected, or cleared when empty) and the list is
    // narrowed to it.
    Q_INVOKABLE void syncProject(const QString &projectId);
    // The page is whole: the task dialogs' files may load now (TaskDialogOpeners::prepare).
    Q_INVOKABLE void prepareDialogs();
    // The linked task's detail; nothing for an empty id. Once it closed, and while this model
    // lives, the list reloads silently.
    Q_INVOKABLE void openRequestedTask(QQuickItem *context, const QString &taskId);
    // A row's tap: the detail with the row's task as the first record.
    Q_INVOKABLE void openTaskDetail(QQuickItem *context, const QString &taskId);
    Q_INVOKABLE void openAssignees(QQuickItem *context, const QString &taskId);
    Q_INVOKABLE void openCreateTask();
    // Puts the task's link on the clipboard.
    Q_INVOKABLE QString copyLink(const QString &taskId) const;
    Q_INVOKABLE QString currentWorkspaceId() const;
    // Where a project chip leads: "/projects/<id>/tasks".
    Q_INVOKABLE static QString projectTasksLocation(const QString &projectId);
    // The confirmed deletion of a row: only while the workspace is still `workspaceId`; after
    // it, a refresh, or the failure's text as a notice.
    Q_INVOKABLE void deleteTask(const QString &taskId, const QString &workspaceId);

Q_SIGNALS:
    void stateChanged();
    void titleCountChanged();
    // An error notice for the user (a refused deletion).
    void failureNotice(const QString &text);
    // The create-task dialog was asked for before the window has one.
    void dialogUnavailable();

private:
    QCoro::Task<> deleteAndRefresh(QString taskId, QString workspaceId);
    std::optional<TaskItem> taskById(const QString &taskId) const;
    void rebuild();
    void forgetDrawnRows();
    RowContext rowContext(const QList<TaskItem> &tasks, const QDateTime &now) const;

    Services services_;
    QPointer<TaskFeedViewModel> viewModel_;
    TaskDialogOpeners *openers_ = nullptr;
    CreateTaskOpener createTask_{};
    std::function<QDateTime()> now_;
    TaskListGroupsModel groups_;
    // The rows last drawn, by task, with the task they were drawn from: a row is drawn again
    // only when its task changed or what every row depends on did (the minute, the user, the
    // language, the shell's projects), which a feed of thousands of tasks would otherwise pay
    // at every change of its state.
    struct DrawnRow
    {
        TaskItem task;
        QVariantMap row;
    };
    struct DrawnList
    {
        QList<TaskListGroupsModel::Group> groups;
        QHash<QString, DrawnRow> rows;
    };
    // The groups of the tasks, each row taken from `before` when its task is unchanged.
    static DrawnList drawList(const QList<TaskItem> &tasks, const RowContext &context,
                              const QHash<QString, DrawnRow> &before);
    void applyDrawn(DrawnList drawn, const QString &drawnFor, const QList<TaskItem> &tasks);
    QCoro::Task<> drawOffThread(quint64 generation, QList<TaskItem> tasks, RowContext context,
                                QString drawnFor);
    QHash<QString, DrawnRow> drawnRows_;
    QString drawnFor_;
    QList<TaskItem> drawnTasks_;
    // Advanced by every rebuild: a list drawn on the pool is applied only while it is current.
    quint64 drawGeneration_ = 0;
};

} // namespace vesk
