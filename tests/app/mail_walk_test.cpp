// Mail as a person meets it, in the real client against the stand-in backend: the folder tabs
// at every window width with the sidebar open and folded, and a letter's attachments opened
// from the letter view. Pictures go to <build>/screenshots/mail_walk.

#include "app/running_client.h"
#include "devserver/letter_store.h"
#include "devserver/workspace_store.h"
#include "support/quick_items.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QQuickItem>

#include <algorithm>
#include <functional>

using namespace std::chrono_literals;

namespace {

using vesk::test::allVisible;
using vesk::test::describeItem;
using vesk::test::fullyShown;
using vesk::test::itemSceneRect;
using vesk::test::RunningClient;
using vesk::test::visibleNamed;
using vesk::test::waitUntil;

class MailWalkTest : public vesk::test::ClientTest
{};

// Pictures of the window as it is, in Persian and English, light and dark, as
// <name>_<language>_<theme>.png; the window goes back to Persian and light.
void picture(RunningClient &client, const QString &name)
{
    for (const char *language : {"fa", "en"})
        for (const bool dark : {false, true}) {
            client.setLanguage(QLatin1String(language));
            client.setDark(dark);
            client.screenshot(
                QStringLiteral("%1_%2_%3")
                    .arg(name, QLatin1String(language), QLatin1String(dark ? "dark" : "light")));
        }
    client.setLanguage(QStringLiteral("fa"));
    client.setDark(false);
}

// The tab segments of a folder list: the items that carry a segment option.
QList<QQuickItem *> segmentsOf(QQuickItem *root)
{
    QList<QQuickItem *> out;
    QList<QQuickItem *> pending{root};
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeFirst();
        if (item->isVisible() && item->property("option").value<QObject *>())
            out.append(item);
        pending.append(item->childItems());
    }
    return out;
}

QObject *mailbox(RunningClient &client)
{
    QQuickItem *screen = visibleNamed(client.scene(), QStringLiteral("mailboxScreen"));
    return screen ? screen->property("mailbox").value<QObject *>() : nullptr;
}

void openMail(RunningClient &client)
{
    client.go(QStringLiteral("/mail"));
    ASSERT_TRUE(client.waitForLocation(QStringLiteral("/mail")));
    ASSERT_TRUE(waitUntil([&] {
        QObject *box = mailbox(client);
        return box && !box->property("isLoading").toBool();
    }));
}

// Whatever the window's width and the sidebar's state, the folder tabs are in exactly one
// place, whole inside the window, and a click on a tab there changes the folder: the header
// holds them when they stand clear of its two ends, the page's band otherwise.
TEST_F(MailWalkTest, TheFolderTabsAreReachableAtEveryWidth)
{
    RunningClient client(entry);
    ASSERT_NO_FATAL_FAILURE(client.signInToShell(QSize(1366, 768)));
    ASSERT_NO_FATAL_FAILURE(openMail(client));
    QObject *shell = client.shell();
    ASSERT_NE(shell, nullptr);
    QObject *box = mailbox(client);
    ASSERT_NE(box, nullptr);

    const int widths[] = {560, 599, 600, 640,  667,  668,  700,  760, 800,
                          859, 860, 900, 1000, 1100, 1200, 1366, 1400};
    for (const bool expanded : {true, false}) {
        if (shell->property("isSidebarExpanded").toBool() != expanded)
            QMetaObject::invokeMethod(shell, "toggleSidebarExpanded");
        ASSERT_TRUE(
            waitUntil([&] { return shell->property("isSidebarExpanded").toBool() == expanded; }));
        for (const int width : widths) {
            SCOPED_TRACE(QStringLiteral("%1 wide, sidebar %2")
                             .arg(width)
                             .arg(expanded ? "open" : "folded")
                             .toStdString());
            ASSERT_NO_FATAL_FAILURE(client.resizeTo(QSize(width, 768)));
            QList<QQuickItem *> shown;
            ASSERT_TRUE(waitUntil([&] {
                shown = allVisible(client.scene(), QStringLiteral("mailFolderList"));
                return shown.size() == 1 && fullyShown(shown.first());
            })) << shown.size()
                << " folder lists shown";
            vesk::test::spin(300ms);
            QQuickItem *tabs = shown.first();
            const QRectF window(QPointF(0, 0), QSizeF(client.window->size()));
            EXPECT_TRUE(window.adjusted(-0.5, -0.5, 0.5, 0.5).contains(itemSceneRect(tabs)))
                << describeItem(tabs);
            // Nothing of the header is laid over them (nor they over it).
            for (const char *name : {"mailPageHeader", "assistantButton", "userProfileButton",
                                     "headerLogoButton", "headerOfflineRefresh"})
                for (QQuickItem *other : allVisible(client.scene(), QLatin1String(name)))
                    EXPECT_FALSE(itemSceneRect(other).intersects(itemSceneRect(tabs)))
                        << describeItem(tabs) << " over " << describeItem(other);
            const QList<QQuickItem *> segments = segmentsOf(tabs);
            ASSERT_EQ(segments.size(), 5);
            // The inbox and the outbox by turns: the folder changes at every width.
            const int before = box->property("folder").toInt();
            const int wanted = before == 1 ? 2 : 1;
            const auto found = std::find_if(segments.cbegin(), segments.cend(), [&](auto *item) {
                return item->property("option").template value<QObject *>()->property("value") ==
                       wanted;
            });
            ASSERT_NE(found, segments.cend());
            client.click(*found);
            EXPECT_TRUE(waitUntil([&] { return box->property("folder").toInt() == wanted; }))
                << describeItem(*found);
            if ((width == 560 || width == 800) && expanded)
                picture(client, QStringLiteral("mailbox_%1").arg(width));
        }
    }
    ASSERT_NO_FATAL_FAILURE(client.resizeTo(QSize(1366, 768)));
    picture(client, QStringLiteral("mailbox_1366"));
}

// A letter's files are the shared attachment rows: a tap downloads the file from the backend,
// also when the server names it by a path without a leading "/".
TEST_F(MailWalkTest, ALettersAttachmentsDownloadFromTheLetterView)
{
    const QString paraf = QString::fromLatin1(vesk::dev::LetterStore::kParafLetterId);
    QJsonObject *letter = server->letterStore().letter(
        paraf, QString::fromLatin1(vesk::dev::WorkspaceStore::kOwnWorkspaceId));
    ASSERT_NE(letter, nullptr);
    QJsonArray files = letter->value(QStringLiteral("attachments")).toArray();
    ASSERT_FALSE(files.isEmpty());
    QJsonObject first = files.at(0).toObject();
    first.insert(QStringLiteral("url"), QStringLiteral("media/letters/contract.pdf"));
    files.replace(0, first);
    letter->insert(QStringLiteral("attachments"), files);
    server->serveMedia(QStringLiteral("/media/letters/contract.pdf"), QByteArray("%PDF-1.4\n"),
                       "application/pdf");

    RunningClient client(entry);
    ASSERT_NO_FATAL_FAILURE(client.signInToShell(QSize(1366, 768)));
    ASSERT_NO_FATAL_FAILURE(openMail(client));
    client.go(QStringLiteral("/mail?letter=") + paraf);
    QList<QQuickItem *> rows;
    ASSERT_TRUE(waitUntil([&] {
        rows = allVisible(client.scene(), QStringLiteral("letterAttachment"));
        return rows.size() == files.size() && fullyShown(rows.first());
    }));
    vesk::test::spin(400ms);
    picture(client, QStringLiteral("letter_view"));
    const auto fetched = [&] {
        const QList<vesk::dev::LoggedRequest> requests = server->requests();
        return std::any_of(requests.cbegin(), requests.cend(), [](const auto &request) {
            return request.method == QLatin1String("GET") &&
                   request.path == QLatin1String("/media/letters/contract.pdf");
        });
    };
    EXPECT_FALSE(fetched());
    QQuickItem *control = visibleNamed(rows.first(), QStringLiteral("fileRowControl"));
    ASSERT_NE(control, nullptr);
    client.click(control);
    EXPECT_TRUE(waitUntil(fetched, 10s));
}

} // namespace
