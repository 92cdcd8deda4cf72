// Notifications through the desktop's notification service, played by a daemon of the test's
// own on the test's private session bus.

#include "desktop/notifications/freedesktop_toast_facility.h"

#include "desktop/notifications/fake_notification_daemon.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

using namespace vesk;
using vesk::test::FakeNotificationDaemon;
using vesk::test::runTask;
using vesk::test::waitUntil;

namespace {

Toast toast(int number, const QString &body, const QString &payload)
{
    return Toast{number, QStringLiteral("Title <b>"), body, payload, QStringLiteral("/icon.png")};
}

TEST(FreedesktopToastFacility, withoutANotificationServiceItCannotInitialise)
{
    FreedesktopToastFacility facility;
    EXPECT_FALSE(runTask(facility.initialize({QStringLiteral("Vesk"), {}, {}, {}}, {})));
}

TEST(FreedesktopToastFacility, showsEscapedBodiesAndHandsBackThePayloadOfAClickedNotification)
{
    FakeNotificationDaemon daemon;
    ASSERT_TRUE(daemon.start());
    FreedesktopToastFacility facility;
    QStringList clicked;
    ASSERT_TRUE(runTask(facility.initialize({QStringLiteral("Vesk"), {}, {}, {}},
                                            [&](const QString &p) { clicked << p; })));

    runTask(facility.show(toast(7, QStringLiteral("<a href=\"x\">hi</a> & <img src=y>"),
                                QStringLiteral("payload-7"))));
    runTask(facility.show(toast(8, QStringLiteral("plain"), QStringLiteral("payload-8"))));
    ASSERT_EQ(daemon.calls.size(), 2);
    const FakeNotificationDaemon::Call &first = daemon.calls[0];
    EXPECT_EQ(first.appName, QStringLiteral("Vesk"));
    // The summary is plain text by definition; the body may be read as markup.
    EXPECT_EQ(first.summary, QStringLiteral("Title <b>"));
    EXPECT_EQ(first.body,
              QStringLiteral("&lt;a href=&quot;x&quot;&gt;hi&lt;/a&gt; &amp; &lt;img src=y&gt;"));
    EXPECT_EQ(first.actions, (QStringList{QStringLiteral("default"), QString()}));
    EXPECT_EQ(first.icon, QStringLiteral("/icon.png"));

    daemon.click(2);
    daemon.click(1, QStringLiteral("other"));
    daemon.click(99);
    ASSERT_TRUE(waitUntil([&] { return !clicked.isEmpty(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(clicked, QStringList{"payload-8"});

    // The same notification shown again replaces its earlier copy.
    runTask(facility.show(toast(7, QStringLiteral("again"), QStringLiteral("payload-7"))));
    EXPECT_EQ(daemon.calls.last().replacesId, 1u);

    // Closing asks the service to take the notification away, once; an unknown number is
    // not sent.
    runTask(facility.close(7));
    runTask(facility.close(7));
    runTask(facility.close(42));
    ASSERT_TRUE(waitUntil([&] { return !daemon.closed.isEmpty(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(daemon.closed, QList<uint>{1u});
}

// A click or a dismissal the service sends right behind its answer to Notify reaches the
// notification it names, although the answer's id is taken in a turn of the loop after both
// arrived: the click hands the payload back once, the dismissal leaves nothing to click or close.
TEST(FreedesktopToastFacility, WhatTheServiceSaysRightAfterShowingIsNotLost)
{
    using Right = FakeNotificationDaemon::RightAfterShowing;
    for (const Right right : {Right::click, Right::dismiss}) {
        SCOPED_TRACE(right == Right::click ? "clicked at once" : "dismissed at once");
        FakeNotificationDaemon daemon;
        ASSERT_TRUE(daemon.start());
        daemon.rightAfterShowing = right;
        FreedesktopToastFacility facility;
        QStringList clicked;
        ASSERT_TRUE(runTask(facility.initialize({QStringLiteral("Vesk"), {}, {}, {}},
                                                [&](const QString &p) { clicked << p; })));
        runTask(facility.show(toast(3, QStringLiteral("body"), QStringLiteral("payload-3"))));
        ASSERT_EQ(daemon.calls.size(), 1);
        if (right == Right::click) {
            ASSERT_TRUE(waitUntil([&] { return !clicked.isEmpty(); }));
            QCoreApplication::processEvents();
            EXPECT_EQ(clicked, QStringList{"payload-3"});
            continue;
        }
        // A second notification's answer leaves the service after the dismissal, so once it
        // is in, the dismissal has been delivered too.
        daemon.rightAfterShowing = Right::nothing;
        runTask(facility.show(toast(4, QStringLiteral("body"), QStringLiteral("payload-4"))));
        daemon.click(1);
        runTask(facility.close(3));
        vesk::test::spin(std::chrono::milliseconds(100));
        EXPECT_TRUE(clicked.isEmpty());
        EXPECT_TRUE(daemon.closed.isEmpty());
    }
}

} // namespace
