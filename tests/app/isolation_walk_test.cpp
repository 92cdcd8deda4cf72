// Texts from other people in the real client against the stand-in backend's hostile set: a task,
// an AI conversation and a letter whose title carries a right-to-left override before "gpj.exe"
// and an isolate that is never closed. In the task list and the task's detail, the AI history
// and the conversation, the mailbox and the letter, the text is shown isolated with the override
// as a visible code, in Persian and English; and in a narrow window the row of a file with a
// 300-character name keeps its download control inside its bubble. Screenshots go to
// <build>/screenshots/isolation.

#include "app/running_client.h"
#include "devserver/chat_store.h"
#include "devserver/dev_server.h"
#include "devserver/hostile_content.h"
#include "support/bidi_contained.h"
#include "support/quick_items.h"

#include <gtest/gtest.h>

#include <QQuickItem>

using namespace std::chrono_literals;

namespace {

namespace Hostile = vesk::dev::HostileContent;
using vesk::test::allVisible;
using vesk::test::bidiContained;
using vesk::test::firstStrongIsolated;
using vesk::test::fullyShown;
using vesk::test::RunningClient;
using vesk::test::visibleNamed;
using vesk::test::waitUntil;

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

const QString kShownOverride = QStringLiteral("[U+202E]gpj.exe");

// The texts of the visible items of that name below the root that show the bidi title.
QStringList bidiTextsOf(QQuickItem *root, const QString &name)
{
    QStringList texts;
    for (QQuickItem *item : allVisible(root, name)) {
        const QString text = item->property("text").toString();
        if (text.contains(QStringLiteral("gpj.exe")))
            texts.append(text);
    }
    return texts;
}

// Waits for the bidi title under that name and checks each showing of it: one isolate (or, for
// rich text and documents, nothing left to apply), the override a visible code.
void expectShownIsolated(QQuickItem *root, const QString &name, bool wholeIsolate = true)
{
    QStringList texts;
    ASSERT_TRUE(waitUntil([&] { return !(texts = bidiTextsOf(root, name)).isEmpty(); }, 15s))
        << qPrintable(name);
    for (const QString &text : texts) {
        EXPECT_TRUE(wholeIsolate ? firstStrongIsolated(text) : bidiContained(text))
            << qPrintable(name) << ": " << qPrintable(text);
        EXPECT_TRUE(text.contains(kShownOverride)) << qPrintable(name) << ": " << qPrintable(text);
    }
}

class IsolationWalkTest : public vesk::test::ClientTest
{
protected:
    // The stand-in of the suite serves the hostile set: the switch is read when it starts.
    static void SetUpTestSuite()
    {
        qputenv("VESK_DEVSERVER_HOSTILE", "1");
        ClientTest::SetUpTestSuite();
        qunsetenv("VESK_DEVSERVER_HOSTILE");
    }
};

TEST_F(IsolationWalkTest, BidiTitlesInTasksAiAndLettersAreShownIsolated)
{
    const QSize size(1366, 768);
    RunningClient client(entry, {}, size);
    ASSERT_NO_FATAL_FAILURE(client.signInToShell(size));
    QQuickItem *scene = client.scene();
    const QString task = s(Hostile::kBidiTaskId);
    const QString conversation = s(Hostile::kBidiConversationId);
    const QString letterRow = QStringLiteral("letterRow_") + s(Hostile::kBidiLetterId);

    for (const QString &language : {QStringLiteral("fa"), QStringLiteral("en")}) {
        SCOPED_TRACE(qPrintable(language));
        client.setLanguage(language);

        // The task list, then the task's detail.
        client.go(QStringLiteral("/tasks"));
        QQuickItem *row = client.waitShown(QStringLiteral("taskRow_") + task);
        ASSERT_NE(row, nullptr);
        ASSERT_NO_FATAL_FAILURE(expectShownIsolated(row, QStringLiteral("rowTitle")));
        EXPECT_TRUE(fullyShown(visibleNamed(row, "rowTitle")));
        // The page's transition ends before the picture.
        vesk::test::spin(800ms);
        client.screenshot(QStringLiteral("isolation_tasks_") + language);
        client.go(QStringLiteral("/tasks?task=") + task);
        ASSERT_NE(client.waitShown(QStringLiteral("taskDetailTitle")), nullptr);
        ASSERT_NO_FATAL_FAILURE(expectShownIsolated(scene, QStringLiteral("taskDetailTitle")));
        vesk::test::spin(400ms);
        client.screenshot(QStringLiteral("isolation_task_detail_") + language);
        client.press(Qt::Key_Escape);

        // The AI history, then the conversation's answer.
        client.go(QStringLiteral("/ai"));
        ASSERT_TRUE(client.waitForLocation(QStringLiteral("/ai")));
        ASSERT_NO_FATAL_FAILURE(expectShownIsolated(scene, QStringLiteral("historyTitle")));
        ASSERT_NO_FATAL_FAILURE(expectShownIsolated(scene, QStringLiteral("historySnippet")));
        vesk::test::spin(800ms);
        client.screenshot(QStringLiteral("isolation_ai_history_") + language);
        client.go(QStringLiteral("/ai/conversation/") + conversation);
        ASSERT_TRUE(client.waitForLocation(QStringLiteral("/ai/conversation/") + conversation));
        ASSERT_NO_FATAL_FAILURE(expectShownIsolated(scene, QStringLiteral("markdownText"), false));
        vesk::test::spin(400ms);
        client.screenshot(QStringLiteral("isolation_ai_answer_") + language);

        // The mailbox, then the letter with its subject and body.
        client.go(QStringLiteral("/mail"));
        // The inbox, where the letter stays once it has been read.
        QQuickItem *screen = nullptr;
        ASSERT_TRUE(
            waitUntil([&] { return (screen = visibleNamed(scene, "mailboxScreen")); }, 20s));
        QObject *mailbox = screen->property("mailbox").value<QObject *>();
        ASSERT_NE(mailbox, nullptr);
        QMetaObject::invokeMethod(mailbox, "setFolder", Q_ARG(int, 1));
        QQuickItem *letter = client.waitShown(letterRow, 20s);
        ASSERT_NE(letter, nullptr);
        ASSERT_NO_FATAL_FAILURE(expectShownIsolated(letter, QStringLiteral("letterSubject")));
        vesk::test::spin(800ms);
        client.screenshot(QStringLiteral("isolation_mailbox_") + language);
        client.click(letter);
        ASSERT_NE(client.waitShown(QStringLiteral("letterBody"), 20s), nullptr);
        ASSERT_NO_FATAL_FAILURE(expectShownIsolated(scene, QStringLiteral("letterBody"), false));
        ASSERT_NO_FATAL_FAILURE(expectShownIsolated(scene, QStringLiteral("letterSubject")));
        vesk::test::spin(400ms);
        client.screenshot(QStringLiteral("isolation_letter_") + language);
        client.clickNamed(QStringLiteral("letterClose"));
        ASSERT_TRUE(waitUntil([&] { return !visibleNamed(scene, "letterBody"); }));
    }
}

// The item's rectangle in the scene.
QRectF sceneRect(QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

TEST_F(IsolationWalkTest, ALongFileNameKeepsItsDownloadControlInsideTheBubble)
{
    const QSize size(560, 800);
    RunningClient client(entry, {}, size);
    ASSERT_NO_FATAL_FAILURE(client.signInToShell(size));
    const RunningClient::ChatPage chat = client.openChat();
    ASSERT_NE(chat.page, nullptr);
    const QString longName = Hostile::longFileName();
    for (const QString &language : {QStringLiteral("fa"), QStringLiteral("en")}) {
        SCOPED_TRACE(qPrintable(language));
        client.setLanguage(language);
        ASSERT_TRUE(RunningClient::openRoom(chat, s(vesk::dev::ChatStore::kDirectRoomId)));
        ASSERT_TRUE(RunningClient::openRoom(chat, s(Hostile::kNamesRoomId)));
        // The long name's row: its title, the control beside it and the bubble around them.
        QQuickItem *title = nullptr;
        ASSERT_TRUE(waitUntil(
            [&] {
                for (QQuickItem *item : allVisible(client.scene(), "fileRowTitle"))
                    if (item->property("text").toString() == longName)
                        title = item;
                return title != nullptr;
            },
            15s));
        QQuickItem *fileRow = title->parentItem() ? title->parentItem()->parentItem() : nullptr;
        ASSERT_NE(fileRow, nullptr);
        QQuickItem *control = visibleNamed(fileRow, "fileRowControl");
        ASSERT_NE(control, nullptr);
        QQuickItem *bubble = fileRow;
        while (bubble && bubble->objectName() != QLatin1String("regularBubble"))
            bubble = bubble->parentItem();
        ASSERT_NE(bubble, nullptr);
        vesk::test::spin(400ms);
        const QRectF inside = sceneRect(bubble);
        for (QQuickItem *part : {control, title})
            EXPECT_TRUE(inside.contains(sceneRect(part)))
                << qPrintable(part->objectName()) << " outside its bubble";
        EXPECT_TRUE(title->property("truncated").toBool());
        client.screenshot(QStringLiteral("isolation_long_file_name_") + language);
    }
}

} // namespace
