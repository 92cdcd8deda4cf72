// The window frame as a user meets it in the whole client against the stand-in backend and the
// stand-in release service: the window's own buttons over an open dialog, the title bar while the
// release service holds the app, and a second window opened during maintenance or a forced
// update. Screenshots (fa and en, light and dark) go to <build>/screenshots/frame_walk.

#include "app/running_client.h"
#include "devserver/dev_server.h"
#include "devserver/release_service.h"
#include "support/quick_items.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTest>

using namespace std::chrono_literals;

namespace {

using vesk::dev::DevReleaseService;
using vesk::test::findNamed;
using vesk::test::fullyShown;
using vesk::test::RunningClient;
using vesk::test::visibleNamed;
using vesk::test::waitUntil;

class FrameWalkTest : public vesk::test::ClientTest
{
protected:
    static void SetUpTestSuite()
    {
        ClientTest::SetUpTestSuite();
        releases = new DevReleaseService;
        ASSERT_NE(releases->listenLocal(), 0);
        qputenv("VESK_RELEASE_URL", releases->baseAddress().toUtf8());
    }
    static void TearDownTestSuite()
    {
        delete releases;
        releases = nullptr;
        ClientTest::TearDownTestSuite();
    }

    // The screen in Persian and English, light and dark.
    static void screenshots(RunningClient &client, const QString &name)
    {
        for (const bool dark : {false, true}) {
            client.setDark(dark);
            for (const QString &language : {QStringLiteral("fa"), QStringLiteral("en")}) {
                client.setLanguage(language);
                client.screenshot(name + QLatin1Char('_') + language +
                                  (dark ? QStringLiteral("_dark") : QStringLiteral("_light")));
            }
        }
        client.setDark(false);
    }

    static inline DevReleaseService *releases = nullptr;
};

QRectF sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

QQuickItem *namedIn(QQuickItem *root, const char *name)
{
    return qobject_cast<QQuickItem *>(findNamed(root, QString::fromLatin1(name)));
}

// With a dialog open the bar dims with the page, but the window's own buttons stay in reach over
// it: minimise acts, and a press on the dimmed bar (a drag) leaves the dialog open.
TEST_F(FrameWalkTest, ADialogLeavesTheWindowButtonsInReach)
{
    releases->setMode(DevReleaseService::Mode::allowed);
    RunningClient client(entry);
    ASSERT_NO_FATAL_FAILURE(client.signInToShell());
    client.clickNamed(QStringLiteral("appMenuButton"));
    client.clickNamed(QStringLiteral("entry_about"));
    ASSERT_NE(client.waitShown(QStringLiteral("aboutVersion")), nullptr);

    QQuickItem *buttons = client.waitShown(QStringLiteral("scrimCaptionButtons"));
    ASSERT_NE(buttons, nullptr) << "the dimmed bar offers no window buttons";
    QQuickItem *bar = visibleNamed(client.scene(), QStringLiteral("windowTitleBar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(sceneRect(bar).contains(sceneRect(buttons)));
    // Where the bar's own buttons are drawn, in either direction.
    QQuickItem *own = visibleNamed(client.scene(), QStringLiteral("captionButtons"));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(sceneRect(own), sceneRect(buttons));

    // A press on the dimmed bar away from the buttons moves the window; the dialog stays.
    const QRectF barRect = sceneRect(bar);
    QTest::mouseClick(client.window.get(), Qt::LeftButton, {},
                      QPoint(int(barRect.center().x()), int(barRect.center().y())));
    vesk::test::spin(300ms);
    EXPECT_NE(client.waitShown(QStringLiteral("aboutVersion"), 1s), nullptr);

    screenshots(client, QStringLiteral("dialog_over_bar"));

    client.click(namedIn(buttons, "minimize"));
    EXPECT_TRUE(waitUntil([&] { return client.window->windowStates() & Qt::WindowMinimized; }))
        << "minimise did not reach the window";
    client.window->showNormal();
    EXPECT_NE(client.waitShown(QStringLiteral("aboutVersion"), 1s), nullptr);

    // Closed, the dialog takes the layer over the bar with it.
    client.press(Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] {
        return visibleNamed(client.scene(), QStringLiteral("scrimCaptionButtons")) == nullptr;
    }));
}

// Maintenance found by a later check: the gate page fills the window under the reduced bar,
// whose refresh (which the gate would refuse) is gone.
TEST_F(FrameWalkTest, TheReleaseGateTakesTheBarsRefreshAway)
{
    releases->setMode(DevReleaseService::Mode::allowed);
    RunningClient client(entry);
    ASSERT_NO_FATAL_FAILURE(client.signInToShell());
    ASSERT_NE(client.waitShown(QStringLiteral("titleBarRefresh")), nullptr);

    releases->setMode(DevReleaseService::Mode::maintenance);
    QObject *release = client.root()->property("release").value<QObject *>();
    ASSERT_NE(release, nullptr);
    QMetaObject::invokeMethod(release, "checkForUpdates");
    ASSERT_NE(client.waitShown(QStringLiteral("maintenanceView"), 15s), nullptr);
    QObject *frame = findNamed(client.scene(), QStringLiteral("appWindowFrame"));
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->property("fullWindow").toBool());
    EXPECT_TRUE(frame->property("minimalBar").toBool());
    EXPECT_EQ(visibleNamed(client.scene(), QStringLiteral("titleBarRefresh")), nullptr);
    EXPECT_EQ(visibleNamed(client.scene(), QStringLiteral("sidebarToggle")), nullptr);
    EXPECT_NE(visibleNamed(client.scene(), QStringLiteral("captionButtons")), nullptr);
    client.dismissToast();
    screenshots(client, QStringLiteral("maintenance_signed_in"));
}

// A second window checks the release itself before it is usable: during maintenance it shows
// the gate page, not the sign-in page. (A window of a process that has checked already inherits
// that verdict; this process has not.)
TEST_F(FrameWalkTest, ASecondWindowStandsBehindTheReleaseGate)
{
    releases->setMode(DevReleaseService::Mode::maintenance);
    RunningClient client(entry, {"--mode=new_window", "--rtl=true"});
    ASSERT_NE(client.waitShown(QStringLiteral("maintenanceView"), 15s), nullptr);
    EXPECT_EQ(visibleNamed(client.scene(), QStringLiteral("phoneField")), nullptr);
    EXPECT_EQ(releases->checkCount(), 1);
    screenshots(client, QStringLiteral("second_window_maintenance"));
}

// The sidebar's counts and the header's chat pill follow their sources once those are in: the
// chat inbox (never opened before, so no count was cached) and the own-task count.
TEST_F(FrameWalkTest, TheModuleCountsFollowTheirSources)
{
    releases->setMode(DevReleaseService::Mode::allowed);
    RunningClient client(entry);
    ASSERT_NO_FATAL_FAILURE(client.signInToShell());
    QObject *layout = client.root()->property("layout").value<QObject *>();
    ASSERT_NE(layout, nullptr);
    QObject *sidebar = layout->property("sidebar").value<QObject *>();
    QObject *header = layout->property("header").value<QObject *>();
    ASSERT_NE(sidebar, nullptr);
    ASSERT_NE(header, nullptr);
    const auto count = [sidebar](const char *id) {
        for (const QVariant &item : sidebar->property("toolEntries").toList()) {
            const QMetaObject *meta = item.metaType().metaObject();
            const void *data = item.constData();
            if (!meta)
                continue;
            const QString entryId =
                meta->property(meta->indexOfProperty("id")).readOnGadget(data).toString();
            if (entryId == QLatin1String(id))
                return meta->property(meta->indexOfProperty("badgeCount"))
                    .readOnGadget(data)
                    .toInt();
        }
        return -1;
    };

    client.go(QStringLiteral("/chat"));
    ASSERT_NE(client.waitShown(QStringLiteral("chatPage")), nullptr);
    QQuickItem *pill = client.waitShown(QStringLiteral("headerChatPill"));
    ASSERT_NE(pill, nullptr);
    EXPECT_TRUE(waitUntil([&] { return header->property("chatUnreadRooms").toInt() > 0; }))
        << "the pill counts no room";
    EXPECT_EQ(pill->property("unreadRooms").toInt(), header->property("chatUnreadRooms").toInt());
    EXPECT_TRUE(waitUntil([&] { return count("chat") > 0; })) << "the chat count stayed cached";
    screenshots(client, QStringLiteral("chat_counts"));
}

// A location that no route matches shows the blank page with its spinner, not a module's
// placeholder, until the router opens its guess.
TEST_F(FrameWalkTest, AnUnmatchedLinkShowsTheSpinnerUntilItMovesOn)
{
    releases->setMode(DevReleaseService::Mode::allowed);
    RunningClient client(entry);
    ASSERT_NO_FATAL_FAILURE(client.signInToShell());
    client.go(QStringLiteral("/old/mail/items/abc"));
    // Over the whole routed page: the shell stays made under it, out of sight.
    QQuickItem *blank = visibleNamed(client.scene(), QStringLiteral("unmatchedLocationPage"));
    QQuickItem *routed = visibleNamed(client.scene(), QStringLiteral("routedPage"));
    ASSERT_NE(blank, nullptr);
    ASSERT_NE(routed, nullptr);
    EXPECT_EQ(sceneRect(blank), sceneRect(routed));
    EXPECT_TRUE(client.waitForLocation(QStringLiteral("/mail?letter=abc")));
    EXPECT_TRUE(waitUntil([&] {
        return visibleNamed(client.scene(), QStringLiteral("unmatchedLocationPage")) == nullptr;
    }));
}

// After a code the server refused, Enter in the code form checks it again.
TEST_F(FrameWalkTest, EnterChecksARefusedCodeAgain)
{
    releases->setMode(DevReleaseService::Mode::allowed);
    RunningClient client(entry);
    ASSERT_TRUE(client.waitForLocation(QStringLiteral("/login")));
    ASSERT_TRUE(waitUntil([&] { return fullyShown(visibleNamed(client.root(), "phoneField")); }));
    auto *phone = qobject_cast<QQuickItem *>(findNamed(
        findNamed(client.root(), QStringLiteral("phoneField")), QStringLiteral("editor")));
    ASSERT_NE(phone, nullptr);
    client.type(phone, QString::fromLatin1(vesk::dev::DevServer::kDemoPhone).mid(1));
    client.press(Qt::Key_Return);
    QQuickItem *code = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (code = visibleNamed(client.root(), "codeInput")); }));
    const QString verify = QStringLiteral("auth/mobile/verify-otp/");
    client.type(code, QStringLiteral("000000"));
    ASSERT_TRUE(waitUntil([&] { return server->callCount(verify) == 1; }));
    ASSERT_TRUE(waitUntil([&] { return !client.toastMessage().isEmpty(); }));
    vesk::test::spin(300ms);
    client.press(Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return server->callCount(verify) == 2; }))
        << "Enter sent nothing; focus on "
        << (client.focusedItem() ? qPrintable(client.focusedItem()->objectName()) : "nothing");
    EXPECT_EQ(client.location(), QStringLiteral("/login"));
}

} // namespace
