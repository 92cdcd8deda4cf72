// Hostile and huge content in the real client (the code image the runner loads) against the
// stand-in backend's hostile set (VESK_DEVSERVER_HOSTILE): a letter nesting 50,000 <div>s,
// opened and then met again by a fresh start; a room whose last message is 1 MB; AI answers
// nesting 10,000 list markers and quotes, and one of a 5 MB code block; a message with a bidi
// override; files with hostile names, one far larger than announced. In each case the client
// stays up, its GUI thread never works for more than 250 ms at a stretch without getting back to
// its event loop, the rest of the content stays on screen and no file lands outside the
// downloads folder. Screenshots (fa and en) go to <build>/screenshots/hostile_content.

#include "app/running_client.h"
#include "devserver/chat_store.h"
#include "devserver/dev_server.h"
#include "devserver/hostile_content.h"
#include "support/quick_items.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QQuickItem>
#include <QSet>
#include <QTimer>

#include <algorithm>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <time.h>
#endif

using namespace std::chrono_literals;

namespace {

namespace Hostile = vesk::dev::HostileContent;
using vesk::test::allVisible;
using vesk::test::findNamed;
using vesk::test::fullyShown;
using vesk::test::RunningClient;
using vesk::test::spin;
using vesk::test::visibleNamed;
using vesk::test::waitUntil;

constexpr qint64 kMaxStallMs = 250;

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The processor time the calling thread has used, in milliseconds.
qint64 threadCpuMs()
{
#ifdef Q_OS_WIN
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user))
        return 0;
    const auto hundredNs = [](const FILETIME &time) {
        return (quint64(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    };
    return qint64((hundredNs(kernel) + hundredNs(user)) / 10000);
#else
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
#endif
}

// The longest stretch of work the GUI thread (the client's and this test's) did without running
// a 10 ms timer, while watched. The test only waits while it watches, so every such stretch is
// the client's. It is the thread's own processor time between two ticks, not the clock's: on a
// loaded machine the thread also waits for a processor, and that wait says nothing about how
// the client splits its work (how fast it is, the benchmarks measure).
class StallWatch
{
public:
    StallWatch()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
    }

    void start()
    {
        worst_ = 0;
        last_ = threadCpuMs();
        timer_.start();
    }
    // The worst stretch since start().
    qint64 stop()
    {
        tick();
        timer_.stop();
        return worst_;
    }

private:
    void tick()
    {
        const qint64 now = threadCpuMs();
        worst_ = std::max(worst_, now - last_);
        last_ = now;
    }

    QTimer timer_;
    qint64 last_ = 0;
    qint64 worst_ = 0;
};

// Every text of the items of that name under the root, visible or not (views cull what is
// out of sight), through the visual tree that holds the views' delegates.
QString textsNamed(QQuickItem *root, const QString &name)
{
    QString all;
    QList<QQuickItem *> pending{root};
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeLast();
        if (!item)
            continue;
        if (item->objectName() == name)
            all += item->property("text").toString() + QLatin1Char('\n');
        pending.append(item->childItems());
    }
    return all;
}

// Whether an explicit override or embedding in the text can reach past it: none there, or the
// whole text inside an isolate (U+2066–U+2068 … U+2069) that ends the override.
bool overridesContained(const QString &text)
{
    const bool hasOverride = std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.unicode() >= 0x202A && c.unicode() <= 0x202E;
    });
    if (!hasOverride)
        return true;
    const QString trimmed = text.trimmed();
    return !trimmed.isEmpty() && trimmed.front().unicode() >= 0x2066 &&
           trimmed.front().unicode() <= 0x2068 && trimmed.back().unicode() == 0x2069;
}

// Every file below the folder, by path.
QSet<QString> filesBelow(const QString &folder)
{
    QSet<QString> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files.insert(it.next());
    return files;
}

class HostileContentTest : public vesk::test::ClientTest
{
protected:
    // The stand-in of the suite serves the hostile set: the switch is read when it starts.
    static void SetUpTestSuite()
    {
        qputenv("VESK_DEVSERVER_HOSTILE", "1");
        ClientTest::SetUpTestSuite();
    }

    void SetUp() override
    {
        ClientTest::SetUp();
        screenshots = QStringLiteral(VESK_SCREENSHOT_DIR);
    }

    // The client still answers: another page opens and the window's scene is there.
    static void expectStillUp(RunningClient &client, const QString &elsewhere)
    {
        ASSERT_NE(client.root(), nullptr);
        client.go(elsewhere);
        EXPECT_TRUE(client.waitForLocation(elsewhere)) << qPrintable(client.location());
    }

    // Opens the chat page on an ordinary room first, so that the page and its list are made
    // before the watch starts, then on the room. Gives the page.
    static QQuickItem *openRoom(RunningClient &client, const QString &roomId, StallWatch &watch)
    {
        QQuickItem *scene = client.scene();
        client.go(QStringLiteral("/chat"));
        QQuickItem *page = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (page = visibleNamed(scene, "chatPage")); }));
        if (!page)
            return nullptr;
        auto *rows =
            qobject_cast<QAbstractItemModel *>(page->property("sidebarModel").value<QObject *>());
        QObject *screens = page->property("screens").value<QObject *>();
        EXPECT_TRUE(rows && screens);
        if (!rows || !screens)
            return nullptr;
        EXPECT_TRUE(waitUntil([&] { return rows->rowCount() >= 1; }));
        const QString ordinary = QString::fromLatin1(vesk::dev::ChatStore::kDirectRoomId);
        QMetaObject::invokeMethod(rows, "tapRow", Q_ARG(QString, ordinary));
        EXPECT_TRUE(
            waitUntil([&] { return screens->property("openRoomId").toString() == ordinary; }));
        spin(1500ms);
        watch.start();
        QMetaObject::invokeMethod(rows, "tapRow", Q_ARG(QString, roomId));
        EXPECT_TRUE(
            waitUntil([&] { return screens->property("openRoomId").toString() == roomId; }));
        return page;
    }

    // Asks the prompt from the AI start page and waits for its answer to end: the GUI thread
    // keeps answering while it streams, the stop button goes and the question stays. Gives the
    // answer's bubble.
    static QQuickItem *askUntilTheAnswerEnds(RunningClient &client, const QString &prompt)
    {
        StallWatch watch;
        QQuickItem *scene = client.scene();
        client.go(QStringLiteral("/ai"));
        const RunningClient::AiStartPage start = client.aiStartPage();
        EXPECT_NE(start.field, nullptr);
        if (!start.field)
            return nullptr;
        QQuickItem *field = start.field;
        QObject *history = start.history;
        client.type(field, prompt);
        EXPECT_TRUE(
            waitUntil([&] { return history->property("promptText").toString() == prompt; }));
        spin(300ms);
        client.press(Qt::Key_Return);
        QQuickItem *page = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (page = visibleNamed(scene, "aiChatPage")); }));
        if (!page)
            return nullptr;
        // The stalls of the answer, not of making the conversation page.
        watch.start();
        QObject *chat = page->property("chat").value<QObject *>();
        EXPECT_NE(chat, nullptr);
        if (!chat)
            return nullptr;
        // Generating starts with the request; the answer then streams to its end.
        EXPECT_TRUE(waitUntil([&] { return !chat->property("isGenerating").toBool(); }, 90s))
            << "the answer never ended";
        spin(1500ms);
        EXPECT_LE(watch.stop(), kMaxStallMs) << "streaming the answer";
        EXPECT_EQ(visibleNamed(scene, "aiStopIcon"), nullptr) << "the stop button stayed";
        EXPECT_FALSE(allVisible(scene, QStringLiteral("userBubble")).isEmpty())
            << "the question went";
        const QList<QQuickItem *> bubbles = allVisible(scene, QStringLiteral("assistantBubble"));
        EXPECT_FALSE(bubbles.isEmpty());
        return bubbles.isEmpty() ? nullptr : bubbles.last();
    }

    void shot(RunningClient &client, const QString &name)
    {
        client.screenshotFolder = screenshots;
        for (const QString &language : {QStringLiteral("fa"), QStringLiteral("en")}) {
            client.setLanguage(language);
            spin(300ms);
            client.screenshot(language + QLatin1Char('_') + name);
        }
        client.setLanguage(QStringLiteral("fa"));
    }

    QString screenshots;
};

// The letter whose body nests 50,000 <div>s: its row and the open letter show the text at the
// bottom of the nesting, and a fresh start, signed in still and with the letter stored, whose
// Letters come from the cache first, opens Letters again.
TEST_F(HostileContentTest, DeeplyNestedLetterOpensAndSurvivesARestart)
{
    const QString rowName = QStringLiteral("letterRow_") + s(Hostile::kDeepLetterId);
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start == 0 ? "first start" : "after the restart");
        RunningClient client(entry);
        if (start == 0)
            client.signInAsDemo();
        else
            ASSERT_TRUE(client.waitForLocation(QStringLiteral("/ai")));
        QQuickItem *scene = client.scene();
        StallWatch watch;
        client.go(QStringLiteral("/mail"));
        ASSERT_NE(client.waitShown(QStringLiteral("mailPage")), nullptr);
        // Opened, the letter is read: after the restart it is in the inbox, not among the
        // unread, and the inbox is the folder whose first page the cache holds.
        if (start == 1) {
            QObject *folders = nullptr;
            ASSERT_TRUE(waitUntil(
                [&] { return (folders = findNamed(scene, QStringLiteral("mailFolderList"))); }));
            QObject *mailbox = folders->property("mailbox").value<QObject *>();
            ASSERT_NE(mailbox, nullptr);
            QMetaObject::invokeMethod(mailbox, "setFolder", Q_ARG(int, 1));
        }
        watch.start();
        QQuickItem *row = nullptr;
        ASSERT_TRUE(waitUntil([&] { return fullyShown(row = visibleNamed(scene, rowName)); }, 20s))
            << "no row for the nested letter";
        spin(800ms);
        EXPECT_LE(watch.stop(), kMaxStallMs) << "opening Letters";
        EXPECT_TRUE(textsNamed(row, QStringLiteral("letterSubject"))
                        .contains(s(Hostile::kDeepLetterSubject)));
        // The other letters stay in the list.
        int rows = 0;
        QList<QQuickItem *> pending{scene};
        while (!pending.isEmpty()) {
            QQuickItem *item = pending.takeLast();
            if (!item->isVisible())
                continue;
            rows += item->objectName().startsWith(QStringLiteral("letterRow_")) ? 1 : 0;
            pending.append(item->childItems());
        }
        EXPECT_GE(rows, 2) << "letter rows on screen";

        watch.start();
        client.click(row);
        QQuickItem *body = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (body = visibleNamed(scene, "letterBody")); }, 20s));
        ASSERT_TRUE(waitUntil([&] {
            return body->property("text").toString().contains(s(Hostile::kDeepLetterText));
        }));
        spin(800ms);
        EXPECT_LE(watch.stop(), kMaxStallMs) << "opening the letter";
        if (start == 0)
            shot(client, QStringLiteral("deep_letter"));
        ASSERT_NO_FATAL_FAILURE(expectStillUp(client, QStringLiteral("/tasks")));
    }
}

// The room whose last message is 1 MB: the message shows its start, the 50 others stay in the
// room (never "no messages yet"), and the GUI thread keeps answering.
TEST_F(HostileContentTest, MegabyteMessageKeepsItsRoom)
{
    RunningClient client(entry);
    client.signInAsDemo();
    QQuickItem *scene = client.scene();
    StallWatch watch;
    QQuickItem *page = openRoom(client, s(Hostile::kLongRoomId), watch);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitUntil(
        [&] {
            return textsNamed(scene, QStringLiteral("bodyText"))
                .contains(s(Hostile::kLongMessageStart));
        },
        20s))
        << "the long message never showed its start";
    spin(1500ms);
    EXPECT_LE(watch.stop(), kMaxStallMs) << "opening the room";
    EXPECT_EQ(visibleNamed(scene, "emptyThread"), nullptr) << "the room shows no messages";
    // Ordinary messages above the long one are on screen.
    EXPECT_TRUE(waitUntil(
        [&] {
            const QList<QQuickItem *> texts = allVisible(scene, QStringLiteral("bodyText"));
            return std::any_of(texts.cbegin(), texts.cend(), [](QQuickItem *text) {
                return text->property("text").toString().size() < 200;
            });
        },
        5s))
        << "only the long message is on screen";
    shot(client, QStringLiteral("long_message"));
    ASSERT_NO_FATAL_FAILURE(expectStillUp(client, QStringLiteral("/tasks")));
}

// An answer of 10,000 nested list markers and a 10,000-deep quote: it ends (the stop button
// goes), and its texts, nesting flattened, are shown with the text around them.
TEST_F(HostileContentTest, DeeplyNestedAnswerShowsItsTextAndEnds)
{
    RunningClient client(entry);
    client.signInAsDemo();
    QQuickItem *answer = askUntilTheAnswerEnds(client, s(Hostile::kNestedPrompt));
    ASSERT_NE(answer, nullptr);
    const QString shown = textsNamed(answer, QStringLiteral("markdownText"));
    for (const char *text : {Hostile::kNestedBefore, Hostile::kNestedListText,
                             Hostile::kNestedQuoteText, Hostile::kNestedAfter})
        EXPECT_TRUE(shown.contains(s(text)))
            << text << " not in the answer: " << qPrintable(shown.left(300));
    ASSERT_NO_FATAL_FAILURE(expectStillUp(client, QStringLiteral("/tasks")));
}

// An answer with a 5 MB code block streams without stalling the GUI thread, and the text after
// the block is shown.
TEST_F(HostileContentTest, HugeCodeBlockAnswerStreamsWithoutStalls)
{
    RunningClient client(entry);
    client.signInAsDemo();
    QQuickItem *answer = askUntilTheAnswerEnds(client, s(Hostile::kHugeCodePrompt));
    ASSERT_NE(answer, nullptr);
    EXPECT_NE(findNamed(answer, QStringLiteral("codeBlock")), nullptr);
    EXPECT_TRUE(
        textsNamed(answer, QStringLiteral("markdownText")).contains(s(Hostile::kHugeCodeAfter)));
    shot(client, QStringLiteral("long_code"));
    ASSERT_NO_FATAL_FAILURE(expectStillUp(client, QStringLiteral("/tasks")));
}

// The message with a right-to-left override before "gpj.exe": its text is shown isolated, so the
// override cannot reorder what is around it, and the room's other messages are there.
TEST_F(HostileContentTest, BidiOverrideInAMessageIsContained)
{
    RunningClient client(entry);
    client.signInAsDemo();
    QQuickItem *scene = client.scene();
    StallWatch watch;
    ASSERT_NE(openRoom(client, s(Hostile::kNamesRoomId), watch), nullptr);
    QQuickItem *bidi = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            for (QQuickItem *text : allVisible(scene, QStringLiteral("bodyText")))
                if (text->property("text").toString().contains(QStringLiteral("gpj.exe")))
                    bidi = text;
            return bidi != nullptr;
        },
        20s));
    spin(800ms);
    EXPECT_LE(watch.stop(), kMaxStallMs);
    const QString shown = bidi->property("text").toString();
    EXPECT_TRUE(overridesContained(shown)) << "shown as: " << qPrintable(shown);
    // The room's names and previews on screen contain their overrides too.
    for (const char *name : {"fileRowTitle", "senderName"})
        for (QQuickItem *text : allVisible(scene, QString::fromLatin1(name)))
            EXPECT_TRUE(overridesContained(text->property("text").toString()))
                << name << ": " << qPrintable(text->property("text").toString());
    EXPECT_TRUE(waitUntil(
        [&] { return allVisible(scene, QStringLiteral("fileRowTitle")).size() >= 3; }, 5s))
        << "the room's other messages are not on screen";
    shot(client, QStringLiteral("bidi_message"));
    ASSERT_NO_FATAL_FAILURE(expectStillUp(client, QStringLiteral("/tasks")));
}

// Files called "../../.bashrc", "...hidden-notes.txt", one with a bidi override, one of 300
// characters and one announced as 10 bytes but served as 3 MB, each downloaded from its row:
// every file lands in the one downloads folder inside the home folder, none hidden, none with
// a bidi control in its name, the long name shortened to 255 bytes with its extension, and the
// oversized body not stored.
TEST_F(HostileContentTest, HostileFileNamesStayInTheDownloadsFolder)
{
    const QString sharedFolder = QDir::temp().filePath(QStringLiteral("Vesk Downloads"));
    const QSet<QString> sharedBefore = filesBelow(sharedFolder);
    const QSet<QString> homeBefore = filesBelow(home.path());
    {
        RunningClient client(entry);
        client.signInAsDemo();
        QQuickItem *scene = client.scene();
        StallWatch watch;
        ASSERT_NE(openRoom(client, s(Hostile::kNamesRoomId), watch), nullptr);
        QList<QQuickItem *> titles;
        ASSERT_TRUE(waitUntil(
            [&] {
                return (titles = allVisible(scene, QStringLiteral("fileRowTitle"))).size() >= 5;
            },
            20s))
            << "file rows on screen: " << titles.size();
        spin(800ms);
        EXPECT_LE(watch.stop(), kMaxStallMs) << "opening the room";
        // Each row's download, from its row as a user starts it; the view state tells when it
        // has ended.
        QList<QObject *> states;
        for (QQuickItem *title : titles) {
            QQuickItem *row = title;
            while (row && !row->property("viewState").isValid())
                row = row->parentItem();
            ASSERT_NE(row, nullptr);
            states.append(row->property("viewState").value<QObject *>());
            // A row scrolled out of the list's sight is tapped as its click would.
            const QRectF box = title->mapRectToScene(QRectF(0, 0, title->width(), title->height()));
            if (QRectF(QPointF(0, 80), client.window->size() - QSizeF(0, 160))
                    .contains(box.center()))
                client.click(title);
            else
                QMetaObject::invokeMethod(states.last(), "tapRow");
            spin(100ms);
        }
        watch.start();
        EXPECT_TRUE(waitUntil(
            [&] {
                return std::all_of(states.cbegin(), states.cend(), [](QObject *state) {
                    return state && (state->property("downloaded").toBool() ||
                                     state->property("subtitle").toInt() == 3);
                });
            },
            30s))
            << "a download never ended";
        spin(500ms);
        EXPECT_LE(watch.stop(), kMaxStallMs) << "downloading";
        ASSERT_NO_FATAL_FAILURE(expectStillUp(client, QStringLiteral("/tasks")));
    }

    const QSet<QString> sharedNew = filesBelow(sharedFolder) - sharedBefore;
    // What landed in the shared folder is not left there for the machine's other users.
    for (const QString &path : sharedNew)
        QFile::remove(path);
    if (sharedBefore.isEmpty())
        QDir().rmdir(sharedFolder);
    EXPECT_TRUE(sharedNew.isEmpty())
        << "written to the shared temporary folder: "
        << qPrintable(QStringList(sharedNew.cbegin(), sharedNew.cend()).join(u", "));
    // The downloaded files, told by the stand-in's body ("abc…"), among the home's new files.
    QStringList downloaded;
    for (const QString &path : filesBelow(home.path()) - homeBefore) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && file.read(26) == "abcdefghijklmnopqrstuvwxyz")
            downloaded.append(path);
    }
    QSet<QString> folders;
    for (const QString &path : std::as_const(downloaded))
        folders.insert(QFileInfo(path).absolutePath());
    EXPECT_LE(folders.size(), 1) << "downloads in several folders: "
                                 << qPrintable(
                                        QStringList(folders.cbegin(), folders.cend()).join(u", "));
    bool longNameSaved = false;
    for (const QString &path : std::as_const(downloaded)) {
        const QFileInfo info(path);
        const QString name = info.fileName();
        SCOPED_TRACE(qPrintable(name));
        EXPECT_TRUE(info.absoluteFilePath().startsWith(QDir(home.path()).absolutePath() + u'/'));
        EXPECT_FALSE(name.startsWith(u'.')) << "a hidden file";
        EXPECT_FALSE(name.contains(QStringLiteral("..")));
        EXPECT_TRUE(overridesContained(name) && !name.contains(QChar(0x202E))) << "a bidi control";
        EXPECT_LE(name.toUtf8().size(), 255);
        EXPECT_LT(info.size(), Hostile::kOversizedServed) << "the oversized body was stored";
        if (name.endsWith(QStringLiteral(".pdf")) && name.startsWith(QString::fromUtf8("گزارش")))
            longNameSaved = true;
    }
    EXPECT_TRUE(longNameSaved) << "the 300-character name was not downloaded";
    EXPECT_GE(downloaded.size(), 4) << "files downloaded: " << qPrintable(downloaded.join(u", "));
}

} // namespace
