// Every screen that asks the backend for something, opened in the real client while the
// stand-in holds those answers, then closed (its page left, its dialog dismissed, or the whole
// window closed) before the answers go. What answers late must meet nothing that is gone: no
// crash (nor, in the sanitizer build, any report), no toast about a screen that is no longer
// there, and no file written under HOME after the screen went. Screenshots of each screen
// waiting for its answers go to <build>/screenshots/screen_close.

#include "app/running_client.h"
#include "devserver/ai_store.h"
#include "devserver/chat_store.h"
#include "devserver/letter_store.h"
#include "devserver/task_store.h"
#include "devserver/workspace_store.h"
#include "support/qt_messages.h"
#include "support/quick_items.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace std::chrono_literals;

namespace {

using vesk::dev::AiStore;
using vesk::dev::ChatStore;
using vesk::dev::LetterStore;
using vesk::dev::TaskStore;
using vesk::dev::WorkspaceStore;
using vesk::test::findNamed;
using vesk::test::fullyShown;
using vesk::test::QtMessages;
using vesk::test::RunningClient;
using vesk::test::spin;
using vesk::test::visibleNamed;
using vesk::test::waitUntil;

using Step = std::function<void(RunningClient &)>;

// How the screen goes before its answers arrive.
enum class Closing
{
    // Its page is left or its dialog dismissed; the window stays.
    screen,
    // The whole window is closed (deleted, as the program's end or a closed extra window does).
    window
};

struct ScreenCase
{
    const char *name;
    // Paths below "api/v1/" whose answers are held ("*" stands for one segment).
    QStringList held;
    // A part of a held request ("<method> <path>") that shows the screen asked for its data.
    QString asked;
    // Opens the screen in a signed-in window; holding starts before it.
    Step open;
    // Takes the screen away while the window stays.
    Step close;
    // Done before holding starts (a page the screen opens from).
    Step prepare = {};
    // The answers are held from before the sign-in (the screen comes with it).
    bool holdFromSignIn = false;
    // Sets up the stand-in's data before the client starts.
    std::function<void(vesk::dev::DevServer &)> seed = {};
    // The screen cannot be closed while it waits (a dialog that stays while it saves): only
    // its window can.
    bool staysWhileWaiting = false;
    // A path the window asks for twice as it starts, for itself: those answers are waited for
    // before holding starts, since a screen opened while they are on their way takes them
    // instead of asking (the sanitizer build starts slowly enough for it).
    QString askedAtStart = {};
};

void PrintTo(const ScreenCase &screen, std::ostream *out)
{
    *out << screen.name;
}

QString id(const char *value)
{
    return QString::fromLatin1(value);
}

void go(RunningClient &client, const QString &place)
{
    client.go(place);
    ASSERT_TRUE(client.waitForLocation(place)) << qPrintable(client.location());
}

Step goTo(QString place)
{
    return [place](RunningClient &client) { go(client, place); };
}

// A page with nothing of its own to ask for.
const QString kQuietPage = QStringLiteral("/cloud");

Step leavePage()
{
    return goTo(kQuietPage);
}

// Clicks the named items one after another, each once it is on screen.
Step clickThrough(QStringList names)
{
    return [names](RunningClient &client) {
        for (const QString &name : names)
            ASSERT_NO_FATAL_FAILURE(client.clickNamed(name));
    };
}

// Escape closes the dialog that holds the named item; waited for until the item is gone.
Step dismissWith(QString shownItem)
{
    return [shownItem](RunningClient &client) {
        ASSERT_NE(client.waitShown(shownItem), nullptr) << qPrintable(shownItem);
        client.press(Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return visibleNamed(client.scene(), shownItem) == nullptr; }))
            << qPrintable(shownItem) << " is still shown";
    };
}

// The window's local state file without the session's copies of the user and the workspaces
// (caches of what the server answered, like the files under .vesk/cache).
QJsonObject localStateWithoutCaches(const QString &home)
{
    QFile file(home + QStringLiteral("/.vesk/local_state.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QJsonObject state = QJsonDocument::fromJson(file.readAll()).object();
    state.remove(QStringLiteral("vesk_cached_user"));
    state.remove(QStringLiteral("vesk_cached_workspaces"));
    return state;
}

// Every file under the folder with its size and last change, to see that nothing was written.
QMap<QString, QPair<qint64, QDateTime>> filesUnder(const QString &folder)
{
    QMap<QString, QPair<qint64, QDateTime>> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        files.insert(info.filePath(), {info.size(), info.lastModified()});
    }
    return files;
}

QStringList changedFiles(const QString &folder,
                         const QMap<QString, QPair<qint64, QDateTime>> &before,
                         const QMap<QString, QPair<qint64, QDateTime>> &after)
{
    QStringList changed;
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (before.value(it.key()) != it.value())
            changed.append(QDir(folder).relativeFilePath(it.key()));
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (!after.contains(it.key()))
            changed.append(QDir(folder).relativeFilePath(it.key()) + QStringLiteral(" (removed)"));
    return changed;
}

// The toasts the window shows while this lives (each lasts seconds; a look every 20 ms sees
// every one).
class ToastLog
{
public:
    explicit ToastLog(RunningClient &client)
    {
        const int type = qmlTypeId("Vesk.UiKit", 1, 0, "AppToasts");
        QPointer<QObject> toasts = client.window->engine()->singletonInstance<QObject *>(type);
        lastId_ = toasts ? toasts->property("currentId").toInt() : 0;
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this, toasts] {
            if (!toasts)
                return;
            const int current = toasts->property("currentId").toInt();
            const QString message = toasts->property("message").toString();
            if (current != lastId_ && !message.isEmpty())
                shown_.append(message);
            lastId_ = current;
        });
        timer_.start();
    }

    QStringList shown() const { return shown_; }

private:
    QTimer timer_;
    int lastId_ = 0;
    QStringList shown_;
};

class ScreenCloseWalk : public vesk::test::ClientTest,
                        public ::testing::WithParamInterface<std::tuple<ScreenCase, Closing>>
{
protected:
    void SetUp() override
    {
        ClientTest::SetUp();
        // Each case starts from the demo data, whatever an earlier one changed or seeded.
        server->workspaceStore() = WorkspaceStore::demo();
        server->chatStore() = ChatStore::demo();
        server->taskStore() = TaskStore::demo();
        server->letterStore() = LetterStore::demo();
        server->aiStore() = AiStore::demo();
    }

    void TearDown() override
    {
        server->holds().stopHolding();
        server->holds().releaseAll();
        ClientTest::TearDown();
    }

    // The request paths the stand-in was asked for since the counters were reset.
    static std::string askedNow()
    {
        QStringList paths;
        for (const vesk::dev::LoggedRequest &request : server->requests())
            paths.append(request.method + QLatin1Char(' ') + request.path);
        return paths.join(QStringLiteral(", ")).toStdString();
    }

    // The request paths the stand-in holds now, for a failure's message.
    static std::string heldNow()
    {
        return server->holds().heldRequests().join(QStringLiteral(", ")).toStdString();
    }
};

TEST_P(ScreenCloseWalk, LateAnswersMeetNothingThatIsGone)
{
    const ScreenCase &screen = std::get<0>(GetParam());
    const Closing closing = std::get<1>(GetParam());
    if (closing == Closing::screen && screen.staysWhileWaiting)
        GTEST_SKIP() << screen.name << " stays open while it waits";
    if (screen.seed)
        screen.seed(*server);
    const auto holdAll = [&] {
        for (const QString &pattern : screen.held)
            server->holds().hold(pattern);
    };

    auto client = std::make_unique<RunningClient>(entry);
    if (screen.holdFromSignIn) {
        holdAll();
        ASSERT_NO_FATAL_FAILURE(client->signInAsDemo());
    } else {
        ASSERT_NO_FATAL_FAILURE(client->signInAsDemo());
        QObject *shell = client->shell();
        ASSERT_NE(shell, nullptr);
        ASSERT_TRUE(waitUntil([&] {
            return !shell->property("isLoading").toBool() &&
                   visibleNamed(client->root(), "sidebarWorkspaceSwitcher") != nullptr;
        }));
        client->window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(client->window.get()));
        client->dismissToast();
        if (!screen.askedAtStart.isEmpty()) {
            ASSERT_TRUE(
                waitUntil([&] { return server->callCount(screen.askedAtStart) >= 2; }, 40s));
            spin(1s);
        }
        if (screen.prepare) {
            ASSERT_NO_FATAL_FAILURE(screen.prepare(*client));
        }
        server->resetCounters();
        holdAll();
    }
    if (screen.open) {
        ASSERT_NO_FATAL_FAILURE(screen.open(*client));
    }
    ASSERT_TRUE(waitUntil([&] {
        return !server->holds().heldRequests().filter(screen.asked).isEmpty();
    })) << "the screen asked for nothing held with \""
        << qPrintable(screen.asked) << "\"; held: " << heldNow() << "; asked: " << askedNow();
    // The screen's other requests, started on the answers it already has.
    spin(300ms);
    if (closing == Closing::screen)
        client->screenshot(QString::fromLatin1(screen.name) + QStringLiteral("_waiting"));

    if (closing == Closing::screen) {
        ASSERT_NO_FATAL_FAILURE(screen.close(*client));
    } else {
        client->window.reset();
    }
    // What the closing itself writes or shows (a window's last settings, a sign-out's toast)
    // is done before the answers.
    spin(500ms);
    std::unique_ptr<ToastLog> toasts;
    if (closing == Closing::screen)
        toasts = std::make_unique<ToastLog>(*client);
    const auto before = filesUnder(home.path());
    const QJsonObject stateBefore = localStateWithoutCaches(home.path());
    QtMessages messages;

    server->holds().stopHolding();
    const QStringList released = server->holds().heldRequests();
    server->holds().releaseAll();
    // The answers arrive, and whatever they start (a next page, a cache write) runs out.
    spin(1500ms);

    // The session's response cache takes what was answered (its services outlive a window and
    // serve the next open); nothing else may be written for a screen that is gone.
    QStringList written = changedFiles(home.path(), before, filesUnder(home.path()))
                              .filter(QRegularExpression(QStringLiteral(
                                  "^(?!\\.vesk/cache/|\\.vesk/local_state\\.json$)")));
    if (localStateWithoutCaches(home.path()) != stateBefore)
        written.append(QStringLiteral(".vesk/local_state.json"));
    EXPECT_TRUE(written.isEmpty())
        << "written after the screen went: " << written.join(QStringLiteral(", ")).toStdString()
        << "\nonce these were answered: " << released.join(QStringLiteral(", ")).toStdString();
    if (toasts) {
        EXPECT_EQ(toasts->shown(), QStringList()) << "a toast about a screen that is gone";
    }
    const QStringList late = messages.warnings();
    EXPECT_TRUE(late.isEmpty()) << late.join(QLatin1Char('\n')).toStdString();
}

const QString kWebsiteProject = id(WorkspaceStore::kWebsiteProjectId);
const QStringList kAiPaths{QStringLiteral("conversations/"), QStringLiteral("models/"),
                           QStringLiteral("chat/"), QStringLiteral("messages/")};
const QStringList kChatPaths{QStringLiteral("businesses/*/zozizoro/")};
const QStringList kTaskPaths{QStringLiteral("tasks/")};
const QStringList kMailPaths{QStringLiteral("businesses/*/letters/")};
const QStringList kProjectPaths{QStringLiteral("businesses/*/projects/")};
const QStringList kProfilePaths{QStringLiteral("auth/profile/"), QStringLiteral("auth/devices/")};
const QStringList kWorkspacePaths{
    QStringLiteral("businesses/*/members/"), QStringLiteral("businesses/*/billing/"),
    QStringLiteral("billing/plans/"), QStringLiteral("businesses/*/ledgora/")};
const QString kGroupRoom = QStringLiteral("/chat?room=") + id(ChatStore::kGroupRoomId);

// The demo user is a member of no workspace: the onboarding's invitations come after sign-in.
void withoutWorkspaces(vesk::dev::DevServer &server)
{
    WorkspaceStore &store = server.workspaceStore();
    const QString user = id(WorkspaceStore::kDemoUserId);
    for (const char *workspace :
         {WorkspaceStore::kOwnWorkspaceId, WorkspaceStore::kMemberWorkspaceId})
        for (QJsonObject &member : store.members[id(workspace)])
            if (member.value(QStringLiteral("user_id")).toString() == user)
                member.insert(QStringLiteral("status"), QStringLiteral("removed"));
}

Step then(Step first, Step second)
{
    return [first, second](RunningClient &client) {
        ASSERT_NO_FATAL_FAILURE(first(client));
        ASSERT_NO_FATAL_FAILURE(second(client));
    };
}

Step waitFor(QString shownItem)
{
    return [shownItem](RunningClient &client) {
        ASSERT_NE(client.waitShown(shownItem), nullptr) << qPrintable(shownItem);
    };
}

// Saves the profile dialog's form with a changed first name.
void saveProfile(RunningClient &client)
{
    QObject *dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        dialog = findNamed(client.scene(), QStringLiteral("userProfileDialog"));
        return dialog && dialog->property("opened").toBool();
    }));
    auto *form = dialog->property("form").value<QObject *>();
    ASSERT_NE(form, nullptr);
    form->setProperty("firstName", QStringLiteral("Sara"));
    ASSERT_NO_FATAL_FAILURE(client.clickNamed(QStringLiteral("saveButton")));
}

// The workspace switcher's entry that opens the management dialog on one of its tabs.
Step workspaceMenuEntry(QString entry)
{
    return clickThrough({QStringLiteral("sidebarWorkspaceSwitcher"), entry});
}

const ScreenCase kScreens[] = {
    // The window's first page as the shell reads the user's workspaces after signing in.
    {"signed_in_start",
     {QStringLiteral("businesses/"), QStringLiteral("auth/profile/")},
     QStringLiteral("GET businesses/"),
     {},
     {},
     {},
     true,
     {},
     true},
    // The start page's history is read as the window signs in.
    {"ai_start", kAiPaths, QStringLiteral("conversations"), {}, leavePage(), {}, true},
    {"ai_conversation",
     {QStringLiteral("conversations/") + id(AiStore::kWelcomeConversationId)},
     QStringLiteral("conversations/") + id(AiStore::kWelcomeConversationId),
     goTo(QStringLiteral("/ai/conversation/") + id(AiStore::kWelcomeConversationId)),
     leavePage()},
    {"chat_inbox", kChatPaths, QStringLiteral("rooms"), goTo(QStringLiteral("/chat")), leavePage(),
     leavePage()},
    {"chat_room", kChatPaths, QStringLiteral("messages"), goTo(kGroupRoom), leavePage()},
    {"chat_room_info", kChatPaths, QStringLiteral("zozizoro/rooms/") + id(ChatStore::kGroupRoomId),
     clickThrough({QStringLiteral("chatRoomHeaderChip")}),
     dismissWith(QStringLiteral("roomInfoTabs")),
     then(goTo(kGroupRoom), waitFor(QStringLiteral("chatRoomHeaderChip")))},
    {"tasks_feed",
     kTaskPaths,
     QStringLiteral("tasks/feed"),
     goTo(QStringLiteral("/tasks")),
     leavePage(),
     {},
     false,
     {},
     false,
     QStringLiteral("tasks/feed/")},
    {"tasks_board", kTaskPaths, QStringLiteral("tasks/boards"),
     goTo(QStringLiteral("/projects/") + kWebsiteProject + QStringLiteral("/board")), leavePage()},
    {"task_detail", kTaskPaths, QStringLiteral("tasks/items/") + id(TaskStore::kDesignTaskId),
     goTo(QStringLiteral("/tasks?task=") + id(TaskStore::kDesignTaskId)), leavePage()},
    {"task_create", kTaskPaths, QStringLiteral("tasks/"),
     clickThrough({QStringLiteral("createMenuButton"), QStringLiteral("createNew_tasks")}),
     clickThrough({QStringLiteral("createTaskCancel")}),
     then(goTo(QStringLiteral("/tasks")), waitFor(QStringLiteral("createMenuButton")))},
    // The projects are read as the window signs in; the page waits for them.
    {"projects_list",
     kProjectPaths,
     QStringLiteral("projects"),
     goTo(QStringLiteral("/projects")),
     leavePage(),
     {},
     true},
    {"project_settings", kProjectPaths, QStringLiteral("projects/") + kWebsiteProject,
     clickThrough({QStringLiteral("projectSettingsButton")}),
     dismissWith(QStringLiteral("settingsTabs")),
     then(goTo(QStringLiteral("/projects/") + kWebsiteProject + QStringLiteral("/tasks")),
          waitFor(QStringLiteral("projectSettingsButton")))},
    {"mail_folders", kMailPaths, QStringLiteral("letters"), goTo(QStringLiteral("/mail")),
     leavePage()},
    {"mail_letter", kMailPaths, QStringLiteral("letters/") + id(LetterStore::kReadLetterId),
     goTo(QStringLiteral("/mail?letter=") + id(LetterStore::kReadLetterId)), leavePage(),
     goTo(QStringLiteral("/mail"))},
    {"mail_compose", kMailPaths, QStringLiteral("letters/"),
     goTo(QStringLiteral("/mail?compose=1")), leavePage(), goTo(QStringLiteral("/mail"))},
    // A profile saved, and the window closed while the save is on its way (the dialog stays
    // while it saves).
    {"profile",
     kProfilePaths,
     QStringLiteral("auth/profile"),
     saveProfile,
     {},
     clickThrough({QStringLiteral("userProfileButton"), QStringLiteral("profileDetailsItem")}),
     false,
     {},
     true},
    {"profile_sessions", kProfilePaths, QStringLiteral("auth/devices"),
     clickThrough({QStringLiteral("userProfileButton"), QStringLiteral("activeSessionsItem")}),
     dismissWith(QStringLiteral("sessionsTab"))},
    {"workspace_members", kWorkspacePaths, QStringLiteral("members"),
     workspaceMenuEntry(QStringLiteral("members")), dismissWith(QStringLiteral("tabBar"))},
    {"workspace_settings",
     {QStringLiteral("businesses/*/")},
     QStringLiteral("businesses/"),
     workspaceMenuEntry(QStringLiteral("settings")),
     dismissWith(QStringLiteral("tabBar"))},
    {"onboarding",
     {QStringLiteral("businesses/invites/")},
     QStringLiteral("invites"),
     {},
     // Signing out is the only way off the onboarding.
     [](RunningClient &client) {
         ASSERT_NO_FATAL_FAILURE(client.clickNamed(QStringLiteral("logoutButton")));
         ASSERT_TRUE(client.waitForLocation(QStringLiteral("/login")));
     },
     // The screen shows nothing to leave it by until the invitations have come.
     {},
     true,
     withoutWorkspaces,
     true},
};

INSTANTIATE_TEST_SUITE_P(Screens, ScreenCloseWalk,
                         ::testing::Combine(::testing::ValuesIn(kScreens),
                                            ::testing::Values(Closing::screen, Closing::window)),
                         [](const ::testing::TestParamInfo<std::tuple<ScreenCase, Closing>> &info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Closing::screen ? "_closed"
                                                                                : "_window_closed");
                         });

} // namespace
