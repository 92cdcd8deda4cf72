/*
 * Turns the shell's project list and the view model's state into what QML shows, and sends the
 * page's actions back by project id. Signals of the view model, the shell and the connectivity
 * service all end in one changed signal, whose first receiver rebuilds entries_. A shell change
 * also starts a member load for projects not yet asked about, and a successful answer lands in
 * loadedMembers_ and emits changed again. membersOf then chooses between the sources of members,
 * for the entry maps and the count alike.
 */
#include "projects_page_model.h"

#include "core/locale/bidi_text.h"

#include "core/network/connectivity_service.h"
#include "project_screens.h"
#include "project_shell_access.h"
#include "projects_page_layout.h"
#include "projects_view_model.h"
#include "ui_kit/theme/color_parsing.h"
#include "workspaces/data/shell_repository.h"

#include <QPointer>

namespace vesk {

ProjectsPageModel::ProjectsPageModel(ProjectScreens &screens, QObject *parent)
    : QObject(parent), screens_(screens), actions_(screens.services())
{
    // Connected before anything else can listen: Qt calls slots in connection order, so entries_
    // is already rebuilt when later receivers of changed run.
    connect(this, &ProjectsPageModel::changed, this, [this] { entries_.setEntries(projects()); });
    ProjectsViewModel &viewModel = screens_.services().viewModel;
    connect(&viewModel, &ProjectsViewModel::stateChanged, this, &ProjectsPageModel::changed);
    // Members are requested before changed goes out, so a project new to the shell's list has its
    // request started by the time entries are rebuilt.
    connect(&viewModel.shellAccess(), &ProjectShellAccess::changed, this, [this] {
        loadMembers();
        Q_EMIT changed();
    });
    connect(&screens_.services().connectivity, &ConnectivityService::isOfflineChanged, this,
            &ProjectsPageModel::changed);
    // The shell may already hold projects and need not signal again, so the first load and the
    // first fill are done by hand.
    loadMembers();
    entries_.setEntries(projects());
}

ProjectsPageModel::~ProjectsPageModel()
{
    // Marks the page as gone before the members are destroyed, so a pin or archive still waiting
    // shows no toast.
    actions_.dismiss();
}

QList<AppProjectMember> ProjectsPageModel::membersOf(const ProjectModel &project) const
{
    const ProjectShellAccess &shell = screens_.services().viewModel.shellAccess();
    if (shell.selectedProjectId() == project.id) {
        const QList<AppProjectMember> selected = shell.selectedProjectMembers();
        // An empty list counts as not loaded and falls through to the next source; the same holds
        // for loadedMembers_, where an empty entry may just mean that the answer is pending.
        if (!selected.isEmpty())
            return selected;
    }
    const auto loaded = loadedMembers_.constFind(project.id);
    if (loaded != loadedMembers_.cend() && !loaded->isEmpty())
        return *loaded;
    return project.members;
}

qint64 ProjectsPageModel::memberCountOf(const ProjectModel &project) const
{
    // Counts the list that membersOf picks, so the number matches the people shown: 3 loaded
    // members give 3 even if membersCount says 7. Without any list, membersCount stands in.
    const QList<AppProjectMember> members = membersOf(project);
    return members.isEmpty() ? project.membersCount : members.size();
}

QVariantList ProjectsPageModel::projects() const
{
    QVariantList entries;
    for (const ProjectModel &project : screens_.services().viewModel.visibleProjects()) {
        QVariantList people;
        const QList<AppProjectMember> members = membersOf(project);
        for (const AppProjectMember &member : members)
            people.append(
                QVariantMap{{QStringLiteral("name"), isolatedText(member.fullName)},
                            {QStringLiteral("imageUrl"), member.avatar.value_or(QString())}});
        // The keys are the contract with the QML views. The colour is dereferenced only when
        // isDefaultColor says no, so that check has to answer true for a project without a colour.
        entries.append(QVariantMap{
            {QStringLiteral("id"), project.id},
            {QStringLiteral("name"), isolatedText(project.name)},
            {QStringLiteral("description"), isolatedText(project.description.value_or(QString()))},
            {QStringLiteral("iconName"), project.icon.value_or(QStringLiteral("folder"))},
            {QStringLiteral("color"),
             isDefaultColor(project.color) ? QString() : project.color->name()},
            {QStringLiteral("isPinned"), project.isPinned},
            {QStringLiteral("isArchived"), project.isArchived()},
            {QStringLiteral("role"), project.currentUserRole.value_or(QString())},
            {QStringLiteral("membersCount"), memberCountOf(project)},
            {QStringLiteral("members"), people}});
    }
    return entries;
}

ProjectsStats ProjectsPageModel::stats() const
{
    return screens_.services().viewModel.stats();
}

int ProjectsPageModel::filter() const
{
    return int(screens_.services().viewModel.state().filter);
}

void ProjectsPageModel::setFilter(int filter)
{
    // QML passes a plain int, so values outside the enum are dropped before the cast: 0 to 2 pass,
    // 3 is ignored. The bounds name the first and last enumerators, so one added after archived
    // needs a new upper bound.
    if (filter >= int(ProjectsFilter::all) && filter <= int(ProjectsFilter::archived))
        screens_.services().viewModel.setFilter(ProjectsFilter(filter));
}

int ProjectsPageModel::sort() const
{
    return int(screens_.services().viewModel.state().sort);
}

void ProjectsPageModel::setSort(int sort)
{
    // Same guard as in setFilter, here for 0 to 3, from recent to members.
    if (sort >= int(ProjectsSort::recent) && sort <= int(ProjectsSort::members))
        screens_.services().viewModel.setSort(ProjectsSort(sort));
}

int ProjectsPageModel::viewMode() const
{
    return int(screens_.services().viewModel.state().viewMode);
}

void ProjectsPageModel::setViewMode(int mode)
{
    // The cast relies on ViewMode and ProjectsViewMode listing grid and list in the same order.
    if (mode == Grid || mode == List)
        screens_.services().viewModel.setViewMode(ProjectsViewMode(mode));
}

bool ProjectsPageModel::loading() const
{
    const ProjectsViewModel &viewModel = screens_.services().viewModel;
    return viewModel.isBusy() || viewModel.shellAccess().isLoading();
}

bool ProjectsPageModel::hasProjects() const
{
    // Asks the shell's whole list, not the visible projects, so a filter that matches nothing
    // doesn't read as having no projects.
    return !screens_.services().viewModel.shellAccess().projects().isEmpty();
}

bool ProjectsPageModel::offline() const
{
    return screens_.services().connectivity.isOffline();
}

int ProjectsPageModel::gridColumns(double bodyWidth)
{
    return ProjectsPageLayout::gridColumns(bodyWidth);
}

bool ProjectsPageModel::isCompact(double windowWidth)
{
    return ProjectsPageLayout::isCompact(windowWidth);
}

bool ProjectsPageModel::statsInOneRow(double width)
{
    return ProjectsPageLayout::statsInOneRow(width);
}

bool ProjectsPageModel::newProjectButtonShowsLabel(double windowWidth)
{
    return ProjectsPageLayout::newProjectButtonShowsLabel(windowWidth);
}

// Searches the shell's whole list, so an id is found even when the filter hides its project. The
// result is a copy and stays valid when the shell's list changes.
std::optional<ProjectModel> ProjectsPageModel::projectById(const QString &projectId) const
{
    for (const ProjectModel &project : screens_.services().viewModel.shellAccess().projects())
        if (project.id == projectId)
            return project;
    return std::nullopt;
}

void ProjectsPageModel::open(const QString &projectId)
{
    const std::optional<ProjectModel> project = projectById(projectId);
    if (!project)
        return;
    // The selection isn't awaited: navigation follows without waiting for it to finish. An unknown
    // id has already returned, so neither happens for it.
    screens_.services().viewModel.shellAccess().selectProject(*project);
    if (screens_.hooks().navigate)
        screens_.hooks().navigate(QStringLiteral("/projects/") + projectId + QStringLiteral("/ai"));
}

void ProjectsPageModel::togglePin(const QString &projectId)
{
    if (const std::optional<ProjectModel> project = projectById(projectId))
        actions_.togglePin(*project);
}

void ProjectsPageModel::toggleArchive(const QString &projectId)
{
    if (const std::optional<ProjectModel> project = projectById(projectId))
        actions_.toggleArchive(*project);
}

void ProjectsPageModel::retry()
{
    if (screens_.hooks().refreshAll)
        screens_.hooks().refreshAll();
}

bool ProjectsPageModel::mayShare() const
{
    // The check itself raises the offline warning, so call this on a user's action, not from a
    // binding.
    return !screens_.services().refusedOffline();
}

bool ProjectsPageModel::mayManage() const
{
    return screens_.ensureCanManageProjects();
}

bool ProjectsPageModel::mayManageSilently() const
{
    return screens_.mayManageProjects();
}

void ProjectsPageModel::setQuietActions(bool quiet)
{
    if (quiet == actions_.quiet())
        return;
    actions_.setQuiet(quiet);
    Q_EMIT quietActionsChanged();
}

void ProjectsPageModel::loadMembers()
{
    // An id that has an entry is skipped, which keeps repeated shell changes from sending the
    // request again.
    for (const ProjectModel &project : screens_.services().viewModel.shellAccess().projects())
        if (!project.id.isEmpty() && !loadedMembers_.contains(project.id)) {
            // Held empty until the answer, so that each project is asked once.
            loadedMembers_.insert(project.id, {});
            loadMembersOf(project.id);
        }
}

// Takes the id by value because the coroutine uses it after the wait, when a caller's reference
// could be gone.
QCoro::Task<> ProjectsPageModel::loadMembersOf(QString projectId)
{
    QPointer<ProjectsPageModel> self(this);
    try {
        const QList<AppProjectMember> members =
            co_await screens_.services().repository.getProjectMembers(projectId);
        // The page can be destroyed during the request; loadedMembers_ may be touched only after
        // this test.
        if (!self)
            co_return;
        loadedMembers_.insert(projectId, members);
        Q_EMIT changed();
    } catch (...) {
        // The entry keeps the project's own members.
    }
}

} // namespace vesk
