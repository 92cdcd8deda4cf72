// Sign-out ends the account on this machine, whichever way it comes: the profile's logout
// dialog, a 401 that the token refresh cannot repair, or a sign-out in another process. The
// demo user works in the chat, the mail, the tasks and the AI, then signs out; nothing of that
// session may live on (a socket, a file, a request), and the next number that signs in starts
// from nothing and never names the old account's workspace, projects, rooms or conversations.

#include "app/running_client.h"
#include "core/logging/app_logger.h"
#include "core/storage/keychain_protected_store.h"
#include "core/storage/secure_storage_service.h"
#include "devserver/ai_store.h"
#include "devserver/chat_store.h"
#include "devserver/dev_server.h"
#include "devserver/letter_store.h"
#include "devserver/workspace_store.h"
#include "support/quick_items.h"
#include "support/run_task.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSet>
#include <QTest>

#include <functional>

using namespace std::chrono_literals;

namespace {

using vesk::test::findNamed;
using vesk::test::fullyShown;
using vesk::test::RunningClient;
using vesk::test::visibleNamed;
using vesk::test::waitUntil;

const QString kRoom = QString::fromLatin1(vesk::dev::ChatStore::kGroupRoomId);
const QString kLetter = QString::fromLatin1(vesk::dev::LetterStore::kReadLetterId);
const QString kConversation = QString::fromLatin1(vesk::dev::AiStore::kLongConversationId);

class SignOutWalkTest : public vesk::test::ClientTest
{
protected:
    QString programFolder() const { return home.path() + QStringLiteral("/.vesk"); }

    // Every file below the folder, as paths relative to it.
    static QStringList filesUnder(const QString &folder)
    {
        QStringList files;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(QDir(folder).relativeFilePath(it.next()));
        return files;
    }

    // The files of the user: the cache folder, the picture cache and anything set aside for
    // deletion beside them.
    QStringList userFiles() const
    {
        QStringList files;
        const QDir program(programFolder());
        for (const QString &entry :
             program.entryList({QStringLiteral("cache*"), QStringLiteral("image_cache*")},
                               QDir::Dirs | QDir::NoDotAndDotDot))
            for (const QString &file : filesUnder(program.filePath(entry)))
                files.append(entry + QLatin1Char('/') + file);
        return files;
    }

    // Files under HOME that hold the text.
    QStringList filesHolding(const QByteArray &text) const
    {
        QStringList holding;
        for (const QString &file : filesUnder(home.path())) {
            QFile read(home.filePath(file));
            if (read.open(QIODevice::ReadOnly) && read.readAll().contains(text))
                holding.append(file);
        }
        return holding;
    }

    // What the demo account owns that another account must never name.
    QSet<QString> demoIdentifiers() const
    {
        QSet<QString> ids;
        vesk::dev::WorkspaceStore &workspaces = server->workspaceStore();
        for (const QJsonObject &workspace : workspaces.workspaces) {
            const QString id = workspace.value(QStringLiteral("id")).toString();
            ids.insert(id);
            for (const QJsonObject &project : workspaces.projects.value(id))
                ids.insert(project.value(QStringLiteral("id")).toString());
        }
        for (const QString &room : server->chatStore().rooms.keys())
            ids.insert(room);
        for (const QJsonObject &conversation : server->aiStore().conversations)
            ids.insert(conversation.value(QStringLiteral("id")).toVariant().toString());
        for (const QJsonObject &letter : server->letterStore().letters)
            ids.insert(letter.value(QStringLiteral("id")).toVariant().toString());
        ids.remove(QString());
        return ids;
    }

    int openSockets() const
    {
        return server->chatSockets().openRoomSockets(kRoom) +
               server->chatSockets().openInboxSockets() +
               server->letterSockets().openInboxSockets() +
               server->letterSockets().openThreadSockets(kLetter) +
               server->notificationSockets().openSockets();
    }

    static std::optional<QString> storedDeviceId()
    {
        vesk::SecureStorageService reader(std::make_shared<vesk::KeychainProtectedStore>(),
                                          vesk::AppLogger::create());
        return vesk::test::runTask(reader.getDeviceId());
    }

    // The demo user opens a room, a letter, the task feed and an AI conversation, each of
    // which leaves its requests, sockets and cache files behind.
    void workAsDemo(RunningClient &client)
    {
        client.signInAsDemo();
        client.go(QStringLiteral("/chat?room=") + kRoom);
        ASSERT_TRUE(waitUntil([&] { return server->chatSockets().openRoomSockets(kRoom) > 0; }));
        ASSERT_TRUE(waitUntil([&] { return server->chatSockets().openInboxSockets() > 0; }));
        client.go(QStringLiteral("/mail?letter=") + kLetter);
        ASSERT_TRUE(waitUntil([&] { return server->letterSockets().openInboxSockets() > 0; }));
        client.go(QStringLiteral("/tasks"));
        ASSERT_TRUE(waitUntil([&] { return server->callCount(QStringLiteral("tasks/feed")) > 0; }));
        client.go(QStringLiteral("/ai/conversation/") + kConversation);
        ASSERT_TRUE(waitUntil([&] {
            return server->callCount(QStringLiteral("conversations/") + kConversation) > 0;
        }));
        // The session really left files and sockets behind, or the checks below prove nothing.
        const auto cached = [&] { return filesUnder(programFolder() + QStringLiteral("/cache")); };
        ASSERT_TRUE(waitUntil([&] {
            return cached().contains(QStringLiteral("workspaces.json")) &&
                   !cached().filter(QStringLiteral("chat_")).isEmpty();
        })) << qPrintable(cached().join(QLatin1Char(' ')));
        ASSERT_GT(openSockets(), 0);
        ASSERT_TRUE(storedDeviceId().has_value());
    }

    // After the sign-out: the sign-in page, no socket, no file of the user, a push on the old
    // room stored nowhere; the device's identifier stays.
    void expectNothingLeft(RunningClient &client, const QString &deviceId)
    {
        ASSERT_TRUE(client.waitForLocation(QStringLiteral("/login")));
        EXPECT_TRUE(waitUntil([&] { return openSockets() == 0; }, 10s))
            << "room " << server->chatSockets().openRoomSockets(kRoom) << ", inbox "
            << server->chatSockets().openInboxSockets() << ", letters "
            << server->letterSockets().openInboxSockets() << ", notifications "
            << server->notificationSockets().openSockets();
        EXPECT_TRUE(waitUntil([&] { return userFiles().isEmpty(); }, 10s))
            << qPrintable(userFiles().join(QLatin1Char(' ')));

        const QByteArray marker = "pushed after the sign-out 7f3a";
        const QJsonObject message{{QStringLiteral("id"), QStringLiteral("after-sign-out")},
                                  {QStringLiteral("room_id"), kRoom},
                                  {QStringLiteral("seq"), 9999},
                                  {QStringLiteral("text"), QString::fromLatin1(marker)}};
        EXPECT_EQ(server->chatSockets().publishToRoom(
                      kRoom, {{QStringLiteral("type"), QStringLiteral("message.new")},
                              {QStringLiteral("message"), message}}),
                  0);
        vesk::test::spin(1s);
        EXPECT_TRUE(filesHolding(marker).isEmpty())
            << qPrintable(filesHolding(marker).join(QLatin1Char(' ')));
        // Nothing came back while the sign-in page was shown.
        EXPECT_TRUE(userFiles().isEmpty()) << qPrintable(userFiles().join(QLatin1Char(' ')));
        EXPECT_EQ(storedDeviceId(), deviceId);
        EXPECT_TRUE(QFile::exists(programFolder() + QStringLiteral("/local_state.json")));
    }

    // A number new to the stand-in signs in on the same window: the onboarding, and not one
    // request that names what the demo account owns.
    void expectNewNumberStartsFromNothing(RunningClient &client, const QString &phone,
                                          const QString &handle, const QString &shots)
    {
        client.reachProfileStep(phone);
        for (const auto &[field, value] : {std::pair{"firstNameField", QStringLiteral("Nima")},
                                           {"lastNameField", QStringLiteral("Rad")},
                                           {"userNameField", handle}})
            client.type(
                qobject_cast<QQuickItem *>(findNamed(visibleNamed(client.root(), field), "editor")),
                value);
        client.click(visibleNamed(client.root(), "completeProfileButton"));
        ASSERT_TRUE(client.waitForLocation(QStringLiteral("/ai")));
        EXPECT_TRUE(waitUntil([&] {
            return fullyShown(visibleNamed(client.root(), "createStep")) &&
                   visibleNamed(client.root(), "appSidebar") == nullptr;
        }));
        QObject *shell = client.root()->property("shell").value<QObject *>();
        ASSERT_NE(shell, nullptr);
        EXPECT_TRUE(shell->property("currentWorkspaceName").toString().isEmpty());
        // The walk's pages had their chance to ask for something.
        vesk::test::spin(2s);
        const QSet<QString> named =
            server->userScope().namedBy(QLatin1Char('0') + phone) & demoIdentifiers();
        EXPECT_TRUE(named.isEmpty()) << qPrintable(QStringList(named.values()).join(", "));
        EXPECT_FALSE(server->userScope().namedBy(QLatin1Char('0') + phone).isEmpty());
        client.dismissToast();
        client.screenshot(QStringLiteral("fa_") + shots);
        client.setLanguage(QStringLiteral("en"));
        client.screenshot(QStringLiteral("en_") + shots);
        client.setLanguage(QStringLiteral("fa"));
    }

    // The whole walk around one way of signing out.
    void walk(const std::function<void(RunningClient &)> &signOut, const QString &phone,
              const QString &handle, const QString &shots)
    {
        RunningClient client(entry);
        ASSERT_NO_FATAL_FAILURE(workAsDemo(client));
        const QString deviceId = storedDeviceId().value_or(QString());
        ASSERT_NO_FATAL_FAILURE(signOut(client));
        ASSERT_NO_FATAL_FAILURE(expectNothingLeft(client, deviceId));
        client.screenshot(QStringLiteral("fa_signed_out_") + shots);
        server->clearScripts();
        ASSERT_NO_FATAL_FAILURE(expectNewNumberStartsFromNothing(
            client, phone, handle, QStringLiteral("next_user_") + shots));
    }
};

TEST_F(SignOutWalkTest, TheLogoutDialog)
{
    walk(
        [](RunningClient &client) {
            client.go(QStringLiteral("/ai"));
            ASSERT_TRUE(client.waitForLocation(QStringLiteral("/ai")));
            // The page slides in over a picture of the last one, which takes the clicks
            // meanwhile.
            ASSERT_TRUE(waitUntil([&] {
                auto *slide = findNamed(client.root(), "outgoing_snapshot_transition");
                return !visibleNamed(client.root(), "pendingPage") && slide &&
                       !slide->property("visible").toBool();
            }));
            client.window->requestActivate();
            ASSERT_TRUE(QTest::qWaitForWindowActive(client.window.get()));
            client.dismissToast();
            // The user menu's sign-out entry (each page kept from the walk has its own header
            // and menu, so the entry is taken from the button on screen), then the dialog's
            // button.
            QQuickItem *button = nullptr;
            ASSERT_TRUE(waitUntil([&] {
                for (QQuickItem *item :
                     vesk::test::allVisible(client.scene(), QStringLiteral("userProfileButton")))
                    if (fullyShown(item) && item->property("signOutAction").isValid())
                        button = item;
                return button != nullptr;
            }));
            QMetaObject::invokeMethod(button, "choose",
                                      Q_ARG(QVariant, button->property("signOutAction")));
            client.clickNamed(QStringLiteral("logoutButton"));
        },
        QStringLiteral("9121110001"), QStringLiteral("nima_one"), QStringLiteral("logout"));
}

TEST_F(SignOutWalkTest, ARefreshTheServerRefuses)
{
    walk(
        [](RunningClient &client) {
            // The access token is refused and so is its refresh: the session cannot be
            // repaired.
            const QString conversation =
                QString::fromLatin1(vesk::dev::AiStore::kWelcomeConversationId);
            server->script(QStringLiteral("auth/mobile/refresh/"),
                           {.status = 401, .body = R"({"detail":"expired"})", .times = -1});
            server->script(QStringLiteral("conversations/") + conversation,
                           {.status = 401, .body = R"({"detail":"expired"})", .times = -1});
            client.go(QStringLiteral("/ai/conversation/") + conversation);
        },
        QStringLiteral("9121110002"), QStringLiteral("nima_two"),
        QStringLiteral("refused_refresh"));
}

TEST_F(SignOutWalkTest, ASignOutInAnotherProcess)
{
    walk(
        [](RunningClient &) {
            // Another process of the program signs out: it clears the session and writes the
            // flag into the local state file.
            vesk::SecureStorageService other(std::make_shared<vesk::KeychainProtectedStore>(),
                                             vesk::AppLogger::create());
            vesk::test::runTask(other.clearAll());
        },
        QStringLiteral("9121110003"), QStringLiteral("nima_three"),
        QStringLiteral("other_process"));
}

} // namespace
