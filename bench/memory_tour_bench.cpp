// A signed-in day, three times over: the real client (the code image in data/app beside this
// program) signs in to the stand-in's demo account and visits every module in turn (an AI
// conversation, the group room with its picture, file and voice message, the task list, a
// project's board, a task's detail, the projects, a letter with its thread, the profile). After
// each visit it prints the resident memory (VmRSS) of the client and of the hidden quick-prompt
// worker, which the client starts as a process of its own; at the end, each round's figures and
// the growth from the first round to the third. The stand-in runs as a process of its own, so
// that its memory is nobody's figure. When heaptrack is installed, the tour is run once more
// under it and the places that hold the most memory at the end are printed. Run it from a
// build's bin folder under a display and a keyring of its own; see docs/benchmarks.md.

#include "app/running_client.h"
#include "devserver/chat_store.h"
#include "devserver/letter_store.h"
#include "devserver/task_store.h"
#include "devserver/workspace_store.h"

#include <QDirIterator>
#include <QFile>
#include <QHostAddress>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

#include <malloc.h>
#include <unistd.h>

namespace vesk::test {
namespace {

using namespace std::chrono_literals;

constexpr int kDefaultRounds = 3;
constexpr quint16 kStandInPort = 18765;
constexpr quint16 kReleasePort = 18766;

// A field of /proc/<pid>/status in KiB; 0 when the process or the field is not there.
qint64 statusKiB(qint64 pid, const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// The quick-prompt worker: the child of this process started with "--mode=quick_prompt".
std::optional<qint64> workerPid()
{
    QDirIterator processes(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (processes.hasNext()) {
        const QString folder = processes.next();
        bool number = false;
        const qint64 pid = QFileInfo(folder).fileName().toLongLong(&number);
        if (!number)
            continue;
        QFile commandLine(folder + QStringLiteral("/cmdline"));
        if (!commandLine.open(QIODevice::ReadOnly) ||
            !commandLine.readAll().contains("--mode=quick_prompt"))
            continue;
        QFile stat(folder + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // The parent is the second field after the parenthesised name.
        const QByteArray fields = stat.readAll();
        const QList<QByteArray> rest = fields.mid(fields.lastIndexOf(')') + 2).split(' ');
        if (rest.value(1).toLongLong() == ::getpid())
            return pid;
    }
    return std::nullopt;
}

// The process's resident memory by kind of mapping (KiB): the malloc heap, the QML engine's
// garbage-collected heap, other anonymous memory (thread heaps, graphics buffers, stacks) and
// mapped files (code, fonts, caches).
QMap<QString, qint64> residentByKind(qint64 pid, QMap<QString, qint64> *files = nullptr)
{
    QMap<QString, qint64> kinds;
    QFile smaps(QStringLiteral("/proc/%1/smaps").arg(pid));
    if (!smaps.open(QIODevice::ReadOnly))
        return kinds;
    QString kind;
    QString file;
    for (const QByteArray &line : smaps.readAll().split('\n')) {
        if (line.isEmpty())
            continue;
        // Field lines are "Name:   value kB"; every other line starts a mapping.
        const qsizetype colon = line.indexOf(':');
        const qsizetype blank = line.indexOf(' ');
        if (colon < 0 || (blank >= 0 && blank < colon)) {
            const QByteArray name = line.simplified().split(' ').value(5);
            file = name.startsWith('/') && !name.startsWith("/memfd:") ? QString::fromUtf8(name)
                                                                       : QString();
            kind = name == "[heap]"            ? QStringLiteral("malloc heap")
                   : name.contains("JSGCHeap") ? QStringLiteral("QML engine heap")
                   : name.isEmpty() || name.startsWith('[') || name.startsWith("/memfd:")
                       ? QStringLiteral("other anonymous")
                       : QStringLiteral("mapped files");
            continue;
        }
        if (line.startsWith("Rss:")) {
            const qint64 kib = line.mid(4).trimmed().split(' ').value(0).toLongLong();
            kinds[kind] += kib;
            if (files && !file.isEmpty())
                (*files)[file] += kib;
        }
    }
    return kinds;
}

double megabytes(qint64 kib)
{
    return double(kib) / 1024.0;
}

struct Visit
{
    const char *name;
    std::function<bool(RunningClient &)> open;
};

QString id(const char *text)
{
    return QString::fromLatin1(text);
}

bool shownAt(RunningClient &client, const QString &location, const QString &item)
{
    client.go(location);
    // A location with a query may be replaced by the page once it has read it.
    return (location.contains(QLatin1Char('?')) || client.waitForLocation(location)) &&
           client.waitShown(item, 20s) != nullptr;
}

std::vector<Visit> tour()
{
    using vesk::dev::ChatStore;
    using vesk::dev::LetterStore;
    using vesk::dev::TaskStore;
    using vesk::dev::WorkspaceStore;
    return {
        {"AI conversation",
         [](RunningClient &c) {
             return shownAt(c, QStringLiteral("/ai/conversation/31"),
                            QStringLiteral("markdownText"));
         }},
        {"chat room with files",
         [](RunningClient &c) {
             const QString group = id(ChatStore::kGroupRoomId);
             c.go(QStringLiteral("/chat?room=") + group);
             return waitUntil(
                 [&] {
                     QQuickItem *page = visibleNamed(c.scene(), "chatPage");
                     QObject *screens =
                         page ? page->property("screens").value<QObject *>() : nullptr;
                     return screens && screens->property("openRoomId").toString() == group;
                 },
                 20s);
         }},
        {"task list",
         [](RunningClient &c) {
             return shownAt(c, QStringLiteral("/tasks"),
                            QStringLiteral("taskRow_") + id(TaskStore::kDesignTaskId));
         }},
        {"task board",
         [](RunningClient &c) {
             return shownAt(
                 c, QStringLiteral("/projects/%1/board").arg(id(WorkspaceStore::kWebsiteProjectId)),
                 QStringLiteral("boardColumn_") + id(TaskStore::kTodoColumnId));
         }},
        {"task detail",
         [](RunningClient &c) {
             return shownAt(c, QStringLiteral("/tasks?task=") + id(TaskStore::kDesignTaskId),
                            QStringLiteral("taskDetailTitle"));
         }},
        {"projects",
         [](RunningClient &c) {
             return shownAt(c, QStringLiteral("/projects"), QStringLiteral("projectsPage"));
         }},
        {"letter with its thread",
         [](RunningClient &c) {
             c.go(QStringLiteral("/mail"));
             const bool listed = waitUntil(
                 [&] {
                     QQuickItem *screen = visibleNamed(c.scene(), "mailboxScreen");
                     QObject *box =
                         screen ? screen->property("mailbox").value<QObject *>() : nullptr;
                     return box && !box->property("isLoading").toBool();
                 },
                 20s);
             return listed &&
                    shownAt(c, QStringLiteral("/mail?letter=") + id(LetterStore::kParafLetterId),
                            QStringLiteral("letterSubject"));
         }},
        {"profile",
         [](RunningClient &c) {
             return shownAt(c, QStringLiteral("/profile"), QStringLiteral("profilePage"));
         }},
    };
}

int rounds()
{
    bool ok = false;
    const int wanted = qEnvironmentVariableIntValue("VESK_TOUR_ROUNDS", &ok);
    return ok && wanted > 0 ? wanted : kDefaultRounds;
}

// The stand-in as a process of its own on a fixed port (this bench runs in a network namespace
// of its own, see docs/benchmarks.md).
class MemoryTour : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The worker inherits this process's environment; the test builds' disk guard is no part
        // of what a user runs.
        qunsetenv("VESK_GUI_THREAD_DISK_GUARD");
        standIn = new QProcess;
        standIn->setProgram(QCoreApplication::applicationDirPath() +
                            QStringLiteral("/vesk-devserver"));
        standIn->setArguments({QStringLiteral("--port"), QString::number(kStandInPort),
                               QStringLiteral("--release-port"), QString::number(kReleasePort)});
        standIn->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        standIn->start();
        ASSERT_TRUE(standIn->waitForStarted());
        QTcpSocket probe;
        ASSERT_TRUE(waitUntil([&] {
            probe.abort();
            probe.connectToHost(QHostAddress::LocalHost, kStandInPort);
            return probe.waitForConnected(200);
        }));
        probe.abort();
        qputenv("VESK_BACKEND_URL",
                QStringLiteral("http://127.0.0.1:%1").arg(kStandInPort).toUtf8());
    }
    static void TearDownTestSuite()
    {
        standIn->kill();
        standIn->waitForFinished();
        delete standIn;
    }
    void SetUp() override
    {
        library.setFileName(QDir(QStringLiteral("data")).absoluteFilePath(QStringLiteral("app")));
        entry = reinterpret_cast<AppEntry>(library.resolve("vesk_app_main"));
        ASSERT_NE(entry, nullptr) << qPrintable(library.errorString());
    }

    static inline QProcess *standIn = nullptr;
    TempHome home;
    QLibrary library;
    AppEntry entry = nullptr;
};

struct Reading
{
    qint64 client = 0;
    qint64 worker = 0;
};

// Runs the tour again under heaptrack (one round) and prints where the memory is at its end.
void printHeapProfile()
{
    const QString heaptrack = QStandardPaths::findExecutable(QStringLiteral("heaptrack"));
    const QString print = QStandardPaths::findExecutable(QStringLiteral("heaptrack_print"));
    if (heaptrack.isEmpty() || print.isEmpty()) {
        std::printf("heap profile: neither heaptrack nor valgrind's massif is installed; no "
                    "profile taken\n");
        return;
    }
    QTemporaryDir scratch;
    QProcess profiled;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VESK_TOUR_ROUNDS"), QStringLiteral("1"));
    environment.insert(QStringLiteral("VESK_TOUR_PROFILED"), QStringLiteral("1"));
    profiled.setProcessEnvironment(environment);
    profiled.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    profiled.start(heaptrack, {QStringLiteral("-o"), scratch.filePath(QStringLiteral("tour")),
                               QCoreApplication::applicationFilePath()});
    profiled.waitForFinished(-1);
    QDir folder(scratch.path());
    const QStringList files = folder.entryList({QStringLiteral("tour*")}, QDir::Files);
    if (files.isEmpty()) {
        std::printf("heap profile: heaptrack wrote nothing\n");
        return;
    }
    QProcess summary;
    summary.start(print, {QStringLiteral("--print-peaks"), QStringLiteral("1"),
                          QStringLiteral("--print-leaks"), QStringLiteral("1"),
                          QStringLiteral("--print-allocators"), QStringLiteral("0"),
                          QStringLiteral("--print-temporary"), QStringLiteral("0"),
                          QStringLiteral("--peak-limit"), QStringLiteral("12"),
                          QStringLiteral("--sub-peak-limit"), QStringLiteral("3"),
                          QStringLiteral("--shorten-templates"), QStringLiteral("1"),
                          folder.filePath(files.first())});
    summary.waitForFinished(-1);
    std::printf("heap profile of one round under heaptrack (what is still held at the end is "
                "listed as leaked):\n%s\n",
                summary.readAllStandardOutput().constData());
}

TEST_F(MemoryTour, EveryModuleThreeTimes)
{
    RunningClient client(entry);
    ASSERT_NO_FATAL_FAILURE(client.signInToShell(QSize(1366, 768)));
    const std::vector<Visit> visits = tour();
    std::vector<Reading> ends;
    const auto printKinds = [](const char *process, qint64 pid, bool withFiles = false) {
        QMap<QString, qint64> files;
        const QMap<QString, qint64> kinds = residentByKind(pid, &files);
        std::printf("%s's resident memory by kind:", process);
        for (auto it = kinds.begin(); it != kinds.end(); ++it)
            std::printf(" %s %.1f MB;", it.key().toUtf8().constData(), megabytes(it.value()));
        std::printf("\n");
        if (!withFiles)
            return;
        QList<std::pair<qint64, QString>> largest;
        for (auto it = files.begin(); it != files.end(); ++it)
            largest.append({it.value(), it.key()});
        std::sort(largest.begin(), largest.end(), std::greater<>());
        for (qsizetype i = 0; i < std::min<qsizetype>(8, largest.size()); ++i)
            std::printf("  %6.1f MB %s\n", megabytes(largest[i].first),
                        largest[i].second.toUtf8().constData());
    };
    for (int round = 1; round <= rounds(); ++round) {
        for (const Visit &visit : visits) {
            ASSERT_TRUE(visit.open(client)) << visit.name;
            // Pictures come in, pages settle and the client's work after a move (a person reads
            // the page for longer) is done; then the figures.
            spin(4s);
            // What the figures would be with the engine's garbage collected and its unused
            // components dropped, or with the freed heap given back: for finding where the
            // growth is, never the measured figures.
            if (qEnvironmentVariableIsSet("VESK_TOUR_GC")) {
                client.window->engine()->collectGarbage();
                client.window->engine()->trimComponentCache();
                spin(200ms);
            }
#ifdef __GLIBC__
            if (qEnvironmentVariableIsSet("VESK_TOUR_TRIM"))
                malloc_trim(0);
#endif
            const std::optional<qint64> worker = workerPid();
            const Reading now{statusKiB(::getpid(), "VmRSS"),
                              worker ? statusKiB(*worker, "VmRSS") : 0};
            std::printf("round %d, %-24s client %6.1f MB, worker %6.1f MB\n", round, visit.name,
                        megabytes(now.client), megabytes(now.worker));
            std::fflush(stdout);
            if (&visit == &visits.back()) {
                ends.push_back(now);
                printKinds("the client", ::getpid(), round == rounds());
            }
        }
    }
    std::printf("peak resident memory of the client: %.1f MB\n",
                megabytes(statusKiB(::getpid(), "VmHWM")));
    if (const std::optional<qint64> worker = workerPid())
        printKinds("the worker", *worker, true);
    for (size_t i = 0; i < ends.size(); ++i)
        std::printf("after round %zu: client %.1f MB, worker %.1f MB\n", i + 1,
                    megabytes(ends[i].client), megabytes(ends[i].worker));
    if (ends.size() >= 3)
        std::printf("growth from round 1 to round 3: client %+.1f MB, worker %+.1f MB (targets "
                    "after three rounds: client <= 250 MB, worker <= 60 MB, growth <= 10 MB)\n",
                    megabytes(ends[2].client - ends[0].client),
                    megabytes(ends[2].worker - ends[0].worker));
    std::fflush(stdout);
    // Under heaptrack the heap is recorded as the tour left it: the window's own teardown
    // would free it all and leave nothing to compare between rounds.
    if (qEnvironmentVariableIsSet("VESK_TOUR_PROFILED")) {
        standIn->kill();
        standIn->waitForFinished();
        std::_Exit(0);
    }
}

} // namespace
} // namespace vesk::test

// After the measured tour, a profiled one (unless this is it).
class HeapProfileAtEnd : public ::testing::Environment
{
public:
    void TearDown() override
    {
        if (!qEnvironmentVariableIsSet("VESK_TOUR_PROFILED") &&
            !qEnvironmentVariableIsSet("VESK_TOUR_NO_PROFILE"))
            vesk::test::printHeapProfile();
    }
};
[[maybe_unused]] static ::testing::Environment *const heapProfile =
    ::testing::AddGlobalTestEnvironment(new HeapProfileAtEnd);
