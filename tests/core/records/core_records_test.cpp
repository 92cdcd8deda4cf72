#include "core/records/color_hex.h"
#include "core/records/json_fields.h"
#include "core/records/user_profile.h"
#include "core/records/workspace_permissions.h"
#include "support/json_text.h"

#include <gtest/gtest.h>

using namespace vesk;
using vesk::test::json;

namespace {

WorkspacePermissions read(const char *workspaceText)
{
    const QJsonObject workspace = json(workspaceText);
    const QJsonValue perms = workspace.value("permissions");
    return WorkspacePermissions::fromWorkspaceJson(
        perms.isObject() ? std::optional(perms.toObject()) : std::nullopt,
        WorkspacePermissions::ownerOrAdminOf(workspace), workspace);
}

TEST(CoreRecordsTest, ColorToHex)
{
    EXPECT_EQ(colorToHex(QColor(255, 0, 0)), "#FF0000");
    EXPECT_EQ(colorToHex(QColor::fromRgba(0x8000000A)), "#00000A");
    EXPECT_EQ(colorToHex(QColor(0xab, 0xcd, 0xef)), "#ABCDEF");
    EXPECT_EQ(colorToHex(std::nullopt), std::nullopt);
}

TEST(CoreRecordsTest, UserProfilesAreTheSameUserByIdAlone)
{
    UserProfile a{.id = "u1", .displayName = "Sara"};
    UserProfile b{.id = "u1", .displayName = "Sara Ahmadi", .email = "s@example.org"};
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    b.id = "u2";
    EXPECT_NE(a, b);
}

TEST(CoreRecordsTest, PermissionFlagsFollowRoleManagerAndBothSources)
{
    const auto all = WorkspacePermissions::all();
    WorkspacePermissions memberDefaults; // chat and mail only

    EXPECT_EQ(read(R"({"role": "Owner"})"), all);
    EXPECT_EQ(read(R"({"role": "ADMIN"})"), all);
    EXPECT_EQ(read(R"({"role": "member"})"), memberDefaults);
    EXPECT_EQ(read(R"({"role": "manager"})"), memberDefaults);

    // A manager by flag gets the manage-type rights but not the owner-or-admin ones.
    const auto manager = read(R"({"role": "member", "is_manager": true})");
    EXPECT_TRUE(manager.canManage);
    EXPECT_TRUE(manager.canManageProjects && manager.canManageMembers && manager.canDeleteNote &&
                manager.canManageCrm && manager.canManageOkrPeriods);
    EXPECT_FALSE(manager.canViewAnalytics || manager.canViewNotes || manager.canManageCfr ||
                 manager.canViewCrm);

    auto ownerWithout = all;
    ownerWithout.canManageProjects = false;
    EXPECT_EQ(read(R"({"role": "owner", "permissions": {"can_manage_projects": false}})"),
              ownerWithout);

    // "can_manage": the workspace wins; every other key: the permissions object wins.
    const auto mixed = read(R"({"can_manage": false, "can_chat": true,
        "permissions": {"can_manage": true, "can_manage_members": true, "can_chat": false}})");
    EXPECT_FALSE(mixed.canManage);
    EXPECT_TRUE(mixed.canManageMembers);
    EXPECT_FALSE(mixed.canChat);
    EXPECT_FALSE(mixed.canManageProjects);
}

TEST(CoreRecordsTest, PermissionsRoundTripAndRejectNonBooleans)
{
    auto p = read(R"({"role": "member", "permissions": {"can_view_crm": true}})");
    const QJsonObject written = p.toJson();
    EXPECT_EQ(written.size(), 20);
    EXPECT_EQ(WorkspacePermissions::fromWorkspaceJson(written, false, {}), p);

    EXPECT_THROW(read(R"({"permissions": {"can_chat": "yes"}})"), JsonTypeError);
    EXPECT_THROW(read(R"({"is_manager": 1})"), JsonTypeError);
    // null counts as absent.
    EXPECT_EQ(read(R"({"role": "owner", "can_manage": null})"), WorkspacePermissions::all());
}

} // namespace
