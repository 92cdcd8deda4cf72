// Projects and workspaces in the real client against the stand-in backend, as a user works
// them: a project archived and another deleted from the "…" menu of a grid tile and of a list
// row; people invited to the workspace by their mobile numbers (one the directory knows, one
// it knows in its international form, one it does not know, whose refusal the user is told);
// the members card laid out inside the dialog; and a workspace created from the sidebar's
// create-new menu and from the workspace switcher. Wide (1366 × 768) and narrow (560 × 800),
// in Persian and English; the screenshots go to <build>/screenshots/projects_walk.

#include "app/running_client.h"
#include "core/locale/bidi_text.h"
#include "devserver/dev_server.h"
#include "devserver/workspace_store.h"
#include "support/qt_messages.h"
#include "support/quick_items.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QJSEngine>
#include <QJsonObject>
#include <QMutex>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <functional>

using namespace std::chrono_literals;

namespace {

using vesk::test::allVisible;
using vesk::test::findNamed;
using vesk::test::fullyShown;
using vesk::test::QtMessages;
using vesk::test::RunningClient;
using vesk::test::visibleNamed;
using vesk::test::waitUntil;

QRectF sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// Whether `inner` lies within `outer`, allowing half a pixel for rounding.
bool within(const QRectF &inner, const QRectF &outer)
{
    return inner.left() >= outer.left() - 0.5 && inner.right() <= outer.right() + 0.5 &&
           inner.top() >= outer.top() - 0.5 && inner.bottom() <= outer.bottom() + 0.5;
}

// A dialog is a pop-up: its name is on the pop-up object, and what it shows is its item.
QQuickItem *popupItemOf(QObject *popup)
{
    if (!popup || !popup->property("visible").toBool())
        return nullptr;
    auto *content = popup->property("contentItem").value<QQuickItem *>();
    return content ? content->parentItem() : nullptr;
}

QQuickItem *dialogShown(RunningClient &client, const QString &name)
{
    QQuickItem *item = nullptr;
    waitUntil([&] { return fullyShown(item = popupItemOf(findNamed(client.scene(), name))); });
    return fullyShown(item) ? item : nullptr;
}

class ProjectsWalkTest : public vesk::test::ClientTest
{
protected:
    // Signed in, the start toast gone, the window active and of the size asked for (the
    // client sizes its window itself when it starts).
    void start(RunningClient &client, QSize size = QSize(1366, 768))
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

    // A text as the client translates it in its current language.
    static QString text(RunningClient &client, const char *key)
    {
        return client.window->engine()
            ->evaluate(QStringLiteral("qsTrId(\"%1\")").arg(QLatin1String(key)))
            .toString();
    }

    static bool waitToast(RunningClient &client, const QString &expected)
    {
        const bool shown = waitUntil([&] { return client.toastMessage() == expected; }, 10s);
        EXPECT_TRUE(shown) << "toast: " << qPrintable(client.toastMessage()) << " expected "
                           << qPrintable(expected);
        return shown;
    }

    static QJsonObject projectInStore(const QString &projectId)
    {
        const QString own = QString::fromLatin1(vesk::dev::WorkspaceStore::kOwnWorkspaceId);
        for (const QJsonObject &project : server->workspaceStore().projects.value(own))
            if (project.value(QStringLiteral("id")).toString() == projectId)
                return project;
        return {};
    }

    // Opens the "…" menu of the entry and chooses the item.
    static void chooseFromMenu(RunningClient &client, QQuickItem *entry, const QString &key)
    {
        ASSERT_NE(entry, nullptr);
        auto *button = qobject_cast<QQuickItem *>(findNamed(entry, "projectMenuButton"));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(waitUntil([&] { return fullyShown(button); }));
        // The page slides in: the click waits until the button stays where it is.
        QPointF last(-1, -1);
        ASSERT_TRUE(waitUntil([&] {
            const QPointF now = button->mapToScene(QPointF(0, 0));
            const bool still = now == last;
            last = now;
            vesk::test::spin(150ms);
            return still;
        }));
        client.click(button);
        QQuickItem *item = client.waitShown(QStringLiteral("menuItem_") + key, 5s);
        ASSERT_NE(item, nullptr) << "the menu did not open: "
                                 << qPrintable(QtMessages::matching("ProjectEntryMenu").join('\n'));
        // The whole menu stands inside the window.
        auto *panel = item->parentItem()->parentItem();
        EXPECT_TRUE(within(sceneRect(panel), QRectF(QPointF(0, 0), client.window->size())));
        client.click(item);
    }

    void archiveAndDelete(QSize size);
    void checkSettingsHeader(RunningClient &client, QQuickItem *row, const QString &picture);
    void inviteByPhone(QSize size);

    // The editor of the named field under `root`.
    static QQuickItem *editorOf(QObject *root, const char *field)
    {
        return qobject_cast<QQuickItem *>(findNamed(findNamed(root, field), "editor"));
    }

    // The members card lies inside the dialog, and each row's texts and single avatar letter
    // inside the card.
    static void expectMembersLaidOut(RunningClient &client)
    {
        QQuickItem *dialog = dialogShown(client, QStringLiteral("workspaceManagementDialog"));
        QQuickItem *card = client.waitShown(QStringLiteral("memberList"));
        ASSERT_NE(dialog, nullptr);
        ASSERT_NE(card, nullptr);
        const QRectF window(QPointF(0, 0), client.window->size());
        EXPECT_TRUE(within(sceneRect(dialog), window)) << "the dialog passes the window's edge";
        EXPECT_TRUE(within(sceneRect(card), sceneRect(dialog)));
        const QString owner = QStringLiteral("member_m-sara");
        int rows = 0;
        for (QQuickItem *row : card->childItems().value(0)->childItems()) {
            if (!row->objectName().startsWith(QLatin1String("member_")) || !row->isVisible())
                continue;
            ++rows;
            SCOPED_TRACE(qPrintable(row->objectName()));
            for (const char *name : {"memberName", "memberIdentifier", "memberAvatar"}) {
                if (auto *part = visibleNamed(row, QLatin1String(name))) {
                    EXPECT_TRUE(within(sceneRect(part), sceneRect(card))) << name;
                }
            }
            // One glyph: the picture or the letter, never both, and one avatar per row.
            const QList<QQuickItem *> avatars = allVisible(row, QStringLiteral("memberAvatar"));
            EXPECT_EQ(avatars.size(), 1);
            const QList<QQuickItem *> letters = allVisible(row, QStringLiteral("letter"));
            const bool picture =
                avatars.value(0) && avatars.value(0)->property("pictureShown").toBool();
            EXPECT_EQ(letters.size(), picture ? 0 : 1);
        }
        EXPECT_GE(rows, 3);
        EXPECT_NE(visibleNamed(card, owner), nullptr);
    }
};

void ProjectsWalkTest::checkSettingsHeader(RunningClient &client, QQuickItem *row,
                                           const QString &picture)
{
    // The settings from a row's menu: the header carries the title, and the close button
    // until an edit puts Cancel and Save in its place, all inside the dialog and apart.
    chooseFromMenu(client, row, QStringLiteral("edit"));
    QQuickItem *settings = dialogShown(client, QStringLiteral("projectSettingsDialog"));
    ASSERT_NE(settings, nullptr);
    const QRectF settingsRect = sceneRect(settings);
    EXPECT_TRUE(within(settingsRect, QRectF(QPointF(0, 0), client.window->size())));
    QQuickItem *title = nullptr;
    waitUntil([&] { return fullyShown(title = visibleNamed(settings, "settingsTitle")); });
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->property("text").toString(), text(client, "project_settings.title"));
    EXPECT_GT(title->property("contentWidth").toReal(), 0);
    const auto headerPartsApart = [&](const QStringList &names) {
        QList<QRectF> rects{sceneRect(title)};
        for (const QString &name : names) {
            QQuickItem *part = visibleNamed(settings, name);
            ASSERT_NE(part, nullptr) << qPrintable(name);
            EXPECT_TRUE(within(sceneRect(part), settingsRect)) << qPrintable(name);
            rects.append(sceneRect(part));
        }
        for (qsizetype i = 0; i < rects.size(); ++i)
            for (qsizetype j = i + 1; j < rects.size(); ++j)
                EXPECT_FALSE(rects[i].intersects(rects[j]))
                    << i << " overlaps " << j << ": " << rects[i].x() << "+" << rects[i].width()
                    << " and " << rects[j].x() << "+" << rects[j].width();
    };
    headerPartsApart({QStringLiteral("closeButton")});
    client.type(editorOf(settings, "nameField"), QStringLiteral(" 2"));
    ASSERT_TRUE(waitUntil([&] { return visibleNamed(settings, "saveButton") != nullptr; }));
    vesk::test::spin(300ms);
    EXPECT_EQ(visibleNamed(settings, "closeButton"), nullptr);
    headerPartsApart({QStringLiteral("cancelButton"), QStringLiteral("saveButton")});
    client.screenshot(picture);
    client.click(visibleNamed(settings, QStringLiteral("cancelButton")));
    ASSERT_TRUE(waitUntil([&] { return visibleNamed(settings, "closeButton") != nullptr; }));
    client.click(visibleNamed(settings, QStringLiteral("closeButton")));
    EXPECT_TRUE(waitUntil([&] {
        return popupItemOf(findNamed(client.scene(), QStringLiteral("projectSettingsDialog"))) ==
               nullptr;
    }));
}

void ProjectsWalkTest::archiveAndDelete(QSize size)
{
    const QString website = QString::fromLatin1(vesk::dev::WorkspaceStore::kWebsiteProjectId);
    const QString app = QString::fromLatin1(vesk::dev::WorkspaceStore::kAppProjectId);
    server->workspaceStore() = vesk::dev::WorkspaceStore::demo();
    const QString suffix = size.width() < 600 ? QStringLiteral("_narrow") : QString();
    RunningClient client(entry, {}, size);
    start(client, size);
    // After the start: the client puts its own handler in place, which this one hands on to.
    QtMessages messages;
    client.go(QStringLiteral("/projects"));
    ASSERT_TRUE(client.waitForLocation(QStringLiteral("/projects")));
    QObject *page = client.waitShown(QStringLiteral("projectsPage"));
    ASSERT_NE(page, nullptr);
    QObject *pageModel = page->property("page").value<QObject *>();
    ASSERT_NE(pageModel, nullptr);
    pageModel->setProperty("viewMode", 0);

    // Archive from a grid tile: the toast says so, the server holds it archived, and the "all"
    // filter no longer lists it.
    QQuickItem *tile = client.waitShown(QStringLiteral("projectGridCard_") + website);
    ASSERT_NE(tile, nullptr);
    client.screenshot(QStringLiteral("fa_projects_grid") + suffix);
    chooseFromMenu(client, tile, QStringLiteral("archive"));
    waitToast(client, text(client, "projects.archive_success"));
    EXPECT_EQ(projectInStore(website).value(QStringLiteral("status")).toString(),
              QStringLiteral("archived"));
    EXPECT_TRUE(waitUntil([&] {
        return visibleNamed(client.scene(), QStringLiteral("projectGridCard_") + website) ==
               nullptr;
    }));
    client.dismissToast();

    // The list rows, in English.
    client.setLanguage(QStringLiteral("en"));
    pageModel->setProperty("viewMode", 1);
    QQuickItem *row = client.waitShown(QStringLiteral("projectCard_") + app);
    ASSERT_NE(row, nullptr);
    client.screenshot(QStringLiteral("en_projects_list") + suffix);
    // The settings from the row's menu.
    checkSettingsHeader(client, row, QStringLiteral("en_project_settings_editing") + suffix);
    client.setLanguage(QStringLiteral("fa"));
    checkSettingsHeader(client, row, QStringLiteral("fa_project_settings_editing") + suffix);
    client.setLanguage(QStringLiteral("en"));
    // Delete from the row: confirmed, the project is gone on the server and on the page (the
    // server first refuses it for its open tasks, and the client archives it and deletes it
    // again).
    chooseFromMenu(client, row, QStringLiteral("delete"));
    QQuickItem *dialog = dialogShown(client, QStringLiteral("projectDeleteDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(within(sceneRect(dialog), QRectF(QPointF(0, 0), client.window->size())));
    client.screenshot(QStringLiteral("en_project_delete_dialog") + suffix);
    client.click(visibleNamed(dialog, QStringLiteral("confirmButton")));
    waitToast(client, text(client, "projects.delete_dialog.success_message"));
    EXPECT_TRUE(waitUntil([&] { return projectInStore(app).isEmpty(); }));
    EXPECT_TRUE(waitUntil([&] {
        return visibleNamed(client.scene(), QStringLiteral("projectCard_") + app) == nullptr &&
               popupItemOf(findNamed(client.scene(), QStringLiteral("projectDeleteDialog"))) ==
                   nullptr;
    }));
    client.dismissToast();

    client.setLanguage(QStringLiteral("fa"));
    EXPECT_TRUE(QtMessages::matching(QStringLiteral("Cannot instantiate")).isEmpty())
        << qPrintable(QtMessages::matching(QStringLiteral("Cannot instantiate")).join('\n'));
}

void ProjectsWalkTest::inviteByPhone(QSize size)
{
    server->workspaceStore() = vesk::dev::WorkspaceStore::demo();
    const QString own = QString::fromLatin1(vesk::dev::WorkspaceStore::kOwnWorkspaceId);
    const QString suffix = size.width() < 600 ? QStringLiteral("_narrow") : QString();
    RunningClient client(entry, {}, size);
    start(client, size);
    // The members dialog: from the switcher in a wide window; a narrow one has no sidebar, so
    // there it opens as the profile page's workspace card opens it.
    if (size.width() >= 600) {
        client.clickNamed(QStringLiteral("sidebarWorkspaceSwitcher"));
        client.clickNamed(QStringLiteral("members"));
    } else {
        QMetaObject::invokeMethod(findNamed(client.root(), "mainLayout")
                                      ->property("workspaceDialogHost")
                                      .value<QObject *>(),
                                  "openMembers");
    }
    expectMembersLaidOut(client);
    client.screenshot(QStringLiteral("fa_workspace_members") + suffix);

    const auto invite = [&](const QString &phone) {
        QQuickItem *editor = editorOf(client.waitShown(QStringLiteral("invitePicker")), "field");
        if (!editor)
            editor = qobject_cast<QQuickItem *>(
                findNamed(client.waitShown(QStringLiteral("invitePicker")), "editor"));
        ASSERT_NE(editor, nullptr);
        editor->setProperty("text", QString());
        client.type(editor, phone);
        client.clickNamed(QStringLiteral("inviteButton"));
    };
    const auto memberOf = [&](const char *userId) {
        return server->workspaceStore().membershipOf(own, QString::fromLatin1(userId)) != nullptr;
    };

    // A number the directory knows: invited, told, listed with the invited badge.
    invite(QStringLiteral("09124444444"));
    waitToast(client, text(client, "workspace.members_tab.invite_success")
                          .replace(QLatin1String("{}"),
                                   vesk::isolatedText(QString::fromUtf8("رضوان نوری"))));
    EXPECT_TRUE(memberOf(vesk::dev::WorkspaceStore::kRezvanId));
    client.dismissToast();

    // A number the directory holds in its international form.
    invite(QStringLiteral("09125555555"));
    waitToast(client, text(client, "workspace.members_tab.invite_success")
                          .replace(QLatin1String("{}"),
                                   vesk::isolatedText(QString::fromUtf8("نیما فرهادی"))));
    EXPECT_TRUE(memberOf(vesk::dev::WorkspaceStore::kNimaId));
    client.dismissToast();
    expectMembersLaidOut(client);

    // A number nobody has: the refusal is told in the user's language, and the number stays in
    // the field for another try.
    client.setLanguage(QStringLiteral("en"));
    invite(QStringLiteral("09129876543"));
    waitToast(client, text(client, "common.user_not_found"));
    // Told over the dialog, not behind it: the toast stands in the overlay with the dialogs.
    bool overDialogs = false;
    for (QQuickItem *item = qobject_cast<QQuickItem *>(findNamed(client.scene(), "toastHost"));
         item; item = item->parentItem())
        overDialogs = overDialogs || item->inherits("QQuickOverlay");
    EXPECT_TRUE(overDialogs);
    vesk::test::spin(400ms);
    EXPECT_NE(text(client, "common.user_not_found"), QStringLiteral("common.user_not_found"));
    client.screenshot(QStringLiteral("en_workspace_invite_unknown") + suffix);
    client.dismissToast();
    expectMembersLaidOut(client);
    client.screenshot(QStringLiteral("en_workspace_members") + suffix);

    // The dialog closes from its own button.
    QQuickItem *dialog = dialogShown(client, QStringLiteral("workspaceManagementDialog"));
    ASSERT_NE(dialog, nullptr);
    client.click(visibleNamed(dialog, QStringLiteral("closeButton")));
    EXPECT_TRUE(waitUntil([&] {
        return popupItemOf(findNamed(client.scene(),
                                     QStringLiteral("workspaceManagementDialog"))) == nullptr;
    }));
}

TEST_F(ProjectsWalkTest, InviteByPhoneWide)
{
    inviteByPhone(QSize(1366, 768));
}

TEST_F(ProjectsWalkTest, InviteByPhoneNarrow)
{
    inviteByPhone(QSize(560, 800));
}

// A workspace made from the sidebar's create-new menu and another from the switcher: each
// dialog fits the window, and the new workspace becomes the current one.
TEST_F(ProjectsWalkTest, CreateWorkspaceFromTheCreateMenuAndTheSwitcher)
{
    server->workspaceStore() = vesk::dev::WorkspaceStore::demo();
    RunningClient client(entry);
    start(client);
    QObject *shell = client.shell();
    const auto workspaceNamed = [&](const QString &name) {
        for (const QJsonObject &workspace : server->workspaceStore().workspaces)
            if (workspace.value(QStringLiteral("name")).toString() == name)
                return true;
        return false;
    };
    const auto create = [&](const QString &name, const QString &picture) {
        QQuickItem *dialog = dialogShown(client, QStringLiteral("createWorkspaceDialog"));
        ASSERT_NE(dialog, nullptr) << qPrintable(client.toastMessage());
        EXPECT_TRUE(within(sceneRect(dialog), QRectF(QPointF(0, 0), client.window->size())));
        client.type(editorOf(dialog, "nameField"), name);
        client.screenshot(picture);
        client.clickNamed(QStringLiteral("createButton"));
        EXPECT_TRUE(waitUntil([&] { return workspaceNamed(name); }));
        EXPECT_TRUE(waitUntil([&] {
            return popupItemOf(findNamed(client.scene(),
                                         QStringLiteral("createWorkspaceDialog"))) == nullptr &&
                   shell->property("currentWorkspaceName").toString() == name;
        })) << qPrintable(shell->property("currentWorkspaceName").toString());
        client.dismissToast();
    };

    // The "chat" kind, from the menu and from Ctrl Shift C, opens the new-chat dialog.
    const auto newChatOpens = [&](const std::function<void()> &ask) {
        ask();
        EXPECT_NE(client.waitShown(QStringLiteral("newChatSubmit")), nullptr)
            << qPrintable(client.toastMessage());
        client.press(Qt::Key_Escape);
        EXPECT_TRUE(waitUntil([&] {
            return visibleNamed(client.scene(), QStringLiteral("newChatSubmit")) == nullptr;
        }));
    };
    newChatOpens([&] {
        client.clickNamed(QStringLiteral("createMenuButton"));
        client.clickNamed(QStringLiteral("createNew_chat"));
    });
    newChatOpens([&] { client.press(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier); });

    client.clickNamed(QStringLiteral("createMenuButton"));
    client.clickNamed(QStringLiteral("createNew_workspace"));
    create(QStringLiteral("Design team"), QStringLiteral("fa_create_workspace_from_menu"));

    client.setLanguage(QStringLiteral("en"));
    client.clickNamed(QStringLiteral("sidebarWorkspaceSwitcher"));
    client.clickNamed(QStringLiteral("createWorkspace"));
    create(QStringLiteral("Support desk"), QStringLiteral("en_create_workspace_from_switcher"));
    client.clickNamed(QStringLiteral("sidebarWorkspaceSwitcher"));
    EXPECT_NE(client.waitShown(QStringLiteral("createWorkspace")), nullptr);
    client.screenshot(QStringLiteral("en_workspace_switcher"));
    client.press(Qt::Key_Escape);
}

TEST_F(ProjectsWalkTest, ArchiveAndDeleteFromTheEntryMenusWide)
{
    archiveAndDelete(QSize(1366, 768));
}

TEST_F(ProjectsWalkTest, ArchiveAndDeleteFromTheEntryMenusNarrow)
{
    archiveAndDelete(QSize(560, 800));
}

} // namespace
