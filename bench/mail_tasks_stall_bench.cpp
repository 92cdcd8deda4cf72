// The real client (the code image in data/app beside this program) against the stand-in in this
// process: a mailbox of 2,000 more letters (two in three unread) opened on its unread folder,
// then its inbox paged through to the end, and a task feed of 2,000 more tasks loaded and
// refreshed five times. For each walk it prints how long it took and the
// GUI thread's stalls: the lateness of a 4 ms heartbeat on the GUI thread (median, 99th
// percentile, worst) and how many heartbeats came more than 50 ms late. Run it from a build's
// bin folder under a display and a keyring of its own; see the README.

#include "app/running_client.h"
#include "devserver/letter_store.h"
#include "devserver/task_store.h"
#include "devserver/workspace_store.h"

#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace vesk::test {
namespace {

constexpr int kLetters = 2000;
constexpr int kTasks = 2000;
constexpr int kRefreshes = 5;

// How late each tick of a 4 ms timer on the GUI thread came: any work that holds the event loop
// shows as lateness.
class StallMeter
{
public:
    StallMeter()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(kInterval);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
            const qint64 now = clock_.nsecsElapsed();
            lateness_.push_back(std::max(0.0, double(now - last_) / 1e6 - kInterval));
            timespec monotonic{};
            clock_gettime(CLOCK_MONOTONIC, &monotonic);
            endedAt_.push_back(double(monotonic.tv_sec) + double(monotonic.tv_nsec) / 1e9);
            last_ = now;
        });
        clock_.start();
        last_ = clock_.nsecsElapsed();
        timer_.start();
    }

    void print(const char *walk, const QString &what) const
    {
        std::vector<double> sorted = lateness_;
        std::sort(sorted.begin(), sorted.end());
        const auto at = [&](double share) {
            return sorted.empty() ? 0.0
                                  : sorted.at(std::min(sorted.size() - 1,
                                                       size_t(share * double(sorted.size() - 1))));
        };
        const auto over =
            std::count_if(sorted.begin(), sorted.end(), [](double late) { return late > 50; });
        std::printf("%s: %s in %.1f s; GUI-thread stalls: median %.1f ms, p99 %.1f ms, worst "
                    "%.1f ms, %ld over 50 ms (%zu heartbeats)\n",
                    walk, what.toUtf8().constData(), double(clock_.elapsed()) / 1000.0, at(0.5),
                    at(0.99), sorted.empty() ? 0.0 : sorted.back(), long(over), sorted.size());
        // When the worst ones ended, on the clock `perf record -k CLOCK_MONOTONIC` stamps its
        // samples with, so that a profile can be cut to the frames that held the thread.
        std::vector<size_t> order(lateness_.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        const size_t shown = std::min<size_t>(5, order.size());
        std::partial_sort(order.begin(), order.begin() + std::ptrdiff_t(shown), order.end(),
                          [this](size_t a, size_t b) { return lateness_[a] > lateness_[b]; });
        std::printf("%s: worst stalls (ms, ending at CLOCK_MONOTONIC s):", walk);
        for (size_t i = 0; i < shown; ++i)
            std::printf(" %.1f@%.3f", lateness_[order[i]], endedAt_[order[i]]);
        std::printf("\n");
        std::fflush(stdout);
    }

private:
    static constexpr int kInterval = 4;
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    std::vector<double> lateness_;
    std::vector<double> endedAt_;
};

QString ownWorkspace()
{
    return QString::fromLatin1(vesk::dev::WorkspaceStore::kOwnWorkspaceId);
}

// The stand-in on a thread of its own: on the client's thread its work for each request (a
// folder of 2,000 letters filtered and turned into summaries) would count as the client's stalls.
class StallBench : public ClientTest
{
protected:
    static void SetUpTestSuite()
    {
        ClientTest::SetUpTestSuite();
        thread = new QThread;
        thread->start();
        context = new QObject;
        context->moveToThread(thread);
        quint16 port = 0;
        QMetaObject::invokeMethod(
            context,
            [&port] {
                standIn = new vesk::dev::DevServer;
                port = standIn->listenLocal(0);
            },
            Qt::BlockingQueuedConnection);
        ASSERT_NE(port, 0);
        // The client's HTTP client keeps the address it reads at the first start.
        qputenv("VESK_BACKEND_URL", QStringLiteral("http://127.0.0.1:%1").arg(port).toUtf8());
    }
    static void TearDownTestSuite()
    {
        QMetaObject::invokeMethod(
            context,
            [] {
                delete standIn;
                delete context;
            },
            Qt::BlockingQueuedConnection);
        thread->quit();
        thread->wait();
        delete thread;
        ClientTest::TearDownTestSuite();
    }

    static inline QThread *thread = nullptr;
    static inline QObject *context = nullptr;
    static inline vesk::dev::DevServer *standIn = nullptr;
};

TEST_F(StallBench, MailboxPagedThrough)
{
    standIn->letterStore().addInboxLetters(ownWorkspace(), kLetters, 3);
    RunningClient client(entry);
    // The shell's first build after the sign-in is measured apart from the mailbox's opening.
    auto shell = std::make_unique<StallMeter>();
    client.signInToShell();
    spin(std::chrono::milliseconds(500));
    shell->print("shell, built after the sign-in", QStringLiteral("sidebar shown"));
    shell.reset();

    // The mailbox opens on the unread folder, which the client builds by walking the inbox.
    auto unread = std::make_unique<StallMeter>();
    client.go(QStringLiteral("/mail"));
    ASSERT_TRUE(client.waitForLocation(QStringLiteral("/mail")));
    QQuickItem *screen = client.waitShown(QStringLiteral("mailboxScreen"));
    ASSERT_NE(screen, nullptr);
    auto *list = qobject_cast<QQuickItem *>(findNamed(screen, QStringLiteral("mailboxList")));
    ASSERT_NE(list, nullptr);
    QObject *mailbox = screen->property("mailbox").value<QObject *>();
    ASSERT_NE(mailbox, nullptr);
    const auto settled = [&] {
        return !mailbox->property("isLoading").toBool() &&
               !mailbox->property("isRefreshing").toBool() && list->property("count").toInt() > 0;
    };
    ASSERT_TRUE(waitUntil(settled, std::chrono::seconds(300)));
    unread->print("mailbox, unread folder opened",
                  QStringLiteral("%1 rows").arg(list->property("count").toInt()));
    unread.reset();

    StallMeter meter;
    QMetaObject::invokeMethod(mailbox, "setFolder", Q_ARG(int, 1));
    spin(std::chrono::milliseconds(400));
    ASSERT_TRUE(waitUntil(settled, std::chrono::seconds(60)));
    int pages = 1;
    while (mailbox->property("hasMore").toBool()) {
        const int shown = list->property("count").toInt();
        QMetaObject::invokeMethod(mailbox, "loadMore");
        ASSERT_TRUE(waitUntil(
            [&] {
                return !mailbox->property("isLoadingMore").toBool() &&
                       list->property("count").toInt() > shown;
            },
            std::chrono::seconds(30)))
            << "page " << pages + 1;
        ++pages;
        // The list follows to its end, as a reader scrolling down would.
        list->setProperty("contentY", list->property("contentHeight").toDouble() -
                                          list->property("height").toDouble());
    }
    spin(std::chrono::milliseconds(500));
    meter.print(
        "mailbox, inbox paged through",
        QStringLiteral("%1 letters in %2 pages").arg(list->property("count").toInt()).arg(pages));
}

TEST_F(StallBench, TaskFeedLoadedAndRefreshed)
{
    vesk::dev::TaskStore &tasks = standIn->taskStore();
    const QJsonObject model = [&] {
        for (const QJsonObject &task : std::as_const(tasks.tasks))
            if (task.value(QStringLiteral("id")).toString() ==
                QLatin1String(vesk::dev::TaskStore::kDesignTaskId))
                return task;
        return QJsonObject();
    }();
    ASSERT_FALSE(model.isEmpty());
    for (int i = 0; i < kTasks; ++i) {
        QJsonObject task = model;
        task.insert(QStringLiteral("id"),
                    QStringLiteral("7a5c0000-0000-4000-9000-%1").arg(i, 12, 10, QLatin1Char('0')));
        task.insert(QStringLiteral("title"), QStringLiteral("Task %1").arg(i + 1));
        tasks.tasks.append(task);
    }
    RunningClient client(entry);
    // The halves share one process, whose session services outlive a client: started after the
    // mailbox's half, this client is signed in already.
    ASSERT_TRUE(waitUntil([&] {
        return client.location() == QLatin1String("/login") ||
               client.location() == QLatin1String("/ai");
    }));
    if (client.location() == QLatin1String("/login"))
        client.signInAsDemo();

    StallMeter meter;
    client.go(QStringLiteral("/tasks"));
    ASSERT_TRUE(client.waitForLocation(QStringLiteral("/tasks")));
    QQuickItem *page = client.waitShown(QStringLiteral("taskListPage"));
    ASSERT_NE(page, nullptr);
    QObject *screens = page->property("screens").value<QObject *>();
    ASSERT_NE(screens, nullptr);
    const auto loaded = [&] {
        return !screens->property("isLoading").toBool() &&
               !screens->property("isRefreshing").toBool() &&
               screens->property("hasTasks").toBool();
    };
    ASSERT_TRUE(waitUntil(loaded, std::chrono::seconds(60)));
    for (int i = 0; i < kRefreshes; ++i) {
        QMetaObject::invokeMethod(screens, "refresh");
        ASSERT_TRUE(waitUntil([&] { return screens->property("isRefreshing").toBool(); },
                              std::chrono::seconds(5)) ||
                    loaded());
        ASSERT_TRUE(waitUntil(loaded, std::chrono::seconds(60)));
    }
    spin(std::chrono::milliseconds(500));
    meter.print("task feed", QStringLiteral("%1 tasks loaded and refreshed %2 times")
                                 .arg(screens->property("titleCount").toInt())
                                 .arg(kRefreshes));
}

} // namespace
} // namespace vesk::test
