// The chat page in the real client against the stand-in backend, as a user meets it: a draft
// typed into a room is there again after leaving the chat and coming back (and typing goes on
// from it, wide and narrow), a room whose messages are still on their way shows the loading
// skeleton, the one-to-one room's header pill opens the other person's picture, and with the
// backend gone the composer's send button waits with the offline tooltip. Persian and English,
// light and dark screenshots go to <build>/screenshots/chat_walk.

#include "app/running_client.h"
#include "devserver/chat_store.h"
#include "devserver/dev_server.h"
#include "devserver/workspace_store.h"
#include "support/quick_items.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QQuickItem>
#include <QTest>

using namespace std::chrono_literals;

namespace {

using vesk::test::fullyShown;
using vesk::test::RunningClient;
using vesk::test::visibleNamed;
using vesk::test::waitUntil;

const QSize kWide(1366, 768);

QString messagesPath(const char *roomId)
{
    return QStringLiteral("businesses/%1/zozizoro/rooms/%2/messages")
        .arg(QString::fromLatin1(vesk::dev::WorkspaceStore::kOwnWorkspaceId),
             QString::fromLatin1(roomId));
}

class ChatWalkTest : public vesk::test::ClientTest
{
protected:
    // Signed in, at the walk's size, with the chat page shown.
    RunningClient::ChatPage start(RunningClient &client, QSize size = kWide)
    {
        client.signInToShell(size);
        client.window->requestActivate();
        EXPECT_TRUE(QTest::qWaitForWindowActive(client.window.get()));
        return client.openChat(6);
    }

    void draftWalk(QSize size, const QString &tag);

    // Signed in with the room open; its composer's text field, or null.
    QQuickItem *openRoomComposer(RunningClient &client, RunningClient::ChatPage &chat,
                                 const char *roomId, QSize size = kWide)
    {
        chat = start(client, size);
        if (!chat.page || !RunningClient::openRoom(chat, QString::fromLatin1(roomId)))
            return nullptr;
        return composerField(client);
    }

    static QQuickItem *composerField(RunningClient &client)
    {
        QQuickItem *composer = client.waitShown(QStringLiteral("chatPageComposer"));
        return composer ? composer->property("field").value<QQuickItem *>() : nullptr;
    }
};

// Leaving the chat and coming back with the room still open: the composer holds the draft, and
// the next keystroke adds to it instead of replacing it.
void ChatWalkTest::draftWalk(const QSize size, const QString &tag)
{
    RunningClient client(entry);
    RunningClient::ChatPage chat;
    QQuickItem *field = openRoomComposer(client, chat, vesk::dev::ChatStore::kGroupRoomId, size);
    ASSERT_NE(field, nullptr);
    client.type(field, QStringLiteral("half a thought"));
    QObject *pageState = chat.page->property("pageState").value<QObject *>();
    ASSERT_TRUE(waitUntil([&] {
        return pageState->property("text").toString() == QStringLiteral("half a thought");
    }));

    client.go(QStringLiteral("/ai"));
    ASSERT_TRUE(client.waitForLocation(QStringLiteral("/ai")));
    ASSERT_TRUE(waitUntil([&] { return visibleNamed(client.scene(), "chatPage") == nullptr; }));
    client.go(QStringLiteral("/chat"));
    ASSERT_TRUE(client.waitForLocation(QStringLiteral("/chat")));
    QQuickItem *page = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return fullyShown(page = visibleNamed(client.scene(), "chatPage")); }));
    pageState = page->property("pageState").value<QObject *>();
    field = composerField(client);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("half a thought"));
    EXPECT_EQ(pageState->property("text").toString(), QStringLiteral("half a thought"));
    // The page slides in as the route changes.
    EXPECT_TRUE(waitUntil([&] { return bool(client.insideWindow(field)); }))
        << client.insideWindow(field);

    field->forceActiveFocus();
    field->setProperty("cursorPosition", field->property("length"));
    client.typeIntoFocus(QStringLiteral("!"));
    EXPECT_TRUE(waitUntil([&] {
        return pageState->property("text").toString() == QStringLiteral("half a thought!");
    })) << pageState->property("text").toString().toStdString();
    vesk::test::spin(300ms);
    client.picturesInBothThemes(QStringLiteral("draft_kept_") + tag);
}

TEST_F(ChatWalkTest, TheDraftIsThereAfterComingBackToTheChat)
{
    draftWalk(kWide, QStringLiteral("wide"));
}

TEST_F(ChatWalkTest, TheDraftIsThereAfterComingBackToTheChatNarrow)
{
    draftWalk(QSize(560, 800), QStringLiteral("narrow"));
}

// A room whose first page has not come yet shows the loading skeleton, not "no messages", in
// both themes.
TEST_F(ChatWalkTest, ALoadingRoomShowsTheSkeleton)
{
    RunningClient client(entry);
    RunningClient::ChatPage chat = start(client);
    ASSERT_NE(chat.page, nullptr);
    vesk::dev::ScriptedReply slow;
    slow.passThrough = true;
    // Long enough for the four pictures, light and dark.
    slow.delayMs = 8000;
    server->script(messagesPath(vesk::dev::ChatStore::kChannelRoomId), slow);
    const QString channel = QString::fromLatin1(vesk::dev::ChatStore::kChannelRoomId);
    QMetaObject::invokeMethod(chat.rows, "tapRow", Q_ARG(QString, channel));
    QQuickItem *skeleton = client.waitShown(QStringLiteral("loadingPlaceholder"));
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(visibleNamed(client.scene(), "emptyThread"), nullptr);
    EXPECT_TRUE(waitUntil([&] { return bool(client.insideWindow(skeleton)); }))
        << client.insideWindow(skeleton);
    client.screenshot(QStringLiteral("fa_light_room_loading"));
    client.setLanguage(QStringLiteral("en"));
    client.screenshot(QStringLiteral("en_light_room_loading"));
    client.setDark(true);
    ASSERT_TRUE(visibleNamed(client.scene(), "loadingPlaceholder"));
    client.screenshot(QStringLiteral("en_dark_room_loading"));
    client.setLanguage(QStringLiteral("fa"));
    ASSERT_TRUE(visibleNamed(client.scene(), "loadingPlaceholder"));
    client.screenshot(QStringLiteral("fa_dark_room_loading"));
    client.setDark(false);
    // The messages come and take the skeleton's place.
    QQuickItem *list = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            list = visibleNamed(client.scene(), "messageList");
            return list && list->property("count").toInt() > 0;
        },
        15s));
    EXPECT_TRUE(waitUntil([&] { return !visibleNamed(client.scene(), "loadingPlaceholder"); }));
}

// Scrolled to the top of a long room while its older page is on its way, the list says so.
TEST_F(ChatWalkTest, TheListSaysOlderMessagesAreLoading)
{
    RunningClient client(entry);
    RunningClient::ChatPage chat;
    ASSERT_NE(openRoomComposer(client, chat, vesk::dev::ChatStore::kGroupRoomId), nullptr);
    QQuickItem *list = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        list = visibleNamed(client.scene(), "messageList");
        return list && list->property("count").toInt() >= 50;
    }));
    // The room's own loads (the first page, the catch-up after its socket connects) are over.
    ASSERT_TRUE(waitUntil([&] { return !chat.screens->property("isLoading").toBool(); }));
    vesk::test::spin(1500ms);
    ASSERT_FALSE(chat.screens->property("isLoading").toBool());
    vesk::dev::ScriptedReply slow;
    slow.passThrough = true;
    slow.delayMs = 4000;
    server->script(messagesPath(vesk::dev::ChatStore::kGroupRoomId), slow);
    const int shown = list->property("count").toInt();
    list->setProperty("contentY",
                      list->property("originY").toReal() - list->property("topMargin").toReal());
    QQuickItem *line = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return fullyShown(line = visibleNamed(client.scene(), "refreshing")); }));
    EXPECT_EQ(line->property("label").toString(),
              QString::fromUtf8("در حال بارگذاری پیام\u200cهای قدیمی\u200cتر…"));
    EXPECT_TRUE(waitUntil([&] { return bool(client.insideWindow(line)); }))
        << client.insideWindow(line);
    client.screenshot(QStringLiteral("fa_light_older_loading"));
    client.setLanguage(QStringLiteral("en"));
    EXPECT_EQ(line->property("label").toString(), QStringLiteral("Loading older messages…"));
    client.screenshot(QStringLiteral("en_light_older_loading"));
    client.setLanguage(QStringLiteral("fa"));
    EXPECT_TRUE(waitUntil([&] { return list->property("count").toInt() > shown; }, 15s));
    EXPECT_TRUE(waitUntil([&] { return !visibleNamed(client.scene(), "refreshing"); }));
}

// The pill of a one-to-one chat opens the other person's picture in large.
TEST_F(ChatWalkTest, TheOneToOnePillOpensThePeersPicture)
{
    RunningClient client(entry);
    RunningClient::ChatPage chat = start(client);
    ASSERT_NE(chat.page, nullptr);
    const QString direct = QString::fromLatin1(vesk::dev::ChatStore::kDirectRoomId);
    ASSERT_TRUE(RunningClient::openRoom(chat, direct));
    QQuickItem *chip = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        chip = visibleNamed(client.scene(), "chatRoomHeaderChip");
        return fullyShown(chip) && chip->property("chip").toMap().value("opensPreview").toBool();
    }));
    EXPECT_TRUE(waitUntil([&] { return bool(client.insideWindow(chip)); }))
        << client.insideWindow(chip);
    client.click(chip);
    QQuickItem *picture = client.waitShown(QStringLiteral("pictureArea"));
    ASSERT_NE(picture, nullptr);
    vesk::test::spin(400ms);
    client.picturesInBothThemes(QStringLiteral("peer_picture"));
    QTest::keyClick(client.window.get(), Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return !visibleNamed(client.scene(), "pictureArea"); }));
}

// With the backend gone the send button waits, and says why; it comes back with the backend.
// The suite's backend is replaced on the same address, so this walk runs last.
TEST_F(ChatWalkTest, ZOfflineTheSendButtonWaits)
{
    RunningClient client(entry);
    RunningClient::ChatPage chat;
    QQuickItem *field = openRoomComposer(client, chat, vesk::dev::ChatStore::kGroupRoomId);
    ASSERT_NE(field, nullptr);
    client.type(field, QStringLiteral("ready to go"));
    // Held weakly: a sign-out would take the page and the button with it.
    QPointer<QQuickItem> send = client.waitShown(QStringLiteral("composerSendButton"));
    ASSERT_NE(send, nullptr);
    ASSERT_TRUE(waitUntil([&] { return send->property("canSend").toBool(); }));
    EXPECT_FALSE(send->property("offline").toBool());

    auto *pill = visibleNamed(client.root(), "titleBarRefresh");
    ASSERT_NE(pill, nullptr);
    QObject *pillState = pill->property("pillState").value<QObject *>();
    const quint16 port = server->port();
    const vesk::dev::AuthData signIns = server->signIns();
    delete server;
    server = nullptr;
    for (int i = 0; i < 2 && !pillState->property("offline").toBool(); ++i) {
        client.click(pill);
        ASSERT_TRUE(waitUntil([&] { return !pillState->property("busy").toBool(); }));
    }
    ASSERT_TRUE(waitUntil([&] { return pillState->property("offline").toBool(); }));
    EXPECT_TRUE(waitUntil([&] { return send->property("offline").toBool(); }));
    EXPECT_FALSE(send->property("sendEnabled").toBool());
    client.dismissToast();
    QTest::mouseMove(client.window.get(),
                     send->mapToScene(QPointF(send->width() / 2, send->height() / 2)).toPoint());
    vesk::test::spin(1200ms);
    client.picturesInBothThemes(QStringLiteral("offline_composer"));

    // The backend that comes back knows the session, as the real one does.
    server = new vesk::dev::DevServer;
    server->signIns() = signIns;
    ASSERT_EQ(server->listenLocal(port), port);
    client.click(pill);
    EXPECT_TRUE(waitUntil([&] { return !pillState->property("offline").toBool(); }, 15s));
    EXPECT_TRUE(waitUntil([&] { return send && send->property("sendEnabled").toBool(); }));
}

} // namespace
