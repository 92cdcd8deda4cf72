// The window header on AI conversations and project pages in the real client against the
// stand-in backend, wide (1366 × 768) and narrow (560 × 800): a workspace-wide conversation
// shows its title, share and delete and the new-chat button in the header, and nowhere else;
// a project's conversation has them once, in the page's strip when wide and in the header's
// second row when narrow; delete asks, showing the title, and deletes on the server; new chat
// goes to the global or the project's AI start page; the narrow project page and project
// conversation show their rows inside the window, none over another. Screenshots in Persian and
// English, light and dark, go to <build>/screenshots/header_walk.

#include "app/running_client.h"
#include "devserver/ai_store.h"
#include "devserver/dev_server.h"
#include "devserver/workspace_store.h"
#include "support/quick_items.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <functional>

using namespace std::chrono_literals;

namespace {

using vesk::test::allVisible;
using vesk::test::itemSceneRect;
using vesk::test::rectWithin;
using vesk::test::RunningClient;
using vesk::test::visibleNamed;
using vesk::test::waitStill;
using vesk::test::waitUntil;

bool overlap(const QRectF &a, const QRectF &b)
{
    return a.intersected(b).width() > 0.5 && a.intersected(b).height() > 0.5;
}

// The text an isolated title shows, without its isolation marks.
QString bare(QString text)
{
    return text.remove(QChar(0x2068)).remove(QChar(0x2069)).trimmed();
}

class HeaderWalkTest : public vesk::test::ClientTest
{
protected:
    static void pictures(RunningClient &client, const QString &name,
                         const std::function<void()> &check = {})
    {
        for (const char *language : {"fa", "en"})
            for (const bool dark : {false, true}) {
                client.setLanguage(QString::fromLatin1(language));
                client.setDark(dark);
                // The pointer off the controls, so that no hint covers them.
                QTest::mouseMove(client.window.get(),
                                 QPoint(client.window->width() / 2, client.window->height() - 4));
                vesk::test::spin(300ms);
                if (check)
                    check();
                client.screenshot(QString::fromLatin1(language) + QLatin1Char('_') + name +
                                  (dark ? QStringLiteral("_dark") : QStringLiteral("_light")));
            }
        client.setLanguage(QStringLiteral("fa"));
        client.setDark(false);
    }

    // The visible items of these names are inside the window and none covers another.
    static void expectApart(RunningClient &client, const QStringList &names)
    {
        const QRectF window(QPointF(0, 0), client.window->size());
        QList<QPair<QString, QRectF>> boxes;
        for (const QString &name : names)
            for (QQuickItem *item : allVisible(client.scene(), name)) {
                // The tools switch may be scaled down to fit its row.
                const QRectF box = itemSceneRect(item);
                EXPECT_TRUE(rectWithin(box, window)) << name.toStdString() << " passes the edge";
                boxes.append({name, box});
            }
        for (qsizetype i = 0; i < boxes.size(); ++i)
            for (qsizetype j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(overlap(boxes[i].second, boxes[j].second))
                    << boxes[i].first.toStdString() << " over " << boxes[j].first.toStdString();
    }

    // The conversation's controls are on screen once each: its title, share and new chat.
    static void expectOneOfEach(RunningClient &client, const QString &title)
    {
        const QList<QQuickItem *> titles = allVisible(client.scene(), "conversationTitle");
        ASSERT_EQ(titles.size(), 1);
        EXPECT_EQ(bare(titles[0]->property("text").toString()), title);
        EXPECT_EQ(allVisible(client.scene(), "shareConversationButton").size(), 1);
        EXPECT_EQ(allVisible(client.scene(), "deleteConversationButton").size(), 1);
        const qsizetype newChats = allVisible(client.scene(), "headerNewChatButton").size() +
                                   allVisible(client.scene(), "headerProjectNewChatButton").size() +
                                   allVisible(client.scene(), "newChatButton").size();
        EXPECT_EQ(newChats, 1);
    }

    // Opens a conversation by its route and waits for its title.
    static void openConversation(RunningClient &client, const QString &route, const QString &title)
    {
        client.go(route);
        ASSERT_TRUE(client.waitForLocation(route));
        ASSERT_TRUE(waitUntil(
            [&] {
                const QList<QQuickItem *> titles = allVisible(client.scene(), "conversationTitle");
                return titles.size() == 1 && bare(titles[0]->property("text").toString()) == title;
            },
            10s))
            << "no title " << title.toStdString();
        vesk::test::spin(400ms);
    }

    void walk(QSize size);
};

void HeaderWalkTest::walk(QSize size)
{
    const bool narrow = size.width() < 600;
    const QString suffix = narrow ? QStringLiteral("_narrow") : QStringLiteral("_wide");
    server->aiStore() = vesk::dev::AiStore::demo();
    const QString website = QString::fromLatin1(vesk::dev::WorkspaceStore::kWebsiteProjectId);
    const QString welcome = QString::fromLatin1(vesk::dev::AiStore::kWelcomeConversationId);
    const QString inProject = QString::fromLatin1(vesk::dev::AiStore::kProjectConversationId);
    const QString release = QString::fromLatin1(vesk::dev::AiStore::kLongConversationId);
    RunningClient client(entry);
    ASSERT_NO_FATAL_FAILURE(client.signInToShell(size));
    vesk::test::spin(400ms);
    const QRectF window(QPointF(0, 0), client.window->size());
    const QStringList headerControls{"headerBackButton",        "projectHeaderSelector",
                                     "projectHeaderActions",    "projectHeaderActionsCompact",
                                     "headerConversationTitle", "headerConversationRowTitle",
                                     "headerNewChatButton",     "headerProjectNewChatButton",
                                     "projectToolsSwitch",      "projectToolsSwitchCompact",
                                     "headerLogoButton",        "userProfileButton",
                                     "assistantButton",         "upgradePlanButton"};

    // A workspace-wide conversation: title, actions and new chat in the header, none on the
    // page.
    openConversation(client, QStringLiteral("/ai/conversation/") + welcome,
                     QStringLiteral("برنامه‌ی هفته"));
    QQuickItem *globalTitle = client.waitShown(QStringLiteral("headerConversationTitle"));
    ASSERT_NE(globalTitle, nullptr);
    EXPECT_EQ(visibleNamed(client.scene(), "conversationStrip"), nullptr);
    QQuickItem *newChat = client.waitShown(QStringLiteral("headerNewChatButton"));
    ASSERT_NE(newChat, nullptr);
    // The label only in the wide form.
    EXPECT_EQ(visibleNamed(newChat, "newChatLabel") != nullptr, !narrow);
    // The narrow header of a conversation has no app button.
    EXPECT_EQ(visibleNamed(client.scene(), "headerLogoButton"), nullptr);
    waitStill(globalTitle);
    pictures(client, QStringLiteral("global_conversation") + suffix, [&] {
        expectOneOfEach(client, QStringLiteral("برنامه‌ی هفته"));
        expectApart(client, headerControls);
    });
    client.click(newChat);
    ASSERT_TRUE(client.waitForLocation(QStringLiteral("/ai")));

    // A project's conversation: once each, in the page's strip (wide) or in the header's
    // second row (narrow) above the project's tools.
    const QString projectRoute =
        QStringLiteral("/projects/%1/ai/conversation/%2").arg(website, inProject);
    openConversation(client, projectRoute, QStringLiteral("Landing page copy"));
    EXPECT_EQ(visibleNamed(client.scene(), "headerConversationTitle"), nullptr);
    if (narrow) {
        QQuickItem *second = client.waitShown(QStringLiteral("headerConversationRow"));
        QQuickItem *tools = client.waitShown(QStringLiteral("headerToolsRow"));
        ASSERT_NE(second, nullptr);
        ASSERT_NE(tools, nullptr);
        waitStill(tools);
        EXPECT_EQ(visibleNamed(client.scene(), "conversationStrip"), nullptr);
        EXPECT_EQ(second->height(), 32);
        EXPECT_EQ(tools->height(), 36);
        // Rows 8 apart, in a header 12 + 116 + 16 high.
        QQuickItem *header = visibleNamed(client.scene(), "moduleHeader");
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->height(), 144);
        EXPECT_EQ(itemSceneRect(tools).top() - itemSceneRect(second).bottom(), 8);
        EXPECT_EQ(itemSceneRect(second).top() - itemSceneRect(header).top(), 12 + 32 + 8);
        // The tools fit the row, scaled down when they must.
        QQuickItem *switcher = visibleNamed(tools, "projectToolsSwitchCompact");
        ASSERT_NE(switcher, nullptr);
        EXPECT_TRUE(rectWithin(itemSceneRect(switcher),
                               itemSceneRect(tools).adjusted(-0.5, -0.5, 0.5, 0.5)));
    } else {
        ASSERT_NE(client.waitShown(QStringLiteral("conversationStrip")), nullptr);
    }
    pictures(client, QStringLiteral("project_conversation") + suffix, [&] {
        expectOneOfEach(client, QStringLiteral("Landing page copy"));
        expectApart(client, headerControls);
    });
    if (!narrow) {
        // A window wide enough for the wide header leaves a page narrower than 600 beside the
        // sidebar: the strip stays, as the header does not take its place.
        ASSERT_NO_FATAL_FAILURE(client.resizeTo(QSize(820, 768)));
        QQuickItem *page = client.waitShown(QStringLiteral("aiChatPage"));
        ASSERT_NE(page, nullptr);
        ASSERT_LT(page->width(), 600);
        ASSERT_NE(client.waitShown(QStringLiteral("conversationStrip")), nullptr);
        expectOneOfEach(client, QStringLiteral("Landing page copy"));
        // The tools switch gives way to the project's title and actions.
        expectApart(client, headerControls);
        client.screenshot(QStringLiteral("fa_project_conversation_820"));
        ASSERT_NO_FATAL_FAILURE(client.resizeTo(size));
        vesk::test::spin(300ms);
    }
    // New chat goes to the project's AI start page.
    client.clickNamed(narrow ? QStringLiteral("headerProjectNewChatButton")
                             : QStringLiteral("newChatButton"));
    ASSERT_TRUE(client.waitForLocation(QStringLiteral("/projects/%1/ai").arg(website)));

    // A narrow project page: the project's tools in a row of their own.
    if (narrow) {
        const QString tasks = QStringLiteral("/projects/%1/tasks").arg(website);
        client.go(tasks);
        ASSERT_TRUE(client.waitForLocation(tasks));
        QQuickItem *tools = client.waitShown(QStringLiteral("headerToolsRow"));
        ASSERT_NE(tools, nullptr);
        waitStill(tools);
        EXPECT_EQ(visibleNamed(client.scene(), "headerConversationRow"), nullptr);
        QQuickItem *header = visibleNamed(client.scene(), "moduleHeader");
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->height(), 12 + 76 + 28);
        EXPECT_EQ(itemSceneRect(tools).top() - itemSceneRect(header).top(), 12 + 32 + 8);
        // The project's share and settings at the end of the first row.
        QQuickItem *actions = visibleNamed(client.scene(), "projectHeaderActions");
        ASSERT_NE(actions, nullptr);
        EXPECT_EQ(itemSceneRect(actions).top(), itemSceneRect(header).top() + 12);
        // In Persian the title is at the right, the actions at the other end.
        QQuickItem *selector = visibleNamed(client.scene(), "projectHeaderSelector");
        ASSERT_NE(selector, nullptr);
        EXPECT_LT(itemSceneRect(actions).right(), itemSceneRect(selector).left());
        EXPECT_LT(itemSceneRect(actions).left(), window.width() / 2);
        EXPECT_EQ(visibleNamed(client.scene(), "headerLogoButton"), nullptr);
        // The page's own bar starts below the header's rows.
        QQuickItem *filters = client.waitShown(QStringLiteral("taskFeedFilterBar"));
        ASSERT_NE(filters, nullptr);
        waitStill(filters);
        EXPECT_GE(itemSceneRect(filters).top(), itemSceneRect(tools).bottom());
        pictures(client, QStringLiteral("project_tasks") + suffix,
                 [&] { expectApart(client, headerControls); });
    }

    // Delete from the header: it asks, with the title, then leaves and deletes on the server.
    const QString releaseRoute = QStringLiteral("/ai/conversation/") + release;
    openConversation(client, releaseRoute, QStringLiteral("Release notes"));
    QQuickItem *doomedTitle = client.waitShown(QStringLiteral("headerConversationTitle"));
    ASSERT_NE(doomedTitle, nullptr);
    QQuickItem *deleteButton = visibleNamed(doomedTitle, "deleteConversationButton");
    ASSERT_NE(deleteButton, nullptr);
    client.click(deleteButton);
    QQuickItem *confirm = client.waitShown(QStringLiteral("confirmButton"));
    ASSERT_NE(confirm, nullptr);
    // The dialog is a pop-up: its items hang below the pop-up object, not below an item.
    QObject *dialog = confirm;
    while (dialog && !dialog->property("confirmLabel").isValid())
        dialog = dialog->parent();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->property("title").toString().contains(QStringLiteral("Release notes")));
    if (narrow)
        client.screenshot(QStringLiteral("fa_delete_confirmation") + suffix);
    client.click(confirm);
    ASSERT_TRUE(client.waitForLocation(QStringLiteral("/ai")));
    EXPECT_TRUE(waitUntil([&] { return server->aiStore().conversation(release) == nullptr; }, 10s));
    EXPECT_NE(server->aiStore().conversation(welcome), nullptr);
}

TEST_F(HeaderWalkTest, Wide)
{
    walk(QSize(1366, 768));
}

TEST_F(HeaderWalkTest, Narrow)
{
    walk(QSize(560, 800));
}

} // namespace
