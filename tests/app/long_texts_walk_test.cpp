// Huge texts from outside in the real client against the stand-in backend: a chat message of a
// megabyte among the room's others, and an answer with a 5 MB code block and deep nesting. The
// room keeps every message on screen, long texts show their beginning with a way to read and
// copy all of it, and the GUI thread is never held for long (a timer on the GUI thread measures
// the longest gap). Persian and English screenshots go to <build>/screenshots/long_texts.

#include "app/running_client.h"
#include "devserver/ai_store.h"
#include "devserver/chat_store.h"
#include "devserver/dev_server.h"
#include "support/quick_items.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QQuickItem>
#include <QTest>
#include <QTimer>

#include <cstdio>

using namespace std::chrono_literals;

namespace {

using vesk::test::fullyShown;
using vesk::test::RunningClient;
using vesk::test::visibleNamed;
using vesk::test::waitUntil;

// The longest time the GUI thread went without running a 10 ms timer since the last reset.
class StallMeter
{
public:
    StallMeter()
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout,
                         [this] { longest_ = std::max(longest_, since_.restart()); });
        since_.start();
        timer_.start();
    }
    void reset()
    {
        since_.restart();
        longest_ = 0;
    }
    qint64 longestMs() const { return std::max(longest_, since_.elapsed()); }

private:
    QTimer timer_;
    QElapsedTimer since_;
    qint64 longest_ = 0;
};

// The first shown item of that name: every bubble has its hidden link to the whole text.
QQuickItem *shownNamed(QQuickItem *root, const QString &name)
{
    for (QQuickItem *item : vesk::test::allVisible(root, name))
        if (fullyShown(item) && item->width() > 0)
            return item;
    return nullptr;
}

// The longest the GUI thread may be held here. Laying out a megabyte message whole held it for
// more than a minute; what remains (reading and parsing the message, a few hundred milliseconds
// on an idle machine) is printed, and measured properly by bench/, since a shared machine's
// load would make a tighter bound fail at random.
constexpr qint64 kStallCeilingMs = 5000;

// The GUI thread held no longer than the ceiling since the meter's reset; screenshots
// `<lang>_<name>` in the language shown, then in the other one, leaving the other one shown.
void checkAndShoot(RunningClient &client, const StallMeter &meter, const QString &name,
                   bool persianFirst)
{
    std::printf("%s: the GUI thread was held for at most %lld ms\n", qPrintable(name),
                meter.longestMs());
    EXPECT_LT(meter.longestMs(), kStallCeilingMs) << name.toStdString();
    const QString first = persianFirst ? QStringLiteral("fa") : QStringLiteral("en");
    const QString second = persianFirst ? QStringLiteral("en") : QStringLiteral("fa");
    client.screenshot(first + QLatin1Char('_') + name);
    client.setLanguage(second);
    client.screenshot(second + QLatin1Char('_') + name);
}

// Opens the long-text dialog from the link of that name: the whole text in at least `pieces`
// pieces, of which only those on screen are laid out.
QQuickItem *openWholeText(RunningClient &client, StallMeter &meter, const QString &link, int pieces,
                          const QString &name, bool persianFirst)
{
    meter.reset();
    QQuickItem *shown = nullptr;
    EXPECT_TRUE(waitUntil([&] { return (shown = shownNamed(client.scene(), link)); }));
    client.click(shown);
    QQuickItem *list = client.waitShown(QStringLiteral("longTextPieces"));
    EXPECT_NE(list, nullptr);
    if (!list)
        return nullptr;
    EXPECT_GT(list->property("count").toInt(), pieces);
    vesk::test::spin(500ms);
    checkAndShoot(client, meter, name, persianFirst);
    return list;
}

class LongTextsWalkTest : public vesk::test::ClientTest
{};

TEST_F(LongTextsWalkTest, AMegabyteMessageShowsItsBeginningAndKeepsTheRoom)
{
    using Chat = vesk::dev::ChatStore;
    vesk::dev::ChatStore &store = server->chatStore();
    const QString group = QString::fromLatin1(Chat::kGroupRoomId);
    const QString line = QStringLiteral("A very long line of text from another member. ");
    QString body;
    while (body.size() < 1024 * 1024)
        body += line;
    const QJsonObject message{
        {QStringLiteral("message_type"), QStringLiteral("text")},
        {QStringLiteral("body"), body},
        {QStringLiteral("metadata"), QJsonObject()},
        {QStringLiteral("attachments"), QJsonArray()},
        {QStringLiteral("reactions"), QJsonArray()},
        {QStringLiteral("sender"), store.messages.value(group).first().value("sender")}};
    store.append(group, message);
    const qsizetype messages = store.messages.value(group).size();

    RunningClient client(entry, {}, QSize(1366, 768));
    ASSERT_NO_FATAL_FAILURE(client.signInToShell());
    QQuickItem *scene = client.scene();
    client.go(QStringLiteral("/chat"));
    QQuickItem *page = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (page = visibleNamed(scene, "chatPage")); }));
    auto *rows =
        qobject_cast<QAbstractItemModel *>(page->property("sidebarModel").value<QObject *>());
    QObject *screens = page->property("screens").value<QObject *>();
    ASSERT_NE(rows, nullptr);
    ASSERT_TRUE(waitUntil([&] { return rows->rowCount() >= 6; }));

    StallMeter meter;
    QMetaObject::invokeMethod(rows, "tapRow", Q_ARG(QString, group));
    ASSERT_TRUE(waitUntil([&] { return screens->property("openRoomId").toString() == group; }));
    QQuickItem *list = nullptr;
    ASSERT_TRUE(waitUntil([&] { return fullyShown(list = visibleNamed(scene, "messageList")); }));
    EXPECT_TRUE(waitUntil([&] { return list->property("count").toInt() >= 50; }, 20s))
        << list->property("count").toInt();
    // The newest message, the long one, is at the bottom with its link to the whole text.
    QQuickItem *showWhole = nullptr;
    const bool linkShown =
        waitUntil([&] { return (showWhole = shownNamed(scene, QStringLiteral("showWholeText"))); });
    if (!linkShown)
        client.screenshot(QStringLiteral("debug_long_message"));
    ASSERT_TRUE(linkShown) << (showWhole ? "not fully shown" : "none visible");
    vesk::test::spin(1s);
    EXPECT_GE(list->property("count").toInt(), 50) << messages;
    EXPECT_EQ(visibleNamed(scene, "emptyThread"), nullptr);
    std::printf("opening the room: the GUI thread was held for at most %lld ms\n",
                meter.longestMs());
    EXPECT_LT(meter.longestMs(), kStallCeilingMs);
    client.screenshot(QStringLiteral("fa_long_message"));

    // The whole text opens in pieces, only those on screen laid out, and is copied whole.
    ASSERT_NE(openWholeText(client, meter, QStringLiteral("showWholeText"), 500,
                            QStringLiteral("long_message_whole"), true),
              nullptr);
    client.click(client.waitShown(QStringLiteral("longTextCopy")));
    EXPECT_TRUE(waitUntil([&] { return QGuiApplication::clipboard()->text() == body; }));
    client.click(client.waitShown(QStringLiteral("longTextClose")));
    EXPECT_TRUE(waitUntil([&] { return visibleNamed(scene, "longTextPieces") == nullptr; }));

    // The other language makes the list anew; at its end the long message is shown again.
    ASSERT_TRUE(waitUntil([&] { return fullyShown(list = visibleNamed(scene, "messageList")); }));
    EXPECT_TRUE(waitUntil([&] { return list->property("count").toInt() >= 50; }));
    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    EXPECT_TRUE(
        waitUntil([&] { return shownNamed(scene, QStringLiteral("showWholeText")) != nullptr; }));
    // The rows settle their heights as they are made: the end is taken again once they did.
    vesk::test::spin(1s);
    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    vesk::test::spin(500ms);
    client.screenshot(QStringLiteral("en_long_message"));
    EXPECT_EQ(visibleNamed(scene, "emptyThread"), nullptr);
}

// A stored answer with a 5 MB code block and ten thousand nested list markers: the block shows
// its first lines with a way to the whole code, the nested list shows its text, and opening the
// conversation never holds the GUI thread for long.
TEST_F(LongTextsWalkTest, AHugeCodeBlockAndDeepNestingInAnAnswer)
{
    vesk::dev::AiStore &store = server->aiStore();
    const QString conversation = QString::fromLatin1(vesk::dev::AiStore::kWelcomeConversationId);
    QString code;
    const QString codeLine =
        QStringLiteral("    result = compute(values[index], offset + index) # step\n");
    while (code.size() < 5 * 1024 * 1024)
        code += codeLine;
    QList<QJsonObject> &messages = store.messages[conversation];
    ASSERT_FALSE(messages.isEmpty());
    messages.last().insert(QStringLiteral("content"),
                           QStringLiteral("Here is the module:\n\n```python\n") + code +
                               QStringLiteral("```\n\n") + QStringLiteral("- ").repeated(10000) +
                               QStringLiteral("nested text"));

    RunningClient client(entry, {}, QSize(1366, 768));
    client.signInAsDemo();
    QObject *shell = client.shell();
    ASSERT_TRUE(waitUntil([&] { return !shell->property("isLoading").toBool(); }));
    client.dismissToast();
    QQuickItem *scene = client.scene();

    // The assistant's page is made first, so that the meter sees the answer and not the page.
    client.go(QStringLiteral("/ai"));
    ASSERT_NE(client.waitShown(QStringLiteral("projectAiChatPage"), 20s), nullptr);
    vesk::test::spin(1s);
    StallMeter meter;
    client.go(QStringLiteral("/ai/conversation/") + conversation);
    QQuickItem *lines = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            for (QQuickItem *item : vesk::test::allVisible(scene, QStringLiteral("codeLines")))
                if (item->property("text").toString().startsWith(codeLine.left(20)))
                    return (lines = item) != nullptr;
            return false;
        },
        20s));
    QQuickItem *showWhole = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (showWhole = shownNamed(scene, QStringLiteral("showWholeCode"))); }));
    EXPECT_LE(lines->property("text").toString().size(), 17000);
    EXPECT_TRUE(lines->property("text").toString().startsWith(codeLine.left(20)));
    // The nested list's text is on screen once the answer is scrolled to its end.
    EXPECT_TRUE(waitUntil([&] {
        for (QQuickItem *item : vesk::test::allVisible(scene, QStringLiteral("markdownText")))
            if (item->property("text").toString().contains(QStringLiteral("nested text")))
                return true;
        return false;
    })) << "the nested list's text";
    vesk::test::spin(1s);
    checkAndShoot(client, meter, QStringLiteral("long_code"), true);
    ASSERT_NE(openWholeText(client, meter, QStringLiteral("showWholeCode"), 2000,
                            QStringLiteral("long_code_whole"), false),
              nullptr);
}

} // namespace
