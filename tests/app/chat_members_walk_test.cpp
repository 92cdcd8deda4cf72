// The chat's people in the real client against the stand-in backend, as a user meets them: a
// colleague added to a group from the room's details (the picker offers only people not in the
// room, and the member list shows the new one), a new direct chat with someone the user already
// talks to (the existing room opens with its history; no second room, no badge moves), and the
// user's own messages drawn with the signed-in user's name. It runs wide and narrow and writes
// Persian and English screenshots to <build>/screenshots/chat_members.

#include "app/running_client.h"
#include "devserver/chat_store.h"
#include "devserver/dev_server.h"
#include "devserver/workspace_store.h"
#include "support/quick_items.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QJsonObject>
#include <QQuickItem>
#include <QTest>

using namespace std::chrono_literals;

namespace {

using vesk::test::fullyShown;
using vesk::test::RunningClient;
using vesk::test::visibleNamed;
using vesk::test::waitUntil;

// The item lies inside the window.
bool insideWindow(QQuickItem *item, const QSize size)
{
    const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    return box.left() >= -0.5 && box.top() >= -0.5 && box.right() <= size.width() + 0.5 &&
           box.bottom() <= size.height() + 0.5;
}

// The first object up the item's chain (items, then owners) that has the property set.
QObject *carrier(QQuickItem *item, const char *property)
{
    for (QQuickItem *at = item; at; at = at->parentItem())
        if (QObject *found = at->property(property).value<QObject *>())
            return found;
    for (QObject *at = item; at; at = at->parent())
        if (QObject *found = at->property(property).value<QObject *>())
            return found;
    return nullptr;
}

QStringList memberIds(const vesk::dev::ChatStore &store, const QString &room)
{
    QStringList ids;
    for (const QJsonObject &entry : store.members.value(room))
        ids.append(entry.value("user").toObject().value("id").toString());
    return ids;
}

class ChatMembersWalkTest : public vesk::test::ClientTest
{
protected:
    void walk(const QSize size, const QString &tag);
};

void ChatMembersWalkTest::walk(const QSize size, const QString &tag)
{
    using Chat = vesk::dev::ChatStore;
    using Ws = vesk::dev::WorkspaceStore;
    vesk::dev::ChatStore &store = server->chatStore();
    const QString own = QString::fromLatin1(Ws::kOwnWorkspaceId);
    const QString me = QString::fromLatin1(Ws::kDemoUserId);
    const QString maryam = QString::fromLatin1(Ws::kMaryamId);
    const QString reza = QString::fromLatin1(Ws::kRezaId);
    const QString group = QString::fromLatin1(Chat::kGroupRoomId);
    const QString direct = QString::fromLatin1(Chat::kDirectRoomId);
    // Maryam is not in the group (again, for the second size), and the direct chat with Reza
    // has three messages the user has not read.
    store.members[group].removeIf([&](const QJsonObject &entry) {
        return entry.value("user").toObject().value("id").toString() == maryam;
    });
    const qint64 lastSeq = qint64(store.messages.value(direct).last().value("seq").toDouble());
    for (QJsonObject &entry : store.members[direct])
        if (entry.value("user").toObject().value("id").toString() == me)
            entry.insert(QStringLiteral("last_read_seq"), lastSeq - 3);

    RunningClient client(entry, {}, size);
    client.signInAsDemo();
    QObject *shell = client.shell();
    ASSERT_TRUE(waitUntil([&] {
        return !shell->property("isLoading").toBool() &&
               visibleNamed(client.root(), "sidebarItem_chat") != nullptr;
    }));
    client.window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(client.window.get()));
    client.dismissToast();
    // The client opens at the size it keeps; the walk's size is set once it runs.
    ASSERT_NO_FATAL_FAILURE(client.resizeTo(size));
    QQuickItem *scene = client.scene();

    const RunningClient::ChatPage chat = client.openChat(6);
    ASSERT_NE(chat.page, nullptr);
    QQuickItem *page = chat.page;
    QAbstractItemModel *rows = chat.rows;
    QObject *screens = chat.screens;
    const int idRole = rows->roleNames().key("roomId");
    const int unreadRole = rows->roleNames().key("unreadCount");
    const auto rowOf = [&](const QString &room) {
        for (int row = 0; row < rows->rowCount(); ++row)
            if (rows->data(rows->index(row, 0), idRole).toString() == room)
                return row;
        return -1;
    };
    const auto unreadOf = [&](const QString &room) {
        const int row = rowOf(room);
        return row < 0 ? -1 : rows->data(rows->index(row, 0), unreadRole).toInt();
    };
    const auto openRoom = [&] { return screens->property("openRoomId").toString(); };

    // ---- A colleague added from the group's details ----
    QMetaObject::invokeMethod(rows, "tapRow", Q_ARG(QString, group));
    ASSERT_TRUE(waitUntil([&] { return openRoom() == group; }));
    QQuickItem *chip = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return fullyShown(chip = visibleNamed(scene, "chatRoomHeaderChip")); }));
    client.click(chip);
    QQuickItem *addButton = client.waitShown(QStringLiteral("addMemberButton"));
    ASSERT_NE(addButton, nullptr);
    client.click(addButton);
    QQuickItem *field = client.waitShown(QStringLiteral("addMemberField"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(visibleNamed(scene, "addMemberButton"), nullptr);
    ASSERT_NE(client.waitShown(QStringLiteral("addMemberCancel")), nullptr);
    // The picker offers Maryam, and neither the user nor anyone already in the group.
    QQuickItem *candidate = client.waitShown(QStringLiteral("addCandidate_") + maryam);
    ASSERT_NE(candidate, nullptr);
    EXPECT_EQ(visibleNamed(scene, "addCandidate_" + me), nullptr);
    EXPECT_EQ(visibleNamed(scene, "addCandidate_" + reza), nullptr);
    client.click(field);
    // The workspace knows her by her Latin name.
    client.type(visibleNamed(field, "editor"), QStringLiteral("Mary"));
    QObject *panelState = carrier(field, "panelState");
    ASSERT_TRUE(waitUntil([&] {
        return fullyShown(visibleNamed(scene, "addCandidate_" + maryam));
    })) << panelState->property("addQuery").toString().toStdString()
        << " " << panelState->property("candidateRows").toList().size();
    candidate = visibleNamed(scene, "addCandidate_" + maryam);
    EXPECT_TRUE(insideWindow(candidate, size));
    vesk::test::spin(400ms);
    client.screenshot(QStringLiteral("fa_%1_add_member_picker").arg(tag));
    client.setLanguage(QStringLiteral("en"));
    client.screenshot(QStringLiteral("en_%1_add_member_picker").arg(tag));
    client.setLanguage(QStringLiteral("fa"));

    candidate = client.waitShown(QStringLiteral("addCandidate_") + maryam);
    client.click(candidate);
    ASSERT_TRUE(waitUntil([&] { return memberIds(store, group).contains(maryam); }));
    EXPECT_TRUE(waitUntil([&] {
        return client.toastMessage() == QString::fromUtf8("عضو افزوده شد");
    })) << client.toastMessage().toStdString();
    // The picker closed and the member list shows her, with her name.
    EXPECT_TRUE(waitUntil([&] { return fullyShown(visibleNamed(scene, "addMemberButton")); }));
    EXPECT_EQ(visibleNamed(scene, "addMemberField"), nullptr);
    QQuickItem *memberRow = nullptr;
    EXPECT_TRUE(waitUntil(
        [&] { return fullyShown(memberRow = visibleNamed(scene, "roomMember_" + maryam)); }));
    if (memberRow) {
        EXPECT_EQ(memberRow->property("memberName").toString(), QString::fromUtf8("مریم نوری"));
    }
    client.dismissToast();
    client.screenshot(QStringLiteral("fa_%1_member_added").arg(tag));
    client.setLanguage(QStringLiteral("en"));
    client.screenshot(QStringLiteral("en_%1_member_added").arg(tag));
    client.setLanguage(QStringLiteral("fa"));
    QTest::keyClick(client.window.get(), Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return !visibleNamed(scene, "roomInfoTabs"); }));

    // ---- A new direct chat with Reza opens the room the two already share ----
    EXPECT_TRUE(waitUntil([&] { return unreadOf(direct) == 3; })) << unreadOf(direct);
    const QStringList roomsBefore = store.roomOrder.value(own);
    QMetaObject::invokeMethod(page, "openNewChat");
    QQuickItem *submit = client.waitShown(QStringLiteral("newChatSubmit"));
    ASSERT_NE(submit, nullptr);
    QObject *dialogState = carrier(submit, "dialogState");
    ASSERT_NE(dialogState, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !dialogState->property("loadingMembers").toBool(); }));
    QMetaObject::invokeMethod(dialogState, "tapColleague", Q_ARG(QString, reza));
    ASSERT_TRUE(waitUntil([&] { return dialogState->property("modeStep").toBool(); }));
    client.click(submit);
    ASSERT_TRUE(waitUntil([&] { return openRoom() == direct; })) << openRoom().toStdString();
    EXPECT_TRUE(waitUntil([&] { return visibleNamed(scene, "newChatSubmit") == nullptr; }));
    vesk::test::spin(500ms);
    EXPECT_EQ(store.roomOrder.value(own), roomsBefore);
    // Its history is there, the sidebar lists it once and no other room took its badge.
    QQuickItem *list = nullptr;
    ASSERT_TRUE(waitUntil([&] { return fullyShown(list = visibleNamed(scene, "messageList")); }));
    EXPECT_TRUE(waitUntil([&] { return list->property("count").toInt() >= 100; }))
        << list->property("count").toInt();
    EXPECT_GE(rowOf(direct), 0);
    for (int row = 0; row < rows->rowCount(); ++row) {
        const QString id = rows->data(rows->index(row, 0), idRole).toString();
        EXPECT_TRUE(roomsBefore.contains(id) || id.startsWith(QStringLiteral("pending-")))
            << id.toStdString();
    }
    EXPECT_TRUE(waitUntil([&] { return unreadOf(direct) == 0; })) << unreadOf(direct);

    // ---- The user's own messages show the signed-in user ----
    // Every own row of the thread names her, and the avatar on screen beside them does too.
    const QString name = QString::fromUtf8("سارا احمدی");
    auto *thread = qobject_cast<QAbstractItemModel *>(list->property("model").value<QObject *>());
    ASSERT_NE(thread, nullptr);
    const int ownRole = thread->roleNames().key("own");
    const int nameRole = thread->roleNames().key("avatarName");
    int ownRows = 0;
    for (int row = 0; row < thread->rowCount(); ++row) {
        const QModelIndex at = thread->index(row, 0);
        if (!at.data(ownRole).toBool())
            continue;
        ++ownRows;
        EXPECT_EQ(at.data(nameRole).toString(), name) << row;
    }
    EXPECT_GT(ownRows, 0);
    QQuickItem *ownAvatar = nullptr;
    EXPECT_TRUE(waitUntil([&] {
        ownAvatar = visibleNamed(scene, "ownFloatingAvatar");
        return ownAvatar && ownAvatar->opacity() > 0.99;
    }));
    if (ownAvatar) {
        EXPECT_EQ(ownAvatar->property("name").toString(), name);
        EXPECT_FALSE(ownAvatar->property("imageUrl").toString().isEmpty());
    }
    vesk::test::spin(500ms);
    client.screenshot(QStringLiteral("fa_%1_direct_reused").arg(tag));
    client.setLanguage(QStringLiteral("en"));
    client.screenshot(QStringLiteral("en_%1_direct_reused").arg(tag));
}

TEST_F(ChatMembersWalkTest, Wide)
{
    walk(QSize(1366, 768), QStringLiteral("wide"));
}

TEST_F(ChatMembersWalkTest, Narrow)
{
    walk(QSize(560, 800), QStringLiteral("narrow"));
}

} // namespace
