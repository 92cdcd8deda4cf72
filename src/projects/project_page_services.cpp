/*
 * Gives the projects page and its dialogs their translated toasts, error texts and permission
 * answers. Both permission checks ask ownRow first, and a row found there settles the matter even
 * when it refuses; only without one do they look further. The user and the workspace standing are
 * read from the view model's shell access on each call, so no answer is kept here.
 */
#include "project_page_services.h"

#include "core/i18n/translation_service.h"
#include "core/network/connectivity_service.h"
#include "core/network/error_mapping.h"
#include "project_shell_access.h"
#include "projects_view_model.h"
#include "ui_kit/theme/app_colors.h"

namespace vesk {

QString ProjectPageServices::text(const char *key) const
{
    return translations.translate(QString::fromLatin1(key));
}

void ProjectPageServices::toastKey(const char *key, int colorRole) const
{
    if (showToast)
        showToast(text(key), colorRole);
}

QString ProjectPageServices::errorText(std::exception_ptr error) const
{
    QString message = mapErrorToMessage(error, translations);
    const QString prefix = QStringLiteral("Exception: ");
    // Removes the prefix once, from the start only: "Exception: Timed out" becomes "Timed out".
    if (message.startsWith(prefix))
        message.remove(0, prefix.size());
    return message.trimmed();
}

void ProjectPageServices::errorToast(std::exception_ptr error) const
{
    if (showToast)
        showToast(errorText(error), ColorRole::Error);
}

std::optional<AppProjectMember>
ProjectPageServices::ownRow(const QList<AppProjectMember> &members) const
{
    // May be empty. Without the emptiness test below, an empty user id would match a member whose
    // own id is empty.
    const QString userId = viewModel.shellAccess().currentUserId();
    for (const AppProjectMember &member : members)
        if (member.isCurrentUser ||
            (!userId.isEmpty() && (member.id == userId || member.userId == userId)))
            return member;
    return std::nullopt;
}

bool ProjectPageServices::mayManageMembers(const QList<AppProjectMember> &members) const
{
    if (const std::optional<AppProjectMember> own = ownRow(members))
        return isProjectManagerOrOwner(*own, translations);
    return viewModel.shellAccess().managesCurrentWorkspace();
}

bool ProjectPageServices::mayManageProject(const ProjectModel &project,
                                           const QList<AppProjectMember> &members) const
{
    const ProjectShellAccess &shell = viewModel.shellAccess();
    if (const std::optional<AppProjectMember> own = ownRow(members))
        return isProjectManagerOrOwner(*own, translations);
    const QString role = project.currentUserRole.value_or(QString());
    // A caption that is present decides alone. "Owner" passes, as the English words ignore case;
    // "Member" is refused without asking about the workspace. The two Persian captions are
    // compared exactly as they stand.
    if (!role.isEmpty()) {
        const QString lower = role.toLower();
        return lower == QLatin1String("owner") || lower == QLatin1String("manager") ||
               lower == QLatin1String("admin") || role == QStringLiteral("مالک") ||
               role == QStringLiteral("مدیر");
    }
    return shell.managesCurrentWorkspace();
}

bool ProjectPageServices::refusedOffline() const
{
    // Not a silent question: each call made offline raises the toast again, so ask once per
    // action.
    if (!connectivity.isOffline())
        return false;
    toastKey("projects.offline_guard", ColorRole::Warning);
    return true;
}

} // namespace vesk
