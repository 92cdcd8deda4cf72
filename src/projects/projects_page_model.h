#pragma once

#include "project_entries_model.h"
#include "project_model.h"
#include "projects_page_actions.h"
#include "projects_stats.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QVariantList>
#include <QVariantMap>

namespace vesk {

class ProjectScreens;

// What the projects page shows and does: the visible projects as entries for the grid and the
// list (with the members each entry shows), the statistics, the page's view choices, whether
// it is loading or offline, and the entries' actions. One per shown page.
class ProjectsPageModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by ProjectScreens")
    // Entry maps: id, name, description, iconName, color ("#rrggbb", empty for the default colour),
    // isPinned, isArchived, role, membersCount, members ([{name, imageUrl}]).
    Q_PROPERTY(QVariantList projects READ projects NOTIFY changed)
    // The same entries as a list model, for the grid and the list.
    Q_PROPERTY(vesk::ProjectEntriesModel *entries READ entries CONSTANT)
    // The statistics card's figures: active, pinned, archived projects and conversations.
    Q_PROPERTY(int statTotal READ statTotal NOTIFY changed)
    Q_PROPERTY(int statPinned READ statPinned NOTIFY changed)
    Q_PROPERTY(int statArchived READ statArchived NOTIFY changed)
    Q_PROPERTY(int statConversations READ statConversations NOTIFY changed)
    Q_PROPERTY(int filter READ filter WRITE setFilter NOTIFY changed)
    Q_PROPERTY(int sort READ sort WRITE setSort NOTIFY changed)
    Q_PROPERTY(int viewMode READ viewMode WRITE setViewMode NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool hasProjects READ hasProjects NOTIFY changed)
    Q_PROPERTY(bool offline READ offline NOTIFY changed)
    // Pin and archive without the offline warning and without toasts (the profile page's cards).
    Q_PROPERTY(bool quietActions READ quietActions WRITE setQuietActions NOTIFY quietActionsChanged)

public:
    enum ViewMode
    {
        Grid,
        List
    };
    Q_ENUM(ViewMode)

    ProjectsPageModel(ProjectScreens &screens, QObject *parent = nullptr);
    ~ProjectsPageModel() override;

    QVariantList projects() const;
    ProjectEntriesModel *entries() { return &entries_; }
    int statTotal() const { return int(stats().activeCount); }
    int statPinned() const { return int(stats().pinnedCount); }
    int statArchived() const { return int(stats().archivedCount); }
    int statConversations() const { return int(stats().conversationCount); }
    ProjectsStats stats() const;
    int filter() const;
    void setFilter(int filter);
    int sort() const;
    void setSort(int sort);
    int viewMode() const;
    void setViewMode(int mode);
    // A refresh of the shell or a creation or deletion is running.
    bool loading() const;
    // The shell holds projects (the list stays on screen while it reloads).
    bool hasProjects() const;
    bool offline() const;
    bool quietActions() const { return actions_.quiet(); }
    void setQuietActions(bool quiet);

    // The entry's members: the shell's own for its selected project, else those loaded for the
    // entry, else the project's.
    QList<AppProjectMember> membersOf(const ProjectModel &project) const;
    // The count an entry shows.
    qint64 memberCountOf(const ProjectModel &project) const;

    Q_INVOKABLE static int gridColumns(double bodyWidth);
    Q_INVOKABLE static bool isCompact(double windowWidth);
    Q_INVOKABLE static bool statsInOneRow(double width);
    Q_INVOKABLE static bool newProjectButtonShowsLabel(double windowWidth);

    // The entries' actions by project id.
    Q_INVOKABLE void open(const QString &projectId);
    Q_INVOKABLE void togglePin(const QString &projectId);
    Q_INVOKABLE void toggleArchive(const QString &projectId);
    // The offline state's retry: the full refresh.
    Q_INVOKABLE void retry();
    // Share: false offline (after the warning), else true and the page opens the dialog.
    Q_INVOKABLE bool mayShare() const;
    // Create and delete: the manage-projects check.
    Q_INVOKABLE bool mayManage() const;
    // The same check without its refusal.
    Q_INVOKABLE bool mayManageSilently() const;

    std::optional<ProjectModel> projectById(const QString &projectId) const;

Q_SIGNALS:
    void changed();
    void quietActionsChanged();

private:
    void loadMembers();
    QCoro::Task<> loadMembersOf(QString projectId);

    ProjectScreens &screens_;
    ProjectsPageActions actions_;
    QHash<QString, QList<AppProjectMember>> loadedMembers_;
    ProjectEntriesModel entries_;
};

} // namespace vesk
