// A busy room in the real client: the code image (as the runner loads it) signed in as the demo
// user with the group room open, while the stand-in (on a thread of its own, so that it adds
// nothing to the client's GUI thread) pushes 50 new messages a second for 30 s through the
// room's socket, with duplicates, swapped pairs and malformed frames among them. Prints the
// GUI thread's stalls (how late a probe posted every 2 ms from another thread ran: median,
// 99th percentile and longest) and, 3 s after the burst, whether the room's cache file holds
// every message once and in seq order. Count the syncs and renames by running it under
// `strace -f --seccomp-bpf -c -e trace=fsync,fdatasync,rename,renameat,renameat2`; see the
// README. Run from build/bin (it loads data/app) under scripts/with-keyring.

#include "bench_stats.h"
#include "devserver/chat_store.h"
#include "devserver/dev_server.h"
#include "devserver/workspace_store.h"

#include "app/running_client.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kPerSecond = 50;
constexpr int kSeconds = 30;

using vesk::bench::percentile;

// Runs `work` on the stand-in's thread and waits for it.
template <typename Work> void onServer(QObject *context, Work work)
{
    QMetaObject::invokeMethod(context, work, Qt::BlockingQueuedConnection);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    vesk::test::TempHome home;

    // The stand-in lives on its own thread: its sends are not the client's work.
    QThread serverThread;
    serverThread.start();
    QObject serverContext;
    serverContext.moveToThread(&serverThread);
    vesk::dev::DevServer *server = nullptr;
    quint16 port = 0;
    onServer(&serverContext, [&] {
        server = new vesk::dev::DevServer;
        port = server->listenLocal();
    });
    if (port == 0) {
        std::fprintf(stderr, "the stand-in did not start\n");
        return 1;
    }
    qputenv("VESK_BACKEND_URL", QStringLiteral("http://127.0.0.1:%1").arg(port).toUtf8());

    QLibrary library(QDir(QStringLiteral("data")).absoluteFilePath(QStringLiteral("app")));
    const auto entry = reinterpret_cast<vesk::test::AppEntry>(library.resolve("vesk_app_main"));
    if (!entry) {
        std::fprintf(stderr, "%s\n", qPrintable(library.errorString()));
        return 1;
    }
    const QString room = QString::fromLatin1(vesk::dev::ChatStore::kGroupRoomId);
    QTimer *pacer = nullptr;
    int failures = 0;
    {
        vesk::test::RunningClient client(entry);
        client.signInAsDemo();
        QMetaObject::invokeMethod(client.router(), "go", Q_ARG(QString, QStringLiteral("/chat")));
        QQuickItem *page = nullptr;
        if (!vesk::test::waitUntil(
                [&] { return (page = vesk::test::visibleNamed(client.scene(), "chatPage")); })) {
            std::fprintf(stderr, "the chat page did not open\n");
            return 1;
        }
        auto *rows =
            qobject_cast<QAbstractItemModel *>(page->property("sidebarModel").value<QObject *>());
        QObject *screens = page->property("screens").value<QObject *>();
        vesk::test::waitUntil([&] { return rows->rowCount() >= 6; });
        QMetaObject::invokeMethod(rows, "tapRow", Q_ARG(QString, room));
        int sockets = 0;
        const bool opened = vesk::test::waitUntil([&] {
            onServer(&serverContext,
                     [&] { sockets = server->chatSockets().openRoomSockets(room); });
            return screens->property("openRoomId").toString() == room && sockets > 0;
        });
        if (!opened) {
            std::fprintf(stderr, "the room did not open\n");
            return 1;
        }
        vesk::test::spin(1500ms);

        // The probe: posted from another thread every 2 ms, run when the GUI thread is free.
        std::vector<double> stalls;
        std::atomic_bool probing = true;
        std::thread probe([&] {
            while (probing) {
                const auto sent = Clock::now();
                QMetaObject::invokeMethod(
                    &application,
                    [sent, &stalls] {
                        stalls.push_back(
                            std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
                    },
                    Qt::QueuedConnection);
                std::this_thread::sleep_for(2ms);
            }
        });

        // The burst, paced on the stand-in's thread.
        QStringList sentIds;
        int frames = 0;
        std::atomic_bool burstDone = false;
        onServer(&serverContext, [&] {
            pacer = new QTimer;
            pacer->setTimerType(Qt::PreciseTimer);
            pacer->setInterval(1000 / kPerSecond);
            // Someone other than the signed-in user writes.
            QJsonObject sender;
            for (const QJsonObject &member : server->chatStore().members.value(room))
                if (member.value("user").toObject().value("id").toString() !=
                    QLatin1String(vesk::dev::WorkspaceStore::kDemoUserId))
                    sender = member.value("user").toObject();
            auto held = std::make_shared<QJsonObject>();
            auto tick = std::make_shared<int>(0);
            QObject::connect(pacer, &QTimer::timeout, pacer, [&, sender, held, tick] {
                vesk::dev::ChatStore &store = server->chatStore();
                vesk::dev::ChatSocketHub &hub = server->chatSockets();
                const int k = (*tick)++;
                if (k >= kPerSecond * kSeconds) {
                    if (!held->isEmpty()) {
                        frames += hub.publishToRoom(room, *held);
                        *held = {};
                    }
                    pacer->stop();
                    burstDone = true;
                    return;
                }
                const QJsonObject message = store.append(
                    room,
                    {{"message_type", "text"},
                     {"body", QStringLiteral(
                                  "پیام شماره %1 از پیام‌های پشت سر هم")
                                  .arg(k)},
                     {"metadata", QJsonObject()},
                     {"attachments", QJsonArray()},
                     {"reactions", QJsonArray()},
                     {"sender", sender}});
                sentIds.append(message.value("id").toString());
                const QJsonObject frame{{"type", "message.new"}, {"message", message}};
                // Every 12th message comes after the next one.
                if (k % 12 == 5) {
                    *held = frame;
                    return;
                }
                frames += hub.publishToRoom(room, frame);
                if (!held->isEmpty()) {
                    frames += hub.publishToRoom(room, *held);
                    *held = {};
                }
                // Every 8th twice.
                if (k % 8 == 3)
                    frames += hub.publishToRoom(room, frame);
                // Every 20th tick a frame that is not JSON, or not a whole message.
                if (k % 20 == 7)
                    frames += hub.publishRawToRoom(
                        room, QStringLiteral("{\"type\": \"message.new\", \"mess"));
                if (k % 20 == 17)
                    frames += hub.publishToRoom(room, {{"type", "message.new"}, {"message", 42}});
            });
            pacer->start();
        });
        vesk::test::waitUntil([&] { return burstDone.load(); },
                              std::chrono::seconds(kSeconds + 30));
        probing = false;
        probe.join();
        const std::vector<double> during = stalls;
        // Said at once: a client that stalls badly may take long to end.
        std::printf("burst: %lld messages in %d frames over %d s%s\n", qlonglong(sentIds.size()),
                    frames, kSeconds, burstDone ? "" : " (not finished in time)");
        std::printf("GUI thread stalls: median %.1f ms, p99 %.1f ms, max %.1f ms (%zu probes)\n",
                    percentile(during, 0.5), percentile(during, 0.99),
                    during.empty() ? 0.0 : *std::max_element(during.cbegin(), during.cend()),
                    during.size());
        std::fflush(stdout);
        vesk::test::spin(3s);

        // The room's cache file, as a next start would read it.
        const QString path = home.path() + "/.vesk/cache/chat_messages_" + room + ".json";
        QFile file(path);
        QList<qint64> seqs;
        QHash<QString, int> seen;
        bool parsed = false;
        if (file.open(QIODevice::ReadOnly)) {
            QJsonParseError error;
            const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
            parsed = error.error == QJsonParseError::NoError && document.isArray();
            for (const QJsonValue &entry : document.array()) {
                const QJsonObject message = entry.toObject();
                ++seen[message.value("id").toString()];
                seqs.append(qint64(message.value("seq").toDouble()));
            }
        }
        int missing = 0;
        int doubled = 0;
        for (const QString &id : std::as_const(sentIds)) {
            missing += seen.value(id) == 0 ? 1 : 0;
            doubled += seen.value(id) > 1 ? 1 : 0;
        }
        const bool ordered = std::is_sorted(seqs.cbegin(), seqs.cend());
        std::printf("cache 3 s after: %s, %lld messages, %d of the burst missing, %d doubled, %s\n",
                    parsed ? "parses" : "does not parse", qlonglong(seqs.size()), missing, doubled,
                    ordered ? "in seq order" : "out of order");
        failures = (!parsed || missing || doubled || !ordered) ? 1 : 0;
    }
    onServer(&serverContext, [&] {
        delete pacer;
        delete server;
        server = nullptr;
    });
    serverThread.quit();
    serverThread.wait();
    vesk::SecureStorageService storage(std::make_shared<vesk::KeychainProtectedStore>(),
                                       vesk::AppLogger::create());
    vesk::test::runTask(storage.clearAll());
    return failures;
}
