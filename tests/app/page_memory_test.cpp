#include "app/page_memory.h"

#include "core/navigation/app_router.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace std::chrono_literals;

namespace {

// The pages left behind are let go once the user stays on one: a single release after a run of
// quick moves, and none while the window rests, nor after its scope is gone.
TEST(PageMemory, ReleasedOnceThePagesSettleAndNeverAtRest)
{
    AppRouter router(true);
    int releases = 0;
    auto scope = std::make_unique<QObject>();
    app::releaseAfterPagesSettle(
        &router, scope.get(), [&] { ++releases; }, 150ms);

    test::spin(400ms);
    EXPECT_EQ(releases, 0) << "a window that has not moved keeps what it shows";

    router.go(QStringLiteral("/chat"));
    router.go(QStringLiteral("/tasks"));
    router.go(QStringLiteral("/projects"));
    EXPECT_EQ(releases, 0) << "nothing is let go while the user is still moving";
    ASSERT_TRUE(test::waitUntil([&] { return releases == 1; }, 5s));
    test::spin(400ms);
    EXPECT_EQ(releases, 1) << "the client at rest is not woken again";

    router.go(QStringLiteral("/mail"));
    ASSERT_TRUE(test::waitUntil([&] { return releases == 2; }, 5s));

    router.go(QStringLiteral("/profile"));
    scope.reset();
    test::spin(400ms);
    EXPECT_EQ(releases, 2) << "a window whose scope is gone releases nothing";
}

} // namespace
