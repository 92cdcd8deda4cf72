/*
 * Feeds small JSON texts through the workspace reader and checks which key wins, which default
 * fills a gap and which wrong kinds throw. Single records go through read(), while the later tests
 * build whole lists, choose the default workspace and carry a list through the disk cache. Record
 * equality looks at id and pin alone, so tests that care about other fields compare those fields
 * or the written JSON. One test installs a shared media hook and removes it straight after its
 * read.
 */
#include "workspaces/data/workspace_model.h"

#include "core/records/json_fields.h"
#include "core/records/record_read_hooks.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace vesk;

namespace {

// Text that does not parse, or is not an object, becomes an empty object here, so a typo in a
// test's JSON reads as a record of defaults instead of failing by itself.
WorkspaceModel read(const char *text)
{
    return WorkspaceModel::fromJson(QJsonDocument::fromJson(text).object());
}

TEST(WorkspaceModelTest, MinimalMapTakesEveryDefault)
{
    // The id is trimmed, and the title stands in because there is no name.
    const auto w = read(R"({"id": "  w1 ", "title": "Team"})");
    EXPECT_EQ(w.id, "w1");
    EXPECT_EQ(w.name, "Team");
    EXPECT_EQ(w.plan, "پایه");
    EXPECT_EQ(w.status, "active");
    EXPECT_TRUE(w.isActivated);
    // An unknown member count stays absent, which keeps it apart from a count of zero.
    EXPECT_EQ(w.membersCount, std::nullopt);
    EXPECT_FALSE(w.permissions.canManage);
    EXPECT_FALSE(w.isManager);
    EXPECT_EQ(w.permissions, WorkspacePermissions{});
}

TEST(WorkspaceModelTest, SynonymsRolesAndManagerFlag)
{
    // The role "manager" alone grants nothing, while can_manage or isManager also switches on
    // managing members. In the fifth row the workspace-level false beats the nested can_manage,
    // yet the nested can_manage_members still counts, so the two flags are settled separately.
    struct Case
    {
        const char *json;
        bool canManage;
        bool isManager;
        bool canManageMembers;
    } cases[] = {
        {R"({"role": "owner"})", true, true, true},
        {R"({"role": "manager"})", false, false, false},
        {R"({"can_manage": true, "is_manager": false})", true, false, true},
        {R"({"is_manager": false})", false, false, false},
        {R"({"can_manage": false, "permissions": {"can_manage": true, "can_manage_members": true}})",
         false, false, true},
        {R"({"isManager": true})", true, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        const auto w = read(c.json);
        EXPECT_EQ(w.permissions.canManage, c.canManage);
        EXPECT_EQ(w.isManager, c.isManager);
        EXPECT_EQ(w.permissions.canManageMembers, c.canManageMembers);
    }
    // A name of two spaces counts as missing, so the title "T" is used. The other keys are the
    // camel-case spellings, and the Persian role word for owner must satisfy isOwner() just as the
    // English one would.
    const auto camel = read(
        R"({"name": "  ", "title": "T", "membersCount": 4, "userRole": "مالک", "isPinned": true,
            "isDefault": true, "isActivated": false, "systemPrompt": "p", "conversationCount": 2})");
    EXPECT_EQ(camel.name, "T");
    EXPECT_EQ(camel.membersCount, 4);
    EXPECT_TRUE(camel.isOwner());
    EXPECT_TRUE(camel.isPinned && camel.isDefault && !camel.isActivated);
    EXPECT_EQ(camel.systemPrompt, "p");
    EXPECT_EQ(camel.conversationCount, 2);
    // With neither user_role nor userRole, the role stands in.
    EXPECT_EQ(read(R"({"role": "admin"})").userRole, "admin");
}

TEST(WorkspaceModelTest, PermissionPrecedence)
{
    // can_manage: the workspace level wins; every other flag: the permissions map wins.
    struct Case
    {
        // The pointer to member lets each row name the flag it checks, so the same JSON can appear
        // twice: an owner whose map turns off can_manage_projects loses that flag but keeps
        // canViewCrm from the role.
        const char *json;
        bool WorkspacePermissions::*flag;
        bool expected;
    } cases[] = {
        {R"({"can_chat": true, "permissions": {"can_chat": false}})",
         &WorkspacePermissions::canChat, false},
        {R"({"can_mail": false})", &WorkspacePermissions::canMail, false},
        {R"({"can_manage": false, "permissions": {"can_manage": true}})",
         &WorkspacePermissions::canManage, false},
        {R"({"permissions": {"can_manage": true}})", &WorkspacePermissions::canManage, true},
        {R"({"role": "owner", "permissions": {"can_manage_projects": false}})",
         &WorkspacePermissions::canManageProjects, false},
        {R"({"role": "owner", "permissions": {"can_manage_projects": false}})",
         &WorkspacePermissions::canViewCrm, true},
        // "manager" is not owner-or-admin: its owner-or-admin defaults stay off.
        {R"({"role": "manager"})", &WorkspacePermissions::canViewAnalytics, false},
        {R"({"is_manager": true})", &WorkspacePermissions::canDeleteNote, true},
        {R"({"is_manager": true})", &WorkspacePermissions::canViewNotes, false},
        {R"({"role": "ADMIN"})", &WorkspacePermissions::canShareNote, true},
        // A present null is absent: the next key decides.
        {R"({"can_manage": null, "is_manager": true})", &WorkspacePermissions::canManage, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(read(c.json).permissions.*c.flag, c.expected) << c.json;

    // "First of" stops at a present value even when it is empty; null does not stop it.
    EXPECT_EQ(read(R"({"user_role": "", "userRole": "admin"})").userRole, "");
    EXPECT_EQ(read(R"({"member_count": null, "members_count": 3})").membersCount, 3);
    // False is a present value too, so isDefault is not reached.
    EXPECT_EQ(read(R"({"is_default": false, "isDefault": true})").isDefault, false);
}

// A count sent as the text "3" is not converted but throws. A number as the name is skipped like a
// missing one, so the title "x" is taken, and a number as the avatar does not throw either.
TEST(WorkspaceModelTest, WrongKindsFailTheReadExceptForNameAndAvatar)
{
    EXPECT_THROW(read(R"({"member_count": "3"})"), JsonTypeError);
    EXPECT_THROW(read(R"({"permissions": []})"), JsonTypeError);
    EXPECT_THROW(read(R"({"is_pinned": "true"})"), JsonTypeError);
    EXPECT_EQ(read(R"({"name": 5, "title": "x", "avatar_url": 3})").name, "x");
}

TEST(WorkspaceModelTest, AvatarsAreResolvedAndTheCacheFormRoundTrips)
{
    // Stands in for the resolver of media paths: full addresses pass through and anything else
    // gets the host in front.
    recordReadHooks().resolveMediaUrl = [](const QString &p) {
        return p.startsWith("http") ? p : "https://api.example.org" + p;
    };
    // The empty avatar_url does not end the search for an avatar, unlike an empty user_role: the
    // path under "avatar" is taken and then resolved.
    const auto w = read(R"({"id": "w", "avatar_url": "", "avatar": "/media/a.png", "role": "Owner",
        "plan": "pro", "member_count": 3, "created_at": "2024-05-01T10:20:30.123Z", "is_pinned": true})");
    // The hook is shared by all reads, so it goes as soon as the read is done; the second read
    // further down then works on an address that is already complete.
    recordReadHooks().resolveMediaUrl = nullptr;
    EXPECT_EQ(w.avatarUrl, "https://api.example.org/media/a.png");
    EXPECT_FALSE(w.isBasePlan());

    // Some values are written under two keys. The absent instructions must be written as an
    // explicit null, since isNull() is false for a key that is not there.
    const QJsonObject json = w.toJson();
    EXPECT_EQ(json["title"], json["name"]);
    EXPECT_EQ(json["img"], json["avatar_url"]);
    EXPECT_TRUE(json["instructions"].isNull());
    const auto back = WorkspaceModel::fromJson(json);
    // Compares the JSON, because comparing the records would pass on a matching id and pin
    // whatever else was lost.
    EXPECT_EQ(back.toJson(), json);
    EXPECT_EQ(back.createdAt, w.createdAt);
}

TEST(WorkspaceModelTest, EqualityIsIdAndPin)
{
    // The names differ and the records are still equal, so == cannot be used to notice an edit to
    // anything but the pin.
    const auto w = read(R"({"id": "w", "name": "A"})");
    EXPECT_EQ(w, read(R"({"id": "w", "name": "B"})"));
    EXPECT_NE(w, w.copyWith({.isPinned = true}));
    // The trailing space does not stop "basic " from counting as the base plan.
    EXPECT_EQ(w.copyWith({.plan = QString("basic ")}).isBasePlan(), true);
}

} // namespace

#include "core/logging/app_logger.h"
#include "core/storage/local_cache_service.h"
#include "support/temp_home.h"

namespace {

TEST(WorkspaceListTest, FirstWorkspaceBecomesDefaultOnlyWhenNoneIs)
{
    const auto objects = [](const char *text) {
        QList<QJsonObject> list;
        for (const QJsonValue &v : QJsonDocument::fromJson(text).array())
            list.append(v.toObject());
        return list;
    };
    // The explicit false on "a" does not keep it from being chosen: with no default in the list,
    // the first entry is made one.
    auto none =
        workspacesWithDefault(objects(R"([{"id": "a", "is_default": false}, {"id": "b"}])"));
    EXPECT_TRUE(none[0].isDefault);
    EXPECT_FALSE(none[1].isDefault);
    // The null on "b" counts as nothing and "c" holds a real true, so "a" is left alone.
    auto third = workspacesWithDefault(objects(
        R"([{"id": "a"}, {"id": "b", "is_default": null}, {"id": "c", "is_default": true}])"));
    EXPECT_FALSE(third[0].isDefault);
    EXPECT_TRUE(third[2].isDefault);

    // Only the JSON value true counts.
    for (const char *text : {R"({"is_default": "true"})", R"({"is_default": 1})", R"({})"})
        EXPECT_FALSE(isDefaultWorkspaceJson(QJsonDocument::fromJson(text).object())) << text;
}

TEST(WorkspaceListTest, ADefaultFlagOfAnotherKindNeitherCountsNorFailsTheList)
{
    // A server that sends the flag as text used to cost the user the whole list.
    QList<QJsonObject> objects;
    for (const char *text :
         {R"({"id": "a", "is_default": "true"})", R"({"id": "b", "isDefault": 1})",
          R"({"id": "c", "is_default": "false", "isDefault": true})"})
        objects.append(QJsonDocument::fromJson(text).object());
    const QList<WorkspaceModel> list = workspacesWithDefault(objects);
    ASSERT_EQ(list.size(), 3);
    // None of the three rows has a true under its deciding key, so the list counts as having no
    // default and the first entry gets the flag.
    EXPECT_TRUE(list[0].isDefault);
    EXPECT_FALSE(list[1].isDefault);
    // The first present key decides; a text there is not true.
    EXPECT_FALSE(list[2].isDefault);
}

TEST(WorkspaceListTest, CachedListReadsBackAsRecords)
{
    // Declared before the logger and both caches, so it is destroyed after them.
    test::TempHome home;
    const auto logger = AppLogger::create();
    LocalCacheService cache(logger);
    saveWorkspaceModels(cache, {read(R"({"id": "w1", "is_pinned": true})")});
    // What the quit sequence does before a restart: the queued write reaches the disk.
    ASSERT_TRUE(cache.waitForPendingWork(QDeadlineTimer(10000)));
    // A second service plays the restarted app, so the list has to come from what the first one
    // wrote.
    LocalCacheService restarted(logger);
    const auto list = cachedWorkspaceModels(restarted);
    ASSERT_TRUE(list.has_value());
    // Equality covers id and pin, so these are the two values shown to survive the trip.
    EXPECT_EQ(list->first(), read(R"({"id": "w1", "is_pinned": true})"));
}

} // namespace
