// The kit as a person meets it in the real client against the stand-in, wide and narrow, in
// Persian and English, light and dark: the profile page's active workspace with the plan the
// server names and the other workspace on its card, and the task list's sort control with its
// menu. It writes the screenshots to <build>/screenshots/kit_walk.

#include "app/running_client.h"
#include "app/walk_params.h"
#include "devserver/dev_server.h"
#include "devserver/workspace_store.h"
#include "support/quick_items.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTest>

using namespace std::chrono_literals;

namespace {

using vesk::test::findNamed;
using vesk::test::RunningClient;
using vesk::test::visibleNamed;
using vesk::test::waitUntil;
using Store = vesk::dev::WorkspaceStore;

using vesk::test::Walk;

class KitWalkTest : public vesk::test::ClientTest, public ::testing::WithParamInterface<Walk>
{
protected:
    QString prefix() const { return vesk::test::walkPrefix(GetParam()); }

    // Whole within the window, so that nothing is cut off at its edge.
    static void expectInside(RunningClient &client, QQuickItem *item, const char *what)
    {
        ASSERT_NE(item, nullptr) << what;
        const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        const QRectF window(0, 0, client.window->width(), client.window->height());
        EXPECT_TRUE(window.adjusted(-0.5, -0.5, 0.5, 0.5).contains(box))
            << what << " at " << box.x() << "," << box.y() << " " << box.width() << "x"
            << box.height();
    }

    static QString textOf(QObject *item) { return item ? item->property("text").toString() : ""; }
};

TEST_P(KitWalkTest, ProfileAndSortControlWalk)
{
    const Walk walk = GetParam();
    const QString tag = prefix();
    RunningClient client(entry, {}, walk.size);
    client.signInAsDemo();
    ASSERT_NO_FATAL_FAILURE(client.resizeTo(walk.size));
    client.setLanguage(QLatin1String(walk.language));
    client.setDark(walk.dark);
    client.window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(client.window.get()));
    client.dismissToast();

    // --- The profile page: the active workspace's plan as the server names it ("pro"), never
    // a translation key, and the other workspace on the kit's workspace card.
    client.go(QStringLiteral("/profile"));
    ASSERT_TRUE(client.waitForLocation(QStringLiteral("/profile")));
    QQuickItem *card = client.waitShown(QStringLiteral("activeWorkspaceCard"));
    ASSERT_NE(card, nullptr);
    QObject *plan = findNamed(card, QStringLiteral("activePlanBadge"));
    ASSERT_NE(plan, nullptr);
    const QString planText = plan->property("label").toString();
    EXPECT_FALSE(planText.contains(QLatin1String("workspace."))) << planText.toStdString();
    EXPECT_TRUE(planText.contains(QLatin1String("pro"))) << planText.toStdString();
    const QString other = QString::fromLatin1(Store::kMemberWorkspaceId);
    QQuickItem *otherCard = client.waitShown(QStringLiteral("workspaceCard_") + other);
    ASSERT_NE(otherCard, nullptr);
    // Scrolled down to the list, clear of a narrow window's bottom bar, as a person would.
    QObject *scroll = findNamed(client.scene(), QStringLiteral("profileScroll"));
    ASSERT_NE(scroll, nullptr);
    const qreal below =
        otherCard->mapToScene(QPointF(0, otherCard->height())).y() - client.window->height() + 24;
    if (below > 0)
        scroll->setProperty("contentY", scroll->property("contentY").toReal() + below);
    vesk::test::spin(300ms);
    expectInside(client, otherCard, "other workspace's card");
    EXPECT_FALSE(textOf(findNamed(otherCard, QStringLiteral("subtitle"))).isEmpty());
    vesk::test::spin(400ms);
    client.screenshot(tag + QStringLiteral("profile"));

    // --- The task list's sort control: the green pill names the order; its menu lists the
    // four orders, the current one checked.
    client.go(QStringLiteral("/tasks"));
    ASSERT_NE(client.waitShown(QStringLiteral("taskSortMenu")), nullptr);
    // A narrow window also lays out the wide header's row off screen: the control a person
    // sees is the one within the window.
    QQuickItem *sort = nullptr;
    const QRectF window(0, 0, client.window->width(), client.window->height());
    // The header's row settles (a right-to-left row scrolls to its start) before it is read.
    waitUntil([&] {
        for (QQuickItem *item :
             client.scene()->findChildren<QQuickItem *>(QStringLiteral("taskSortMenu")))
            if (item->isVisible() &&
                window.contains(item->mapRectToScene(QRectF(0, 0, item->width(), item->height()))))
                sort = item;
        return sort != nullptr;
    });
    ASSERT_NE(sort, nullptr) << "no sort control within the window";
    QObject *dropdown = findNamed(sort, QStringLiteral("taskSortDropdown"));
    ASSERT_NE(dropdown, nullptr);
    EXPECT_FALSE(dropdown->property("label").toString().startsWith(QLatin1String("tasks.")));
    vesk::test::spin(400ms);
    client.dismissToast();
    client.click(qobject_cast<QQuickItem *>(dropdown));
    QObject *menu = findNamed(dropdown, QStringLiteral("menu"));
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(waitUntil([&] { return menu->property("opened").toBool(); }));
    auto *panel = qobject_cast<QQuickItem *>(menu->property("contentItem").value<QObject *>());
    ASSERT_NE(panel, nullptr);
    expectInside(client, panel, "sort menu");
    vesk::test::spin(400ms);
    client.screenshot(tag + QStringLiteral("sort_menu"));
    client.press(Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return !menu->property("visible").toBool(); }));
}

INSTANTIATE_TEST_SUITE_P(
    Walks, KitWalkTest,
    ::testing::Values(Walk{"fa", QSize(1366, 768), false}, Walk{"en", QSize(1366, 768), false},
                      Walk{"fa", QSize(1366, 768), true}, Walk{"en", QSize(1366, 768), true},
                      Walk{"fa", QSize(560, 800), false}, Walk{"en", QSize(560, 800), true}),
    vesk::test::walkName);

} // namespace
