/*
 * Maps the free-text role and plan fields of a workspace record to translation keys, badge tones
 * and a show-or-hide answer. The functions keep no state and lower the letter case before
 * matching; the words may be English or Persian, and for the user role Arabic too. The plan
 * functions differ in how they match: planTierTone searches inside the name, the others compare it
 * whole.
 */
#include "workspace_captions.h"

namespace vesk::WorkspaceCaptions {

WorkspaceCaption roleLabel(const WorkspaceModel &workspace)
{
    const QString r = workspace.role.value_or(QString()).trimmed().toLower();
    const QString u = workspace.userRole.value_or(QString()).trimmed().toLower();
    const auto userRoleIs = [&](std::initializer_list<const char16_t *> names) {
        for (const char16_t *name : names)
            if (u == QString::fromUtf16(name))
                return true;
        return false;
    };
    if (workspace.isOwner() || r == QLatin1String("owner") ||
        userRoleIs({u"owner", u"مالک", u"المالك"}))
        return {QStringLiteral("workspace.members_tab.role_owner"), ColorRole::Warning};
    // Tested before the manager case, so a record with role "guest" and isManager set is still
    // captioned as guest.
    if (r == QLatin1String("guest") || userRoleIs({u"guest", u"مهمان", u"میهمان", u"ضيف"}))
        return {QStringLiteral("workspace.members_tab.role_guest"), ColorRole::Neutral};
    if (workspace.isManager || r == QLatin1String("manager") || r == QLatin1String("admin") ||
        userRoleIs({u"manager", u"admin", u"مدیر", u"المدير"}))
        return {QStringLiteral("workspace.members_tab.role_manager"), ColorRole::Success};
    return {QStringLiteral("workspace.members_tab.role_member"), ColorRole::Info};
}

QString planLabelKey(const std::optional<QString> &plan)
{
    // The whole name must match: " Pro " gives the pro key, "pro_monthly" the base key.
    const QString p = plan.value_or(QString()).trimmed().toLower();
    if (p == QStringLiteral("پیشرفته") || p == QLatin1String("pro") ||
        p == QLatin1String("advanced") || p == QStringLiteral("پرو"))
        return QStringLiteral("workspace.plan_pro");
    return QStringLiteral("workspace.plan_base");
}

ColorRole::Role planTierTone(const std::optional<QString> &plan)
{
    const QString p = plan.value_or(QString()).toLower();
    // Enterprise comes first, so a name holding both words, such as "enterprise_pro", gets Info.
    if (p.contains(QLatin1String("enterprise")) || p.contains(QStringLiteral("سازمانی")))
        return ColorRole::Info;
    // "حرفه‌ای" with its zero-width non-joiner.
    if (p.contains(QLatin1String("pro")) || p.contains(QStringLiteral("حرفه\u200cای")))
        return ColorRole::Warning;
    return ColorRole::Neutral;
}

ColorRole::Role planBadgeTone(const std::optional<QString> &plan)
{
    const QString p = plan.value_or(QString()).trimmed().toLower();
    if (p == QLatin1String("pro") || p == QLatin1String("advanced") || p == QStringLiteral("پرو") ||
        p == QStringLiteral("پیشرفته"))
        return ColorRole::Warning;
    // Base, enterprise and unset plans all end here, and so does "pro_monthly", which planTierTone
    // would give Warning.
    return ColorRole::Info;
}

bool showsPlanBadge(const std::optional<QString> &plan)
{
    // An unset or blank plan becomes empty text and shows no badge; a name that isn't listed below
    // does show one.
    const QString p = plan.value_or(QString()).trimmed().toLower();
    return !p.isEmpty() && p != QStringLiteral("پایه") && p != QLatin1String("base") &&
           p != QLatin1String("basic");
}

} // namespace vesk::WorkspaceCaptions
