/*
 * Plays the navigator for a RouteTrackingObserver: the tests report pushes, pops, removals and
 * replacements of hand-built routes, then move a route's own animation value and status, which the
 * observer follows while it tracks that route. They check which routes are tracked, how often a
 * change is announced and which barrier colour results. The fixture counts the changed signal, so
 * the expected numbers are running totals within one test.
 */
#include "core/navigation/route_tracking_observer.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <memory>

using namespace vesk;
using namespace std::chrono_literals;
using Status = ObservedRoute::AnimationStatus;

namespace {

// A route from here counts as tracked once pushed, because a fresh one is modal, see-through and
// animated; a test turns off one of these to step outside the rule.
std::unique_ptr<ObservedRoute> dialog(QColor barrier = QColor(0, 0, 0, 138))
{
    auto route = std::make_unique<ObservedRoute>();
    route->setBarrierColor(barrier);
    return route;
}

class RouteTrackingObserverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QObject::connect(&observer, &RouteTrackingObserver::changed, [this] { ++notifications; });
    }

    RouteTrackingObserver observer;
    int notifications = 0;
};

TEST_F(RouteTrackingObserverTest, OnlyModalSeeThroughRoutesWithAVisibleBarrierAreTracked)
{
    auto page = dialog();
    page->setOpaque(true);
    auto nonModal = dialog();
    nonModal->setModal(false);
    auto transparent = dialog(QColor(0, 0, 0, 0));
    auto clearWhite = dialog(QColor(255, 255, 255, 0));
    // A default-constructed QColor is invalid yet reports an alpha of 255, so looking at alpha
    // alone would not rule it out.
    auto unset = dialog(QColor());

    for (ObservedRoute *route :
         {page.get(), nonModal.get(), transparent.get(), clearWhite.get(), unset.get()})
        observer.routePushed(route);
    EXPECT_TRUE(observer.trackedRoutes().isEmpty());
    EXPECT_EQ(notifications, 0);
}

TEST_F(RouteTrackingObserverTest, ADialogIsTrackedThroughItsEntranceAndItsExit)
{
    auto route = dialog();
    route->setAnimationStatus(Status::Forward);
    observer.routePushed(route.get());
    EXPECT_EQ(observer.trackedRoutes(), QList<ObservedRoute *>{route.get()});
    EXPECT_EQ(notifications, 1);

    route->setAnimationValue(0.5);
    route->setAnimationValue(1.0);
    route->setAnimationStatus(Status::Completed);
    // The push gave 1 and the two values bring it to 3; the Completed status adds none.
    EXPECT_EQ(notifications, 3);

    observer.routePopped(route.get());
    route->setAnimationStatus(Status::Reverse);
    route->setAnimationValue(0.4);
    // The pop leaves the route tracked, since its barrier is still fading out. Neither the pop nor
    // the Reverse status notifies; the value 0.4 does.
    EXPECT_EQ(observer.trackedRoutes().size(), 1);
    EXPECT_EQ(notifications, 4);

    route->setAnimationValue(0.0);
    route->setAnimationStatus(Status::Dismissed);
    EXPECT_TRUE(observer.trackedRoutes().isEmpty());
    // The value 0.0 is the fifth notification, and the untracking on Dismissed is the sixth.
    EXPECT_EQ(notifications, 6);

    // Untracked: its later ticks reach nobody.
    route->setAnimationValue(0.3);
    EXPECT_EQ(notifications, 6);
}

TEST_F(RouteTrackingObserverTest, RemovalPopWithoutAnimationAndReplacementUntrackAtOnce)
{
    auto removed = dialog();
    observer.routePushed(removed.get());
    observer.routeRemoved(removed.get());
    EXPECT_TRUE(observer.trackedRoutes().isEmpty());
    EXPECT_EQ(notifications, 2);

    auto still = dialog();
    // Without an animation no Dismissed status would follow the pop, so the pop itself has to
    // untrack the route.
    still->setHasAnimation(false);
    observer.routePushed(still.get());
    observer.routePopped(still.get());
    EXPECT_TRUE(observer.trackedRoutes().isEmpty());
    EXPECT_EQ(notifications, 4);

    auto old = dialog();
    auto page = dialog();
    page->setOpaque(true);
    observer.routePushed(old.get());
    observer.routeReplaced(page.get(), old.get());
    EXPECT_TRUE(observer.trackedRoutes().isEmpty());
    // Pushing the old dialog is the fifth notification and dropping it the sixth; the opaque page
    // that replaces it is not taken up.
    EXPECT_EQ(notifications, 6);

    // A dialog view destroyed without a pop leaves no dangling entry.
    auto vanishing = dialog();
    observer.routePushed(vanishing.get());
    vanishing.reset();
    EXPECT_TRUE(observer.trackedRoutes().isEmpty());
}

TEST_F(RouteTrackingObserverTest, ChangesDuringAFrameAreDeliveredOnceAfterIt)
{
    bool building = true;
    // The probe captures the flag by reference, so flipping the local variable starts or ends the
    // frame for the observer.
    observer.setFramePhaseProbe([&] { return building; });
    auto a = dialog();
    auto b = dialog();
    observer.routePushed(a.get());
    observer.routePushed(b.get());
    EXPECT_EQ(notifications, 0);
    building = false;
    test::spin(20ms);
    // Both pushes are merged into one delivery, made from the event loop once the probe reports no
    // frame.
    EXPECT_EQ(notifications, 1);

    // Disposed before the frame ended: nothing is delivered.
    building = true;
    a->setAnimationValue(0.7);
    observer.dispose();
    test::spin(20ms);
    EXPECT_EQ(notifications, 1);
    EXPECT_TRUE(observer.trackedRoutes().isEmpty());
    a->setAnimationValue(0.2);
    EXPECT_EQ(notifications, 1);
}

TEST_F(RouteTrackingObserverTest, BarrierColourBlendsTheTrackedRoutesByTheirAnimation)
{
    EXPECT_EQ(observer.barrierColor().alpha(), 0);

    auto first = dialog(QColor(0, 0, 0, 138));
    first->setAnimationValue(1.0);
    observer.routePushed(first.get());
    EXPECT_EQ(observer.barrierColor(), QColor(0, 0, 0, 138));

    // Half-way in: half the alpha.
    first->setAnimationValue(0.5);
    // 138/255 is about 0.541, so half is about 0.271; the tolerance absorbs rounding to whole
    // alpha steps.
    EXPECT_NEAR(observer.barrierColor().alphaF(), 138 / 255.0 * 0.5, 0.01);

    // A second dialog darkens further; one still at 0 adds nothing.
    first->setAnimationValue(1.0);
    auto second = dialog(QColor(0, 0, 0, 138));
    second->setAnimationValue(0.0);
    observer.routePushed(second.get());
    EXPECT_EQ(observer.barrierColor(), QColor(0, 0, 0, 138));
    second->setAnimationValue(1.0);
    const double a = 138 / 255.0;
    // The second barrier covers what the first lets through: 0.541 + 0.541 * 0.459 is about 0.789,
    // not the plain sum of 1.08.
    EXPECT_NEAR(observer.barrierColor().alphaF(), a + a * (1 - a), 0.01);
}

} // namespace
