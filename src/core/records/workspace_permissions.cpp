/*
 * Turns a workspace's JSON into a set of rights and back, driven by one table that ties a JSON key
 * to a member and to the rule used when the JSON is silent. Reading settles canManage first,
 * because many rows fall back to it, then walks the table; writing walks the same table and adds
 * can_manage at the end. A new right needs both a member and a row here, or it is neither read,
 * written nor granted by all().
 */
#include "workspace_permissions.h"

#include "json_fields.h"

#include <array>

namespace vesk {

namespace {

// Picks the value a flag takes when neither the permissions object nor the workspace carries its
// key.
enum class Default
{
    True,
    // Follows canManage as already resolved, not the raw role.
    Manage,
    OwnerOrAdmin
};

struct Flag
{
    const char *key;
    bool WorkspacePermissions::*field;
    Default fallback;
};

// In the order of the written JSON.
const std::array<Flag, 19> kFlags = {{
    {"can_chat", &WorkspacePermissions::canChat, Default::True},
    {"can_manage_projects", &WorkspacePermissions::canManageProjects, Default::Manage},
    {"can_manage_members", &WorkspacePermissions::canManageMembers, Default::Manage},
    {"can_view_analytics", &WorkspacePermissions::canViewAnalytics, Default::OwnerOrAdmin},
    {"can_manage_departments", &WorkspacePermissions::canManageDepartments, Default::Manage},
    {"can_view_okr", &WorkspacePermissions::canViewOkr, Default::OwnerOrAdmin},
    {"can_manage_okr", &WorkspacePermissions::canManageOkr, Default::Manage},
    {"can_manage_okr_periods", &WorkspacePermissions::canManageOkrPeriods, Default::Manage},
    {"can_manage_cfr", &WorkspacePermissions::canManageCfr, Default::OwnerOrAdmin},
    {"can_view_notes", &WorkspacePermissions::canViewNotes, Default::OwnerOrAdmin},
    {"can_create_note", &WorkspacePermissions::canCreateNote, Default::OwnerOrAdmin},
    {"can_edit_note", &WorkspacePermissions::canEditNote, Default::OwnerOrAdmin},
    {"can_delete_note", &WorkspacePermissions::canDeleteNote, Default::Manage},
    {"can_share_note", &WorkspacePermissions::canShareNote, Default::OwnerOrAdmin},
    {"can_manage_note_tags", &WorkspacePermissions::canManageNoteTags, Default::Manage},
    {"can_manage_note_attachments", &WorkspacePermissions::canManageNoteAttachments,
     Default::OwnerOrAdmin},
    {"can_view_crm", &WorkspacePermissions::canViewCrm, Default::OwnerOrAdmin},
    {"can_manage_crm", &WorkspacePermissions::canManageCrm, Default::Manage},
    {"can_mail", &WorkspacePermissions::canMail, Default::True},
}};

} // namespace

WorkspacePermissions WorkspacePermissions::all()
{
    // canManage has no row in the table, so it is set by hand.
    WorkspacePermissions p;
    p.canManage = true;
    for (const Flag &flag : kFlags)
        p.*(flag.field) = true;
    return p;
}

bool WorkspacePermissions::ownerOrAdminOf(const QJsonObject &workspace)
{
    const auto role = JsonFields::text(workspace, QStringLiteral("role"));
    if (!role)
        return false;
    const QString lower = role->toLower();
    return lower == QLatin1String("owner") || lower == QLatin1String("admin");
}

WorkspacePermissions
WorkspacePermissions::fromWorkspaceJson(const std::optional<QJsonObject> &permissions,
                                        bool ownerOrAdmin, const QJsonObject &workspace)
{
    const QJsonObject perms = permissions.value_or(QJsonObject{});
    WorkspacePermissions p;
    // The workspace's own word on managing wins over the permissions object for this flag.
    std::optional<bool> manage = JsonFields::firstOf(
        workspace, {"can_manage", "is_manager", "isManager"}, JsonFields::boolean);
    // An explicit false from the workspace also counts as an answer and stops the search here.
    if (!manage)
        manage = JsonFields::boolean(perms, QStringLiteral("can_manage"));
    p.canManage = manage.value_or(ownerOrAdmin);

    // These flags look in the opposite order to canManage: permissions first, then the workspace.
    for (const Flag &flag : kFlags) {
        const QString key = QString::fromLatin1(flag.key);
        std::optional<bool> value = JsonFields::boolean(perms, key);
        if (!value)
            value = JsonFields::boolean(workspace, key);
        bool fallback = true;
        switch (flag.fallback) {
        case Default::True:
            fallback = true;
            break;
        case Default::Manage:
            fallback = p.canManage;
            break;
        case Default::OwnerOrAdmin:
            fallback = ownerOrAdmin;
            break;
        }
        // With ownerOrAdmin false, is_manager true and no other keys, canManage is true, so
        // can_manage_crm becomes true while can_view_crm stays false.
        p.*(flag.field) = value.value_or(fallback);
    }
    return p;
}

// Writes each flag explicitly, false ones included, so reading the result back as the permissions
// object needs no fallbacks.
QJsonObject WorkspacePermissions::toJson() const
{
    QJsonObject json;
    for (const Flag &flag : kFlags)
        json.insert(QString::fromLatin1(flag.key), this->*(flag.field));
    json.insert(QStringLiteral("can_manage"), canManage);
    return json;
}

} // namespace vesk
