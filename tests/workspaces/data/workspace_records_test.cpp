/*
 * Checks how three records are read from server JSON: a workspace member, a person found by
 * lookup, and an invitation. Members have two readers, one for membership entries, which is told
 * who is signed in, and one for the list that comes back on creation, which is not. Fallback words
 * are passed in by the caller, so the tests use marker texts that cannot be mistaken for data. The
 * last test also turns an invitation into a workspace and checks how few rights it starts with.
 */
#include "workspaces/data/user_lookup_result.h"
#include "workspaces/data/workspace_invitation.h"
#include "workspaces/data/workspace_member.h"

#include "core/records/json_fields.h"
#include "core/records/record_read_hooks.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace vesk;

namespace {

// Anything that is not a JSON object comes back as an empty one.
QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(text).object();
}

// Marker words: seeing "USER" or "JUST_NOW" in a result shows that a fallback was used and not a
// value from the JSON.
const MemberReadTexts kTexts{QStringLiteral("USER"), QStringLiteral("JUST_NOW")};

// Without a second argument the reader gets an empty signed-in user.
WorkspaceMember membership(const char *text, const MemberReadUser &user = {})
{
    return WorkspaceMember::fromMembershipJson(json(text), user, kTexts);
}

TEST(WorkspaceMemberTest, MembershipNamesStopAtTheFirstPresentKey)
{
    // Name parts may come from different levels: "Ali" from the entry and "Rad" from the person
    // join to "Ali Rad". The contact line passes over an empty identifier and takes the phone, and
    // without any name that contact line is also shown as the name.
    struct Case
    {
        const char *json;
        QString name;
        QString identifier;
    } cases[] = {
        // A blank last name is left out of the joined name.
        {R"({"user": {"first_name": "Sara", "last_name": "  "}})", "Sara", ""},
        // A present display name, even empty, ends the search: the first name is not used.
        {R"({"user": {"display_name": "", "first_name": "Sara"}})", "USER", ""},
        // Only a handle: it becomes the contact line and, with no name, the name.
        {R"({"username_handle": "sara"})", "@sara", "@sara"},
        {R"({"user": {"username_handle": "@sara"}, "email": "s@x.org"})", "s@x.org", "s@x.org"},
        // The person's keys win over the entry's.
        {R"({"user": {"full_name": " Reza "}, "display_name": "Entry"})", "Reza", ""},
        {R"({"first_name": "Ali", "user": {"last_name": "Rad"}})", "Ali Rad", ""},
        {R"({"phone": "0912", "identifier": ""})", "0912", "0912"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        const WorkspaceMember m = membership(c.json);
        EXPECT_EQ(m.name, c.name);
        EXPECT_EQ(m.identifier, c.identifier);
    }
}

TEST(WorkspaceMemberTest, RolesOwnersTitlesAndTheCurrentUser)
{
    // Role words match in any case but are not trimmed, so "owner " falls back to member. Owner
    // and admin both become the manager role, and the owner flag is separate: is_owner set to true
    // leaves the role at member. The text "true" for is_owner is ignored, not an error.
    struct Case
    {
        const char *json;
        AppWorkspaceMemberRole role;
        bool owner;
    } cases[] = {
        {R"({"role": "ADMIN"})", AppWorkspaceMemberRole::manager, false},
        {R"({"role": "owner "})", AppWorkspaceMemberRole::member, false},
        {R"({"role": "Owner"})", AppWorkspaceMemberRole::manager, true},
        {R"({"user": {"role": "guest"}})", AppWorkspaceMemberRole::guest, false},
        {R"({"role": "member", "user": {"role": "guest"}})", AppWorkspaceMemberRole::member, false},
        {R"({"is_owner": true})", AppWorkspaceMemberRole::member, true},
        {R"({"user": {"is_owner": "true"}})", AppWorkspaceMemberRole::member, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        const WorkspaceMember m = membership(c.json);
        EXPECT_EQ(m.role, c.role);
        EXPECT_EQ(m.isOwner, c.owner);
    }

    // A title such as "auto_4" is not shown, and it still ends the search, so the name "x" is not
    // used instead.
    EXPECT_EQ(membership(R"({"custom_role": {"title": "auto_4", "name": "x"}})").roleTitle,
              std::nullopt);
    EXPECT_EQ(membership(R"({"custom_role": {"name": "  Designer "}})").roleTitle, "Designer");
    // A custom role sent as plain text is ignored without throwing.
    EXPECT_EQ(membership(R"({"custom_role": "Designer"})").roleTitle, std::nullopt);

    // One match out of id, email or handle is enough to recognise the signed-in user, and email
    // and handle ignore case.
    const MemberReadUser me{"u1", "me@x.org", "sara"};
    EXPECT_TRUE(membership(R"({"user_id": "u1"})", me).isCurrentUser);
    EXPECT_TRUE(membership(R"({"email": "ME@x.org"})", me).isCurrentUser);
    EXPECT_TRUE(membership(R"({"username_handle": "Sara"})", me).isCurrentUser);
    EXPECT_FALSE(membership(R"({"id": "u2", "email": "other@x.org"})", me).isCurrentUser);
    // An empty signed-in id matches no row without an id.
    EXPECT_FALSE(membership(R"({"name": "x"})", MemberReadUser{}).isCurrentUser);

    // The entry's id and the person's id are kept apart, and the number 7 is accepted as an id and
    // stored as text.
    const WorkspaceMember ids =
        membership(R"({"id": 7, "user": {"id": "p9"}, "status": "REMOVED"})");
    EXPECT_EQ(ids.id, "7");
    EXPECT_EQ(ids.userId, "p9");
    EXPECT_TRUE(ids.isRemoved());
    EXPECT_EQ(membership(R"({"status": "Invited"})").isPending(), true);
    EXPECT_EQ(membership("{}").joinedAt, "");
}

TEST(WorkspaceMemberTest, CreatedListReaderAndWrongKinds)
{
    // With no id the user_id fills in, and the trimmed identifier serves as the name. This reader
    // is given no signed-in user, yet the owner's row comes out as the current one.
    const WorkspaceMember creator = WorkspaceMember::fromJson(
        json(R"({"user_id": 5, "identifier": " @sara ", "role": "owner", "online": true})"),
        kTexts);
    EXPECT_EQ(creator.id, "5");
    EXPECT_EQ(creator.name, "@sara");
    EXPECT_TRUE(creator.isOwner);
    EXPECT_TRUE(creator.isCurrentUser);
    EXPECT_TRUE(creator.isOnline);
    // Here a missing join date becomes the fallback text, while the membership reader leaves it
    // empty.
    EXPECT_EQ(creator.joinedAt, "JUST_NOW");
    EXPECT_EQ(WorkspaceMember::fromJson(json("{}"), kTexts).name, "USER");

    // Both readers must throw on the same wrong kinds, so each text is tried on both.
    for (const char *text : {R"({"role": 3})", R"({"full_name": true})", R"({"online": "yes"})"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(WorkspaceMember::fromJson(json(text), kTexts), JsonTypeError);
        EXPECT_THROW(membership(text), JsonTypeError);
    }
    // A date that does not parse is absent, never a failure.
    EXPECT_EQ(membership(R"({"last_seen_at": "yesterday"})").lastSeenAt, std::nullopt);
}

TEST(UserLookupResultTest, NamesHandlesAndExactMatches)
{
    const UserLookupResult sara = UserLookupResult::fromJson(
        json(R"({"id": "u1", "identifier": "09120000001", "full_name": "  Sara A ",
                 "username_handle": "sara", "phone": "09120000001", "email": "Sara@Example.com"})"));
    EXPECT_EQ(sara.displayName(), "Sara A");
    EXPECT_EQ(sara.handle(), "@sara");
    // The JSON says nothing about hiding the phone, so the default is hidden, even though a phone
    // was sent.
    EXPECT_TRUE(sara.phoneHidden);
    // With no full name the handle is shown with its @. With no handle the trimmed identifier
    // takes its place.
    EXPECT_EQ(UserLookupResult::fromJson(json(R"({"username_handle": "x"})")).displayName(), "@x");
    EXPECT_EQ(UserLookupResult::fromJson(json(R"({"identifier": " @id "})")).handle(), "@id");
    EXPECT_EQ(UserLookupResult::fromJson(json("{}")).handle(), "");

    // A directory hit counts only for exactly what was typed: a fuzzy first hit must never be
    // given access in someone else's place.
    struct Case
    {
        // Handle and email match in any case, and the handle with or without a leading @. The full
        // name does not count, nor does a part such as "sar". "saraexample.com" must fail, so an @
        // inside the text cannot simply be dropped before comparing.
        const char *typed;
        bool matches;
    } cases[] = {
        {"@sara", true}, {"SARA", true},    {"09120000001", true},      {"sara@example.com", true},
        {"sar", false},  {"Sara A", false}, {"saraexample.com", false}, {"", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(sara.matchesExactly(c.typed), c.matches) << c.typed;

    const QJsonObject written = sara.toJson();
    EXPECT_EQ(UserLookupResult::fromJson(written), sara);
    EXPECT_TRUE(written.value("birth_date").isNull());
}

TEST(WorkspaceInvitationTest, ReadsDefaultsAndBecomesALeastPrivilegeWorkspace)
{
    const InvitationReadTexts texts{"WORKSPACE", "USER"};
    const auto invitation = WorkspaceInvitation::fromJson(
        json(R"({"business_id": "b1", "business_avatar": "/media/b.png", "created_at": "bad"})"),
        texts);
    EXPECT_EQ(invitation.id, "b1");
    EXPECT_EQ(invitation.businessName, "WORKSPACE");
    EXPECT_EQ(invitation.invitedByName, "USER");
    // This test sets no media hook, so the path stays as it was sent.
    EXPECT_EQ(invitation.avatarUrl, "/media/b.png");
    EXPECT_EQ(invitation.createdAt, std::nullopt);
    EXPECT_EQ(invitation.membersCount, 1);

    WorkspaceInvitation four = invitation;
    four.membersCount = 4;
    const WorkspaceModel joined = four.toWorkspace();
    EXPECT_EQ(joined.id, "b1");
    // The joining user is added to the invitation's count: 4 + 1 = 5.
    EXPECT_EQ(joined.membersCount, 5);
    // Built without the server's word: chat and mail, nothing to manage.
    EXPECT_FALSE(joined.isManager);
    EXPECT_EQ(joined.permissions, WorkspacePermissions{});
    EXPECT_TRUE(joined.permissions.canChat && joined.permissions.canMail);
    // Unlike a member's id, a number is not accepted as the business id.
    EXPECT_THROW(WorkspaceInvitation::fromJson(json(R"({"business_id": 3})"), texts),
                 JsonTypeError);
}

} // namespace
