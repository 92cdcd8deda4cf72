/*
 * Builds request paths by nesting: underBusiness() makes the workspace prefix, and a longer path
 * appends to the result of a shorter builder, so changing one builder moves the paths built on it.
 * This relies on every builder that others extend returning a path that ends in "/". The functions
 * only join strings and share no state, so they can be called in any order.
 */
#include "shell_api_paths.h"

#include "core/network/api_path.h"

namespace vesk::ShellApiPaths {

namespace {

// "businesses/<id>/" followed by the given tail.
QString underBusiness(const QString &workspaceId, const QString &tail = {})
{
    // Only the id is encoded here; the tail goes in as it stands, so callers pass fixed text with
    // its own closing slash. Workspace "42" with "members/" gives "businesses/42/members/".
    return QLatin1String(kBusinesses) + ApiPath::segment(workspaceId) + QLatin1Char('/') + tail;
}

QString seg(const QString &identifier)
{
    // The slash is added after encoding, so it stays a separator while one inside the identifier
    // does not: "a/b" becomes "a%2Fb/".
    return ApiPath::segment(identifier) + QLatin1Char('/');
}

} // namespace

QString business(const QString &workspaceId)
{
    return underBusiness(workspaceId);
}

QString businessMembers(const QString &workspaceId)
{
    return underBusiness(workspaceId, QStringLiteral("members/"));
}

QString businessMember(const QString &workspaceId, const QString &memberId)
{
    return businessMembers(workspaceId) + seg(memberId);
}

QString businessMemberRole(const QString &workspaceId, const QString &memberId)
{
    // Workspace "42" and member "7" give "businesses/42/members/7/role/".
    return businessMember(workspaceId, memberId) + QStringLiteral("role/");
}

QString acceptInvitation(const QString &workspaceId)
{
    return underBusiness(workspaceId, QStringLiteral("invite/accept/"));
}

QString declineInvitation(const QString &workspaceId)
{
    return underBusiness(workspaceId, QStringLiteral("invite/decline/"));
}

QString businessAvatar(const QString &workspaceId)
{
    return underBusiness(workspaceId, QStringLiteral("avatar/"));
}

QString userLookup(const QString &identifier)
{
    // Only the value is encoded, so a "+" or "&" in it stays part of the value and cannot start
    // another parameter.
    return QStringLiteral("users/lookup/?identifier=") + ApiPath::queryComponent(identifier);
}

QString searchUsers(const QString &query)
{
    return QStringLiteral("users/?q=") + ApiPath::queryComponent(query);
}

QString walletBalance(const QString &workspaceId)
{
    return underBusiness(workspaceId, QStringLiteral("ledgora/wallet/balance/"));
}

QString walletHistory(const QString &workspaceId)
{
    return underBusiness(workspaceId, QStringLiteral("ledgora/wallet/history/"));
}

QString walletCharge(const QString &workspaceId)
{
    return underBusiness(workspaceId, QStringLiteral("ledgora/wallet/charge/"));
}

QString walletChargeInvoice(const QString &workspaceId, const QString &chargeId)
{
    return walletCharge(workspaceId) + seg(chargeId) + QStringLiteral("factor/");
}

QString walletChargeInvoiceRelative(const QString &chargeId)
{
    // Carries no workspace prefix: charge "9" gives "wallet/charge/9/factor/", where
    // walletChargeInvoice() for workspace "42" gives
    // "businesses/42/ledgora/wallet/charge/9/factor/". The two cannot be swapped under the same
    // base.
    return QStringLiteral("wallet/charge/") + seg(chargeId) + QStringLiteral("factor/");
}

QString ledgoraConnection(const QString &workspaceId)
{
    return underBusiness(workspaceId, QStringLiteral("ledgora/connection/"));
}

QString myPlan(const QString &workspaceId)
{
    return underBusiness(workspaceId, QStringLiteral("billing/my-plan/"));
}

QString subscribe(const QString &workspaceId)
{
    return underBusiness(workspaceId, QStringLiteral("billing/subscribe/"));
}

QString projects(const QString &workspaceId)
{
    return underBusiness(workspaceId, QStringLiteral("projects/"));
}

QString project(const QString &workspaceId, const QString &projectId)
{
    return projects(workspaceId) + seg(projectId);
}

QString projectSelectableMembers(const QString &workspaceId, const QString &query)
{
    const QString path = projects(workspaceId) + QStringLiteral("selectable-members/");
    // Trimming comes before the test, so a query of spaces asks for the unfiltered list, and " ann
    // " is sent as "?q=ann".
    const QString trimmed = query.trimmed();
    if (trimmed.isEmpty())
        return path;
    return path + QStringLiteral("?q=") + ApiPath::queryComponent(trimmed);
}

QString projectFiles(const QString &workspaceId, const QString &projectId)
{
    return project(workspaceId, projectId) + QStringLiteral("files/");
}

QString projectFile(const QString &workspaceId, const QString &projectId, const QString &fileId)
{
    return projectFiles(workspaceId, projectId) + seg(fileId);
}

QString projectMembers(const QString &workspaceId, const QString &projectId)
{
    return project(workspaceId, projectId) + QStringLiteral("members/");
}

QString projectMember(const QString &workspaceId, const QString &projectId, const QString &memberId)
{
    return projectMembers(workspaceId, projectId) + seg(memberId);
}

QString projectMemberRole(const QString &workspaceId, const QString &projectId,
                          const QString &memberId)
{
    // The longest chain, through projectMember(), projectMembers(), project() and projects(): ids
    // "42", "5" and "7" give "businesses/42/projects/5/members/7/role/".
    return projectMember(workspaceId, projectId, memberId) + QStringLiteral("role/");
}

} // namespace vesk::ShellApiPaths
