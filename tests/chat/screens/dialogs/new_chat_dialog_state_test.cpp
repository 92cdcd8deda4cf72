#include "chat/screens/chat_inbox_fixture.h"
#include "chat/screens/dialogs/new_chat_dialog_state.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;

namespace {

QString rezaId()
{
    return QString::fromLatin1(dev::WorkspaceStore::kRezaId);
}
QString nimaId()
{
    return QString::fromLatin1(dev::WorkspaceStore::kNimaId);
}
QString omidId()
{
    return QString::fromLatin1(dev::WorkspaceStore::kOmidId);
}

// The member id is the user id with a prefix, so the two differ and a mix-up of them cannot pass
// unnoticed. Without a role the role title stays at its default.
WorkspaceMember colleague(const QString &userId, const char *name, const char *identifier,
                          const char *role = nullptr)
{
    WorkspaceMember member;
    member.id = QStringLiteral("membership-") + userId;
    member.userId = userId;
    member.name = QString::fromUtf8(name);
    member.identifier = QString::fromUtf8(identifier);
    if (role)
        member.roleTitle = QString::fromUtf8(role);
    return member;
}

// The dialog over the inbox view model and the stand-in, with the workspace's colleagues (the
// signed-in user among them, once marked and once only by id).
class NewChatDialogStateTest : public ChatInboxTest
{
protected:
    // The dialog works on the inbox of the base fixture, so it is destroyed before that fixture is
    // taken down.
    void TearDown() override
    {
        dialog.reset();
        ChatInboxTest::TearDown();
    }

    // Returns the dialog with its members already loaded. The list has five entries, but two stand
    // for the signed-in user, one by its flag and one by its id, which leaves Reza, Nima and Omid
    // in that order.
    NewChatDialogState &open(std::optional<QString> initialPeer = {})
    {
        ChatInboxViewModel &ready = readyInbox();
        WorkspaceMember marked = colleague(QStringLiteral("someone"), "Sara (you)", "sara@x");
        marked.isCurrentUser = true;
        colleagues = {marked, colleague(rezaId(), "Reza Karimi", "reza@example.com", "Designer"),
                      colleague(shell.userId, "Sara", "sara@example.com"),
                      colleague(nimaId(), "Nima Sadeghi", "nima@example.com"),
                      colleague(omidId(), "Omid Rahimi", "omid@example.com", "Backend")};
        NewChatDialogServices services{ready, shell, translations};
        services.loadMembers = [this](QString) -> QCoro::Task<QList<WorkspaceMember>> {
            co_return colleagues;
        };
        dialog = std::make_unique<NewChatDialogState>(services, initialPeer);
        runTask(dialog->loadMembers());
        return *dialog;
    }

    // ADD_FAILURE is used because the fatal assertions of GoogleTest need a function returning
    // void. The test therefore carries on after a miss, with an empty member.
    WorkspaceMember find(const QString &userId) const
    {
        for (const WorkspaceMember &member : dialog->members())
            if (member.userId == userId)
                return member;
        ADD_FAILURE() << userId.toStdString();
        return {};
    }

    // The store keeps the order of rooms per user with the newest first, which newestRoom() relies
    // on. It needs at least one room in the list, since first() must not be called on an empty
    // one.
    QStringList roomIds() { return store().roomOrder.value(own()); }
    QJsonObject newestRoom() { return store().rooms.value(roomIds().first()); }
    QStringList memberIds(const QString &room)
    {
        QStringList list;
        for (const QJsonObject &entry : store().members.value(room))
            list.append(entry.value(QStringLiteral("user")).toObject().value("id").toString());
        return list;
    }

    QList<WorkspaceMember> colleagues;
    std::unique_ptr<NewChatDialogState> dialog;
};

QStringList names(const QList<WorkspaceMember> &members)
{
    QStringList list;
    for (const WorkspaceMember &member : members)
        list.append(member.name);
    return list;
}

TEST_F(NewChatDialogStateTest, ColleaguesLeaveOutTheUserAndPutTheGivenPeerFirst)
{
    // Nima is second in the loaded list and moves to the front, while Reza and Omid keep their
    // order behind.
    NewChatDialogState &state = open(nimaId());
    EXPECT_EQ(names(state.members()), (QStringList{"Nima Sadeghi", "Reza Karimi", "Omid Rahimi"}));
    // Put first, not chosen.
    EXPECT_FALSE(state.selectedMember());
    EXPECT_TRUE(state.mayDismiss());

    // A search of blanks counts as none and gives the full list with the peer still first. The
    // others show that case is ignored and that the identifier and the role are searched as well
    // as the name.
    const struct
    {
        const char *search;
        QStringList found;
    } searches[] = {
        {"   ", {"Nima Sadeghi", "Reza Karimi", "Omid Rahimi"}},
        {"REZA@EXAMPLE", {"Reza Karimi"}},
        {"backend", {"Omid Rahimi"}},
        {"nobody", {}},
    };
    for (const auto &search : searches) {
        state.setSearchText(QString::fromLatin1(search.search));
        EXPECT_EQ(names(state.filteredMembers()), search.found) << search.search;
    }
    // The last search text, "nobody", is still in the field, and typed text is enough to stop the
    // dialog from being dismissed, even with no colleague chosen.
    EXPECT_FALSE(state.mayDismiss());
}

TEST_F(NewChatDialogStateTest, ADirectChatReusesTheRoomWithThatColleague)
{
    NewChatDialogState &state = open();
    const qsizetype before = roomIds().size();
    // Outside a group, one tap both chooses the colleague and moves on to the mode step, with
    // direct already set, so the form can be submitted at once.
    state.tapMember(find(rezaId()));
    EXPECT_TRUE(state.isModeStep());
    EXPECT_EQ(state.mode(), NewChatMode::direct);
    EXPECT_TRUE(state.canSubmit());

    const std::optional<ChatRoomModel> room = runTask(state.submit());
    ASSERT_TRUE(room);
    EXPECT_EQ(room->id, QString::fromLatin1(dev::ChatStore::kDirectRoomId));
    // An unchanged count together with the known room id shows that the existing room was opened
    // and selected, not a second one made.
    EXPECT_EQ(roomIds().size(), before);
    EXPECT_EQ(inbox->state().selectedRoomId, room->id);

    // Back keeps the colleague; the next step is open at once.
    state.back();
    EXPECT_FALSE(state.isModeStep());
    EXPECT_TRUE(state.selectedMember());
    EXPECT_TRUE(state.canSubmit());
    EXPECT_FALSE(state.mayDismiss());
}

TEST_F(NewChatDialogStateTest, EachKindCreatesItsRoom)
{
    NewChatDialogState &state = open();

    // A colleague without a room gets a new direct room.
    state.tapMember(find(nimaId()));
    std::optional<ChatRoomModel> room = runTask(state.submit());
    ASSERT_TRUE(room);
    QJsonObject created = newestRoom();
    EXPECT_EQ(created.value("id").toString(), room->id);
    EXPECT_EQ(created.value("type").toString(), QStringLiteral("direct"));
    EXPECT_EQ(created.value("dm_peer_id").toString(), nimaId());
    // Asked again, the dialog opens that room instead of making another.
    const qsizetype rooms = roomIds().size();
    state.back();
    // Nima is still chosen after going back. Tapping again here does not clear the choice, unlike
    // in a group, where a second tap does.
    state.tapMember(find(nimaId()));
    const std::optional<ChatRoomModel> again = runTask(state.submit());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->id, room->id);
    EXPECT_EQ(roomIds().size(), rooms);

    // A convo needs its topic; blanks do not count.
    state.back();
    state.tapMember(find(nimaId()));
    state.chooseOneToOne(NewChatMode::convo);
    state.setTitleText(QStringLiteral("   "));
    EXPECT_FALSE(state.canSubmit());
    // Submitting checks the title itself and does not count on the caller having asked canSubmit()
    // first. The error it leaves is cleared by the next change of the title.
    EXPECT_FALSE(runTask(state.submit()));
    EXPECT_EQ(state.error(), translations.translate(QStringLiteral("chat.topic_title_required")));
    state.setTitleText(QStringLiteral(" Budget "));
    EXPECT_FALSE(state.error());
    room = runTask(state.submit());
    ASSERT_TRUE(room);
    created = newestRoom();
    EXPECT_EQ(created.value("type").toString(), QStringLiteral("convo"));
    // The title was typed as " Budget " and is stored without the blanks around it.
    EXPECT_EQ(created.value("title").toString(), QStringLiteral("Budget"));

    // A group with two colleagues; a group may also have none.
    state.back();
    state.switchToGroupLike(NewChatMode::group);
    // Nima was the colleague of the convo before, yet this tap adds Nima to the group, so the
    // one-to-one choice is not carried over as a group pick. Reza is tapped twice and ends up left
    // out, giving the user, Nima and Omid as members.
    state.tapMember(find(nimaId()));
    state.tapMember(find(omidId()));
    state.tapMember(find(rezaId()));
    state.tapMember(find(rezaId()));
    state.setTitleText(QStringLiteral("Launch"));
    room = runTask(state.submit());
    ASSERT_TRUE(room);
    created = newestRoom();
    EXPECT_EQ(created.value("type").toString(), QStringLiteral("group"));
    EXPECT_EQ(created.value("post_policy").toString(), QStringLiteral("everyone"));
    QStringList added = memberIds(room->id);
    // Both lists are sorted because the test is about who is in the group, not in which order they
    // were added.
    added.sort();
    QStringList expected{shell.userId, nimaId(), omidId()};
    expected.sort();
    EXPECT_EQ(added, expected);

    // Only admins post in a channel.
    state.back();
    state.switchToGroupLike(NewChatMode::channel);
    state.setTitleText(QStringLiteral("News"));
    room = runTask(state.submit());
    ASSERT_TRUE(room);
    created = newestRoom();
    EXPECT_EQ(created.value("type").toString(), QStringLiteral("channel"));
    EXPECT_EQ(created.value("post_policy").toString(), QStringLiteral("admins"));
    // No one was tapped for the channel, so the creator is its sole member. This also shows that
    // the picks made for the group are gone by now.
    EXPECT_EQ(memberIds(room->id), QStringList{shell.userId});
}

TEST_F(NewChatDialogStateTest, ARetryAfterFailedMembersCreatesNoSecondGroup)
{
    NewChatDialogState &state = open();
    state.switchToGroupLike(NewChatMode::group);
    state.tapMember(find(nimaId()));
    state.tapMember(find(omidId()));
    state.setTitleText(QStringLiteral("Launch"));

    // The member list of the new room cannot be read the first time.
    const QStringList known = roomIds();
    // The failing path contains the id of the new room, which is unknown until the room exists.
    // The failure is therefore scripted from the inbox signal, as soon as a room outside the known
    // list turns up, which has to happen before its members are requested.
    QObject::connect(inbox.get(), &ChatInboxViewModel::stateChanged, [&] {
        for (const ChatRoomModel &room : inbox->state().rooms)
            if (!known.contains(room.id))
                server->script(
                    QStringLiteral("businesses/") + own() + QStringLiteral("/zozizoro/rooms/") +
                        room.id + QStringLiteral("/members"),
                    {500, R"({"detail":"members are down"})", 0, false, "application/json", 1});
    });
    EXPECT_FALSE(runTask(state.submit()));
    ASSERT_TRUE(state.error());
    // The submit gives no room back, but the group does exist on the server. createdRoom()
    // remembers it, and that is what lets the next submit carry on with it.
    ASSERT_TRUE(state.createdRoom());
    EXPECT_FALSE(state.isSubmitting());
    const QString group = state.createdRoom()->id;
    EXPECT_EQ(roomIds().size(), known.size() + 1);
    // The slot refers to locals of this test and would script the failure again on the next
    // change. Passing null for receiver and method removes all connections to this signal, not
    // just this one.
    QObject::disconnect(inbox.get(), &ChatInboxViewModel::stateChanged, nullptr, nullptr);
    server->clearScripts();

    const std::optional<ChatRoomModel> room = runTask(state.submit());
    ASSERT_TRUE(room);
    // The same id and an unchanged room count prove that the retry went on with the first group.
    // Its three members are the user, Nima and Omid.
    EXPECT_EQ(room->id, group);
    EXPECT_EQ(roomIds().size(), known.size() + 1);
    EXPECT_EQ(memberIds(group).size(), 3);
    EXPECT_FALSE(state.error());
}

TEST_F(NewChatDialogStateTest, AFailedCreationKeepsTheForm)
{
    NewChatDialogState &state = open();
    state.switchToGroupLike(NewChatMode::channel);
    state.setTitleText(QStringLiteral("News"));
    server->script(QStringLiteral("businesses/") + own() + QStringLiteral("/zozizoro/rooms"),
                   {500, R"({"detail":"no"})", 0, false, "application/json", 1});
    EXPECT_FALSE(runTask(state.submit()));
    EXPECT_EQ(state.error(),
              translations.translate(QStringLiteral("chat.errors.create_room_failed")));
    EXPECT_EQ(state.titleText(), QStringLiteral("News"));
    EXPECT_EQ(state.mode(), NewChatMode::channel);
    // Nothing was made on the server, so no room is remembered, in contrast to a failure that
    // comes after the creation.
    EXPECT_FALSE(state.createdRoom());

    // Without a colleague a direct chat asks for one.
    state.back();
    // Going back leaves the channel form for the one-to-one choice, where no colleague has been
    // tapped in this test, so the error now asks for a colleague and not for a title.
    EXPECT_FALSE(runTask(state.submit()));
    EXPECT_EQ(state.error(),
              translations.translate(QStringLiteral("chat.select_colleague_required")));
}

} // namespace
