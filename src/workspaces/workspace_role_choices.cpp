/*
 * Gives the role dropdown its caption keys, icons and trigger sizes. Roles arrive as plain ints,
 * and roleOf turns them into the member enum for both lookups, so caption and icon agree on what
 * an unknown number means.
 */
#include "workspaces/workspace_role_choices.h"

namespace vesk {

namespace {

AppWorkspaceMemberRole roleOf(int role)
{
    switch (role) {
    case WorkspaceRoleChoices::Manager:
        return AppWorkspaceMemberRole::manager;
    case WorkspaceRoleChoices::Guest:
        return AppWorkspaceMemberRole::guest;
    // Covers Member and any number outside the enum, so -1 gets the member caption and icon.
    default:
        return AppWorkspaceMemberRole::member;
    }
}

} // namespace

QString WorkspaceRoleChoices::labelKey(int role) const
{
    return workspaceMemberRoleLabelKey(roleOf(role));
}

QString WorkspaceRoleChoices::iconAsset(int role) const
{
    switch (roleOf(role)) {
    case AppWorkspaceMemberRole::manager:
        return QStringLiteral("assets/icons/common/ticket_star_outline.svg");
    case AppWorkspaceMemberRole::guest:
        return QStringLiteral("assets/icons/common/user_circle_outline.svg");
    case AppWorkspaceMemberRole::member:
        break;
    }
    return QStringLiteral("assets/icons/common/users_outline.svg");
}

WorkspaceRoleTriggerLook WorkspaceRoleChoices::triggerLook(qreal height) const
{
    WorkspaceRoleTriggerLook look;
    // A height of 26 is compact, 26.5 is not. Compact text takes 10 × 1.4 = 14 a line, against
    // about 16 (12 × 1.3333) with the defaults.
    look.compact = height <= 26;
    if (look.compact) {
        look.horizontalPadding = 8;
        look.fontSize = 10;
        look.lineHeight = 1.4;
        look.arrowSize = 9;
    }
    return look;
}

} // namespace vesk
