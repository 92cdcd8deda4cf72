#pragma once

#include "core/providers/provider_container.h"
#include "project_model.h"
#include "projects_state.h"
#include "projects_stats.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

namespace vesk {

class AppLogger;
class ProjectShellAccess;

// The projects page's notifier: its view choices (filter, sort, layout, search, a busy flag),
// the sort and the layout remembered in the settings file ("projects_sort_option",
// "projects_view_mode", by the value's name), and every project change handed to the shell,
// which owns the list all screens show. A change of the current workspace clears the search.
class ProjectsViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY stateChanged)
    Q_PROPERTY(QString searchText READ searchText NOTIFY stateChanged)

public:
    ProjectsViewModel(ProjectShellAccess &shell, std::shared_ptr<AppLogger> logger,
                      QObject *parent = nullptr);

    const ProjectsState &state() const { return state_; }
    // The window's shell, as the dialogs read it.
    ProjectShellAccess &shellAccess() const { return shell_; }
    bool isBusy() const { return state_.isBusy; }
    QString searchText() const { return state_.searchText; }
    // The statistics of the shell's current project list.
    ProjectsStats stats() const;
    // The shell's projects the filter and the search keep, in the sort's order.
    QList<ProjectModel> visibleProjects() const;
    static QList<ProjectModel> visibleOf(const QList<ProjectModel> &projects,
                                         const ProjectsState &state);

    void setFilter(ProjectsFilter filter);
    void setSort(ProjectsSort sort);
    void setViewMode(ProjectsViewMode mode);
    void setSearchText(const QString &text);
    void clearSearch();

    // Archive or bring back: the shell sends only the status and changes its list once the
    // server agreed. Failures reach the caller.
    QCoro::Task<> toggleArchive(ProjectModel project);
    // Flips the pin; a refusal is put back by the shell and reaches the caller.
    QCoro::Task<> togglePin(ProjectModel project);
    // Busy while they run; a failure is logged and reaches the caller.
    QCoro::Task<ProjectModel> createProject(QString name, std::optional<QString> description,
                                            QString iconName, std::optional<QColor> color);
    QCoro::Task<> deleteProject(QString projectId);
    // The settings dialog's save: shown at once, put back and reported when the server
    // refuses it.
    QCoro::Task<> saveProject(ProjectModel project);

Q_SIGNALS:
    void stateChanged();

private:
    void update(const ProjectsState::Changes &changes);

    ProjectShellAccess &shell_;
    std::shared_ptr<AppLogger> logger_;
    ProjectsState state_;
    QString workspaceId_;
};

// Filled by each window's start with its shell; read without it, it fails.
extern const Provider<ProjectShellAccess> projectShellAccessProvider;
extern const Provider<ProjectsViewModel> projectsViewModelProvider;

} // namespace vesk
