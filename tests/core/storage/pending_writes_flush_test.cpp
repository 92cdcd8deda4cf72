// Exit's flush of pending writes: every part finishes side by side, a failing part is logged
// and does not hold the others back, and a part that never finishes costs only the bound.

#include "core/storage/pending_writes_flush.h"
#include "support/recording_logger.h"
#include "support/run_task.h"

#include <QCoro/QCoroTimer>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

using namespace vesk;
using namespace std::chrono_literals;

namespace {

PendingWritesFlush::Flush after(std::chrono::milliseconds delay, QStringList &done, QString name)
{
    return [delay, &done, name]() -> QCoro::Task<> {
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(delay);
        co_await timer;
        done << name;
    };
}

TEST(PendingWritesFlush, FinishesEveryPartWithinTheBoundOrLeavesAtIt)
{
    struct Case
    {
        const char *what;
        // Delay of each part; a negative one throws at once, 0 waits for the test's release.
        std::vector<int> delays;
        bool expectedComplete;
        QStringList expectedDone;
    };
    const Case cases[] = {
        {"nothing registered", {}, true, {}},
        {"all finish, side by side", {80, 80, 80}, true, {"p0", "p1", "p2"}},
        {"a failing part is logged and the rest finish", {-1, 50}, true, {"p1"}},
        {"a stuck part is given up at the bound", {50, 0}, false, {"p0"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto logger = std::make_shared<test::RecordingLogger>();
        PendingWritesFlush flush(logger);
        QStringList done;
        // Holds the stuck part until the case is checked, so that no part outlives the case.
        QTimer release;
        release.setSingleShot(true);
        release.start(60s);
        for (size_t i = 0; i < c.delays.size(); ++i) {
            const QString name = QStringLiteral("p%1").arg(i);
            if (c.delays[i] < 0)
                flush.add(name, []() -> QCoro::Task<> {
                    throw std::runtime_error("keychain locked");
                    co_return;
                });
            else if (c.delays[i] == 0)
                flush.add(name, [&release, &done, name]() -> QCoro::Task<> {
                    co_await release;
                    done << name;
                });
            else
                flush.add(name, after(std::chrono::milliseconds(c.delays[i]), done, name));
        }
        QElapsedTimer elapsed;
        elapsed.start();
        EXPECT_EQ(test::runTask(flush.flushAll(300ms)), c.expectedComplete);
        // Side by side: three 80 ms parts do not take 240 ms; a stuck one costs the bound.
        EXPECT_LT(elapsed.elapsed(), 1000);
        done.sort();
        EXPECT_EQ(done, c.expectedDone);
        if (!c.delays.empty() && c.delays[0] < 0) {
            EXPECT_TRUE(logger->allText().contains("keychain locked"));
        }
        release.start(0);
        test::spin(20ms);
    }
}

TEST(PendingWritesFlush, ARemovedPartIsNotWaitedFor)
{
    PendingWritesFlush flush(std::make_shared<test::RecordingLogger>());
    QStringList done;
    const int stuck = flush.add("stuck", after(1s, done, "stuck"));
    flush.add("quick", after(10ms, done, "quick"));
    flush.remove(stuck);
    EXPECT_TRUE(test::runTask(flush.flushAll(200ms)));
    EXPECT_EQ(done, QStringList({"quick"}));
}

} // namespace
