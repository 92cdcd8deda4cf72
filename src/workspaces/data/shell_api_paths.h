#pragma once

#include <QString>

namespace vesk {

// The REST paths of workspaces, members, invitations, users, wallets, plans and projects,
// relative to the API base. Every identifier goes in as one percent-encoded path segment and
// every query value as an encoded URI component.
namespace ShellApiPaths {

inline constexpr auto kBusinesses = "businesses/";
inline constexpr auto kInvites = "businesses/invites/";
inline constexpr auto kBillingPlans = "billing/plans/";
inline constexpr auto kProfile = "auth/profile/";

QString business(const QString &workspaceId);
QString businessMembers(const QString &workspaceId);
QString businessMember(const QString &workspaceId, const QString &memberId);
QString businessMemberRole(const QString &workspaceId, const QString &memberId);
QString acceptInvitation(const QString &workspaceId);
QString declineInvitation(const QString &workspaceId);
QString businessAvatar(const QString &workspaceId);
QString userLookup(const QString &identifier);
QString searchUsers(const QString &query);
QString walletBalance(const QString &workspaceId);
QString walletHistory(const QString &workspaceId);
QString walletCharge(const QString &workspaceId);
QString walletChargeInvoice(const QString &workspaceId, const QString &chargeId);
QString walletChargeInvoiceRelative(const QString &chargeId);
QString ledgoraConnection(const QString &workspaceId);
QString myPlan(const QString &workspaceId);
QString subscribe(const QString &workspaceId);

QString projects(const QString &workspaceId);
QString project(const QString &workspaceId, const QString &projectId);
// Without "?q=" when the trimmed query is empty.
QString projectSelectableMembers(const QString &workspaceId, const QString &query);
QString projectFiles(const QString &workspaceId, const QString &projectId);
QString projectFile(const QString &workspaceId, const QString &projectId, const QString &fileId);
QString projectMembers(const QString &workspaceId, const QString &projectId);
QString projectMember(const QString &workspaceId, const QString &projectId,
                      const QString &memberId);
QString projectMemberRole(const QString &workspaceId, const QString &projectId,
                          const QString &memberId);

} // namespace ShellApiPaths

} // namespace vesk
