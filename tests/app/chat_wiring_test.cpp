// The chat as a signed-in window wires it: the providers of the window's start over the
// stand-in, the inbox on the stand-in's inbox socket, following the shell's workspace and the
// window's focus and return to the foreground.

#include "shell/shell_fixture.h"

#include "app/chat_wiring.h"
#include "chat/data/chat_local_files.h"
#include "chat/screens/chat_inbox_view_model.h"
#include "devserver/chat_store.h"
#include "support/manual_clock.h"

#include <QWindow>

namespace vesk::test {
namespace {

class ChatWiringTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        chat = std::make_unique<ChatSessionServices>(
            *client, storage, cache, *connectivity, translations,
            std::make_shared<ChatLocalFiles>(home.filePath("Downloads"), home.filePath("tmp")),
            logger);
        window.resize(200, 100);
        shellContainer(
            true, ChatWiring::overrides(
                      [this]() -> ChatSessionServices & { return *chat; },
                      {&window, &lifecycle, [this] { return server->baseAddress(); }, chatClock}));
        runTask(shell().loadInitialData());
        ASSERT_EQ(shell().currentWorkspaceId(), own());
    }

    void TearDown() override
    {
        // The inbox and its socket go with the container; what they started ends first.
        container.reset();
        spin(std::chrono::milliseconds(150));
        chat.reset();
        ShellTest::TearDown();
    }

    ChatInboxViewModel &inbox() { return container->read(chatInboxViewModelProvider); }

    int roomListReads(const QString &workspace) const
    {
        return server->callCount(QStringLiteral("businesses/") + workspace +
                                 QStringLiteral("/zozizoro/rooms/"));
    }

    std::optional<ChatRoomModel> room(const QString &id)
    {
        for (const ChatRoomModel &shown : inbox().state().rooms)
            if (shown.id == id)
                return shown;
        return std::nullopt;
    }

    QWindow window;
    std::shared_ptr<ManualClock> chatClock = std::make_shared<ManualClock>();
    std::unique_ptr<ChatSessionServices> chat;
};

TEST_F(ChatWiringTest, TheInboxIsLiveOnTheStandInsSocketAndFollowsAWorkspaceSwitch)
{
    ChatInboxViewModel &live = inbox();
    ASSERT_TRUE(waitUntil([&] {
        return live.state().isSocketConnected && !live.state().isLoading &&
               live.state().rooms.size() == server->chatStore().roomOrder.value(own()).size();
    }));
    EXPECT_EQ(live.state().workspaceId, own());

    // A message sent through REST (as another window or device would) reaches the inbox by its
    // socket: the room's row shows it.
    const QString group = QString::fromLatin1(dev::ChatStore::kGroupRoomId);
    const QString text = QStringLiteral("سلام از پنجره‌ای دیگر");
    runTask(chat->messages.sendMessage(group, text));
    EXPECT_TRUE(waitUntil([&] {
        const std::optional<ChatRoomModel> row = room(group);
        return row && row->lastMessagePreview == text;
    }));

    // The shell switches workspace: the inbox starts over there, selection gone.
    live.selectRoomId(group);
    server->resetCounters();
    runTask(shell().switchWorkspace(serverWorkspace(memberOf())));
    EXPECT_TRUE(waitUntil([&] {
        return live.state().workspaceId == memberOf() && !live.state().isLoading &&
               roomListReads(memberOf()) > 0;
    }));
    EXPECT_TRUE(live.state().rooms.isEmpty()) << "the member workspace has no rooms";
    EXPECT_FALSE(live.state().selectedRoomId);
    EXPECT_EQ(roomListReads(own()), 0);
}

// The window's return to the foreground and its focus reload the list at most once per 30 s.
TEST_F(ChatWiringTest, ReturnAndFocusReloadWhenTheListIsStale)
{
    ChatInboxViewModel &live = inbox();
    ASSERT_TRUE(
        waitUntil([&] { return live.state().isSocketConnected && !live.state().isLoading; }));
    spin(std::chrono::milliseconds(150));
    server->resetCounters();
    const auto reloadsAfter = [&](const std::function<void()> &step) {
        const int before = roomListReads(own());
        step();
        spin(std::chrono::milliseconds(200));
        return roomListReads(own()) - before;
    };
    const auto hideAndReturn = [&] {
        lifecycle.setState(AppLifecycleState::hidden);
        lifecycle.setState(AppLifecycleState::resumed);
    };
    EXPECT_EQ(reloadsAfter(hideAndReturn), 1);
    // Hidden only, or back within 30 s: nothing.
    EXPECT_EQ(reloadsAfter([&] { lifecycle.setState(AppLifecycleState::hidden); }), 0);
    EXPECT_EQ(reloadsAfter([&] { lifecycle.setState(AppLifecycleState::resumed); }), 0);

    chatClock->advance(std::chrono::seconds(31));
    window.show();
    EXPECT_EQ(reloadsAfter([&] {
                  window.requestActivate();
                  ASSERT_TRUE(waitUntil([&] { return window.isActive(); }));
              }),
              1);
}

} // namespace
} // namespace vesk::test
