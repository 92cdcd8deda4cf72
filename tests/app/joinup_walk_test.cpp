// The chat sidebar and the profile header as a user meets them in the real client against the
// stand-in backend: a tapped filter chip draws the highlight behind it, a person's room puts the
// people rail in the categories' place (and leaving the focus brings them back), and the profile
// page's tiles stand inside a narrow window over the cover. Persian and English, light and dark
// pictures go to <build>/screenshots/joinup_walk.

#include "app/running_client.h"
#include "devserver/chat_store.h"
#include "support/quick_items.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTest>

using namespace std::chrono_literals;

namespace {

using vesk::test::RunningClient;
using vesk::test::visibleNamed;
using vesk::test::waitUntil;

class JoinupWalkTest : public vesk::test::ClientTest
{
protected:
    static double sceneY(QQuickItem *item) { return item->mapToScene(QPointF(0, 0)).y(); }

    // The page slides in as its route opens: a click lands where the item ends up only once it
    // has stopped moving.
    static bool settled(RunningClient &client, QQuickItem *item)
    {
        QPointF last(-1, -1);
        return waitUntil([&] {
            const QPointF now = item->mapToScene(QPointF(0, 0));
            const bool still = now == last && client.insideWindow(item);
            last = now;
            vesk::test::spin(100ms);
            return still;
        });
    }
};

TEST_F(JoinupWalkTest, TheSidebarsHighlightFocusAndProjectFollowTheUser)
{
    const QSize size(1366, 768);
    RunningClient client(entry);
    client.signInToShell(size);
    RunningClient::ChatPage chat = client.openChat(6);
    ASSERT_NE(chat.page, nullptr);

    QQuickItem *highlight = client.waitShown(QStringLiteral("chatFilterHighlight"));
    QQuickItem *groups = client.waitShown(QStringLiteral("chatFilter_2"));
    ASSERT_NE(highlight, nullptr);
    ASSERT_NE(groups, nullptr);
    ASSERT_TRUE(settled(client, groups));
    client.click(groups);
    EXPECT_TRUE(waitUntil([&] { return qAbs(sceneY(highlight) - sceneY(groups)) < 0.5; }))
        << sceneY(highlight) << " " << sceneY(groups);
    client.clickNamed(QStringLiteral("chatFilter_0"));

    // A project's room, then a person's (the header's project of a room is the shell walk's).
    ASSERT_TRUE(
        RunningClient::openRoom(chat, QString::fromLatin1(vesk::dev::ChatStore::kProjectRoomId)));
    ASSERT_TRUE(
        RunningClient::openRoom(chat, QString::fromLatin1(vesk::dev::ChatStore::kDirectRoomId)));

    // The person's room put them in focus: the people rail has taken the categories' place.
    QQuickItem *people = client.waitShown(QStringLiteral("chat_people_rail"));
    ASSERT_NE(people, nullptr);
    EXPECT_TRUE(waitUntil([&] { return !visibleNamed(client.scene(), "chat_categories"); }));
    EXPECT_TRUE(client.insideWindow(people));
    vesk::test::spin(300ms);
    client.picturesInBothThemes(QStringLiteral("person_focus"));

    QMetaObject::invokeMethod(chat.rows, "leavePersonFocus");
    EXPECT_NE(client.waitShown(QStringLiteral("chat_categories")), nullptr);
    EXPECT_TRUE(waitUntil([&] { return !visibleNamed(client.scene(), "chat_people_rail"); }));
    vesk::test::spin(300ms);
    client.picturesInBothThemes(QStringLiteral("categories"));
}

TEST_F(JoinupWalkTest, TheProfileTilesStandOverTheCoverInANarrowWindow)
{
    const QSize size(560, 800);
    RunningClient client(entry);
    client.signInToShell(size);
    client.go(QStringLiteral("/profile"));
    ASSERT_TRUE(client.waitForLocation(QStringLiteral("/profile")));
    for (const char *name :
         {"profileDetailsButton", "profileSessionsButton", "profileLogoutButton"}) {
        QQuickItem *tile = client.waitShown(QString::fromLatin1(name));
        ASSERT_NE(tile, nullptr) << name;
        EXPECT_TRUE(waitUntil([&] { return bool(client.insideWindow(tile)); }))
            << client.insideWindow(tile);
        EXPECT_TRUE(tile->property("overImage").toBool()) << "the demo user has a picture";
    }
    vesk::test::spin(300ms);
    client.picturesInBothThemes(QStringLiteral("profile_tiles_narrow"));
}

} // namespace
