// The three prompt boxes walked in the real client against the stand-in backend, as a user
// types into them: the AI page's prompt, a chat room's composer and a letter's reply, each in
// a client of its own. In each,
// in Persian and in English, two lines are typed with Shift+Enter between them, a text is
// pasted with Control+V, the box grows into its multi-line layout inside the window, and
// Enter sends what was typed with its line break, after which the box is empty again.
// Wide and narrow; screenshots go to <build>/screenshots/composer_walk.

#include "app/file_dialog_driver.h"
#include "app/running_client.h"
#include "devserver/ai_store.h"
#include "devserver/chat_store.h"
#include "devserver/dev_server.h"
#include "devserver/letter_store.h"
#include "support/qt_messages.h"
#include "support/quick_items.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QQuickItem>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

namespace {

using vesk::test::findNamed;
using vesk::test::QtMessages;
using vesk::test::RunningClient;
using vesk::test::showsText;
using vesk::test::visibleNamed;
using vesk::test::waitUntil;

struct Texts
{
    QString first;
    QString second;
    QString pasted;
};

Texts textsFor(const QString &language, const QString &where)
{
    if (language == QLatin1String("fa"))
        return {QStringLiteral("سلام ") + where, QStringLiteral("خط دوم ۲"),
                QStringLiteral(" و متن چسبانده")};
    return {QStringLiteral("Hello ") + where, QStringLiteral("second line 2"),
            QStringLiteral(" and pasted text")};
}

// The QML warnings that mean a box is broken.
QStringList qmlFaults(const QStringList &warnings)
{
    QStringList faults;
    for (const QString &line : warnings)
        if (line.contains(QLatin1String("TypeError")) ||
            line.contains(QLatin1String("ReferenceError")) ||
            line.contains(QLatin1String("Binding loop")) ||
            line.contains(QLatin1String("binding loop")) ||
            line.contains(QLatin1String("Cannot instantiate")) ||
            line.contains(QLatin1String("is not installed")))
            faults.append(line);
    return faults;
}

class ComposerWalkTest : public vesk::test::ClientTest
{
protected:
    void signIn(RunningClient &client, QSize size)
    {
        client.signInAsDemo();
        QObject *shell = client.shell();
        ASSERT_TRUE(waitUntil([&] {
            return !shell->property("isLoading").toBool() &&
                   client.waitShown(QStringLiteral("promptField"), 100ms) != nullptr;
        }));
        client.window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(client.window.get()));
        client.dismissToast();
        ASSERT_NO_FATAL_FAILURE(client.resizeTo(size));
        vesk::test::spin(500ms);
    }

    // Two lines and a paste into the field (focused by a click, as a user does), then the
    // box's checks: the text as typed, the multi-line layout, everything inside the window.
    void typeTwoLinesAndPaste(RunningClient &client, QQuickItem *box, QQuickItem *field,
                              const Texts &texts)
    {
        ASSERT_NE(box, nullptr);
        ASSERT_NE(field, nullptr);
        // The page may still be settling (a room's messages coming in): the field is clicked
        // once it has stayed where it is.
        vesk::test::spin(500ms);
        client.click(field);
        ASSERT_TRUE(waitUntil([&] { return field->hasActiveFocus(); }, 3s));
        client.typeIntoFocus(texts.first);
        client.press(Qt::Key_Return, Qt::ShiftModifier);
        client.typeIntoFocus(texts.second);
        QGuiApplication::clipboard()->setText(texts.pasted);
        client.press(Qt::Key_V, Qt::ControlModifier);
        const QString expected = texts.first + u'\n' + texts.second + texts.pasted;
        ASSERT_TRUE(waitUntil([&] { return field->property("text").toString() == expected; }))
            << field->property("text").toString().toStdString();
        // The box grew (its multi-line layout is at least 104 high) and stays in the window.
        ASSERT_TRUE(waitUntil([&] { return box->height() >= 100; })) << box->height();
        vesk::test::spin(400ms);
        const QRectF shown = box->mapRectToScene(QRectF(0, 0, box->width(), box->height()));
        const QRectF window(QPointF(), client.window->size());
        EXPECT_TRUE(window.contains(shown))
            << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
    }
};

// One client a test, signed in at the size of the test's parameter; the QML warnings of its
// whole walk are checked as it ends.
class ComposerWalk : public ComposerWalkTest, public ::testing::WithParamInterface<QSize>
{
protected:
    void start()
    {
        const QSize size = GetParam();
        shot = QStringLiteral("_%1x%2").arg(size.width()).arg(size.height());
        running = std::make_unique<RunningClient>(entry, std::vector<const char *>{}, size);
        ASSERT_NO_FATAL_FAILURE(signIn(*running, size));
    }
    void TearDown() override
    {
        running.reset();
        EXPECT_EQ(qmlFaults(messages.warnings()), QStringList());
        ComposerWalkTest::TearDown();
    }

    QtMessages messages;
    std::unique_ptr<RunningClient> running;
    QString shot;
};

TEST_P(ComposerWalk, TheAiPagesPrompt)
{
    ASSERT_NO_FATAL_FAILURE(start());
    RunningClient &client = *running;
    QQuickItem *scene = client.scene();

    for (const QString &language : {QStringLiteral("fa"), QStringLiteral("en")}) {
        client.setLanguage(language);
        // The AI page's prompt: Enter starts the conversation with the text as typed.
        {
            client.go(QStringLiteral("/ai"));
            ASSERT_TRUE(client.waitForLocation(QStringLiteral("/ai")));
            // The start page's own box and field: coming back from the conversation, its page
            // (with a prompt of the same names) can still be on its way out.
            const RunningClient::AiStartPage start = client.aiStartPage();
            ASSERT_NE(start.page, nullptr);
            const Texts texts = textsFor(language, QStringLiteral("AI"));
            ASSERT_NO_FATAL_FAILURE(typeTwoLinesAndPaste(
                client, qobject_cast<QQuickItem *>(findNamed(start.page, "promptBox")), start.field,
                texts));
            client.screenshot(language + QStringLiteral("_ai_prompt") + shot);
            client.press(Qt::Key_Return);
            const QString prompt = texts.first + u'\n' + texts.second + texts.pasted;
            vesk::dev::AiStore &store = server->aiStore();
            const auto asked = [&] {
                for (const QList<QJsonObject> &conversation : std::as_const(store.messages))
                    for (const QJsonObject &message : conversation)
                        if (message.value("role").toString() == QLatin1String("user") &&
                            message.value("content").toString() == prompt)
                            return true;
                return false;
            };
            EXPECT_TRUE(waitUntil(asked, 15s));
            // The conversation opens with an empty prompt of its own.
            ASSERT_TRUE(waitUntil(
                [&] { return client.location().startsWith(QLatin1String("/ai/conversation/")); },
                15s))
                << client.location().toStdString();
            EXPECT_TRUE(waitUntil(
                [&] {
                    for (QQuickItem *now : vesk::test::allVisible(scene, "promptField"))
                        if (vesk::test::fullyShown(now))
                            return now->property("text").toString().isEmpty();
                    return false;
                },
                15s));
            vesk::test::spin(500ms);
            client.screenshot(language + QStringLiteral("_ai_sent") + shot);
        }
    }
}

TEST_P(ComposerWalk, AChatRoomsComposer)
{
    ASSERT_NO_FATAL_FAILURE(start());
    RunningClient &client = *running;

    for (const QString &language : {QStringLiteral("fa"), QStringLiteral("en")}) {
        client.setLanguage(language);
        // A chat room's composer: the message reaches the room with its line break.
        {
            const RunningClient::ChatPage chat = client.openChat();
            ASSERT_NE(chat.page, nullptr);
            const QString room = QString::fromLatin1(vesk::dev::ChatStore::kGroupRoomId);
            ASSERT_TRUE(RunningClient::openRoom(chat, room));
            QQuickItem *composer = client.waitShown(QStringLiteral("chatPageComposer"));
            ASSERT_NE(composer, nullptr);
            QQuickItem *field =
                qobject_cast<QQuickItem *>(findNamed(composer, QStringLiteral("composerField")));
            const Texts texts = textsFor(language, QStringLiteral("chat"));
            ASSERT_NO_FATAL_FAILURE(typeTwoLinesAndPaste(
                client, qobject_cast<QQuickItem *>(findNamed(composer, "composerBox")), field,
                texts));
            client.screenshot(language + QStringLiteral("_chat_composer") + shot);
            client.press(Qt::Key_Return);
            const QString body = texts.first + u'\n' + texts.second + texts.pasted;
            vesk::dev::ChatStore &store = server->chatStore();
            EXPECT_TRUE(waitUntil(
                [&] {
                    const QList<QJsonObject> sent = store.messages.value(room);
                    return !sent.isEmpty() && sent.last().value("body").toString() == body;
                },
                10s));
            // The field as it is now (the page may have rebuilt the composer meanwhile).
            EXPECT_TRUE(waitUntil([&] {
                QObject *now = findNamed(composer, QStringLiteral("composerField"));
                return now && now->property("text").toString().isEmpty();
            }));
            vesk::test::spin(500ms);
            client.screenshot(language + QStringLiteral("_chat_sent") + shot);
        }
    }
}

TEST_P(ComposerWalk, ALettersReply)
{
    ASSERT_NO_FATAL_FAILURE(start());
    RunningClient &client = *running;
    QQuickItem *scene = client.scene();

    for (const QString &language : {QStringLiteral("fa"), QStringLiteral("en")}) {
        client.setLanguage(language);
        // A letter's reply: the chat's composer in the thread panel; the reply goes out
        // escaped with its line break, and the box empties once it was sent.
        {
            const QString letter = QString::fromLatin1(vesk::dev::LetterStore::kParafLetterId);
            client.go(QStringLiteral("/mail?letter=") + letter);
            QQuickItem *panel = client.waitShown(QStringLiteral("letterThreadPanel"), 15s);
            ASSERT_NE(panel, nullptr);
            QQuickItem *reply =
                qobject_cast<QQuickItem *>(findNamed(panel, QStringLiteral("replyField")));
            ASSERT_NE(reply, nullptr);
            QQuickItem *field =
                qobject_cast<QQuickItem *>(findNamed(reply, QStringLiteral("composerField")));
            const Texts texts = textsFor(language, QStringLiteral("letter"));
            ASSERT_NO_FATAL_FAILURE(typeTwoLinesAndPaste(
                client, qobject_cast<QQuickItem *>(findNamed(reply, "composerBox")), field, texts));
            client.screenshot(language + QStringLiteral("_letter_reply") + shot);
            client.press(Qt::Key_Return);
            const QString body = QStringLiteral("<p>") + texts.first + QStringLiteral("<br>") +
                                 texts.second + texts.pasted + QStringLiteral("</p>");
            vesk::dev::LetterStore &store = server->letterStore();
            EXPECT_TRUE(waitUntil(
                [&] {
                    for (const QJsonObject &sent : store.letters)
                        if (sent.value("parent_id").toString() == letter &&
                            sent.value("body").toString() == body)
                            return true;
                    return false;
                },
                10s));
            EXPECT_TRUE(waitUntil([&] { return field->property("text").toString().isEmpty(); }));
            vesk::test::spin(500ms);
            client.screenshot(language + QStringLiteral("_letter_sent") + shot);
            // The dialog closes before the next language opens the letter again, so that the
            // next walk does not take the panel of a dialog on its way out.
            client.press(Qt::Key_Escape);
            ASSERT_TRUE(waitUntil(
                [&] { return visibleNamed(scene, QStringLiteral("letterThreadPanel")) == nullptr; },
                10s));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(WideAndNarrow, ComposerWalk,
                         ::testing::Values(QSize(1366, 768), QSize(560, 800)),
                         [](const ::testing::TestParamInfo<QSize> &info) {
                             return info.param.width() > 1000 ? std::string("Wide")
                                                              : std::string("Narrow");
                         });

} // namespace
