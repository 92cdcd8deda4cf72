#pragma once

#include "project_create_dialog_controller.h"
#include "project_delete_dialog_controller.h"
#include "project_page_services.h"
#include "project_settings_dialog_controller.h"
#include "project_share_dialog_controller.h"
#include "project_share_panel_state.h"
#include "projects_page_model.h"
#include "workspaces/people_directory.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>

#include <functional>

namespace vesk {

// What the project screens need of the window beyond the shell: going to a location, the
// manage-projects check (it shows its own refusal) and the full refresh.
struct ProjectScreenHooks
{
    std::function<void(const QString &location)> navigate{};
    std::function<bool()> ensureCanManageProjects{};
    // The same check, silent.
    std::function<bool()> mayManageProjects{};
    std::function<void()> refreshAll{};
};

// The window's way into the project screens: it makes the model of the projects page (owned
// by the page that asked for it) and answers the checks the page's buttons make. The window's
// start makes one over its shell.
class ProjectScreens : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the window's start")
    // Where the invite search looks for people.
    Q_PROPERTY(vesk::PeopleDirectory *directory READ directory CONSTANT)
    // What the window's header shows on the projects page: the title's count (every project,
    // archived ones too), the filter (0 all, 1 pinned, 2 archived) and its badges, and in
    // narrow windows the order (0 recent, 1 name, 2 progress, 3 members).
    Q_PROPERTY(int projectCount READ projectCount NOTIFY changed)
    Q_PROPERTY(int filter READ filter WRITE setFilter NOTIFY changed)
    Q_PROPERTY(int sort READ sort WRITE setSort NOTIFY changed)
    Q_PROPERTY(int activeCount READ activeCount NOTIFY changed)
    Q_PROPERTY(int pinnedCount READ pinnedCount NOTIFY changed)
    Q_PROPERTY(int archivedCount READ archivedCount NOTIFY changed)

public:
    ProjectScreens(ProjectPageServices services, ProjectScreenHooks hooks,
                   PeopleDirectory *directory = nullptr, QString webHost = {},
                   QObject *parent = nullptr);

    PeopleDirectory *directory() const { return directory_; }
    int projectCount() const;
    int filter() const;
    void setFilter(int filter);
    int sort() const;
    // Also when it is the current order.
    void setSort(int sort);
    int activeCount() const;
    int pinnedCount() const;
    int archivedCount() const;

    const ProjectPageServices &services() const { return services_; }
    const ProjectScreenHooks &hooks() const { return hooks_; }

    // Each belongs to `owner` and goes with it.
    Q_INVOKABLE vesk::ProjectsPageModel *newPage(QObject *owner);
    Q_INVOKABLE vesk::ProjectCreateDialogController *newCreateDialog(QObject *owner);
    // Null when the shell holds no such project.
    Q_INVOKABLE vesk::ProjectDeleteDialogController *newDeleteDialog(const QString &projectId,
                                                                     QObject *owner);
    // True when the user may create and delete projects; otherwise the refusal's notice.
    // Starts the first knowledge-file load. Null when the shell holds no such project.
    Q_INVOKABLE vesk::ProjectSettingsDialogController *newSettingsDialog(const QString &projectId,
                                                                         QObject *owner);
    // The share dialog's members (their first load started) and the panel over them, which
    // follows the dialog's list and right to manage.
    Q_INVOKABLE vesk::ProjectShareDialogController *newShareDialog(const QString &projectId,
                                                                   QObject *owner);
    Q_INVOKABLE vesk::ProjectSharePanelState *
    newSharePanel(vesk::ProjectShareDialogController *dialog, QObject *owner);
    // The share panel of the window header's popover: the shell's selected project with the
    // members the shell holds for it, every change handed to the shell's own member operations
    // (which read the list back); null without a selected project. The user may manage the
    // members when their own row says so, else when they own or manage the workspace.
    Q_INVOKABLE vesk::ProjectSharePanelState *newHeaderSharePanel(QObject *owner);
    // The header popover's opening and closing: the shell reads the members again.
    Q_INVOKABLE void refreshHeaderMembers();
    Q_INVOKABLE bool ensureCanManageProjects() const;
    // The same check without the refusal's notice.
    Q_INVOKABLE bool mayManageProjects() const;
    // False offline, after the warning; sharing sends nothing then.
    Q_INVOKABLE bool mayShare() const { return !services_.refusedOffline(); }
    // The shell holds the project (a header's stand-in project opens no dialog).
    Q_INVOKABLE bool hasProject(const QString &projectId) const
    {
        return projectById(projectId).has_value();
    }
    // The offline states' retry.
    Q_INVOKABLE void refreshAll() const;
    // The settings' edit right: the user's own member row when the project lists it, else the
    // project's role caption, else the user's standing in the current workspace.
    bool mayEditProject(const ProjectModel &project) const;

    std::optional<ProjectModel> projectById(const QString &projectId) const;

Q_SIGNALS:
    void changed();

private:
    ProjectPageServices services_;
    ProjectScreenHooks hooks_;
    QPointer<PeopleDirectory> directory_;
    QString webHost_;
};

} // namespace vesk
