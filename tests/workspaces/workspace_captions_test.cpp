#include "workspaces/workspace_captions.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace vesk;

namespace {

WorkspaceModel read(const char *text)
{
    return WorkspaceModel::fromJson(QJsonDocument::fromJson(text).object());
}

TEST(WorkspaceCaptionsTest, RoleCaptionsFollowTheirPrecedence)
{
    struct Case
    {
        const char *json;
        const char *key;
        ColorRole::Role tone;
    } cases[] = {
        {R"({"user_role": "المالك", "is_manager": true, "can_manage": true})",
         "workspace.members_tab.role_owner", ColorRole::Warning},
        // Guest outranks the manager flag.
        {R"({"role": "guest", "can_manage": true})", "workspace.members_tab.role_guest",
         ColorRole::Neutral},
        {R"({"user_role": "میهمان"})", "workspace.members_tab.role_guest", ColorRole::Neutral},
        {R"({"role": " Manager "})", "workspace.members_tab.role_manager", ColorRole::Success},
        {R"({"can_manage": true})", "workspace.members_tab.role_manager", ColorRole::Success},
        {R"({"user_role": "مدیر"})", "workspace.members_tab.role_manager", ColorRole::Success},
        {R"({"role": "member"})", "workspace.members_tab.role_member", ColorRole::Info},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WorkspaceCaptions::roleLabel(read(c.json)),
                  (WorkspaceCaption{QString::fromLatin1(c.key), c.tone}))
            << c.json;
}

TEST(WorkspaceCaptionsTest, PlanCaptionsAndTones)
{
    struct Case
    {
        std::optional<QString> plan;
        const char *key;
        ColorRole::Role tone;
    } cases[] = {
        {std::nullopt, "workspace.plan_base", ColorRole::Neutral},
        {QStringLiteral(" PRO "), "workspace.plan_pro", ColorRole::Warning},
        {QStringLiteral("پیشرفته"), "workspace.plan_pro", ColorRole::Neutral},
        {QStringLiteral("pro_monthly"), "workspace.plan_base", ColorRole::Warning},
        {QStringLiteral("enterprise"), "workspace.plan_base", ColorRole::Info},
        {QStringLiteral("طرح حرفه\u200cای"), "workspace.plan_base", ColorRole::Warning},
        {QStringLiteral("base"), "workspace.plan_base", ColorRole::Neutral},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.plan.value_or("<none>").toStdString());
        EXPECT_EQ(WorkspaceCaptions::planLabelKey(c.plan), QString::fromLatin1(c.key));
        EXPECT_EQ(WorkspaceCaptions::planTierTone(c.plan), c.tone);
    }
}

// The tone of a plan badge (the profile's active workspace, the switcher's rows): the pro
// plans in their two languages warn, everything else informs.
TEST(WorkspaceCaptionsTest, PlanBadgeTonesByTheirText)
{
    const struct
    {
        std::optional<QString> plan;
        ColorRole::Role tone;
    } cases[] = {
        {std::nullopt, ColorRole::Info},
        {QStringLiteral(" Pro "), ColorRole::Warning},
        {QStringLiteral("ADVANCED"), ColorRole::Warning},
        {QStringLiteral("پرو"), ColorRole::Warning},
        {QStringLiteral(" پیشرفته "), ColorRole::Warning},
        {QStringLiteral("pro_monthly"), ColorRole::Info},
        {QStringLiteral("پایه"), ColorRole::Info},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WorkspaceCaptions::planBadgeTone(c.plan), c.tone)
            << c.plan.value_or("<none>").toStdString();
}

} // namespace
