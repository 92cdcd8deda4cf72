/*
 * Holds the view choices of the projects page and works out the visible list from them. A choice
 * goes through update, which replaces the state and then emits stateChanged; sort and layout are
 * afterwards written to the settings file, from which the constructor restores them. No project
 * list is kept here: stats and visibleProjects read the shell's list anew on each call, so their
 * results follow both the shell and the state. Project changes are coroutines that wait for the
 * shell; creating and deleting also hold the busy flag during that wait.
 */
#include "projects_view_model.h"

#include "core/logging/app_logger.h"
#include "core/network/failure_log.h"
#include "core/providers/core_providers.h"
#include "core/storage/app_settings_file.h"
#include "project_shell_access.h"

#include <QJsonObject>

#include <algorithm>
#include <stdexcept>

namespace vesk {

namespace {

const QString kSortKey = QStringLiteral("projects_sort_option");
const QString kViewModeKey = QStringLiteral("projects_view_mode");

// A missing key reads as an undefined value, which is no string either, so an absent entry and one
// of another type both give nullopt. Choosing the fallback is left to viewModeFrom and sortFrom.
std::optional<QString> readAppSetting(const QString &key, AppLogger &logger)
{
    const QJsonValue value = readAppSettingsFile(logger).value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

void writeAppSetting(const QString &key, const QString &value, AppLogger &logger)
{
    // Silent on failure: the choice still holds for this run.
    updateAppSettingsFile([key, value](QJsonObject &settings) { settings.insert(key, value); },
                          logger);
}

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

ProjectsViewModel::ProjectsViewModel(ProjectShellAccess &shell, std::shared_ptr<AppLogger> logger,
                                     QObject *parent)
    : QObject(parent), shell_(shell), logger_(std::move(logger))
{
    // Restored straight into state_ rather than through update or the setters, so that
    // construction emits no signal and writes nothing back to the file.
    state_.viewMode = ProjectsState::viewModeFrom(readAppSetting(kViewModeKey, *logger_));
    state_.sort = ProjectsState::sortFrom(readAppSetting(kSortKey, *logger_));
    workspaceId_ = shell_.currentWorkspaceId();
    connect(&shell_, &ProjectShellAccess::changed, this, [this] {
        const QString current = shell_.currentWorkspaceId();
        // The signal does not say what changed, so the id is compared with the remembered one.
        // Without this check a signal within the same workspace would wipe the search the user is
        // typing.
        if (current == workspaceId_)
            return;
        // Stored before clearSearch emits, so that a further signal raised by a listener finds the
        // ids equal and stops above.
        workspaceId_ = current;
        clearSearch();
    });
}

ProjectsStats ProjectsViewModel::stats() const
{
    return ProjectsStats::of(shell_.projects());
}

void ProjectsViewModel::update(const ProjectsState::Changes &changes)
{
    // Callers name just the field they change. The state is replaced before the signal goes out,
    // so a listener that reads state() sees the new values. Equal values are not filtered out:
    // setting the same filter twice emits twice.
    state_ = state_.copyWith(changes);
    Q_EMIT stateChanged();
}

void ProjectsViewModel::setFilter(ProjectsFilter filter)
{
    logger_->info(QStringLiteral("Projects filter set to: ") + ProjectsState::nameOf(filter));
    update({.filter = filter});
}

void ProjectsViewModel::setSort(ProjectsSort sort)
{
    logger_->info(QStringLiteral("Projects sort set to: ") + ProjectsState::nameOf(sort));
    update({.sort = sort});
    // The text written is the one nameOf gives, and the constructor passes it to sortFrom at the
    // next start. The two must agree on the names, or a saved choice is not recognised.
    writeAppSetting(kSortKey, ProjectsState::nameOf(sort), *logger_);
}

void ProjectsViewModel::setViewMode(ProjectsViewMode mode)
{
    logger_->info(QStringLiteral("Projects view mode set to: ") + ProjectsState::nameOf(mode));
    update({.viewMode = mode});
    writeAppSetting(kViewModeKey, ProjectsState::nameOf(mode), *logger_);
}

void ProjectsViewModel::setSearchText(const QString &text)
{
    // Kept as typed. visibleOf lowers the case but trims nothing, so a single space keeps just the
    // projects with a space in their name or description.
    update({.searchText = text});
}

QList<ProjectModel> ProjectsViewModel::visibleProjects() const
{
    return visibleOf(shell_.projects(), state_);
}

// Works from its two arguments alone: filter first, then search, then sort, on a copy that leaves
// the given list as it was.
QList<ProjectModel> ProjectsViewModel::visibleOf(const QList<ProjectModel> &projects,
                                                 const ProjectsState &state)
{
    const QString search = state.searchText.toLower();
    QList<ProjectModel> kept;
    for (const ProjectModel &project : projects) {
        const bool archived = project.isArchived();
        // The archive state outranks the pin: a project both pinned and archived appears under the
        // archived filter and is missing under the pinned one.
        const bool inFilter = state.filter == ProjectsFilter::archived ? archived
                              : state.filter == ProjectsFilter::pinned
                                  ? !archived && project.isPinned
                                  : !archived;
        if (!inFilter)
            continue;
        // Dropped when neither text matches. A search for "Web" becomes "web" and keeps a project
        // named "WebShop" as well as one described as "our web page". A missing description counts
        // as empty and so matches no search.
        if (!search.isEmpty() && !project.name.toLower().contains(search) &&
            !project.description.value_or(QString()).toLower().contains(search))
            continue;
        kept.append(project);
    }
    switch (state.sort) {
    case ProjectsSort::recent:
        // Nothing to sort: the order of the given list stands for recent.
        break;
    case ProjectsSort::name:
        // Stable, as are the sorts below, so projects with equal keys keep the order of the given
        // list. Names compare by character code, which puts "Zoo" before "apple".
        std::stable_sort(
            kept.begin(), kept.end(),
            [](const ProjectModel &a, const ProjectModel &b) { return a.name < b.name; });
        break;
    case ProjectsSort::progress:
        // Descending: 0.8 comes before 0.5.
        std::stable_sort(
            kept.begin(), kept.end(),
            [](const ProjectModel &a, const ProjectModel &b) { return a.progress > b.progress; });
        break;
    case ProjectsSort::members:
        std::stable_sort(kept.begin(), kept.end(),
                         [](const ProjectModel &a, const ProjectModel &b) {
                             return a.membersCount > b.membersCount;
                         });
        break;
    }
    return kept;
}

void ProjectsViewModel::clearSearch()
{
    update({.searchText = QString()});
}

// Parameters are taken by value here and in the other coroutines, so that they stay alive in the
// coroutine's frame while it waits.
QCoro::Task<> ProjectsViewModel::toggleArchive(ProjectModel project)
{
    const QString status =
        project.isArchived() ? QStringLiteral("active") : QStringLiteral("archived");
    ProjectModel updated = project;
    updated.status = status;
    logger_->info(QStringLiteral("Toggled archive for project ") + quoted(project.name) +
                  QStringLiteral(" (") + status + QLatin1Char(')'));
    co_await shell_.updateProject(updated, true);
}

QCoro::Task<> ProjectsViewModel::togglePin(ProjectModel project)
{
    co_await shell_.togglePinProject(std::move(project));
}

QCoro::Task<ProjectModel> ProjectsViewModel::createProject(QString name,
                                                           std::optional<QString> description,
                                                           QString iconName,
                                                           std::optional<QColor> color)
{
    // The view model can be destroyed while the shell's call is pending. The pointer is null then,
    // so the code after the wait asks it before touching logger_ or the state.
    QPointer<ProjectsViewModel> self(this);
    update({.isBusy = true});
    try {
        const ProjectModel project =
            co_await shell_.createProject(name, description, iconName, color);
        if (self)
            update({.isBusy = false});
        co_return project;
    } catch (...) {
        // Held so that the same exception can be described for the log and then passed on. The
        // caller receives it even when the view model is gone; just the log entry and the busy
        // flag are skipped then.
        const std::exception_ptr error = std::current_exception();
        if (self) {
            logger_->error(QStringLiteral("Failed to create project in ProjectsViewModel"),
                           describeFailureForLog(error));
            update({.isBusy = false});
        }
        std::rethrow_exception(error);
    }
}

// Takes the same course as createProject: the busy flag is cleared on success and on failure, and
// the exception goes on to the caller.
QCoro::Task<> ProjectsViewModel::deleteProject(QString projectId)
{
    QPointer<ProjectsViewModel> self(this);
    update({.isBusy = true});
    try {
        co_await shell_.deleteProject(projectId);
        if (self)
            update({.isBusy = false});
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (self) {
            logger_->error(QStringLiteral("Failed to delete project in ProjectsViewModel"),
                           describeFailureForLog(error));
            update({.isBusy = false});
        }
        std::rethrow_exception(error);
    }
}

QCoro::Task<> ProjectsViewModel::saveProject(ProjectModel project)
{
    co_await shell_.updateProject(std::move(project), false);
}

// The return type is spelled out because a lambda that does nothing but throw would be deduced to
// return void.
const Provider<ProjectShellAccess> projectShellAccessProvider{
    QStringLiteral("projectShellAccessProvider"),
    [](ProviderContainer &) -> std::shared_ptr<ProjectShellAccess> {
        throw std::logic_error("projectShellAccessProvider was read without the start's override");
    }};

// The shell is kept as a reference and must outlive the view model, while the logger is shared.
const Provider<ProjectsViewModel> projectsViewModelProvider{
    QStringLiteral("projectsViewModelProvider"), [](ProviderContainer &c) {
        return std::make_shared<ProjectsViewModel>(c.read(projectShellAccessProvider),
                                                   c.readShared(appLoggerProvider));
    }};

} // namespace vesk
