// The shell's header and bars as a user meets them in the real client against the stand-in, wide
// and narrow, in Persian and English, light and dark: the open project's share and settings
// panels hung under their buttons inside the window, one at a time, closed by Escape and by a
// press outside; the system back request (Escape) down to the exit hint; the header showing
// the project of the chat room on screen; the narrow bar's tools panel over its dim; the project
// switcher's rows. Screenshots go to <build>/screenshots/shell_panels_walk.

#include "app/running_client.h"
#include "app/walk_params.h"
#include "devserver/ai_store.h"
#include "devserver/chat_store.h"
#include "devserver/dev_server.h"
#include "devserver/workspace_store.h"
#include "support/quick_items.h"

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QQuickItem>
#include <QTest>

using namespace std::chrono_literals;

namespace {

using vesk::test::findNamed;
using vesk::test::RunningClient;
using vesk::test::visibleNamed;
using vesk::test::waitUntil;
using Store = vesk::dev::WorkspaceStore;

using vesk::test::Walk;

QRectF sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

QString website()
{
    return QString::fromLatin1(Store::kWebsiteProjectId);
}

// A text as the client translates it in its current language.
QString translated(RunningClient &client, const char *key)
{
    return client.window->engine()
        ->evaluate(QStringLiteral("qsTrId(\"%1\")").arg(QLatin1String(key)))
        .toString();
}

class ShellPanelsWalkTest : public vesk::test::ClientTest,
                            public ::testing::WithParamInterface<Walk>
{
protected:
    QString prefix() const { return vesk::test::walkPrefix(GetParam()); }

    void start(RunningClient &client)
    {
        const Walk walk = GetParam();
        ASSERT_NO_FATAL_FAILURE(client.signInToShell(walk.size));
        client.setLanguage(QLatin1String(walk.language));
        client.setDark(walk.dark);
        client.window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(client.window.get()));
    }

    // The header's button of that name that lies within the window (a narrow window also lays
    // out hidden copies of some controls).
    static QQuickItem *shownButton(RunningClient &client, const QString &name)
    {
        QQuickItem *found = nullptr;
        const QRectF window(0, 0, client.window->width(), client.window->height());
        waitUntil([&] {
            for (QQuickItem *item : client.scene()->findChildren<QQuickItem *>(name))
                if (vesk::test::fullyShown(item) && window.contains(sceneRect(item)))
                    found = item;
            return found != nullptr;
        });
        return found;
    }

    // The panel of a header button once it has opened and its entrance has run.
    static QQuickItem *openPanel(RunningClient &client, QQuickItem *button, const char *popupName)
    {
        QObject *popup = findNamed(button, QString::fromLatin1(popupName));
        if (!popup)
            return nullptr;
        client.click(button);
        if (!waitUntil([&] {
                return popup->property("opened").toBool() &&
                       popup->property("shown").toReal() == 1.0;
            }))
            return nullptr;
        return popup->property("contentItem").value<QQuickItem *>();
    }

    static bool closed(QObject *popup)
    {
        return waitUntil([&] { return !popup->property("visible").toBool(); });
    }

    // 8 below its button, at most 24 narrower than the window, 12 clear of both edges, and its
    // end edge on the button's when the button sits in the window's end half.
    static void expectHungUnder(RunningClient &client, QQuickItem *panel, QQuickItem *button,
                                double preferred, const char *what)
    {
        ASSERT_NE(panel, nullptr) << what;
        const double width = client.window->width();
        const QRectF box = sceneRect(panel);
        const QRectF anchor = sceneRect(button);
        EXPECT_NEAR(box.width(), std::min(preferred, width - 24), 0.5) << what;
        EXPECT_NEAR(box.top(), anchor.bottom() + 8, 0.5) << what;
        EXPECT_GE(box.left(), 12 - 0.5) << what << " at " << box.left();
        EXPECT_LE(box.right(), width - 12 + 0.5) << what << " ends at " << box.right();
        EXPECT_LE(box.bottom(), client.window->height() - 12 + 0.5) << what;
        const bool endHalf = anchor.center().x() >= width / 2;
        const double clampedLeft =
            std::clamp(endHalf ? anchor.right() - box.width() : anchor.left(), 12.0,
                       std::max(12.0, width - box.width() - 12));
        EXPECT_NEAR(box.left(), clampedLeft, 0.5) << what;
    }
};

// Share and settings open under their buttons, one at a time; Escape and a press outside close
// them.
TEST_P(ShellPanelsWalkTest, ShareAndSettingsHangUnderTheirButtons)
{
    RunningClient client(entry, {}, GetParam().size);
    ASSERT_NO_FATAL_FAILURE(start(client));
    client.go(QStringLiteral("/projects/") + website() + QStringLiteral("/tasks"));
    QQuickItem *share = shownButton(client, QStringLiteral("projectShareButton"));
    QQuickItem *settings = shownButton(client, QStringLiteral("projectSettingsButton"));
    ASSERT_NE(share, nullptr);
    ASSERT_NE(settings, nullptr);
    client.dismissToast();

    QQuickItem *sharePanel = openPanel(client, share, "projectSharePanelPopup");
    ASSERT_NO_FATAL_FAILURE(expectHungUnder(client, sharePanel, share, 320, "share panel"));
    EXPECT_NE(client.waitShown(QStringLiteral("projectHeaderSharePanel")), nullptr);
    vesk::test::spin(300ms);
    client.screenshot(prefix() + QStringLiteral("share"));

    // Settings while share is open: share closes first, then settings opens.
    QObject *sharePopup = findNamed(share, QStringLiteral("projectSharePanelPopup"));
    QQuickItem *settingsPanel = openPanel(client, settings, "projectSettingsPanelPopup");
    EXPECT_TRUE(closed(sharePopup));
    ASSERT_NO_FATAL_FAILURE(
        expectHungUnder(client, settingsPanel, settings, 420, "settings panel"));
    QQuickItem *tabs = client.waitShown(QStringLiteral("settingsTabs"));
    ASSERT_NE(tabs, nullptr);
    EXPECT_TRUE(sceneRect(settingsPanel).contains(sceneRect(tabs)));
    vesk::test::spin(300ms);
    client.screenshot(prefix() + QStringLiteral("settings"));

    // Escape closes it; the page stays.
    QObject *settingsPopup = findNamed(settings, QStringLiteral("projectSettingsPanelPopup"));
    const QString location = client.location();
    client.press(Qt::Key_Escape);
    EXPECT_TRUE(closed(settingsPopup));
    EXPECT_EQ(client.location(), location);

    // A press outside it closes it too.
    ASSERT_NE(openPanel(client, share, "projectSharePanelPopup"), nullptr);
    QTest::mouseClick(client.window.get(), Qt::LeftButton, {},
                      QPoint(client.window->width() / 2, client.window->height() - 40));
    EXPECT_TRUE(closed(sharePopup));
}

// The project switcher under the selector: the other projects, each pinned one with its pin
// toggle and the rest with a chevron in the reading direction, all inside the window.
TEST_P(ShellPanelsWalkTest, TheProjectSwitcherListsTheOtherProjects)
{
    RunningClient client(entry, {}, GetParam().size);
    ASSERT_NO_FATAL_FAILURE(start(client));
    client.go(QStringLiteral("/projects/") + website() + QStringLiteral("/tasks"));
    QQuickItem *selector = shownButton(client, QStringLiteral("projectHeaderSelector"));
    ASSERT_NE(selector, nullptr);
    client.dismissToast();
    client.click(selector);
    QQuickItem *panel = client.waitShown(QStringLiteral("projectSwitcherPanel"));
    ASSERT_NE(panel, nullptr);
    vesk::test::spin(500ms);
    const QRectF window(0, 0, client.window->width(), client.window->height());
    EXPECT_TRUE(window.contains(sceneRect(panel)));
    QList<QQuickItem *> rows;
    for (QList<QQuickItem *> pending{panel}; !pending.isEmpty();) {
        QQuickItem *item = pending.takeLast();
        if (!item->isVisible())
            continue;
        if (item->objectName().startsWith(QLatin1String("projectRow_")))
            rows.append(item);
        pending.append(item->childItems());
    }
    int listed = 0;
    for (QQuickItem *row : rows) {
        ++listed;
        EXPECT_NE(row->objectName(), QStringLiteral("projectRow_") + website());
        EXPECT_DOUBLE_EQ(row->opacity(), 1.0) << "the entrance has not run";
        const bool pin = findNamed(row, QStringLiteral("projectRowPin")) != nullptr;
        const bool chevron = findNamed(row, QStringLiteral("projectRowChevron")) != nullptr;
        EXPECT_NE(pin, chevron) << qPrintable(row->objectName());
    }
    EXPECT_GE(listed, 1);
    client.screenshot(prefix() + QStringLiteral("switcher"));
    client.press(Qt::Key_Escape);
}

// The narrow bar's tools panel stands inside the window over its dim, which fades with it.
TEST_P(ShellPanelsWalkTest, TheToolsPanelOverItsDim)
{
    if (GetParam().size.width() >= 600)
        GTEST_SKIP() << "the bottom bar is the narrow window's";
    RunningClient client(entry, {}, GetParam().size);
    ASSERT_NO_FATAL_FAILURE(start(client));
    client.go(QStringLiteral("/tasks"));
    QQuickItem *tools = client.waitShown(QStringLiteral("mobileNavToolsButton"));
    ASSERT_NE(tools, nullptr);
    client.dismissToast();
    QObject *popup = findNamed(tools, QStringLiteral("mobileNavToolsPanel"));
    ASSERT_NE(popup, nullptr);
    client.click(tools);
    ASSERT_TRUE(waitUntil(
        [&] { return popup->property("opened").toBool() && popup->property("shown") == 1.0; }));
    auto *panel = popup->property("contentItem").value<QQuickItem *>();
    ASSERT_NE(panel, nullptr);
    const QRectF box = sceneRect(panel);
    EXPECT_GE(box.left(), 12 - 0.5);
    EXPECT_LE(box.right(), client.window->width() - 12 + 0.5);
    EXPECT_LE(box.bottom(), sceneRect(tools).top());
    QQuickItem *barrier = visibleNamed(client.scene(), QStringLiteral("mobileNavToolsBarrier"));
    ASSERT_NE(barrier, nullptr);
    const QColor dim = barrier->property("color").value<QColor>();
    EXPECT_NEAR(dim.alphaF(), GetParam().dark ? 0.25 : 0.06, 0.01);
    vesk::test::spin(300ms);
    client.screenshot(prefix() + QStringLiteral("tools"));
    client.press(Qt::Key_Escape);
    EXPECT_TRUE(closed(popup));
}

INSTANTIATE_TEST_SUITE_P(
    Walks, ShellPanelsWalkTest,
    ::testing::Values(Walk{"fa", QSize(1366, 768), false}, Walk{"en", QSize(1366, 768), false},
                      Walk{"fa", QSize(1366, 768), true}, Walk{"en", QSize(1366, 768), true},
                      Walk{"fa", QSize(560, 800), false}, Walk{"en", QSize(560, 800), false},
                      Walk{"fa", QSize(560, 800), true}, Walk{"en", QSize(560, 800), true}),
    vesk::test::walkName);

class ShellBackWalkTest : public vesk::test::ClientTest
{};

// Escape with nothing before the layout to take it: it leaves the text field, closes the
// dialog on top, goes back through the history and, at its start, shows the exit hint (a
// second Escape would leave the application, which this walk does not do).
TEST_F(ShellBackWalkTest, EscapeClosesAndTheBackKeyWalksTheBackChainToTheExitHint)
{
    RunningClient client(entry);
    ASSERT_NO_FATAL_FAILURE(client.signInToShell());
    client.window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(client.window.get()));
    const RunningClient::AiStartPage ai = client.aiStartPage();
    ASSERT_NE(ai.field, nullptr);
    client.click(ai.field);
    ASSERT_TRUE(waitUntil([&] { return ai.field->hasActiveFocus(); }));
    client.press(Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return !ai.field->hasActiveFocus(); }));
    EXPECT_EQ(client.location(), QStringLiteral("/ai"));

    client.go(QStringLiteral("/tasks"));
    ASSERT_TRUE(client.waitForLocation(QStringLiteral("/tasks")));
    client.clickNamed(QStringLiteral("appMenuButton"));
    client.clickNamed(QStringLiteral("entry_about"));
    ASSERT_NE(client.waitShown(QStringLiteral("aboutVersion")), nullptr);
    client.press(Qt::Key_Escape);
    EXPECT_TRUE(waitUntil(
        [&] { return visibleNamed(client.scene(), QStringLiteral("aboutVersion")) == nullptr; }));
    EXPECT_EQ(client.location(), QStringLiteral("/tasks"));

    // With nothing left to close Escape does nothing more: no move back, no exit hint.
    client.dismissToast();
    vesk::test::spin(400ms);
    client.press(Qt::Key_Escape);
    vesk::test::spin(600ms);
    EXPECT_EQ(client.location(), QStringLiteral("/tasks"));
    EXPECT_TRUE(client.toastMessage().isEmpty()) << qPrintable(client.toastMessage());

    // The platform's back request walks the history down to the exit hint.
    const QString hint = translated(client, "shell.press_again_to_exit");
    bool hinted = false;
    for (int i = 0; i < 8 && !hinted; ++i) {
        // History moves closer together than its guard count as one.
        vesk::test::spin(400ms);
        client.press(Qt::Key_Back);
        hinted = waitUntil([&] { return client.toastMessage() == hint; }, 600ms);
    }
    EXPECT_TRUE(hinted) << "no exit hint after walking back";
    EXPECT_TRUE(client.window->isVisible());
    client.screenshot(QStringLiteral("exit_hint"));
}

class ShellHeaderWalkTest : public vesk::test::ClientTest
{};

// A chat room of a project shows that project in the header, with its name from the
// workspace's list; the inbox without a room shows none.
TEST_F(ShellHeaderWalkTest, TheHeaderShowsTheChatRoomsProject)
{
    RunningClient client(entry);
    ASSERT_NO_FATAL_FAILURE(client.signInToShell());
    const RunningClient::ChatPage chat = client.openChat();
    ASSERT_NE(chat.page, nullptr);
    QObject *header = findNamed(client.scene(), QStringLiteral("moduleHeader"));
    ASSERT_NE(header, nullptr);
    QObject *model = header->property("header").value<QObject *>();
    ASSERT_NE(model, nullptr);
    EXPECT_FALSE(model->property("hasProject").toBool());

    // The room by its link (a notification's target): the location names no project, and the
    // shell's selected one is cleared for it.
    const QString room = QString::fromLatin1(vesk::dev::ChatStore::kProjectRoomId);
    client.go(QStringLiteral("/chat?room=") + room);
    ASSERT_TRUE(client.waitForLocation(QStringLiteral("/chat?room=") + room));
    ASSERT_TRUE(waitUntil([&] { return chat.screens->property("openRoomId").toString() == room; }));
    const QString name = server->workspaceStore().project(website())->value("name").toString();
    ASSERT_FALSE(name.isEmpty());
    EXPECT_TRUE(waitUntil([&] { return model->property("projectId").toString() == website(); }));
    EXPECT_EQ(model->property("projectName").toString(), name);
    QQuickItem *title = client.waitShown(QStringLiteral("projectTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->property("text").toString(), name);
    client.screenshot(QStringLiteral("chat_room_project"));
}

// A project's AI conversation opened from the global list (no project selected) shows that
// project from the workspace's list: its name and colour, not the stand-in's.
TEST_F(ShellHeaderWalkTest, AConversationShowsItsProjectFromTheList)
{
    RunningClient client(entry);
    ASSERT_NO_FATAL_FAILURE(client.signInToShell());
    const QString conversation = QString::fromLatin1(vesk::dev::AiStore::kProjectConversationId);
    client.go(QStringLiteral("/ai/conversation/") + conversation);
    ASSERT_TRUE(client.waitForLocation(QStringLiteral("/ai/conversation/") + conversation));
    QObject *header = findNamed(client.scene(), QStringLiteral("moduleHeader"));
    ASSERT_NE(header, nullptr);
    QObject *model = header->property("header").value<QObject *>();
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(waitUntil([&] { return model->property("hasProject").toBool(); }));
    const QJsonObject *project =
        server->workspaceStore().project(model->property("projectId").toString());
    ASSERT_NE(project, nullptr) << "the conversation's project is not the workspace's";
    EXPECT_EQ(model->property("projectName").toString(), project->value("name").toString());
    EXPECT_NE(model->property("projectName").toString(), QStringLiteral("projects.title"));
    client.screenshot(QStringLiteral("conversation_project"));
}

} // namespace
