#pragma once

#include "project_model.h"

#include <QList>
#include <QString>

#include <exception>
#include <functional>
#include <optional>

namespace vesk {

class AppLogger;
class ConnectivityService;
class ProjectsViewModel;
class ShellRepository;
class TranslationService;

// What the projects page and its dialogs act through: the page's view model, the repository
// (the share dialog reads and changes members itself), connectivity, texts, the log and the
// window's toast slot.
struct ProjectPageServices
{
    ProjectsViewModel &viewModel;
    ShellRepository &repository;
    const ConnectivityService &connectivity;
    const TranslationService &translations;
    AppLogger &logger;
    // Shows a toast with this (already translated) text in a ColorRole's look; none: none.
    std::function<void(const QString &text, int colorRole)> showToast{};

    QString text(const char *key) const;
    void toastKey(const char *key, int colorRole) const;
    // Shows the failure's mapped text as an error toast.
    void errorToast(std::exception_ptr error) const;
    // The failure's text for the user, without a leading "Exception: ".
    QString errorText(std::exception_ptr error) const;
    // Whether the user may manage the project (its members, its settings): the user's own row
    // among `members` decides first, then the project's role caption, then the user's standing
    // in the current workspace.
    bool mayManageProject(const ProjectModel &project,
                          const QList<AppProjectMember> &members) const;
    // Whether the user may manage the members: the user's own row among `members` decides,
    // else the user's standing in the current workspace.
    bool mayManageMembers(const QList<AppProjectMember> &members) const;
    // The user's own row among `members`, when there is one.
    std::optional<AppProjectMember> ownRow(const QList<AppProjectMember> &members) const;
    // True while the application is offline, after the warning toast "projects.offline_guard":
    // the action then sends nothing and changes nothing.
    bool refusedOffline() const;
};

} // namespace vesk
