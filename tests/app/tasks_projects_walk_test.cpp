// Tasks and projects in the real client against the stand-in backend, as a user meets them: the
// global task list with its project chips and the tasks module's title in the header, a chip
// leading to the project's own tasks; the project's header with its share button and the share
// panel it opens over the shell's members; a project card's menu near the window's bottom
// opening upward, in its groups. Wide (1366 × 768) and narrow (560 × 800), in Persian and
// English, light and dark; the screenshots go to <build>/screenshots/tasks_projects_walk.

#include "app/running_client.h"
#include "devserver/dev_server.h"
#include "devserver/workspace_store.h"
#include "support/quick_items.h"

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

using namespace std::chrono_literals;

namespace {

using vesk::test::allVisible;
using vesk::test::findNamed;
using vesk::test::fullyShown;
using vesk::test::RunningClient;
using vesk::test::visibleNamed;
using vesk::test::waitStill;
using vesk::test::waitUntil;

QRectF sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

bool within(const QRectF &inner, const QRectF &outer)
{
    return inner.left() >= outer.left() - 0.5 && inner.right() <= outer.right() + 0.5 &&
           inner.top() >= outer.top() - 0.5 && inner.bottom() <= outer.bottom() + 0.5;
}

class TasksProjectsWalkTest : public vesk::test::ClientTest
{
protected:
    void start(RunningClient &client, QSize size)
    {
        client.signInAsDemo();
        QObject *shell = client.shell();
        ASSERT_NE(shell, nullptr);
        ASSERT_TRUE(waitUntil([&] {
            return !shell->property("isLoading").toBool() &&
                   visibleNamed(client.root(), "sidebarWorkspaceSwitcher") != nullptr;
        }));
        client.window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(client.window.get()));
        client.dismissToast();
        ASSERT_NO_FATAL_FAILURE(client.resizeTo(size));
        vesk::test::spin(400ms);
    }

    // Pictures in Persian and English, light and dark.
    static void pictures(RunningClient &client, const QString &name,
                         const std::function<void()> &show)
    {
        for (const char *language : {"fa", "en"})
            for (const bool dark : {false, true}) {
                client.setLanguage(QString::fromLatin1(language));
                client.setDark(dark);
                show();
                vesk::test::spin(300ms);
                client.screenshot(QString::fromLatin1(language) + QLatin1Char('_') + name +
                                  (dark ? QStringLiteral("_dark") : QString()));
            }
        client.setLanguage(QStringLiteral("fa"));
        client.setDark(false);
    }

    void walkTaskList(QSize size);
    void walkProjectHeader(QSize size);
};

void TasksProjectsWalkTest::walkTaskList(QSize size)
{
    const QString suffix = size.width() < 600 ? QStringLiteral("_narrow") : QString();
    RunningClient client(entry, {}, size);
    start(client, size);
    client.go(QStringLiteral("/tasks"));
    ASSERT_TRUE(client.waitForLocation(QStringLiteral("/tasks")));
    QQuickItem *picks = client.waitShown(QStringLiteral("taskProjectQuickPicks"));
    ASSERT_NE(picks, nullptr);
    const QRectF window(QPointF(0, 0), client.window->size());
    const QList<QQuickItem *> chips = allVisible(picks, QStringLiteral("projectChip"));
    EXPECT_GE(chips.size(), 1);
    EXPECT_LE(chips.size(), 7);
    EXPECT_NE(visibleNamed(picks, "viewAllProjectsChip"), nullptr);
    // The module's title with its count in the header.
    QQuickItem *title = client.waitShown(QStringLiteral("taskModuleTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(within(sceneRect(title), window));
    EXPECT_EQ(visibleNamed(client.root(), "moduleTitle"), nullptr);
    pictures(client, QStringLiteral("task_list") + suffix, [] {});

    // A chip leads to that project's own tasks, where the chips are not offered.
    QQuickItem *first = chips.value(0);
    ASSERT_NE(first, nullptr);
    waitStill(first);
    client.click(first);
    ASSERT_TRUE(waitUntil([&] {
        return client.location().startsWith(QStringLiteral("/projects/")) &&
               client.location().endsWith(QStringLiteral("/tasks"));
    }));
    EXPECT_TRUE(
        waitUntil([&] { return visibleNamed(client.root(), "taskProjectQuickPicks") == nullptr; }));
}

void TasksProjectsWalkTest::walkProjectHeader(QSize size)
{
    const QString suffix = size.width() < 600 ? QStringLiteral("_narrow") : QString();
    const QString website = QString::fromLatin1(vesk::dev::WorkspaceStore::kWebsiteProjectId);
    server->workspaceStore() = vesk::dev::WorkspaceStore::demo();
    // Enough projects that the last card stands near the window's bottom.
    const QString own = QString::fromLatin1(vesk::dev::WorkspaceStore::kOwnWorkspaceId);
    QList<QJsonObject> &projects = server->workspaceStore().projects[own];
    const QJsonObject model = projects.value(0);
    for (int i = 1; i <= 8; ++i) {
        QJsonObject copy = model;
        copy.insert(QStringLiteral("id"),
                    QStringLiteral("c0ffee00-2222-4222-8222-00000000000%1").arg(i));
        copy.insert(QStringLiteral("name"), QStringLiteral("Project %1").arg(i));
        copy.insert(QStringLiteral("is_pinned"), false);
        projects.append(copy);
    }
    RunningClient client(entry, {}, size);
    start(client, size);
    client.go(QStringLiteral("/projects/") + website + QStringLiteral("/tasks"));
    const QRectF window(QPointF(0, 0), client.window->size());

    // The project's share button opens the share panel.
    QQuickItem *share = client.waitShown(QStringLiteral("projectShareButton"));
    ASSERT_NE(share, nullptr);
    EXPECT_TRUE(within(sceneRect(share), window));
    waitStill(share);
    client.click(share);
    QQuickItem *panel = client.waitShown(QStringLiteral("projectHeaderSharePanel"));
    ASSERT_NE(panel, nullptr);
    vesk::test::spin(300ms);
    EXPECT_TRUE(within(sceneRect(panel), window)) << "the share panel passes the window's edge";
    client.screenshot(QStringLiteral("fa_header_share") + suffix);
    client.press(Qt::Key_Escape);
    EXPECT_TRUE(waitUntil(
        [&] { return visibleNamed(client.scene(), "projectHeaderSharePanel") == nullptr; }));
    pictures(client, QStringLiteral("project_header") + suffix, [] {});

    // The projects page: the last card's menu stays inside the window, above its button when
    // the room below is short, in three groups.
    client.go(QStringLiteral("/projects"));
    ASSERT_TRUE(client.waitForLocation(QStringLiteral("/projects")));
    QObject *page = client.waitShown(QStringLiteral("projectsPage"));
    ASSERT_NE(page, nullptr);
    page->property("page").value<QObject *>()->setProperty("viewMode", 1);
    vesk::test::spin(500ms);
    QList<QQuickItem *> buttons = allVisible(client.scene(), QStringLiteral("projectMenuButton"));
    // The lowest card the page shows whole (the list goes on below the window), clear of the
    // narrow window's navigation bar.
    buttons.removeIf(
        [&](QQuickItem *b) { return !within(sceneRect(b), window.adjusted(0, 0, 0, -96)); });
    ASSERT_FALSE(buttons.isEmpty());
    std::sort(buttons.begin(), buttons.end(),
              [](QQuickItem *a, QQuickItem *b) { return sceneRect(a).top() < sceneRect(b).top(); });
    QQuickItem *last = buttons.last();
    waitStill(last);
    const QRectF button = sceneRect(last);
    client.click(last);
    QQuickItem *menu = client.waitShown(QStringLiteral("projectEntryMenu"));
    ASSERT_NE(menu, nullptr);
    vesk::test::spin(300ms);
    const QRectF shown = sceneRect(menu);
    EXPECT_TRUE(within(shown, window)) << "the menu passes the window's edge";
    // So many cards put the lowest near the bottom: its menu stands above it.
    ASSERT_TRUE(button.bottom() + 250 > window.height() && button.top() > 250);
    EXPECT_LE(shown.bottom(), button.top());
    // End edges meet: the right ones in Persian's mirror image are the left ones.
    EXPECT_NEAR(shown.left(), button.left(), 1.0);
    EXPECT_EQ(allVisible(menu, QStringLiteral("menuDivider")).size(), 2);
    client.screenshot(QStringLiteral("fa_project_menu") + suffix);
    client.press(Qt::Key_Escape);
}

TEST_F(TasksProjectsWalkTest, TaskListChipsAndTitleWide)
{
    walkTaskList(QSize(1366, 768));
}

TEST_F(TasksProjectsWalkTest, TaskListChipsAndTitleNarrow)
{
    walkTaskList(QSize(560, 800));
}

TEST_F(TasksProjectsWalkTest, ProjectHeaderAndMenuWide)
{
    walkProjectHeader(QSize(1366, 768));
}

TEST_F(TasksProjectsWalkTest, ProjectHeaderAndMenuNarrow)
{
    walkProjectHeader(QSize(560, 800));
}

} // namespace
