/*
 * Checks how projects and their members are read from the server's JSON, written back and
 * compared. Reading is lenient about missing or unreadable values, which get a fallback, a default
 * or null, but throws on a value of the wrong JSON kind. The write tests read a record, write it
 * and read it again, so they also pin down which fields are left out of the written form. Equality
 * is narrower than a comparison of every field, which matters to anyone relying on it to notice a
 * change.
 */
#include "projects/project_model.h"

#include "core/i18n/translation_service.h"
#include "core/records/json_fields.h"
#include "support/json_text.h"
#include "support/translate.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace vesk;
using vesk::test::json;
using vesk::test::translations;

namespace {

TEST(ProjectModelTest, ReadingFallsBackAndFillsDefaults)
{
    // The id comes from sub_project_id and the name from title because the usual keys are missing.
    // The workspace is the one passed in, as the JSON names none.
    const auto p = ProjectModel::fromJson(json(R"({"sub_project_id": 12, "title": "Site"})"),
                                          translations(), "w1");
    EXPECT_EQ(p.id, "12");
    EXPECT_EQ(p.name, "Site");
    EXPECT_EQ(p.workspaceId, "w1");
    EXPECT_EQ(p.status, "active");
    EXPECT_EQ(p.membersCount, 1);
    EXPECT_TRUE(p.sectionsAndWorkflowsEnabled);
    EXPECT_TRUE(p.members.isEmpty());

    // The member count never reads as zero here: with three members listed a count of 0 becomes 3,
    // and with neither a count nor a list it is 1. Both members_count and member_count are
    // understood. An inactive project without a status becomes archived, while a given status is
    // kept as it is.
    struct Case
    {
        const char *json;
        QString status;
        qint64 members;
    } cases[] = {
        {R"({"is_active": false})", "archived", 1},
        {R"({"status": "paused"})", "paused", 1},
        {R"({"members_count": 0, "members": [{"id": 1}, {"id": 2}, {"id": 3}]})", "active", 3},
        // The count is the server's, whatever the project is called.
        {R"({"name": "پروژه وسک", "members_count": 1})", "active", 1},
        {R"({"name": "پروژه وسک", "members_count": 4})", "active", 4},
        {R"({"member_count": 5})", "active", 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        const auto read = ProjectModel::fromJson(json(c.json), translations());
        EXPECT_EQ(read.status, c.status);
        EXPECT_EQ(read.membersCount, c.members);
    }
    // The status text stays "paused", yet the project is treated as archived.
    EXPECT_TRUE(
        ProjectModel::fromJson(json(R"({"status": "paused"})"), translations()).isArchived());
    // An empty name stays; it does not fall back to the title.
    EXPECT_EQ(ProjectModel::fromJson(json(R"({"name": "", "title": "T"})"), translations()).name,
              "");
}

TEST(ProjectModelTest, WrongKindsFailAndUnreadableValuesGiveNull)
{
    EXPECT_THROW(ProjectModel::fromJson(json(R"({"name": 3})"), translations()), JsonTypeError);
    EXPECT_THROW(ProjectModel::fromJson(json(R"({"is_pinned": "yes"})"), translations()),
                 JsonTypeError);
    EXPECT_THROW(ProjectModel::fromJson(json(R"({"members": [1]})"), translations()),
                 JsonTypeError);
    // These values have the right kind, strings, but cannot be used as a colour, an icon or a
    // date. They give null, and the rest of the project is still read.
    const auto p = ProjectModel::fromJson(
        json(R"({"color": "not a colour", "icon": "", "created_at": "yesterday"})"),
        translations());
    EXPECT_EQ(p.color, std::nullopt);
    EXPECT_EQ(p.icon, std::nullopt);
    EXPECT_EQ(p.createdAt, std::nullopt);
}

TEST(ProjectModelTest, WriteAndReadBack)
{
    // The colour starts with an alpha value, as Qt reads eight hex digits as alpha, red, green,
    // blue. The written form holds just the last three, hence "#FF8800" below.
    const auto p = ProjectModel::fromJson(json(R"({
        "id": "p1", "workspace_id": "w1", "name": "Site", "description": "d", "color": "#80ff8800",
        "status": "active", "file_count": 2, "progress": 0.5, "members_count": 2, "is_pinned": true,
        "is_sections_enabled": false, "created_at": "2024-01-02T03:04:05.678Z",
        "members": [{"id": "m1", "role": "guest", "full_name": "G"},
                    {"user_id": "u2", "role": "OWNER", "display_name": "O"}]})"),
                                          translations());
    const QJsonObject written = p.toJson();
    EXPECT_EQ(written["color"], "#FF8800");
    EXPECT_EQ(written["title"], written["name"]);
    // The sections switch is given as false in the input but is not part of the written form, and
    // a missing share token leaves no key at all.
    EXPECT_FALSE(written.contains("is_sections_enabled"));
    EXPECT_FALSE(written.contains("share_token"));

    const auto back = ProjectModel::fromJson(written, translations());
    EXPECT_EQ(back, p);
    // The JSON is compared as well because equality of two projects does not cover every field;
    // the pinned flag, for one, is ignored by it.
    EXPECT_EQ(back.toJson(), written);
    EXPECT_EQ(back.members[0].role, AppProjectMemberRole::member); // guests come back as members
    EXPECT_TRUE(back.members[1].isOwner);
    // After the round trip this member has no user id, although the input carried user_id "u2".
    EXPECT_EQ(back.members[1].userId, std::nullopt);

    // An empty member list and a missing colour leave their keys out instead of writing an empty
    // array or null.
    EXPECT_FALSE(ProjectModel::fromJson(json(R"({"id": "x"})"), translations())
                     .toJson()
                     .contains("members"));
    EXPECT_FALSE(
        ProjectModel::fromJson(json(R"({"id": "x"})"), translations()).toJson().contains("color"));
}

TEST(ProjectModelTest, CopiesKeepWhatIsNotGivenAndSectionsCompareByList)
{
    const auto p =
        ProjectModel::fromJson(json(R"({"id": "p", "description": "keep"})"), translations());
    EXPECT_EQ(p.copyWith({.name = QString("N")}).description, "keep");
    // The list is shared and constant, so copies of a project can hold the same sections without
    // one changing another's.
    auto sections = std::make_shared<const QList<ProjectSection>>(
        QList<ProjectSection>{ProjectSection{.id = "sec_1"}});
    const auto withSections = p.copyWith({.sections = sections});
    EXPECT_NE(withSections, p);
    // A changed pinned flag leaves two projects equal. Code that must notice such a change has to
    // compare the field itself.
    EXPECT_EQ(withSections, withSections.copyWith({.isPinned = true}));
    // Same sections in a new list: the projects differ, because the list object is compared and
    // not its content. Passing on the same pointer is what keeps them equal.
    auto sameContent = std::make_shared<const QList<ProjectSection>>(*sections);
    EXPECT_NE(withSections, p.copyWith({.sections = sameContent}));
}

TEST(ProjectMemberTest, RolesIdentityAndCurrentUser)
{
    // The member has no id of its own, so the nested user's number 42 serves as both id and user
    // id. It matches the current user's id passed last, and "ADMIN" is read as manager in spite of
    // its case.
    const auto admin = AppProjectMember::fromJson(json(R"({"role": "ADMIN", "user": {"id": 42}})"),
                                                  translations(), "42");
    EXPECT_EQ(admin.id, "42");
    EXPECT_EQ(admin.userId, "42");
    EXPECT_EQ(admin.role, AppProjectMemberRole::manager);
    EXPECT_FALSE(admin.isOwner);
    EXPECT_TRUE(admin.roleLabel.has_value());
    EXPECT_TRUE(admin.isCurrentUser);
    // An empty current-user id matches nobody.
    EXPECT_FALSE(
        AppProjectMember::fromJson(json(R"({"id": "42"})"), translations(), "").isCurrentUser);

    // The handle is trimmed, given an "@" and used where both the email and the name are missing.
    const auto handle =
        AppProjectMember::fromJson(json(R"({"username_handle": "  sara "})"), translations());
    EXPECT_EQ(handle.email, "@sara");
    EXPECT_EQ(handle.fullName, "@sara");

    struct Case
    {
        const char *role;
        bool managerOrOwner;
    } cases[] = {{"owner", true},  {"manager", true}, {"admin", true},
                 {"guest", false}, {"member", false}, {nullptr, false}};
    // A null role leaves the key out altogether, which is a different case from an unknown or
    // empty role; such a member has no manager rights.
    for (const Case &c : cases) {
        QJsonObject o;
        if (c.role)
            o.insert("role", c.role);
        EXPECT_EQ(
            isProjectManagerOrOwner(AppProjectMember::fromJson(o, translations()), translations()),
            c.managerOrOwner)
            << (c.role ? c.role : "(none)");
    }
}

} // namespace
