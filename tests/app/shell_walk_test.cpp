// The shell as a person uses it, in the real client against the stand-in backend: the app menu
// in each language with its calendar panel, the narrow window's tools panel, the task tabs in
// the wide and the narrow window, the chat page of a small window, toasts over dialogs and the
// wide window's user menu. Pictures go to <build>/screenshots/shell_walk.

#include "app/running_client.h"
#include "core/logging/app_logger.h"
#include "core/storage/app_settings_file.h"
#include "devserver/chat_store.h"
#include "support/quick_items.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

#include <algorithm>
#include <functional>

using namespace std::chrono_literals;

namespace {

using vesk::test::describeItem;
using vesk::test::findNamed;
using vesk::test::fullyShown;
using vesk::test::itemSceneRect;
using vesk::test::RunningClient;
using vesk::test::visibleNamed;
using vesk::test::waitUntil;

class ShellWalkTest : public vesk::test::ClientTest
{};

// The item lies wholly inside the window (half a pixel of rounding allowed).
bool insideWindow(RunningClient &client, const QQuickItem *item)
{
    const QRectF window(QPointF(0, 0), QSizeF(client.window->size()));
    return window.adjusted(-0.5, -0.5, 0.5, 0.5).contains(itemSceneRect(item));
}

// The first item under `root` for which `wanted` holds, depth first.
QQuickItem *findItem(QQuickItem *root, const std::function<bool(QQuickItem *)> &wanted)
{
    if (!root)
        return nullptr;
    if (wanted(root))
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = findItem(child, wanted))
            return found;
    return nullptr;
}

// The item a press at `point` (scene coordinates) lands on first: the last painted of the
// visible, opaque items that contain it, children after their parent, higher z above.
QQuickItem *topmostAt(QQuickItem *item, const QPointF &point)
{
    if (!item->isVisible() || item->opacity() <= 0)
        return nullptr;
    QList<QQuickItem *> children = item->childItems();
    std::stable_sort(children.begin(), children.end(),
                     [](QQuickItem *a, QQuickItem *b) { return a->z() < b->z(); });
    for (auto it = children.crbegin(); it != children.crend(); ++it)
        if (QQuickItem *found = topmostAt(*it, point))
            return found;
    const QPointF local = item->mapFromScene(point);
    const bool paints = item->flags().testFlag(QQuickItem::ItemHasContents);
    return paints && item->contains(local) ? item : nullptr;
}

bool isWithin(const QQuickItem *item, const QQuickItem *ancestor)
{
    for (; item; item = item->parentItem())
        if (item == ancestor)
            return true;
    return false;
}

QObject *singleton(RunningClient &client, const char *module, const char *name)
{
    const int id = qmlTypeId(module, 1, 0, name);
    return client.window->engine()->singletonInstance<QObject *>(id);
}

// Clicks an item that is on screen but may be drawn dimmed (an unchosen flag, a glass button).
void clickVisible(RunningClient &client, const QString &name)
{
    QQuickItem *item = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (item = visibleNamed(client.scene(), name)) != nullptr; }))
        << name.toStdString();
    client.click(item);
}

// The window at that size, laid out again (the client starts at its own size).
void resizeTo(RunningClient &client, QSize size)
{
    ASSERT_NO_FATAL_FAILURE(client.resizeTo(size));
    vesk::test::spin(500ms);
}

void waitSignedIn(RunningClient &client)
{
    client.signInAsDemo();
    ASSERT_TRUE(waitUntil([&] { return !client.shell()->property("isLoading").toBool(); }));
    vesk::test::spin(300ms);
}

// The app menu opens at its first click, whole and opaque inside the window, in every
// language, also after a language of the other direction was chosen in the menu itself.
TEST_F(ShellWalkTest, AppMenuInEachLanguage)
{
    RunningClient client(entry);
    waitSignedIn(client);

    const char *entries[] = {"about", "check_updates",     "new_window",    "language",  "calendar",
                             "theme", "launch_at_startup", "notifications", "shortcuts", "exit"};
    const auto openMenu = [&] {
        auto *button = client.waitShown(QStringLiteral("appMenuButton"));
        ASSERT_NE(button, nullptr);
        // One click, without resting on the button first.
        client.click(button);
        ASSERT_NE(client.waitShown(QStringLiteral("appMenuPanel"), 3s), nullptr)
            << "the first click on the logo opened no menu";
    };
    const auto checkMenu = [&](const QString &language) {
        auto *panel = client.waitShown(QStringLiteral("appMenuPanel"));
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(insideWindow(client, panel))
            << language.toStdString() << ": " << describeItem(panel);
        EXPECT_EQ(panel->width(), 236);
        for (const char *id : entries) {
            auto *row = client.waitShown(QStringLiteral("entry_") + QLatin1String(id), 2s);
            ASSERT_NE(row, nullptr) << language.toStdString() << ": " << id << " not opaque";
            EXPECT_TRUE(insideWindow(client, row))
                << language.toStdString() << ": " << describeItem(row);
        }
    };

    struct Step
    {
        QString language;
    };
    const Step steps[] = {{QStringLiteral("fa")}, {QStringLiteral("en")}, {QStringLiteral("ar")}};
    QString shown = QStringLiteral("fa");
    for (const Step &step : steps) {
        SCOPED_TRACE(step.language.toStdString());
        // The language is chosen in the menu; a change of direction closes it.
        if (step.language != shown) {
            openMenu();
            checkMenu(shown);
            clickVisible(client, QStringLiteral("flag_") + step.language);
            vesk::test::spin(500ms);
            if (visibleNamed(client.scene(), QStringLiteral("appMenuPanel")))
                client.press(Qt::Key_Escape);
            ASSERT_TRUE(waitUntil(
                [&] { return !visibleNamed(client.scene(), QStringLiteral("appMenuPanel")); }));
            vesk::test::spin(300ms);
            shown = step.language;
        }

        openMenu();
        checkMenu(step.language);
        if (step.language != QLatin1String("ar")) {
            client.dismissToast();
            vesk::test::spin(300ms);
            client.screenshot(QStringLiteral("app_menu_") + step.language);
        }

        client.press(Qt::Key_Escape);
        ASSERT_TRUE(waitUntil(
            [&] { return !visibleNamed(client.scene(), QStringLiteral("appMenuPanel")); }));
        vesk::test::spin(300ms);
    }
}

// A narrow window has no sidebar: its tools panel is the way to every module, mail included.
TEST_F(ShellWalkTest, NarrowToolsPanelReachesMail)
{
    RunningClient client(entry, {}, QSize(560, 800));
    waitSignedIn(client);
    resizeTo(client, QSize(560, 800));
    for (const QString &language : {QStringLiteral("fa"), QStringLiteral("en")}) {
        client.setLanguage(language);
        ASSERT_NE(client.waitShown(QStringLiteral("mobileNavBar")), nullptr)
            << client.location().toStdString() << " " << client.root()->property("width").toInt();
        clickVisible(client, QStringLiteral("mobileNavToolsButton"));
        auto *mail = client.waitShown(QStringLiteral("mobileTool_mail"));
        ASSERT_NE(mail, nullptr) << language.toStdString();
        EXPECT_TRUE(insideWindow(client, mail)) << describeItem(mail);
        vesk::test::spin(300ms);
        client.screenshot(QStringLiteral("narrow_tools_") + language);
        client.click(mail);
        EXPECT_TRUE(client.waitForLocation(QStringLiteral("/mail")));
        EXPECT_TRUE(waitUntil(
            [&] { return !visibleNamed(client.scene(), QStringLiteral("mobileTool_mail")); }));
        client.go(QStringLiteral("/ai"));
        ASSERT_TRUE(client.waitForLocation(QStringLiteral("/ai")));
    }
}

// The segment of the tab control that stands for `tab`.
QQuickItem *segmentOf(QQuickItem *control, const char *tab)
{
    return findItem(control, [&](QQuickItem *item) {
        const QObject *option = item->property("option").value<QObject *>();
        return option && option->property("value").toString() == QLatin1String(tab) &&
               item->isVisible();
    });
}

// The task feed's tabs are offered in both layouts and show the same tab: one picked in the
// narrow window is the one the wide window shows, and back.
TEST_F(ShellWalkTest, TaskTabsAgreeInTheWideAndTheNarrowWindow)
{
    RunningClient client(entry);
    waitSignedIn(client);
    client.go(QStringLiteral("/tasks"));
    ASSERT_TRUE(client.waitForLocation(QStringLiteral("/tasks")));

    const auto tabsShown = [&](const char *name) { return client.waitShown(QLatin1String(name)); };
    const auto resize = [&](QSize size) { resizeTo(client, size); };

    auto *wideTabs = tabsShown("headerTaskTabs");
    ASSERT_NE(wideTabs, nullptr) << "the wide window offers no task tabs";
    EXPECT_EQ(wideTabs->property("value").toString(), QStringLiteral("mine"));
    EXPECT_TRUE(insideWindow(client, wideTabs));
    client.screenshot(QStringLiteral("tasks_wide_fa"));

    resize(QSize(560, 800));
    auto *narrowTabs = tabsShown("taskTabs");
    ASSERT_NE(narrowTabs, nullptr);
    EXPECT_EQ(visibleNamed(client.scene(), QStringLiteral("headerTaskTabs")), nullptr);
    client.click(segmentOf(narrowTabs, "following"));
    ASSERT_TRUE(waitUntil([&] { return narrowTabs->property("value").toString() == "following"; }));
    client.screenshot(QStringLiteral("tasks_narrow_fa"));

    resize(QSize(1366, 768));
    wideTabs = tabsShown("headerTaskTabs");
    ASSERT_NE(wideTabs, nullptr);
    EXPECT_EQ(wideTabs->property("value").toString(), QStringLiteral("following"));
    client.click(segmentOf(wideTabs, "daily"));
    ASSERT_TRUE(waitUntil([&] { return wideTabs->property("value").toString() == "daily"; }));
    client.setLanguage(QStringLiteral("en"));
    client.screenshot(QStringLiteral("tasks_wide_en"));

    resize(QSize(560, 800));
    narrowTabs = tabsShown("taskTabs");
    ASSERT_NE(narrowTabs, nullptr);
    EXPECT_EQ(narrowTabs->property("value").toString(), QStringLiteral("daily"));
    client.screenshot(QStringLiteral("tasks_narrow_en"));
}

// In an 800 x 700 window the room list and the open room's thread keep their widths: the
// list at its rail and compact tiles (it folds below 700 of room) or its rows, the thread at
// least what its bubbles need.
TEST_F(ShellWalkTest, ChatInASmallWindowKeepsListAndThreadWidths)
{
    RunningClient client(entry, {}, QSize(800, 700));
    waitSignedIn(client);
    resizeTo(client, QSize(800, 700));
    client.go(QStringLiteral("/chat?room=") + QLatin1String(vesk::dev::ChatStore::kGroupRoomId));
    for (const QString &language : {QStringLiteral("fa"), QStringLiteral("en")}) {
        SCOPED_TRACE(language.toStdString());
        client.setLanguage(language);
        auto *panel = client.waitShown(QStringLiteral("chatRoomPanel"));
        auto *thread = client.waitShown(QStringLiteral("chatRoomArea"));
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(thread, nullptr);
        ASSERT_TRUE(waitUntil([&] { return visibleNamed(client.scene(), "chatPageComposer"); }));
        vesk::test::spin(600ms);
        EXPECT_TRUE(panel->width() >= 62 && (panel->width() <= 66 || panel->width() >= 262))
            << describeItem(panel);
        EXPECT_GE(thread->width(), 296) << describeItem(thread);
        EXPECT_TRUE(insideWindow(client, thread)) << describeItem(thread);
        client.screenshot(QStringLiteral("chat_800_") + language);
    }
}

// A toast shown while a dialog is open stands above the dialog's scrim and can be read.
TEST_F(ShellWalkTest, AToastOverAnOpenDialogIsOnTop)
{
    RunningClient client(entry);
    waitSignedIn(client);
    client.clickNamed(QStringLiteral("appMenuButton"));
    client.clickNamed(QStringLiteral("entry_about"));
    ASSERT_NE(client.waitShown(QStringLiteral("aboutVersion")), nullptr);
    vesk::test::spin(300ms);

    QObject *toasts = singleton(client, "Vesk.UiKit", "AppToasts");
    ASSERT_NE(toasts, nullptr);
    QMetaObject::invokeMethod(
        toasts, "showInfo", Q_ARG(QString, QStringLiteral("Invite link copied")), Q_ARG(int, 8000));
    ASSERT_TRUE(waitUntil([&] { return client.toastMessage() == "Invite link copied"; }));
    QObject *host = findNamed(client.root(), QStringLiteral("toastHost"));
    auto *toast = host ? host->property("current").value<QQuickItem *>() : nullptr;
    ASSERT_NE(toast, nullptr);
    auto *card = toast->property("card").value<QQuickItem *>();
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(waitUntil([&] { return toast->opacity() == 1.0; }));
    QQuickItem *hit = topmostAt(client.window->contentItem(), itemSceneRect(card).center());
    EXPECT_TRUE(isWithin(hit, card)) << "covered by " << (hit ? describeItem(hit) : "nothing");
    client.screenshot(QStringLiteral("toast_over_dialog_fa"));
}

// The wide window reaches the profile through the user button's menu.
TEST_F(ShellWalkTest, WideWindowUserMenuOpensTheProfile)
{
    RunningClient client(entry, {}, QSize(800, 700));
    waitSignedIn(client);
    resizeTo(client, QSize(800, 700));
    client.clickNamed(QStringLiteral("userProfileButton"));
    client.clickNamed(QStringLiteral("profileDetailsItem"));
    EXPECT_NE(client.waitShown(QStringLiteral("profileHeader")), nullptr);
}

} // namespace
