#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

namespace vesk::dev {

// The demo account's side of the workspace API, in memory: workspaces with their members,
// projects with theirs and their files, pending invitations, the people directory, wallets
// with their history and charges, accounting connections, the plan catalogue and each
// workspace's plan. Records are kept in the server's own wire form.
struct WorkspaceStore
{
    // The demo user (the one "auth/" signs in with the demo phone).
    static constexpr auto kDemoUserId = "7d0c3c52-1f5e-4d43-9a8c-2a1c0f1e9b01";
    // The demo user's own workspace, with a Persian name.
    static constexpr auto kOwnWorkspaceId = "5b3f0a1e-6c2d-4e8f-9a7b-1c2d3e4f5a6b";
    // A workspace where the demo user is a plain member.
    static constexpr auto kMemberWorkspaceId = "8e1d2c3b-4a5f-4678-9abc-def012345678";
    // The workspace whose invitation is pending.
    static constexpr auto kInvitingWorkspaceId = "2f4e6d8c-0b1a-4c3e-8d5f-7a9b1c3d5e7f";
    // People of the directory.
    static constexpr auto kRezaId = "a1b2c3d4-0000-4000-8000-000000000001";
    static constexpr auto kMaryamId = "a1b2c3d4-0000-4000-8000-000000000002";
    static constexpr auto kOmidId = "a1b2c3d4-0000-4000-8000-000000000003";
    static constexpr auto kRezvanId = "a1b2c3d4-0000-4000-8000-000000000004";
    // Stored with the country code ("+98…") where the others have the leading zero.
    static constexpr auto kNimaId = "a1b2c3d4-0000-4000-8000-000000000005";
    // Projects of the demo user's workspace: one with open tasks, which the server refuses
    // to delete until it is archived.
    static constexpr auto kWebsiteProjectId = "c0ffee00-1111-4111-8111-000000000001";
    static constexpr auto kAppProjectId = "c0ffee00-1111-4111-8111-000000000002";
    static constexpr auto kResearchProjectId = "c0ffee00-1111-4111-8111-000000000003";

    static WorkspaceStore demo();

    // Workspace records without the caller's role; keyed by id, in list order.
    QList<QJsonObject> workspaces;
    // Workspace id -> membership entries ({"id", "user_id", "role", "status", "created_at",
    // "user": person}).
    QHash<QString, QList<QJsonObject>> members;
    QList<QJsonObject> invites;
    QList<QJsonObject> people;
    // Workspace id -> projects; project id -> its members and files.
    QHash<QString, QList<QJsonObject>> projects;
    QHash<QString, QList<QJsonObject>> projectMembers;
    QHash<QString, QList<QJsonObject>> projectFiles;
    // Projects the server refuses to delete until they are archived.
    QSet<QString> projectsWithOpenTasks;
    // Workspaces whose file storage is full (uploads answer 402).
    QSet<QString> storageFull;
    QHash<QString, qint64> balances;
    QHash<QString, QList<QJsonObject>> histories;
    // Charge id -> charge, with the workspace under "business_id".
    QHash<QString, QJsonObject> charges;
    QHash<QString, QJsonObject> connections;
    QList<QJsonObject> plans;
    // Workspace id -> plan code.
    QHash<QString, QString> subscriptions;

    QJsonObject *workspace(const QString &id);
    QJsonObject *membershipOf(const QString &workspaceId, const QString &userId);
    // The role of the user in the workspace ("owner", "admin", "member", "guest"), or empty.
    QString roleOf(const QString &workspaceId, const QString &userId) const;
    QJsonObject *person(const QString &userId);
    QJsonObject *project(const QString &projectId, QString *workspaceId = nullptr);
    // The record as the user sees it: role, rights and member count filled in.
    QJsonObject workspaceFor(const QString &workspaceId, const QString &userId) const;
    // A pending charge becomes paid: the amount reaches the balance and the history.
    void payCharge(const QString &chargeId);
    // What the payment page does with a pending charge: "paid" pays it, "failed" and
    // "cancelled" end it unpaid, anything else leaves it pending. False for an unknown charge.
    bool settleCharge(const QString &chargeId, const QString &status);
};

} // namespace vesk::dev
