// The chat page's dialog states in the real client against the stand-in: asking twice for the
// new-chat dialog or a room's details opens one dialog with one state, and closing the dialog
// deletes its state once the dialog has gone (its views never read a deleted state), so that
// states do not pile up for the life of the page. Screenshots of both dialogs, Persian and
// English, go to <build>/screenshots/chat_dialog_states.

#include "app/running_client.h"
#include "devserver/chat_store.h"
#include "support/qt_messages.h"
#include "support/quick_items.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTest>

namespace {

using vesk::test::QtMessages;
using vesk::test::RunningClient;
using vesk::test::visibleNamed;
using vesk::test::waitUntil;

// The page's live states of one class.
int statesOf(QObject *page, const char *className)
{
    int count = 0;
    for (QObject *child : page->findChildren<QObject *>())
        if (qstrcmp(child->metaObject()->className(), className) == 0)
            ++count;
    return count;
}

class ChatDialogStatesWalkTest : public vesk::test::ClientTest
{};

TEST_F(ChatDialogStatesWalkTest, EachDialogHasOneStateThatGoesWithIt)
{
    QtMessages messages;
    RunningClient client(entry, {}, QSize(1366, 768));
    ASSERT_NO_FATAL_FAILURE(client.signInToShell());
    client.go(QStringLiteral("/chat"));
    QQuickItem *scene = client.scene();
    QQuickItem *page = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (page = visibleNamed(scene, "chatPage")); }));
    const QString group = QString::fromLatin1(vesk::dev::ChatStore::kGroupRoomId);

    struct Case
    {
        const char *name;
        std::function<void()> open;
        const char *stateClass;
        const char *shown;
    };
    const Case cases[] = {
        {"new_chat", [&] { QMetaObject::invokeMethod(page, "openNewChat"); },
         "vesk::NewChatDialogState", "newChatSubmit"},
        {"room_details",
         [&] { QMetaObject::invokeMethod(page, "openRoomDetails", Q_ARG(QVariant, group)); },
         "vesk::ChatRoomInfoPanelState", "roomInfoTabs"},
    };
    for (const Case &c : cases) {
        ASSERT_EQ(statesOf(page, c.stateClass), 0) << c.name;
        c.open();
        ASSERT_NE(client.waitShown(QString::fromLatin1(c.shown)), nullptr) << c.name;
        // Asked again while it is open: the dialog refuses, and no second state is made.
        c.open();
        EXPECT_EQ(statesOf(page, c.stateClass), 1) << c.name;
        client.screenshot(QStringLiteral("fa_%1").arg(QLatin1String(c.name)));
        client.setLanguage(QStringLiteral("en"));
        client.screenshot(QStringLiteral("en_%1").arg(QLatin1String(c.name)));
        client.setLanguage(QStringLiteral("fa"));

        QTest::keyClick(client.window.get(), Qt::Key_Escape);
        EXPECT_TRUE(waitUntil([&] { return !visibleNamed(scene, c.shown); })) << c.name;
        EXPECT_TRUE(waitUntil([&] { return statesOf(page, c.stateClass) == 0; })) << c.name;
    }
    // The dialogs' views never read a state that has already gone.
    EXPECT_EQ(QtMessages::matching(QStringLiteral("TypeError")), QStringList());
}

} // namespace
