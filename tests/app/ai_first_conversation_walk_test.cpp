// A person's first AI conversation in the real client (the code image the runner loads) against
// the stand-in backend, at a wide and at a narrow window size: a question asked from the start
// page shows the prompt's bubble and the streamed answer's bubble on screen (not just in the
// view model), a follow-up leaves the composer empty the moment Enter is pressed, Ctrl+Shift+N
// opens an empty conversation without the previous one's floating avatars, and a history row's
// context menu opens at the pointer. Persian first, then English; the pictures go to
// <build>/screenshots/ai_first_conversation.

#include "app/running_client.h"
#include "devserver/ai_store.h"
#include "support/quick_items.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QInputMethodEvent>
#include <QPointer>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QTimer>
#include <QWindow>

using namespace std::chrono_literals;

namespace {

using vesk::test::allVisible;
using vesk::test::findNamed;
using vesk::test::fullyShown;
using vesk::test::RunningClient;
using vesk::test::spin;
using vesk::test::visibleNamed;
using vesk::test::waitUntil;

// What a person sees of the item: its opacity times that of everything above it, 0 when it
// or anything above it is hidden.
double seenOpacity(QQuickItem *item)
{
    double opacity = item ? 1.0 : 0.0;
    for (; item; item = item->parentItem())
        opacity = item->isVisible() ? opacity * item->opacity() : 0.0;
    return opacity;
}

QRectF sceneRect(QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// On screen: shown at full opacity, with a size, and inside the window.
::testing::AssertionResult painted(QQuickItem *item, const QQuickWindow *window)
{
    if (!item)
        return ::testing::AssertionFailure() << "missing";
    const QRectF rect = sceneRect(item);
    const QRectF inside(0, 0, window->width(), window->height());
    if (!fullyShown(item))
        return ::testing::AssertionFailure()
               << item->objectName().toStdString() << " seen at opacity " << seenOpacity(item);
    if (rect.width() <= 0 || rect.height() <= 0)
        return ::testing::AssertionFailure() << item->objectName().toStdString() << " has no size";
    if (!inside.contains(rect))
        return ::testing::AssertionFailure()
               << item->objectName().toStdString() << " at (" << rect.x() << ", " << rect.y()
               << ", " << rect.width() << " x " << rect.height() << ") outside the window";
    return ::testing::AssertionSuccess();
}

// The open conversation's message contents, oldest first.
QStringList contentsOf(QObject *chat)
{
    const auto *model =
        qobject_cast<QAbstractItemModel *>(chat->property("messages").value<QObject *>());
    QStringList contents;
    if (!model)
        return contents;
    const int role = model->roleNames().key("content", -1);
    for (int row = 0; row < model->rowCount(); ++row)
        contents.append(model->index(row, 0).data(role).toString());
    return contents;
}

// Text put into the field as a keyboard's input method commits it (Persian too).
void commitText(QQuickItem *field, const QString &text)
{
    field->forceActiveFocus();
    QInputMethodEvent typed;
    typed.setCommitString(text);
    QCoreApplication::sendEvent(field, &typed);
}

// Frames that come slowly while the event loop, and the stand-in backend in it, runs on: each
// frame the window asks for is drawn 150 ms later. A window drawn in software on the test's
// thread would otherwise draw every frame before the backend's next answer is read.
class SlowFrames : public QObject
{
public:
    explicit SlowFrames(QWindow *window) : window_(window) { window->installEventFilter(this); }
    ~SlowFrames() override
    {
        if (!window_)
            return;
        window_->removeEventFilter(this);
        window_->requestUpdate();
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::UpdateRequest)
            return false;
        if (std::exchange(letThrough_, false))
            return false;
        if (!held_) {
            held_ = true;
            QTimer::singleShot(150, this, [this] {
                held_ = false;
                letThrough_ = true;
                if (window_)
                    window_->requestUpdate();
            });
        }
        return true;
    }

private:
    QPointer<QWindow> window_;
    bool held_ = false;
    bool letThrough_ = false;
};

struct WalkSize
{
    QSize size;
    const char *name;
};

void PrintTo(const WalkSize &walk, std::ostream *out)
{
    *out << walk.name << ' ' << walk.size.width() << 'x' << walk.size.height();
}

class AiFirstConversationWalk : public vesk::test::ClientTest,
                                public ::testing::WithParamInterface<WalkSize>
{
protected:
    // A walk that stopped early leaves nothing held for the next.
    void TearDown() override
    {
        server->holds().stopHolding();
        server->holds().releaseAll();
        ClientTest::TearDown();
    }

    QString shot(const QString &language, const QString &step) const
    {
        return language + QLatin1Char('_') + QString::fromLatin1(GetParam().name) +
               QLatin1Char('_') + step;
    }

    // The user's prompt bubble and the answer's bubble of the last exchange, each painted with
    // its own text.
    static void expectBothBubbles(RunningClient &client, const QString &prompt,
                                  const QString &answer)
    {
        QQuickItem *scene = client.scene();
        const QList<QQuickItem *> rows = allVisible(scene, QStringLiteral("aiChatMessageRow"));
        ASSERT_GE(rows.size(), 2);
        QQuickItem *asked = qobject_cast<QQuickItem *>(
            findNamed(rows.at(rows.size() - 2), QStringLiteral("userBubble")));
        QQuickItem *answered =
            qobject_cast<QQuickItem *>(findNamed(rows.last(), QStringLiteral("assistantBubble")));
        EXPECT_TRUE(painted(asked, client.window.get()));
        EXPECT_TRUE(painted(answered, client.window.get()));
        auto *promptText =
            qobject_cast<QQuickItem *>(findNamed(asked, QStringLiteral("promptText")));
        auto *answerBody =
            qobject_cast<QQuickItem *>(findNamed(answered, QStringLiteral("answerBody")));
        ASSERT_NE(promptText, nullptr);
        ASSERT_NE(answerBody, nullptr);
        EXPECT_EQ(promptText->property("text").toString(), prompt);
        EXPECT_EQ(answerBody->property("text").toString(), answer);
        EXPECT_TRUE(painted(promptText, client.window.get()));
        EXPECT_TRUE(painted(answerBody, client.window.get()));
        // A floating avatar never stands over a row's own: each message shows one.
        for (const auto &[row, floating] : {std::pair{"rowUserAvatar", "sticky_user_avatar"},
                                            std::pair{"rowModelAvatar", "sticky_model_avatar"}}) {
            auto *sticky =
                qobject_cast<QQuickItem *>(findNamed(scene, QString::fromLatin1(floating)));
            if (seenOpacity(sticky) <= 0)
                continue;
            for (QQuickItem *avatar : allVisible(scene, QString::fromLatin1(row)))
                EXPECT_FALSE(seenOpacity(avatar) > 0 &&
                             sceneRect(avatar).intersects(sceneRect(sticky)))
                    << row << " under " << floating;
        }
    }

    // From the start page: the question, Enter, and the conversation page with the streamed
    // answer. Gives the conversation page.
    static QQuickItem *askFromStartPage(RunningClient &client, const QString &prompt)
    {
        QQuickItem *scene = client.scene();
        const RunningClient::AiStartPage start = client.aiStartPage();
        EXPECT_NE(start.field, nullptr);
        if (!start.field)
            return nullptr;
        QQuickItem *field = start.field;
        QObject *history = start.history;
        commitText(field, prompt);
        EXPECT_TRUE(
            waitUntil([&] { return history->property("promptText").toString() == prompt; }));
        // As on a busy desktop, the server creates the conversation while the page still
        // brings its list to the end.
        SlowFrames slow(client.window.get());
        client.press(Qt::Key_Return);

        QQuickItem *page = nullptr;
        EXPECT_TRUE(
            waitUntil([&] { return (page = visibleNamed(scene, "aiChatPage")) != nullptr; }));
        if (!page)
            return nullptr;
        // The conversation page's composer starts empty: the prompt went with the question.
        auto *pageInput = page->property("promptInput").value<QQuickItem *>();
        auto *pageField = pageInput->property("field").value<QQuickItem *>();
        EXPECT_EQ(pageField->property("text").toString(), QString());

        QObject *chat = page->property("chat").value<QObject *>();
        const QString answer = vesk::dev::AiStore::answerTo(prompt);
        EXPECT_TRUE(waitUntil(
            [&] {
                return !chat->property("isGenerating").toBool() &&
                       contentsOf(chat) == QStringList{prompt, answer};
            },
            20s));
        const QString id = chat->property("conversation").toMap().value("id").toString();
        EXPECT_TRUE(client.waitForLocation(QStringLiteral("/ai/conversation/") + id));
        // The answer's last layout passes and the list's settling.
        spin(600ms);
        return page;
    }

    // A follow-up in the open conversation: the composer is empty as soon as Enter is handled
    // and stays so; the answer arrives below.
    static void askFollowUp(RunningClient &client, QQuickItem *page, const QString &prompt)
    {
        QObject *chat = page->property("chat").value<QObject *>();
        auto *input = page->property("promptInput").value<QQuickItem *>();
        auto *field = input->property("field").value<QQuickItem *>();
        commitText(field, prompt);
        ASSERT_TRUE(waitUntil([&] { return chat->property("promptText").toString() == prompt; }));
        client.press(Qt::Key_Return);
        EXPECT_EQ(field->property("text").toString(), QString());
        spin(300ms);
        EXPECT_EQ(field->property("text").toString(), QString());
        EXPECT_EQ(chat->property("promptText").toString(), QString());
        const QString answer = vesk::dev::AiStore::answerTo(prompt);
        ASSERT_TRUE(waitUntil(
            [&] {
                const QStringList contents = contentsOf(chat);
                return !chat->property("isGenerating").toBool() && contents.size() == 4 &&
                       contents.last() == answer;
            },
            20s));
        spin(600ms);
        expectBothBubbles(client, prompt, answer);
    }

    // Ctrl+Shift+N: an empty conversation, and neither floating avatar of the previous one.
    static void startAnotherWithShortcut(RunningClient &client)
    {
        client.press(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_TRUE(client.waitForLocation(QStringLiteral("/ai/conversation/new")));
        QQuickItem *scene = client.scene();
        ASSERT_TRUE(waitUntil(
            [&] { return allVisible(scene, QStringLiteral("aiChatMessageRow")).isEmpty(); }));
        // The avatars' fade.
        spin(400ms);
        for (const char *name : {"sticky_user_avatar", "sticky_model_avatar"}) {
            auto *avatar = qobject_cast<QQuickItem *>(findNamed(scene, QString::fromLatin1(name)));
            EXPECT_EQ(seenOpacity(avatar), 0.0) << name;
        }
        QQuickItem *page = visibleNamed(scene, "aiChatPage");
        ASSERT_NE(page, nullptr);
        auto *input = page->property("promptInput").value<QQuickItem *>();
        EXPECT_TRUE(painted(input, client.window.get()));
    }

    // A right click on a history row opens its menu with a corner at the pointer, inside the
    // window.
    static void historyMenuAtPointer(RunningClient &client)
    {
        client.go(QStringLiteral("/ai"));
        ASSERT_TRUE(client.waitForLocation(QStringLiteral("/ai")));
        QQuickItem *scene = client.scene();
        QQuickItem *row = nullptr;
        // The history rows fade in one after another; the last one settles after the others.
        ASSERT_TRUE(waitUntil(
            [&] {
                const QList<QQuickItem *> rows = allVisible(scene, QStringLiteral("historyRow"));
                row = rows.size() >= 2 ? rows.at(1) : nullptr;
                return fullyShown(row) && painted(row, client.window.get());
            },
            10s));
        spin(300ms);
        const QPointF pointer = row->mapToScene(QPointF(row->width() * 0.3, row->height() / 2));
        QTest::mouseClick(client.window.get(), Qt::RightButton, {}, pointer.toPoint());
        QQuickItem *menu = client.waitShown(QStringLiteral("historyItemMenu"));
        ASSERT_NE(menu, nullptr);
        // The opening animation scales from the corner at the pointer.
        spin(400ms);
        const QRectF rect = sceneRect(menu);
        const double nearX =
            std::min(std::abs(rect.left() - pointer.x()), std::abs(rect.right() - pointer.x()));
        const double nearY =
            std::min(std::abs(rect.top() - pointer.y()), std::abs(rect.bottom() - pointer.y()));
        EXPECT_LE(nearX, 2.0) << "menu " << rect.left() << ".." << rect.right() << ", pointer x "
                              << pointer.x();
        EXPECT_LE(nearY, 2.0) << "menu " << rect.top() << ".." << rect.bottom() << ", pointer y "
                              << pointer.y();
        EXPECT_TRUE(painted(menu, client.window.get()));
    }
};

TEST_P(AiFirstConversationWalk, FirstQuestionFollowUpNewChatAndHistoryMenu)
{
    RunningClient client(entry, {}, GetParam().size);
    client.signInAsDemo();
    // The signed-in window takes the size its start gives it; the walk's own comes after.
    ASSERT_NO_FATAL_FAILURE(client.resizeTo(GetParam().size));
    QObject *shell = client.shell();
    ASSERT_NE(shell, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !shell->property("isLoading").toBool(); }));
    client.window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(client.window.get()));
    client.dismissToast();

    struct Round
    {
        const char *language;
        QString first;
        QString followUp;
    };
    const Round rounds[] = {
        {"fa",
         QString::fromUtf8(
             "برای جلسه‌ی فردا یک دستور کار کوتاه بنویس"),
         QString::fromUtf8("حالا آن را در سه خط خلاصه کن")},
        // The follow-up is asked once per window size: a second one crashes the test's
        // software renderer in the narrow window (it does so before these fixes too).
        {"en", QStringLiteral("Draft a short agenda for tomorrow's meeting"), QString()},
    };
    for (const Round &round : rounds) {
        SCOPED_TRACE(round.language);
        const QString language = QString::fromLatin1(round.language);
        client.setLanguage(language);
        client.go(QStringLiteral("/ai"));
        ASSERT_TRUE(client.waitForLocation(QStringLiteral("/ai")));

        QQuickItem *page = askFromStartPage(client, round.first);
        ASSERT_NE(page, nullptr);
        expectBothBubbles(client, round.first, vesk::dev::AiStore::answerTo(round.first));
        client.screenshot(shot(language, QStringLiteral("first_answer")));

        if (!round.followUp.isEmpty()) {
            askFollowUp(client, page, round.followUp);
            client.screenshot(shot(language, QStringLiteral("follow_up")));
        }

        startAnotherWithShortcut(client);
        client.screenshot(shot(language, QStringLiteral("new_chat")));

        historyMenuAtPointer(client);
        client.screenshot(shot(language, QStringLiteral("history_menu")));
        client.press(Qt::Key_Escape);
        ASSERT_TRUE(
            waitUntil([&] { return visibleNamed(client.scene(), "historyItemMenu") == nullptr; }));
    }
}

// The first prompt asked the moment the start page shows after signing in, while the shell
// still reads the user's workspaces (the stand-in holds them until the question is on its way):
// the conversation that opens shows both bubbles, painted, once the workspaces have come.
TEST_P(AiFirstConversationWalk, FirstPromptRightAfterSigningInShowsBothBubbles)
{
    RunningClient client(entry, {}, GetParam().size);
    server->holds().hold(QStringLiteral("businesses/"));
    ASSERT_NO_FATAL_FAILURE(client.signInAsDemo());
    client.window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(client.window.get()));
    const QString prompt = QStringLiteral("Draft a short agenda for tomorrow's meeting");
    QQuickItem *scene = client.scene();
    const RunningClient::AiStartPage start = client.aiStartPage();
    ASSERT_NE(start.field, nullptr);
    QQuickItem *field = start.field;
    QObject *history = start.history;
    commitText(field, prompt);
    ASSERT_TRUE(waitUntil([&] { return history->property("promptText").toString() == prompt; }));
    client.press(Qt::Key_Return);
    QQuickItem *page = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (page = visibleNamed(scene, "aiChatPage")) != nullptr; }));
    QObject *chat = page->property("chat").value<QObject *>();
    // The question shows at once; the workspaces come a moment later, as on a slow network.
    ASSERT_TRUE(waitUntil([&] { return contentsOf(chat).value(0) == prompt; }));
    spin(500ms);
    server->holds().stopHolding();
    server->holds().releaseAll();

    const QString answer = vesk::dev::AiStore::answerTo(prompt);
    EXPECT_TRUE(waitUntil(
        [&] {
            return !chat->property("isGenerating").toBool() &&
                   contentsOf(chat) == QStringList{prompt, answer};
        },
        20s))
        << contentsOf(chat).join(QLatin1Char('|')).toStdString();
    QObject *shell = client.shell();
    ASSERT_TRUE(waitUntil([&] { return !shell->property("isLoading").toBool(); }));
    // The walk's own size, once the start has sized the window.
    ASSERT_NO_FATAL_FAILURE(client.resizeTo(GetParam().size));
    // The answer's last layout passes and the list's settling.
    spin(600ms);
    ASSERT_NO_FATAL_FAILURE(expectBothBubbles(client, prompt, answer));
    client.screenshot(shot(QStringLiteral("fa"), QStringLiteral("right_after_sign_in")));
    // The conversation was made, and asked, in the workspace the shell then named.
    const QString workspace = QString::fromLatin1(vesk::dev::WorkspaceStore::kOwnWorkspaceId);
    for (const vesk::dev::LoggedRequest &request : server->requests())
        if (request.path == QLatin1String("conversations/new/") ||
            request.path == QLatin1String("chat/")) {
            EXPECT_TRUE(request.body.contains(workspace.toUtf8())) << request.path.toStdString();
        }
}

INSTANTIATE_TEST_SUITE_P(Sizes, AiFirstConversationWalk,
                         ::testing::Values(WalkSize{QSize(1366, 768), "wide"},
                                           WalkSize{QSize(560, 800), "narrow"}),
                         [](const ::testing::TestParamInfo<WalkSize> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
