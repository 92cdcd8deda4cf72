// The client killed (SIGKILL) at random moments while a room streams new messages and the user
// types a draft: after every kill each JSON file the client keeps still parses, the next start
// is still signed in, and a draft typed more than a second before the kill is still there.
//
// The client runs in a child process: this same binary, started with the child's case, which
// runs the code image as the runner does and reports on its standard output what it did. The
// stand-in backend lives here, in the parent, and streams the messages (with duplicates,
// swapped pairs and malformed frames) through the room's socket.

#include "devserver/chat_store.h"
#include "devserver/workspace_store.h"

#include "app/running_client.h"
#include "support/program.h"

#include <QAbstractItemModel>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

using namespace std::chrono_literals;
using vesk::test::ClientTest;
using vesk::test::RunningClient;

namespace {

constexpr auto kChildVariable = "VESK_KILL_TEST_CHILD";
// The rounds are split over the cases, so that each stays within a test's time limit.
constexpr int kCases = 8;
constexpr int kRoundsPerCase = 25;

const QString kRoom = QString::fromLatin1(vesk::dev::ChatStore::kGroupRoomId);

void report(const QByteArray &line)
{
    std::fprintf(stdout, "%s\n", line.constData());
    std::fflush(stdout);
}

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// What a JSON file of the client holds that does not parse: its path, or empty.
QStringList unparsableJsonFiles(const QString &home)
{
    QStringList broken;
    QDirIterator files(home, {"*.json"}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            broken.append(path + " (unreadable)");
            continue;
        }
        QJsonParseError error;
        QJsonDocument::fromJson(file.readAll(), &error);
        if (error.error != QJsonParseError::NoError)
            broken.append(path + ": " + error.errorString());
    }
    return broken;
}

// The draft of the room in the cache's drafts resource, or none.
std::optional<QString> cachedDraft(const QString &home)
{
    QDirIterator files(home + "/.vesk/cache", {"resources_chat_drafts_*.json"}, QDir::Files);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QJsonObject drafts = QJsonDocument::fromJson(file.readAll()).object();
        if (drafts.contains(kRoom))
            return drafts.value(kRoom).toString();
    }
    return std::nullopt;
}

// The number in a draft "draft <n>", or -1.
int draftNumber(const QString &text)
{
    bool ok = false;
    const int n = text.section(QLatin1Char(' '), 1, 1).toInt(&ok);
    return text.startsWith(QLatin1String("draft ")) && ok ? n : -1;
}

class KillWhileStreamingTest : public ClientTest, public ::testing::WithParamInterface<int>
{};

// The child: signs in when no session is there yet (the first round), opens the group room and
// types a new draft every 120 ms until it is killed.
TEST_F(ClientTest, KillWhileStreamingChild)
{
    if (qEnvironmentVariableIsEmpty(kChildVariable))
        GTEST_SKIP() << "runs only as the child of KillWhileStreamingTest";
    // The parent's stand-in and home folder, not the ones this fixture made.
    qputenv("VESK_BACKEND_URL", qgetenv("VESK_KILL_TEST_BACKEND"));
    const QByteArray parentHome = qgetenv("VESK_KILL_TEST_HOME");
    qputenv("HOME", parentHome);
    qputenv("XDG_CONFIG_HOME", parentHome + "/.config");
    RunningClient client(entry);
    const bool firstRound = qEnvironmentVariableIntValue(kChildVariable) == 1;
    if (firstRound) {
        client.signInAsDemo();
    } else {
        // A later round starts signed in, or the kill lost the session.
        const bool signedIn = client.waitForLocation(QStringLiteral("/ai"));
        report(signedIn ? "signed-in 1" : "signed-in 0");
        ASSERT_TRUE(signedIn);
    }
    client.go(QStringLiteral("/chat"));
    QQuickItem *page = nullptr;
    ASSERT_TRUE(vesk::test::waitUntil(
        [&] { return (page = vesk::test::visibleNamed(client.scene(), "chatPage")); }));
    auto *rows =
        qobject_cast<QAbstractItemModel *>(page->property("sidebarModel").value<QObject *>());
    QObject *screens = page->property("screens").value<QObject *>();
    ASSERT_TRUE(vesk::test::waitUntil([&] { return rows && rows->rowCount() > 0; }));
    QMetaObject::invokeMethod(rows, "tapRow", Q_ARG(QString, kRoom));
    ASSERT_TRUE(
        vesk::test::waitUntil([&] { return screens->property("openRoomId").toString() == kRoom; }));
    QObject *pageState = nullptr;
    ASSERT_TRUE(vesk::test::waitUntil(
        [&] { return (pageState = page->property("pageState").value<QObject *>()); }));
    report("room-open");
    const int base = qEnvironmentVariableIntValue("VESK_KILL_TEST_DRAFTS");
    for (int n = base;; ++n) {
        const QString text = QStringLiteral("draft %1").arg(n);
        QMetaObject::invokeMethod(pageState, "setText", Q_ARG(QString, text));
        report(QStringLiteral("typed %1 %2").arg(n).arg(nowMs()).toUtf8());
        vesk::test::spin(120ms);
    }
}

TEST_P(KillWhileStreamingTest, EveryFileParsesTheUserStaysSignedInAndDraftsSurvive)
{
    vesk::dev::ChatStore &store = server->chatStore();
    vesk::dev::ChatSocketHub &hub = server->chatSockets();
    QJsonObject sender;
    for (const QJsonObject &member : store.members.value(kRoom))
        if (member.value("user").toObject().value("id").toString() !=
            QLatin1String(vesk::dev::WorkspaceStore::kDemoUserId))
            sender = member.value("user").toObject();
    QRandomGenerator random(quint32(GetParam()) * 7919u + 17u);
    int drafts = 0;

    // The stream: 50 frames a second while a child has the room open.
    int tick = 0;
    QJsonObject held;
    QTimer stream;
    stream.setInterval(20);
    QObject::connect(&stream, &QTimer::timeout, &stream, [&] {
        const int k = tick++;
        const QJsonObject message = store.append(kRoom, {{"message_type", "text"},
                                                         {"body", QStringLiteral("پیام %1").arg(k)},
                                                         {"metadata", QJsonObject()},
                                                         {"attachments", QJsonArray()},
                                                         {"reactions", QJsonArray()},
                                                         {"sender", sender}});
        const QJsonObject frame{{"type", "message.new"}, {"message", message}};
        if (k % 12 == 5) {
            held = frame;
            return;
        }
        hub.publishToRoom(kRoom, frame);
        if (!held.isEmpty())
            hub.publishToRoom(kRoom, std::exchange(held, {}));
        if (k % 8 == 3)
            hub.publishToRoom(kRoom, frame);
        if (k % 20 == 7)
            hub.publishRawToRoom(kRoom, QStringLiteral("{\"type\": \"message.new\", \"mes"));
    });

    // A killed child never removes the temporary folders it made (its fixture's home among
    // them): they go with this one.
    const QTemporaryDir childTemp;
    ASSERT_TRUE(childTemp.isValid());
    for (int round = 0; round < kRoundsPerCase; ++round) {
        SCOPED_TRACE(QStringLiteral("round %1").arg(round).toStdString());
        // The child and the quick prompt worker it starts are killed as one.
        vesk::test::ProcessGroup child;
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TMPDIR", childTemp.path());
        environment.insert(kChildVariable, round == 0 ? "1" : "2");
        environment.insert("VESK_KILL_TEST_DRAFTS", QString::number(drafts));
        environment.insert("VESK_KILL_TEST_BACKEND", qEnvironmentVariable("VESK_BACKEND_URL"));
        environment.insert("VESK_KILL_TEST_HOME", home.path());
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=ClientTest.KillWhileStreamingChild"});
        ASSERT_TRUE(child.waitForStarted(10000));

        QByteArray output;
        QList<std::pair<int, qint64>> typed;
        bool signedInLost = false;
        const auto read = [&] {
            output += child.readAllStandardOutput();
            qsizetype end;
            while ((end = output.indexOf('\n')) >= 0) {
                const QString line = QString::fromUtf8(output.left(end));
                output.remove(0, end + 1);
                if (line == QLatin1String("signed-in 0"))
                    signedInLost = true;
                if (line.startsWith(QLatin1String("typed ")))
                    typed.append(
                        {line.section(' ', 1, 1).toInt(), line.section(' ', 2, 2).toLongLong()});
            }
        };
        bool open = false;
        ASSERT_TRUE(vesk::test::waitUntil(
            [&] {
                read();
                open = open || output.contains("room-open") || !typed.isEmpty();
                return open || signedInLost || child.state() == QProcess::NotRunning;
            },
            60s))
            << child.readAllStandardError().toStdString();
        ASSERT_FALSE(signedInLost) << "the kill before this round lost the session";
        ASSERT_TRUE(open) << child.readAllStandardError().right(3000).toStdString();

        // Killed at a random moment while messages stream and drafts are typed.
        stream.start();
        vesk::test::spin(std::chrono::milliseconds(random.bounded(200, 2200)));
        read();
        const qint64 killedAt = nowMs();
        child.killAll();
        ASSERT_EQ(child.state(), QProcess::NotRunning);
        stream.stop();
        read();
        if (!typed.isEmpty())
            drafts = typed.last().first + 1;

        EXPECT_EQ(unparsableJsonFiles(home.path()), QStringList());
        // The last draft typed a second or more before the kill, or one typed after it.
        int settled = -1;
        for (const auto &[n, at] : std::as_const(typed))
            if (at <= killedAt - 1000)
                settled = n;
        if (settled >= 0) {
            const std::optional<QString> draft = cachedDraft(home.path());
            ASSERT_TRUE(draft.has_value());
            EXPECT_GE(draftNumber(*draft), settled) << draft->toStdString();
        }
        if (HasFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Rounds, KillWhileStreamingTest, ::testing::Range(0, kCases));

} // namespace
