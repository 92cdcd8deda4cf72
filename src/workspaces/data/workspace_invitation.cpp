/*
 * Reads an invitation from JSON and turns it into a provisional workspace that grants no manager
 * flag.
 */
#include "workspace_invitation.h"

#include "core/records/json_fields.h"
#include "core/records/record_read_hooks.h"

namespace vesk {

namespace F = JsonFields;

WorkspaceInvitation WorkspaceInvitation::fromJson(const QJsonObject &json,
                                                  const InvitationReadTexts &texts)
{
    WorkspaceInvitation i;
    i.businessId = F::text(json, QStringLiteral("business_id")).value_or(QString());
    // Equality compares id alone, so two invitations into the same workspace count as equal.
    i.id = i.businessId;
    i.businessName = F::text(json, QStringLiteral("business_name")).value_or(texts.workspace);
    i.invitedByName = F::text(json, QStringLiteral("invited_by_name")).value_or(texts.user);
    if (const auto created = F::text(json, QStringLiteral("created_at")))
        i.createdAt = F::parseDateTime(*created);
    const QString avatar =
        F::firstOf(json, {"avatar", "avatar_url", "business_avatar", "img", "icon_url"}, F::text)
            .value_or(QString());
    // Without an avatar the field stays unset, and the media hook is not asked to resolve an empty
    // path.
    if (!avatar.isEmpty())
        i.avatarUrl = recordReadHooks().mediaUrl(avatar);
    return i;
}

WorkspaceModel WorkspaceInvitation::toWorkspace() const
{
    WorkspaceModel w;
    w.id = businessId;
    w.name = businessName;
    w.avatarUrl = avatarUrl;
    // An invitation without a plan leaves the model's default plan in place.
    if (plan)
        w.plan = *plan;
    // Adds the user to the members already there: the default count of 1 gives 2.
    w.membersCount = membersCount + 1;
    w.isManager = false;
    w.permissions = WorkspacePermissions{};
    return w;
}

} // namespace vesk
