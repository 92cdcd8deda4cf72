/*
 * Makes the models, dialog controllers and share panels of the project screens, and passes the
 * header's filter and order on to the view model. Lookups by id go through projectById, which
 * searches the shell's present list and returns a copy. Changes of the view model and of the shell
 * both leave as the one signal `changed`, on which the bound properties are read again. Each share
 * panel is fed by a `follow` closure that runs once to fill it and then on every change of its
 * source.
 */
#include "project_screens.h"

#include "project_shell_access.h"
#include "projects_page_model.h"
#include "projects_view_model.h"

namespace vesk {

namespace {

// Coroutines of their own, so that what they need lives in their frame and not in the
// callers' closures; a shell that has gone did nothing.
QCoro::Task<bool> inviteInShell(QPointer<ProjectShellAccess> shell, QString identifier,
                                std::optional<QString> jobTitle, AppProjectMemberRole role)
{
    if (!shell)
        co_return false;
    // The shell is checked once, before the wait, and not touched after it, since it may be gone
    // by then. The same holds for the two coroutines below.
    const bool done = co_await shell->inviteSelectedProjectMember(identifier, jobTitle, role);
    co_return done;
}

QCoro::Task<bool> removeInShell(QPointer<ProjectShellAccess> shell, AppProjectMember member)
{
    if (!shell)
        co_return false;
    const bool done = co_await shell->removeSelectedProjectMember(member.id);
    co_return done;
}

QCoro::Task<bool> updateInShell(QPointer<ProjectShellAccess> shell, QString memberId,
                                std::optional<AppProjectMemberRole> role,
                                std::optional<QString> jobTitle)
{
    if (!shell)
        co_return false;
    const bool done = co_await shell->updateSelectedProjectMember(memberId, role, jobTitle);
    co_return done;
}

} // namespace

// `services_` holds references, so the view model, repository, connectivity, translations and
// logger must outlive this object. The directory is held by a QPointer, which turns null when it
// is destroyed.
ProjectScreens::ProjectScreens(ProjectPageServices services, ProjectScreenHooks hooks,
                               PeopleDirectory *directory, QString webHost, QObject *parent)
    : QObject(parent), services_(std::move(services)), hooks_(std::move(hooks)),
      directory_(directory), webHost_(std::move(webHost))
{
    // Both sources are needed: filter and order come from the view model's state, the project
    // count from the shell. With either connection gone, QML would go on showing old values.
    connect(&services_.viewModel, &ProjectsViewModel::stateChanged, this, &ProjectScreens::changed);
    connect(&services_.viewModel.shellAccess(), &ProjectShellAccess::changed, this,
            &ProjectScreens::changed);
}

int ProjectScreens::projectCount() const
{
    return int(services_.viewModel.shellAccess().projects().size());
}

int ProjectScreens::filter() const
{
    return int(services_.viewModel.state().filter);
}

void ProjectScreens::setFilter(int filter)
{
    // QML hands over a plain int, so one outside the enum is dropped before the cast: with 0 to 2
    // valid, 3 changes nothing. The test relies on `all` being first and `archived` last; a filter
    // added after it needs the bound moved.
    if (filter >= int(ProjectsFilter::all) && filter <= int(ProjectsFilter::archived))
        services_.viewModel.setFilter(ProjectsFilter(filter));
}

int ProjectScreens::sort() const
{
    return int(services_.viewModel.state().sort);
}

void ProjectScreens::setSort(int sort)
{
    // The same guard, with 0 to 3 valid. An order equal to the current one is passed on too, not
    // filtered out.
    if (sort >= int(ProjectsSort::recent) && sort <= int(ProjectsSort::members))
        services_.viewModel.setSort(ProjectsSort(sort));
}

int ProjectScreens::activeCount() const
{
    return int(services_.viewModel.stats().activeCount);
}

int ProjectScreens::pinnedCount() const
{
    return int(services_.viewModel.stats().pinnedCount);
}

int ProjectScreens::archivedCount() const
{
    return int(services_.viewModel.stats().archivedCount);
}

ProjectsPageModel *ProjectScreens::newPage(QObject *owner)
{
    return new ProjectsPageModel(*this, owner);
}

ProjectCreateDialogController *ProjectScreens::newCreateDialog(QObject *owner)
{
    return new ProjectCreateDialogController(services_, owner);
}

ProjectDeleteDialogController *ProjectScreens::newDeleteDialog(const QString &projectId,
                                                               QObject *owner)
{
    const std::optional<ProjectModel> project = projectById(projectId);
    if (!project)
        return nullptr;
    return new ProjectDeleteDialogController(services_, *project, owner);
}

ProjectSettingsDialogController *ProjectScreens::newSettingsDialog(const QString &projectId,
                                                                   QObject *owner)
{
    const std::optional<ProjectModel> project = projectById(projectId);
    if (!project)
        return nullptr;
    // The edit right is worked out once, at this moment, and handed in as a plain bool.
    auto *dialog =
        new ProjectSettingsDialogController(services_, *project, mayEditProject(*project), owner);
    dialog->loadFiles();
    return dialog;
}

ProjectShareDialogController *ProjectScreens::newShareDialog(const QString &projectId,
                                                             QObject *owner)
{
    const std::optional<ProjectModel> project = projectById(projectId);
    if (!project)
        return nullptr;
    auto *dialog = new ProjectShareDialogController(services_, *project, owner);
    dialog->loadMembers();
    return dialog;
}

ProjectSharePanelState *ProjectScreens::newSharePanel(ProjectShareDialogController *dialog,
                                                      QObject *owner)
{
    if (!dialog)
        return nullptr;
    auto *panel = new ProjectSharePanelState(dialog->operations(), services_.translations,
                                             services_.showToast, owner);
    panel->setProject(dialog->project());
    panel->setWebHost(webHost_);
    panel->setLogger(services_.logger);
    // Raw pointers are enough here: the dialog is the connection's sender and the panel its
    // context, so Qt drops the connection when either is destroyed.
    const auto follow = [panel, dialog] {
        panel->setMembers(dialog->members());
        panel->setMayManage(dialog->canManage());
    };
    // Fills the panel at once; without this it would stay without members until the dialog's next
    // membersChanged.
    follow();
    connect(dialog, &ProjectShareDialogController::membersChanged, panel, follow);
    return panel;
}

ProjectSharePanelState *ProjectScreens::newHeaderSharePanel(QObject *owner)
{
    ProjectShellAccess &shell = services_.viewModel.shellAccess();
    const std::optional<QString> selected = shell.selectedProjectId();
    if (!selected)
        return nullptr;
    // The selected id may name a project that the shell's list does not hold. A default record
    // then stands in, with nothing but the id filled in.
    ProjectModel project = projectById(*selected).value_or(ProjectModel{});
    project.id = *selected;
    QPointer<ProjectShellAccess> access(&shell);
    ProjectShareOperations ops;
    // These closures are not coroutines: each moves its arguments into a coroutine's frame and
    // returns the task, so the work under way does not depend on the closure staying alive. The
    // QPointer lets the operations outlast the shell; they then answer false.
    ops.invite = [access](QString identifier, std::optional<QString> jobTitle,
                          AppProjectMemberRole role) {
        return inviteInShell(access, std::move(identifier), std::move(jobTitle), role);
    };
    ops.remove = [access](AppProjectMember member) {
        return removeInShell(access, std::move(member));
    };
    ops.update = [access](QString memberId, std::optional<AppProjectMemberRole> role,
                          std::optional<QString> jobTitle) {
        return updateInShell(access, std::move(memberId), role, std::move(jobTitle));
    };
    auto *panel = new ProjectSharePanelState(std::move(ops), services_.translations,
                                             services_.showToast, owner);
    panel->setProject(project);
    panel->setWebHost(webHost_);
    panel->setLogger(services_.logger);
    // The shell's list of this project; another project selected meanwhile leaves it alone.
    const QString projectId = project.id;
    // Unlike the dialog's panel, this one also needs the ProjectScreens object, for the permission
    // check, so that and the shell are both guarded. With nothing selected the comparison differs
    // as well, and the panel keeps its last members.
    const auto follow = [self = QPointer<ProjectScreens>(this), panel, access, projectId] {
        if (!self || !access || access->selectedProjectId() != projectId)
            return;
        // Read once and used twice, so that the rows shown and the right to manage come from the
        // same list.
        const QList<AppProjectMember> members = access->selectedProjectMembers();
        panel->setMembers(members);
        panel->setMayManage(self->services_.mayManageMembers(members));
    };
    follow();
    // The panel is the context object, so the connection ends with it and `follow` never runs on a
    // destroyed panel.
    connect(&shell, &ProjectShellAccess::changed, panel, follow);
    return panel;
}

void ProjectScreens::refreshHeaderMembers()
{
    services_.viewModel.shellAccess().refreshSelectedProjectMembers();
}

bool ProjectScreens::mayEditProject(const ProjectModel &project) const
{
    const ProjectShellAccess &shell = services_.viewModel.shellAccess();
    QList<AppProjectMember> members = project.members;
    // The shell's member list belongs to the selected project alone, so it may stand in for
    // missing rows only when the ids match. For another project the list stays empty, and
    // mayManageProject goes on to the role caption and the workspace.
    if (members.isEmpty() && shell.selectedProjectId() == project.id)
        members = shell.selectedProjectMembers();
    return services_.mayManageProject(project, members);
}

std::optional<ProjectModel> ProjectScreens::projectById(const QString &projectId) const
{
    for (const ProjectModel &project : services_.viewModel.shellAccess().projects())
        if (project.id == projectId)
            return project;
    return std::nullopt;
}

bool ProjectScreens::ensureCanManageProjects() const
{
    // An unset hook counts as consent: the check refuses only when a hook is there and returns
    // false. mayManageProjects follows the same rule.
    return !hooks_.ensureCanManageProjects || hooks_.ensureCanManageProjects();
}

bool ProjectScreens::mayManageProjects() const
{
    return !hooks_.mayManageProjects || hooks_.mayManageProjects();
}

void ProjectScreens::refreshAll() const
{
    // Calling an empty std::function throws std::bad_function_call, so without a hook this does
    // nothing.
    if (hooks_.refreshAll)
        hooks_.refreshAll();
}

} // namespace vesk
