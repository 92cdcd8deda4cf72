#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QObject>

#include <optional>

namespace vesk {

// The rights of the current user in one workspace. Read from the workspace object and its
// "permissions" member; written back under "permissions" of the cached workspace.
struct WorkspacePermissions
{
    Q_GADGET
    Q_PROPERTY(bool canChat MEMBER canChat)
    Q_PROPERTY(bool canMail MEMBER canMail)
    Q_PROPERTY(bool canManageProjects MEMBER canManageProjects)
    Q_PROPERTY(bool canManageMembers MEMBER canManageMembers)
    Q_PROPERTY(bool canViewAnalytics MEMBER canViewAnalytics)
    Q_PROPERTY(bool canManageDepartments MEMBER canManageDepartments)
    Q_PROPERTY(bool canViewOkr MEMBER canViewOkr)
    Q_PROPERTY(bool canManageOkr MEMBER canManageOkr)
    Q_PROPERTY(bool canManageOkrPeriods MEMBER canManageOkrPeriods)
    Q_PROPERTY(bool canManageCfr MEMBER canManageCfr)
    Q_PROPERTY(bool canViewNotes MEMBER canViewNotes)
    Q_PROPERTY(bool canCreateNote MEMBER canCreateNote)
    Q_PROPERTY(bool canEditNote MEMBER canEditNote)
    Q_PROPERTY(bool canDeleteNote MEMBER canDeleteNote)
    Q_PROPERTY(bool canShareNote MEMBER canShareNote)
    Q_PROPERTY(bool canManageNoteTags MEMBER canManageNoteTags)
    Q_PROPERTY(bool canManageNoteAttachments MEMBER canManageNoteAttachments)
    Q_PROPERTY(bool canViewCrm MEMBER canViewCrm)
    Q_PROPERTY(bool canManageCrm MEMBER canManageCrm)
    Q_PROPERTY(bool canManage MEMBER canManage)

public:
    bool canChat = true;
    bool canMail = true;
    bool canManageProjects = false;
    bool canManageMembers = false;
    bool canViewAnalytics = false;
    bool canManageDepartments = false;
    bool canViewOkr = false;
    bool canManageOkr = false;
    bool canManageOkrPeriods = false;
    bool canManageCfr = false;
    bool canViewNotes = false;
    bool canCreateNote = false;
    bool canEditNote = false;
    bool canDeleteNote = false;
    bool canShareNote = false;
    bool canManageNoteTags = false;
    bool canManageNoteAttachments = false;
    bool canViewCrm = false;
    bool canManageCrm = false;
    bool canManage = false;

    // Every right (a workspace joined from an invitation, sample data).
    static WorkspacePermissions all();

    // "role" lower-cased is "owner" or "admin" (not trimmed; "manager" does not count).
    static bool ownerOrAdminOf(const QJsonObject &workspace);
    // Throws JsonTypeError when a present flag is not a bool.
    static WorkspacePermissions fromWorkspaceJson(const std::optional<QJsonObject> &permissions,
                                                  bool ownerOrAdmin, const QJsonObject &workspace);
    QJsonObject toJson() const;

    friend bool operator==(const WorkspacePermissions &, const WorkspacePermissions &) = default;
};

} // namespace vesk

Q_DECLARE_METATYPE(vesk::WorkspacePermissions)
