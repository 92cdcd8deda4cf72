#include "core/records/color_hex.h"
#include "core/records/json_fields.h"
#include "core/records/user_profile.h"
#include "core/records/workspace_permissions.h"
#include "support/json_text.h"

#include <QtNumeric>

#include <gtest/gtest.h>

#include <limits>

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

// Numbers from the server or a cache file reach a whole number only through checks: a value a
// cast would turn into undefined behaviour (past 64 bits, an infinity, NaN) is no number, a
// fraction is cut towards zero where a count is read and refused where an exact one is.
TEST(CoreRecordsTest, NumbersBecomeWholeNumbersOnlyWithinRange)
{
    using Whole = std::optional<qint64>;
    const Whole none;
    struct Case
    {
        const char *name;
        QJsonValue value;
        Whole integer; // JsonFields::integer, the count readers
        Whole whole;   // JsonFields::wholeNumber, numbers or digits
        Whole exact;   // JsonFields::exactInteger, identifiers
        std::optional<double> real;
    } cases[] = {
        {"whole", 42, 42, 42, 42, 42.0},
        {"fraction", 2.9, 2, 2, none, 2.9},
        {"negative fraction", -2.9, -2, -2, none, -2.9},
        {"largest in range", 9.2e18, Whole(9200000000000000000LL), Whole(9200000000000000000LL),
         Whole(9200000000000000000LL), 9.2e18},
        {"2^63", 9223372036854775808.0, none, none, none, 9223372036854775808.0},
        {"huge", 1e300, none, none, none, 1e300},
        {"negative huge", -1e300, none, none, none, -1e300},
        {"infinity", qInf(), none, none, none, std::nullopt},
        {"negative infinity", -qInf(), none, none, none, std::nullopt},
        {"NaN", qQNaN(), none, none, none, std::nullopt},
        {"null", QJsonValue(QJsonValue::Null), none, none, none, std::nullopt},
    };
    for (const Case &c : cases) {
        const QJsonObject object{{"n", c.value}};
        EXPECT_EQ(JsonFields::integer(object, "n"), c.integer) << c.name;
        EXPECT_EQ(JsonFields::wholeNumber(object, "n"), c.whole) << c.name;
        if (c.value.isDouble()) {
            EXPECT_EQ(JsonFields::exactInteger(c.value.toDouble()), c.exact) << c.name;
        }
        EXPECT_EQ(JsonFields::realNumber(object, "n"), c.real) << c.name;
    }

    // A number past the range in JSON text, as the parser hands it over.
    const QJsonObject parsed = json(R"({"n": 1e300, "m": -123456789012345678901234567890})");
    EXPECT_EQ(JsonFields::integer(parsed, "n"), none);
    EXPECT_EQ(JsonFields::integer(parsed, "m"), none);

    // Text is another kind for a count, and digits for a whole number.
    const QJsonObject text = json(R"({"n": "12", "huge": "99999999999999999999"})");
    EXPECT_THROW(JsonFields::integer(text, "n"), JsonTypeError);
    EXPECT_EQ(JsonFields::wholeNumber(text, "n"), 12);
    EXPECT_EQ(JsonFields::wholeNumber(text, "huge"), none);

    // Amounts that must show as something are held at the range's ends.
    EXPECT_EQ(JsonFields::saturatedInteger(1e300), std::numeric_limits<qint64>::max());
    EXPECT_EQ(JsonFields::saturatedInteger(-1e300), std::numeric_limits<qint64>::min());
    EXPECT_EQ(JsonFields::saturatedInteger(qQNaN()), 0);
    EXPECT_EQ(JsonFields::saturatedInteger(-7.5), -7);

    // Identifiers as text: digits for a whole number, the number itself otherwise.
    EXPECT_EQ(JsonFields::numberText(42), "42");
    EXPECT_EQ(JsonFields::numberText(2.5), "2.5");
    EXPECT_EQ(JsonFields::numberText(1e300), "1e+300");
}

} // namespace
