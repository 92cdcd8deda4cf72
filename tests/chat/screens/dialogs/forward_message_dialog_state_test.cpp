#include "chat/screens/chat_room_fixture.h"
#include "chat/screens/dialogs/forward_message_dialog_state.h"

#include <QJsonArray>
#include <QSignalSpy>

namespace vesk::test {
namespace {

// Builds a member with the optional parts set only when given. An empty userId leaves the field at
// its default, which is the case where the target key has to fall back to the member id.
WorkspaceMember person(const QString &memberId, const QString &userId, const QString &name,
                       const QString &identifier, const QString &roleTitle = {})
{
    WorkspaceMember m;
    m.id = memberId;
    if (!userId.isEmpty())
        m.userId = userId;
    m.name = name;
    m.identifier = identifier;
    if (!roleTitle.isEmpty())
        m.roleTitle = roleTitle;
    return m;
}

// A peer is attached only when peerId is given, and its second field becomes "Peer " plus the id.
// An untitled direct room with u-reza can therefore be recognised by the title "Peer u-reza" in
// the built targets.
ChatRoomModel chatRoom(const QString &id, ChatRoomTypeModel type, const QString &title,
                       const QString &peerId = {})
{
    ChatRoomModel room;
    room.id = id;
    room.type = type;
    room.title = title;
    if (!peerId.isEmpty())
        room.peer = ChatUserModel{peerId,    QStringLiteral("Peer ") + peerId,
                                  QString(), QString(),
                                  QString(), QString(),
                                  false,     {}};
    return room;
}

// Keeps the order of the rows, so comparing the result with a list checks the order of the targets
// as well as their presence.
QStringList keys(const QList<ForwardTarget> &rows)
{
    QStringList list;
    for (const ForwardTarget &row : rows)
        list.append(row.key);
    return list;
}

TEST(ForwardTargetsTest, RoomsThenPeopleWithoutARoomFilteredBySearch)
{
    TranslationService translations;
    const QList<ChatRoomModel> rooms{
        chatRoom(QStringLiteral("r-self"), ChatRoomTypeModel::self, QStringLiteral("Me")),
        chatRoom(QStringLiteral("r-direct"), ChatRoomTypeModel::direct, QString(),
                 QStringLiteral("u-reza")),
        chatRoom(QStringLiteral("r-convo"), ChatRoomTypeModel::convo, QStringLiteral("Topic"),
                 QStringLiteral("u-maryam")),
        chatRoom(QStringLiteral("r-group"), ChatRoomTypeModel::group, QStringLiteral("Design")),
        chatRoom(QStringLiteral("r-channel"), ChatRoomTypeModel::channel, QStringLiteral("News")),
    };
    const QList<WorkspaceMember> members{
        person(QStringLiteral("m-reza"), QStringLiteral("u-reza"), QStringLiteral("Reza"),
               QStringLiteral("reza@x.io")),
        person(QStringLiteral("m-maryam"), QStringLiteral("u-maryam"), QStringLiteral("Maryam"),
               QStringLiteral("maryam@x.io")),
        person(QStringLiteral("m-omid"), QStringLiteral("u-omid"), QStringLiteral("Omid"),
               QStringLiteral("omid@x.io"), QStringLiteral("Designer")),
        // No user id: the member id stands for the person.
        person(QStringLiteral("m-nika"), QString(), QStringLiteral("Nika"),
               QStringLiteral("@nika")),
    };

    const QList<ForwardTarget> all =
        ForwardMessageDialogState::buildTargets(rooms, members, QString(), translations);
    // Self rooms are never offered; a person with a direct or convo room only as that room.
    EXPECT_EQ(keys(all),
              (QStringList{QStringLiteral("room_r-direct"), QStringLiteral("room_r-convo"),
                           QStringLiteral("room_r-group"), QStringLiteral("room_r-channel"),
                           QStringLiteral("member_u-omid"), QStringLiteral("member_m-nika")}));
    // The direct room has an empty title, so the name of its peer is shown instead.
    EXPECT_EQ(all.at(0).title, QStringLiteral("Peer u-reza"));
    // Row 1 is the convo room, yet it carries the label of a direct room. The expected text is the
    // translation key itself, because this translation service gives the key back.
    EXPECT_EQ(all.at(1).subtitle, QStringLiteral("modules.chat.room_types.direct"));
    EXPECT_EQ(all.at(3).subtitle, QStringLiteral("modules.chat.room_types.channel"));
    // A person's subtitle is the role title when there is one. Nika has none, so the next row
    // falls back to the identifier.
    EXPECT_EQ(all.at(4).subtitle, QStringLiteral("Designer"));
    EXPECT_EQ(all.at(5).subtitle, QStringLiteral("@nika"));

    struct Row
    {
        const char *search;
        QStringList expected;
    };
    // The first row shows that blanks around the search and its case do not matter: it finds the
    // title "Design" and the role "Designer". The second matches the subtitle of the group room,
    // so the search covers subtitles too. A search without a match gives an empty list.
    const QList<Row> rows{
        {"  DESIGN ", {QStringLiteral("room_r-group"), QStringLiteral("member_u-omid")}},
        {"room_types.group", {QStringLiteral("room_r-group")}},
        {"@nika", {QStringLiteral("member_m-nika")}},
        {"nobody", {}},
    };
    for (const Row &row : rows)
        EXPECT_EQ(keys(ForwardMessageDialogState::buildTargets(
                      rooms, members, QString::fromUtf8(row.search), translations)),
                  row.expected)
            << row.search;

    // Both parts are trimmed and joined by one blank line: " body " and " note\n" become
    // "body\n\nnote". When a part is blank the separator goes with it, so the text does not start
    // with empty lines.
    EXPECT_EQ(
        ForwardMessageDialogState::forwardText(QStringLiteral(" body "), QStringLiteral(" note\n")),
        QStringLiteral("body\n\nnote"));
    EXPECT_EQ(ForwardMessageDialogState::forwardText(QStringLiteral("  "), QStringLiteral("note")),
              QStringLiteral("note"));
    EXPECT_EQ(ForwardMessageDialogState::forwardText(QString(), QStringLiteral(" ")), QString());
}

class ForwardMessageDialogTest : public ChatRoomTest
{
protected:
    // Builds the dialog for one message and loads the members before returning. The loader reads
    // people and membersFail when it runs, so a test must set them before calling this. The toast
    // spy is attached ahead of the load, so toasts raised while loading are counted too.
    ForwardMessageDialogState &dialog(const ChatMessageModel &message)
    {
        state = std::make_unique<ForwardMessageDialogState>(
            ForwardMessageDialogServices{*inbox, *room, shell, translations,
                                         [this](QString) -> QCoro::Task<QList<WorkspaceMember>> {
                                             if (membersFail)
                                                 throw std::runtime_error("members down");
                                             co_return people;
                                         }},
            message);
        toasts =
            std::make_unique<QSignalSpy>(state.get(), &ForwardMessageDialogState::toastRequested);
        runTask(state->loadWorkspaceMembers());
        return *state;
    }

    // The dialog is built over the inbox and room of the base fixture, so it goes, together with
    // its spy, before the base teardown runs.
    void TearDown() override
    {
        toasts.reset();
        state.reset();
        ChatRoomTest::TearDown();
    }

    // The index is a position in the store's message list for that room and must exist there,
    // since at() does no bounds handling of its own beyond an assertion.
    ChatMessageModel messageIn(const QString &roomId, int index)
    {
        return ChatMessageModel::fromJson(store().messages.value(roomId).at(index));
    }

    // The newest message the stand-in holds for the room.
    QJsonObject newestIn(const QString &roomId) { return store().messages.value(roomId).last(); }

    QList<WorkspaceMember> people;
    // Makes the loader throw instead of returning people.
    bool membersFail = false;
    std::unique_ptr<ForwardMessageDialogState> state;
    std::unique_ptr<QSignalSpy> toasts;
};

TEST_F(ForwardMessageDialogTest, ForwardsToARoomWithTheNoteInOneMessage)
{
    openReady(groupRoom());
    const ChatMessageModel source = messageIn(groupRoom(), 3);
    people = {
        person(QStringLiteral("m-me"), ownId(), QStringLiteral("Me"), QString()),
        person(QStringLiteral("m-new"), QStringLiteral("u-new"), QStringLiteral("New"), QString())};
    ForwardMessageDialogState &state = dialog(source);
    // The signed-in user is not offered.
    ASSERT_EQ(state.workspaceMembers().size(), 1);
    QSignalSpy finished(&state, &ForwardMessageDialogState::finished);

    // With nothing selected there is no target, so forwarding is refused until select() is given a
    // key.
    EXPECT_FALSE(state.canForward());
    state.select(QStringLiteral("room_") + directRoom());
    state.setNoteText(QStringLiteral("  have a look "));
    EXPECT_TRUE(state.canForward());
    // Counted before the send, so that the later check for exactly one more message proves that
    // the body and the note travel together.
    const qsizetype before = store().messages.value(directRoom()).size();
    EXPECT_TRUE(runTask(state.forward()));
    EXPECT_EQ(finished.size(), 1);
    EXPECT_TRUE(toasts->isEmpty());
    // The user is now in the target room, selected in the list.
    EXPECT_EQ(room->state().roomId, directRoom());
    EXPECT_EQ(inbox->state().selectedRoomId, directRoom());
    ASSERT_EQ(store().messages.value(directRoom()).size(), before + 1);
    const QJsonObject sent = newestIn(directRoom());
    // The note "  have a look " arrives trimmed, after the trimmed body and a blank line. The link
    // to the source is kept separately in forward_of_id.
    EXPECT_EQ(sent.value(QStringLiteral("body")).toString(),
              source.body.trimmed() + QStringLiteral("\n\nhave a look"));
    EXPECT_EQ(sent.value(QStringLiteral("forward_of_id")).toString(), source.id);
}

TEST_F(ForwardMessageDialogTest, AnEmptyMessageWithoutANoteStillGoesOut)
{
    openReady(groupRoom());
    ChatMessageModel source = messageIn(groupRoom(), 3);
    // Only the local copy is blanked; its id stays valid, so the sent message can still be traced
    // to the source. The target here is the very room the message came from.
    source.body = QStringLiteral("   ");
    ForwardMessageDialogState &state = dialog(source);
    state.select(QStringLiteral("room_") + groupRoom());
    const qsizetype before = store().messages.value(groupRoom()).size();
    EXPECT_TRUE(runTask(state.forward()));
    ASSERT_EQ(store().messages.value(groupRoom()).size(), before + 1);
    EXPECT_EQ(newestIn(groupRoom()).value(QStringLiteral("forward_of_id")).toString(), source.id);
}

TEST_F(ForwardMessageDialogTest, AForwardToAPersonMakesTheirDirectRoomFirst)
{
    openReady(groupRoom());
    const ChatMessageModel source = messageIn(groupRoom(), 3);
    people = {person(QStringLiteral("m-new"), QStringLiteral("u-new"), QStringLiteral("Newcomer"),
                     QStringLiteral("new@x.io"))};
    ForwardMessageDialogState &state = dialog(source);
    state.select(QStringLiteral("member_u-new"));
    ASSERT_EQ(state.selectedKey(), QStringLiteral("member_u-new"));

    // The room cannot be made: the dialog stays with its selection.
    failNext(zPath(QStringLiteral("rooms/")), 500);
    // Creating the room is the first step of a forward to a person, so its failure ends the whole
    // forward: one toast, no longer busy, and the user is still in the group room.
    EXPECT_FALSE(runTask(state.forward()));
    ASSERT_EQ(toasts->size(), 1);
    EXPECT_EQ(toasts->first().at(0).toString(), QStringLiteral("chat.errors.create_room_failed"));
    EXPECT_FALSE(state.isBusy());
    EXPECT_EQ(state.selectedKey(), QStringLiteral("member_u-new"));
    EXPECT_EQ(room->state().roomId, groupRoom());

    // Clears the record of the failed attempt, so the POST found below belongs to the retry. The
    // retry needs no new select(), because the selection outlived the failure.
    server->resetCounters();
    EXPECT_TRUE(runTask(state.forward()));
    const QStringList requests = sentBelowZ();
    const qsizetype made = requests.indexOf(QStringLiteral("POST rooms/"));
    ASSERT_GE(made, 0) << requests.join(QLatin1Char('\n')).toStdString();
    // The position found in sentBelowZ() is used as an index into server->requests(), which relies
    // on both lists lining up entry by entry.
    const QJsonObject body = QJsonDocument::fromJson(server->requests().at(made).body).object();
    EXPECT_EQ(body.value(QStringLiteral("type")).toString(), QStringLiteral("direct"));
    EXPECT_EQ(body.value(QStringLiteral("peer_user_id")).toString(), QStringLiteral("u-new"));
    QString created;
    // The server picks the id of the new room, so it is looked up through the peer it was made
    // for.
    for (auto it = store().rooms.cbegin(); it != store().rooms.cend(); ++it)
        if (it->value(QStringLiteral("dm_peer_id")).toString() == QLatin1String("u-new"))
            created = it.key();
    ASSERT_FALSE(created.isEmpty());
    EXPECT_EQ(room->state().roomId, created);
    EXPECT_EQ(inbox->state().selectedRoomId, created);
    EXPECT_EQ(newestIn(created).value(QStringLiteral("forward_of_id")).toString(), source.id);
    // Once the room exists the person is offered as that room.
    EXPECT_FALSE(keys(state.targets()).contains(QStringLiteral("member_u-new")));
}

TEST_F(ForwardMessageDialogTest, AFailedSendKeepsTheDialogOpen)
{
    openReady(groupRoom());
    const ChatMessageModel source = messageIn(groupRoom(), 3);
    membersFail = true;
    ForwardMessageDialogState &state = dialog(source);
    // Without the members only the rooms are offered.
    EXPECT_TRUE(state.workspaceMembers().isEmpty());
    QSignalSpy finished(&state, &ForwardMessageDialogState::finished);
    state.select(QStringLiteral("room_") + groupRoom());
    // The forward at the end of this test succeeds without the scripts being cleared, so this
    // failure has to be used up by a single send.
    server->script(messagesPath(groupRoom()) + QLatin1Char('/'),
                   {500, R"({"error":"boom"})", 0, false, "application/json", 1});
    EXPECT_FALSE(runTask(state.forward()));
    // The member load has failed as well by now, yet there is one toast and it is about the send:
    // a failed load is silent.
    ASSERT_EQ(toasts->size(), 1);
    EXPECT_EQ(toasts->first().at(0).toString(), QStringLiteral("chat.errors.send_message_failed"));
    EXPECT_FALSE(state.isBusy());
    EXPECT_TRUE(state.canForward());
    EXPECT_TRUE(finished.isEmpty());

    // While a forward runs a second one does not start.
    holdNext(messagesPath(groupRoom()) + QLatin1Char('/'), 300);
    // A QCoro task starts running when it is called, not when it is awaited, so the dialog is
    // already busy on the next line while the answer is held back.
    QCoro::Task<bool> running = state.forward();
    EXPECT_TRUE(state.isBusy());
    EXPECT_FALSE(state.canForward());
    EXPECT_FALSE(runTask(state.forward()));
    // The task can be moved but not copied, so it is handed over to be run to its end. One
    // finished signal in total shows that neither the failed forward nor the refused one raised
    // it.
    EXPECT_TRUE(runTask(std::move(running)));
    EXPECT_EQ(finished.size(), 1);
}

} // namespace
} // namespace vesk::test
