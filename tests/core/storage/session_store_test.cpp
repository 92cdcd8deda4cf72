#include "core/app/app_paths.h"
#include "core/logging/app_logger.h"
#include "core/storage/gui_thread_disk_guard.h"
#include "core/storage/json_file.h"
#include "core/storage/local_state_file.h"
#include "core/storage/secure_storage_service.h"

#include "support/captured_log.h"
#include "support/held_pool.h"
#include "support/recording_logger.h"
#include "support/run_task.h"
#include "support/temp_home.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLockFile>
#include <QSignalSpy>
#include <QTimer>

#include <optional>

#include <gtest/gtest.h>

using namespace vesk;
using vesk::test::CapturedLog;
using vesk::test::runTask;

namespace {

// The file as another process (or a person) leaves it, after this process's own writes, which
// go behind the event loop, are done.
void writeRawState(const QByteArray &bytes)
{
    test::RecordingLogger logger;
    ASSERT_TRUE(JsonFile::flushBehind(QDeadlineTimer(5000)));
    GuiThreadDiskGuard::Allow fixture;
    ASSERT_TRUE(AppPaths::ensurePrivateFolder(AppPaths::programFolder(), logger));
    ASSERT_TRUE(JsonFile::writeBytes(localStateFile(), bytes, logger));
}

// Protected storage that counts how often it is opened, in front of another.
class CountingStore : public ProtectedStore
{
public:
    explicit CountingStore(std::shared_ptr<ProtectedStore> inner) : inner_(std::move(inner)) {}
    QCoro::Task<ProtectedRead> read(QString key) override
    {
        ++calls;
        return inner_->read(key);
    }
    QCoro::Task<bool> write(QString key, QString value) override
    {
        ++calls;
        return inner_->write(key, value);
    }
    QCoro::Task<bool> remove(QString key) override
    {
        ++calls;
        return inner_->remove(key);
    }
    int calls = 0;

private:
    std::shared_ptr<ProtectedStore> inner_;
};

class SessionStoreTest : public ::testing::Test
{
protected:
    void SetUp() override { LogFacility::instance().setPrinting(false); }
    void TearDown() override { LogFacility::instance().setPrinting(true); }

    // A second process of the same user: its own memory, the same file and storage.
    std::unique_ptr<SecureStorageService> otherProcess()
    {
        return std::make_unique<SecureStorageService>(store, logger);
    }

    test::TempHome home;
    std::shared_ptr<MemoryProtectedStore> store = std::make_shared<MemoryProtectedStore>();
    std::shared_ptr<AppLogger> logger = AppLogger::create();
    SecureStorageService service{store, logger};
};

// Another process may hold the state file's lock through a slow write, past the lock's time-out:
// a change queued behind meanwhile is written once it lets go, not dropped.
TEST_F(SessionStoreTest, AChangeQueuedWhileAnotherProcessHoldsTheLockIsWrittenAfter)
{
    writeRawState(R"({"kept": 1})");
    const QString path = localStateFile();
    auto held = std::make_unique<QLockFile>(path + QStringLiteral(".lock"));
    ASSERT_TRUE(held->tryLock(0));
    JsonFile::updateBehind(
        path, [](QJsonObject &state) { state.insert(QStringLiteral("queued"), true); });
    QTimer::singleShot(JsonFile::kLockTimeoutMs + 800, [&held] { held.reset(); });
    ASSERT_TRUE(test::waitUntil([&] { return !held; }, std::chrono::seconds(10)));
    ASSERT_TRUE(JsonFile::flushBehind(QDeadlineTimer(15000)));
    const std::optional<QJsonObject> state = JsonFile::readObject(path);
    ASSERT_TRUE(state.has_value());
    EXPECT_EQ(state->value(QStringLiteral("kept")).toInt(), 1);
    EXPECT_TRUE(state->value(QStringLiteral("queued")).toBool());
}

TEST_F(SessionStoreTest, UnusableStateFilesReadAsEmptyAndTheNextWriteRepairsThem)
{
    const QByteArray contents[] = {"", "[]", "{\"vesk_device_id\": \"ab", "not json", "42"};
    for (const QByteArray &bytes : contents) {
        SCOPED_TRACE(bytes.constData());
        writeRawState(bytes);
        EXPECT_TRUE(readLocalState().isEmpty());
        writeLocalState("vesk_is_sidebar_expanded", false, *logger);
        EXPECT_EQ(readLocalState(), (QJsonObject{{"vesk_is_sidebar_expanded", false}}));
    }
}

TEST_F(SessionStoreTest, FolderAndFileAreCreatedPrivateAndForeignKeysSurviveWrites)
{
    QFile::remove(localStateFile());
    writeRawState(R"({"someone_elses_key": [1, 2]})");
    writeLocalState("vesk_device_id", "d", *logger);
    removeLocalStateKey("vesk_device_id", *logger);
    EXPECT_EQ(readLocalState(), (QJsonObject{{"someone_elses_key", QJsonArray{1, 2}}}));

    const QFileInfo folder(QFileInfo(localStateFile()).absolutePath());
    EXPECT_EQ(folder.fileName(), ".vesk");
    // Nothing for the group or others; the owner reads and writes.
    const auto groupOrOther = QFileDevice::Permissions(0x0077);
    EXPECT_FALSE(folder.permissions() & groupOrOther);
    EXPECT_TRUE(folder.permissions() & QFileDevice::ReadOwner);
    const QFileInfo file(localStateFile());
    EXPECT_FALSE(file.permissions() & groupOrOther);
    EXPECT_TRUE(file.permissions() & QFileDevice::WriteOwner);
}

TEST_F(SessionStoreTest, SessionFlagComesFromTheFileOnly)
{
    struct Case
    {
        const char *file;
        bool expected;
    } cases[] = {
        {R"({"vesk_has_authenticated_session": true})", true},
        {R"({"vesk_has_authenticated_session": false, "vesk_cached_user": {"id": "u"}})", false},
        {R"({"vesk_cached_user": {"id": "u"}})", true},
        // Not a bool: falls back to whether a cached user is present.
        {R"({"vesk_has_authenticated_session": "true"})", false},
        {"{}", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        writeRawState(c.file);
        EXPECT_EQ(service.hasSessionFlag(), c.expected);
    }
}

TEST_F(SessionStoreTest, StartUpCheckNeedsAReadableAccessToken)
{
    // Flag missing, token in storage: signed in, and the flag (not the token) reaches the file.
    runTask(store->write("vesk_access_token", "tok-A"));
    EXPECT_TRUE(runTask(service.hasAuthenticatedSession()));
    EXPECT_EQ(readLocalState().value("vesk_has_authenticated_session"), QJsonValue(true));
    EXPECT_FALSE(readLocalState().contains("vesk_access_token"));

    // Flag set but the token is gone (another process's storage was wiped): not signed in.
    runTask(store->remove("vesk_access_token"));
    auto fresh = otherProcess();
    EXPECT_FALSE(runTask(fresh->hasAuthenticatedSession()));

    // Storage failing with no flag: not signed in, no throw, and nothing recorded.
    writeRawState("{}");
    store->setFailing(true);
    EXPECT_FALSE(runTask(otherProcess()->hasAuthenticatedSession()));
    EXPECT_EQ(runTask(otherProcess()->recordedSession()), std::nullopt);

    // Storage answering that it holds no token: recorded, the next start reads the file only.
    store->setFailing(false);
    EXPECT_FALSE(runTask(otherProcess()->hasAuthenticatedSession()));
    EXPECT_EQ(runTask(otherProcess()->recordedSession()), false);
}

// The start decides from the file alone; protected storage confirms afterwards.
TEST_F(SessionStoreTest, ARecordedSessionIsDecidedFromTheFileAndConfirmedFromStorage)
{
    struct Case
    {
        const char *file;
        const char *token; // stored access token, or none
        std::optional<bool> recorded;
        bool confirmed;
    } cases[] = {
        {R"({"vesk_has_authenticated_session": true})", "tok", true, true},
        // The flag without a token: the session ends once storage has answered.
        {R"({"vesk_has_authenticated_session": true})", nullptr, true, false},
        {R"({"vesk_has_authenticated_session": true})", "", true, false},
        {R"({"vesk_cached_user": {"id": "u"}})", "tok", true, true},
        {R"({"vesk_has_authenticated_session": false})", nullptr, false, false},
        // Nothing recorded: storage must decide before the first page.
        {R"({})", "tok", std::nullopt, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.file) + " token " + (c.token ? c.token : "none"));
        writeRawState(c.file);
        runTask(store->remove("vesk_access_token"));
        if (c.token)
            runTask(store->write("vesk_access_token", c.token));
        auto started = otherProcess();
        EXPECT_EQ(runTask(started->recordedSession()), c.recorded);
        if (c.recorded) {
            EXPECT_EQ(runTask(started->confirmRecordedSession()), c.confirmed);
        }
    }

    // "Signed out" recorded with tokens left behind: confirming deletes them.
    writeRawState(R"({"vesk_has_authenticated_session": false})");
    runTask(store->write("vesk_access_token", "left"));
    runTask(store->write("vesk_refresh_token", "left"));
    auto started = otherProcess();
    EXPECT_EQ(runTask(started->recordedSession()), false);
    EXPECT_FALSE(runTask(started->confirmRecordedSession()));
    EXPECT_FALSE(runTask(store->read("vesk_access_token")).found());
    EXPECT_FALSE(runTask(store->read("vesk_refresh_token")).found());
}

// A start signed out on record needs nothing of protected storage once the sign-out (or the
// start that found nothing there) has seen both tokens gone; until then it finishes the job.
TEST_F(SessionStoreTest, ASignedOutStartOpensProtectedStorageOnlyUntilTheTokensAreKnownGone)
{
    const auto laterStartCalls = [&] {
        auto counting = std::make_shared<CountingStore>(store);
        SecureStorageService started(counting, logger);
        EXPECT_EQ(runTask(started.recordedSession()), false);
        EXPECT_FALSE(runTask(started.confirmRecordedSession()));
        EXPECT_EQ(runTask(started.getAccessToken()), std::nullopt);
        EXPECT_EQ(runTask(started.getRefreshToken()), std::nullopt);
        return counting->calls;
    };

    // A sign-out that removed both tokens.
    runTask(service.saveTokens("acc", QString("ref")));
    runTask(service.clearTokens());
    EXPECT_EQ(laterStartCalls(), 0);

    // A sign-out cut off after its flag: the tokens are never sent, and the next start removes
    // them; the start after that leaves storage alone.
    runTask(service.saveTokens("acc", QString("ref")));
    EXPECT_FALSE(readLocalState().contains("vesk_tokens_removed"));
    writeLocalState("vesk_has_authenticated_session", false, *logger);
    EXPECT_GT(laterStartCalls(), 0);
    EXPECT_TRUE(store->values().isEmpty());
    EXPECT_EQ(laterStartCalls(), 0);

    // Storage that cannot answer proves nothing: the next start asks again.
    writeRawState(R"({"vesk_has_authenticated_session": false})");
    store->setFailing(true);
    EXPECT_FALSE(runTask(otherProcess()->confirmRecordedSession()));
    EXPECT_FALSE(readLocalState().contains("vesk_tokens_removed"));
    store->setFailing(false);

    // A first start (nothing recorded) that finds no token at all.
    writeRawState("{}");
    EXPECT_FALSE(runTask(otherProcess()->hasAuthenticatedSession()));
    EXPECT_EQ(laterStartCalls(), 0);

    // Signing in again clears the record.
    runTask(otherProcess()->saveTokens("acc-2", std::nullopt));
    EXPECT_EQ(readLocalState(), (QJsonObject{{"vesk_has_authenticated_session", true}}));
}

TEST_F(SessionStoreTest, TokensSurviveARestartAndNeverReachAFile)
{
    QSignalSpy spy(&service, &SecureStorageService::authStateChanged);
    runTask(service.saveTokens("access-secret-1", QString("refresh-secret-1")));
    runTask(service.saveTokens("access-secret-2", std::nullopt));
    EXPECT_EQ(spy.count(), 2);

    auto restarted = otherProcess();
    EXPECT_EQ(runTask(restarted->getAccessToken()), std::optional<QString>("access-secret-2"));
    // A save without a refresh token keeps the earlier one.
    EXPECT_EQ(runTask(restarted->getRefreshToken()), std::optional<QString>("refresh-secret-1"));
    EXPECT_TRUE(restarted->hasSessionFlag());

    // The state file is written behind: its writer's temporary file could vanish between being
    // listed and being opened.
    ASSERT_TRUE(JsonFile::flushBehind(QDeadlineTimer(5000)));
    QDirIterator it(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_FALSE(bytes.contains("secret")) << path.toStdString();
    }

    runTask(restarted->clearTokens());
    EXPECT_FALSE(restarted->hasSessionFlag());
    EXPECT_EQ(runTask(otherProcess()->getAccessToken()), std::nullopt);
}

TEST_F(SessionStoreTest, ClearAllSignsOutOnceAndKeepsDeviceIdAndSidebarFlags)
{
    const QString deviceId = runTask(service.getDeviceId());
    EXPECT_EQ(deviceId.size(), 36);
    EXPECT_EQ(QUuid(deviceId).version(), QUuid::Random);
    EXPECT_EQ(runTask(otherProcess()->getDeviceId()), deviceId);
    EXPECT_EQ(runTask(service.getDeviceId()), deviceId);
    EXPECT_FALSE(store->values().contains("vesk_device_id"));

    runTask(service.saveTokens("a", QString("r")));
    runTask(service.saveCachedUser(QJsonObject{{"id", "u1"}}));
    runTask(service.saveCachedWorkspaces({QJsonObject{{"id", "w1"}}}));
    runTask(service.setLastActiveWorkspaceId("w1"));
    service.setSidebarExpanded(false);

    QSignalSpy spy(&service, &SecureStorageService::authStateChanged);
    runTask(service.clearAll());
    ASSERT_EQ(spy.count(), 1);
    EXPECT_FALSE(spy.at(0).at(0).toBool());

    EXPECT_TRUE(store->values().isEmpty());
    auto restarted = otherProcess();
    EXPECT_EQ(restarted->cachedUser(), std::nullopt);
    EXPECT_EQ(restarted->peekCachedWorkspaces(), std::nullopt);
    EXPECT_EQ(runTask(restarted->getLastActiveWorkspaceId()), std::nullopt);
    EXPECT_FALSE(restarted->isSidebarExpanded());
    EXPECT_EQ(runTask(restarted->getDeviceId()), deviceId);
}

TEST_F(SessionStoreTest, ValuesFoundOnlyInStorageAreCopiedIntoTheFile)
{
    runTask(store->write("vesk_cached_user", R"({"id":"u7"})"));
    runTask(store->write("vesk_cached_workspaces", R"([{"id":"w"}])"));
    runTask(store->write("vesk_last_active_workspace_id", "w"));

    EXPECT_EQ(runTask(service.loadCachedUser()), (QJsonObject{{"id", "u7"}}));
    EXPECT_EQ(runTask(service.loadCachedWorkspaces()),
              (QList<QJsonObject>{QJsonObject{{"id", "w"}}}));
    EXPECT_EQ(runTask(service.getLastActiveWorkspaceId()), std::optional<QString>("w"));

    const QJsonObject state = readLocalState();
    EXPECT_EQ(state.value("vesk_cached_user"), QJsonObject({{"id", "u7"}}));
    EXPECT_EQ(state.value("vesk_cached_workspaces"), QJsonArray({QJsonObject{{"id", "w"}}}));
    EXPECT_EQ(state.value("vesk_last_active_workspace_id"), "w");
}

TEST_F(SessionStoreTest, ValuesOfTheWrongTypeCountAsAbsent)
{
    writeRawState(R"({"vesk_is_sidebar_expanded": "false", "vesk_is_chat_sidebar_collapsed": 1,
                      "vesk_cached_user": "u", "vesk_cached_workspaces": [{"id": "w"}, 3],
                      "vesk_last_active_workspace_id": ""})");
    EXPECT_TRUE(service.isSidebarExpanded());
    EXPECT_FALSE(service.isChatSidebarCollapsed());
    EXPECT_EQ(service.cachedUser(), std::nullopt);
    EXPECT_EQ(service.peekCachedWorkspaces(), std::nullopt);
    EXPECT_EQ(service.lastActiveWorkspaceId(), std::nullopt);

    // Storage holding text that is not JSON: none, and memory stays empty.
    runTask(store->write("vesk_cached_user", "{not json"));
    EXPECT_EQ(runTask(service.loadCachedUser()), std::nullopt);
    EXPECT_EQ(service.cachedUser(), std::nullopt);
}

TEST_F(SessionStoreTest, FailedStorageWritesAreWarnedAboutWithoutTheValue)
{
    auto sink = std::make_shared<CapturedLog>();
    const int handle = LogFacility::instance().addSink(sink);
    store->setFailing(true);
    QSignalSpy spy(&service, &SecureStorageService::authStateChanged);
    runTask(service.saveTokens("very-secret-access", QString("very-secret-refresh")));
    LogFacility::instance().removeSink(handle);

    // The session still changes as asked: memory and file hold it for this run.
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(runTask(service.getAccessToken()), std::optional<QString>("very-secret-access"));
    int warnings = 0;
    for (const LogRecord &record : sink->records) {
        EXPECT_FALSE(record.rendered().contains("very-secret"));
        warnings += record.level == LogLevel::Warning;
    }
    EXPECT_EQ(warnings, 1);
}

// A signed-in user of many workspaces: a local state far larger than the GUI thread may read.
// The guard fails the test on any such read on the GUI thread.
TEST_F(SessionStoreTest, SignInSwitchAndSignOutNeverReadALargeLocalStateOnTheGuiThread)
{
    QJsonArray workspaces;
    for (int i = 0; i < 200; ++i)
        workspaces.append(QJsonObject{{"id", QString("workspace-%1").arg(i)},
                                      {"name", QString("A workspace of a long name %1").arg(i)}});
    const QJsonObject state{{"vesk_has_authenticated_session", true},
                            {"vesk_cached_user", QJsonObject{{"id", "u"}}},
                            {"vesk_cached_workspaces", workspaces},
                            {"vesk_last_active_workspace_id", "workspace-7"}};
    writeRawState(QJsonDocument(state).toJson());
    ASSERT_GT(QFileInfo(localStateFile()).size(), GuiThreadDiskGuard::kReadLimit);
    runTask(store->write("vesk_access_token", "tok"));

    // A start: the recorded session, its confirmation and what the first page shows.
    auto started = otherProcess();
    EXPECT_EQ(runTask(started->recordedSession()), true);
    EXPECT_TRUE(runTask(started->confirmRecordedSession()));
    EXPECT_EQ(started->cachedUser(), (QJsonObject{{"id", "u"}}));
    EXPECT_EQ(started->peekCachedWorkspaces()->size(), 200);
    EXPECT_EQ(started->lastActiveWorkspaceId(), std::optional<QString>("workspace-7"));

    // Watched from then on: the session checks of a sign-out and a sign-in answer from memory.
    started->watchLocalState();
    EXPECT_TRUE(started->hasSessionFlag());
    runTask(started->clearTokens());
    EXPECT_EQ(runTask(started->recordedSession()), false);
    EXPECT_EQ(runTask(started->getAccessToken()), std::nullopt);
    EXPECT_FALSE(runTask(started->confirmRecordedSession()));
    runTask(started->saveTokens("tok-2", QString("ref-2")));
    EXPECT_EQ(runTask(started->recordedSession()), true);
    EXPECT_TRUE(runTask(started->confirmRecordedSession()));

    // A second process reading it unwatched meanwhile reads it off the GUI thread too.
    auto second = otherProcess();
    EXPECT_EQ(runTask(second->getAccessToken()), std::optional<QString>("tok-2"));
    EXPECT_TRUE(runTask(second->hasAuthenticatedSession()));
    ASSERT_TRUE(JsonFile::flushBehind(QDeadlineTimer(5000)));
    GuiThreadDiskGuard::Allow check;
    EXPECT_EQ(readLocalState().value("vesk_cached_workspaces").toArray().size(), 200);
}

class SessionWatchTest : public SessionStoreTest
{
protected:
    void SetUp() override
    {
        SessionStoreTest::SetUp();
        runTask(service.saveTokens("a", QString("r")));
        runTask(service.saveCachedUser(QJsonObject{{"id", "u"}}));
        runTask(service.setLastActiveWorkspaceId("w"));
        deviceId = runTask(service.getDeviceId());
        service.watchLocalState();
        ASSERT_TRUE(service.isWatchingLocalState());
        test::spin(std::chrono::milliseconds(150));
    }

    QString deviceId;
};

TEST_F(SessionWatchTest, SignOutInAnotherProcessIsSeenOnceAndForgetsTheSession)
{
    QSignalSpy spy(&service, &SecureStorageService::authStateChanged);
    service.watchLocalState(); // a second call adds no second watch
    auto other = otherProcess();
    runTask(other->clearTokens());
    // The other process also rewrites the file several times in a burst.
    for (int i = 0; i < 10; ++i)
        other->setSidebarExpanded(i % 2);

    ASSERT_TRUE(test::waitUntil([&] { return spy.count() > 0; }));
    test::spin(std::chrono::milliseconds(200));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_FALSE(spy.at(0).at(0).toBool());
    EXPECT_EQ(runTask(service.getAccessToken()), std::nullopt);
    // Memory is forgotten; the file still holds the user, which the other process did not clear.
    EXPECT_EQ(runTask(service.getLastActiveWorkspaceId()), std::optional<QString>("w"));
    EXPECT_EQ(runTask(service.getDeviceId()), deviceId);
}

TEST_F(SessionWatchTest, AnAtomicReplaceOfTheFileIsSeenAndSignInEmitsTrue)
{
    QSignalSpy spy(&service, &SecureStorageService::authStateChanged);
    QJsonObject state = readLocalState();
    state.insert("vesk_has_authenticated_session", false);
    writeRawState(QJsonDocument(state).toJson());
    ASSERT_TRUE(test::waitUntil([&] { return spy.count() == 1; }));
    EXPECT_FALSE(spy.at(0).at(0).toBool());

    state.insert("vesk_has_authenticated_session", true);
    writeRawState(QJsonDocument(state).toJson());
    ASSERT_TRUE(test::waitUntil([&] { return spy.count() == 2; }));
    EXPECT_TRUE(spy.at(1).at(0).toBool());
}

TEST_F(SessionWatchTest, UnreadableFilesAndOtherFilesChangeNothing)
{
    QSignalSpy spy(&service, &SecureStorageService::authStateChanged);
    writeRawState("{\"vesk_has_authenticated_session\": fal");
    test::spin(std::chrono::milliseconds(200));
    QFile::remove(localStateFile());
    test::spin(std::chrono::milliseconds(200));
    {
        GuiThreadDiskGuard::Allow fixture;
        ASSERT_TRUE(JsonFile::writeBytes(QFileInfo(localStateFile()).absolutePath() + "/other.json",
                                         "{\"vesk_has_authenticated_session\": false}", *logger));
    }
    test::spin(std::chrono::milliseconds(200));
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(runTask(service.getAccessToken()), std::optional<QString>("a"));
}

TEST_F(SessionWatchTest, OwnWritesEmitNothing)
{
    QSignalSpy spy(&service, &SecureStorageService::authStateChanged);
    service.setChatSidebarCollapsed(true);
    runTask(service.setLastActiveWorkspaceId("w2"));
    test::spin(std::chrono::milliseconds(200));
    EXPECT_EQ(spy.count(), 0);
}

} // namespace

#include "core/storage/cross_process_session_watcher.h"

namespace {

class SessionWatcherTest : public SessionWatchTest
{
protected:
    bool signedIn = true;
    int signOuts = 0;
    CrossProcessSessionWatcher watcher{&service,
                                       logger,
                                       {[this] { return signedIn; },
                                        [this] {
                                            ++signOuts;
                                            signedIn = false;
                                        }}};

    bool logged(const QString &source) const
    {
        for (const LogRecord &r : LogFacility::instance().history())
            if (r.message == "Cross-process logout detected via " + source +
                                 ". Synchronizing session termination.")
                return true;
        return false;
    }
};

TEST_F(SessionWatcherTest, SignOutElsewhereSignsThisProcessOutOnce)
{
    watcher.start();
    runTask(otherProcess()->clearTokens());
    ASSERT_TRUE(test::waitUntil([&] { return signOuts == 1; }));
    EXPECT_TRUE(logged("file_watcher"));
    runTask(watcher.onWindowFocus()); // already signed out: nothing more
    test::spin(std::chrono::milliseconds(150));
    EXPECT_EQ(signOuts, 1);
}

TEST_F(SessionWatcherTest, OwnSignOutIsNotAnExternalOne)
{
    watcher.start();
    signedIn = false; // the sign-in state drops first when this process signs out
    runTask(service.clearTokens());
    test::spin(std::chrono::milliseconds(150));
    EXPECT_EQ(signOuts, 0);
}

TEST_F(SessionWatcherTest, FocusCatchesAMissedSignOutButNotAnUnreadableFile)
{
    // The watcher is not following the store here: only focus can notice.
    writeRawState("{\"vesk_has_authenticated_session\": tr");
    runTask(watcher.onWindowFocus());
    QFile::remove(localStateFile());
    runTask(watcher.onWindowFocus());
    EXPECT_EQ(signOuts, 0);

    writeRawState(R"({"vesk_has_authenticated_session": false})");
    runTask(watcher.onWindowFocus());
    EXPECT_EQ(signOuts, 1);
    EXPECT_TRUE(logged("window_focus"));
}

// A focus read says "signed out" of the moment it began: it must not end a session this process
// signed in to before the answer landed (started signed out, or signed out and in again).
TEST_F(SessionWatcherTest, AFocusReadOvertakenByASignInLeavesTheNewSession)
{
    writeRawState(R"({"vesk_has_authenticated_session": false})");
    struct Case
    {
        const char *name;
        bool signedInWhenRead;
        std::vector<bool> reportedMeanwhile;
    };
    const Case cases[] = {
        {"signed in meanwhile", false, {true}},
        {"signed out and in again meanwhile", true, {false, true}},
    };
    for (const Case &c : cases) {
        signedIn = c.signedInWhenRead;
        std::optional<QCoro::Task<>> focus;
        {
            // The read waits until the changes are reported: one done at once would be taken
            // before the watcher's first wait, as nothing had happened yet.
            test::HeldPool pool;
            focus.emplace(watcher.onWindowFocus());
            signedIn = true;
            for (bool reported : c.reportedMeanwhile)
                Q_EMIT service.authStateChanged(reported);
        }
        runTask(std::move(*focus));
        EXPECT_EQ(signOuts, 0) << c.name;
    }
    // Nothing changed while it was read: the file's sign-out stands.
    runTask(watcher.onWindowFocus());
    EXPECT_EQ(signOuts, 1);
}

} // namespace

#include <QCoreApplication>
#include <QProcess>

namespace {

// A real second process writes the shared file; this one must follow.
int runOtherProcess(const QString &command)
{
    QProcess process;
    process.setProgram(QCoreApplication::applicationDirPath() + "/session_store_helper");
    process.setArguments({command});
    process.start();
    if (!process.waitForFinished(20000))
        return -1;
    return process.exitCode();
}

TEST_F(SessionWatchTest, AnotherProcessSigningOutAndInIsFollowed)
{
    QSignalSpy spy(&service, &SecureStorageService::authStateChanged);
    ASSERT_EQ(runOtherProcess("sign-out"), 0);
    ASSERT_TRUE(test::waitUntil([&] { return spy.count() == 1; }));
    EXPECT_FALSE(spy.at(0).at(0).toBool());
    EXPECT_FALSE(service.hasSessionFlag());

    ASSERT_EQ(runOtherProcess("sign-in"), 0);
    ASSERT_TRUE(test::waitUntil([&] { return spy.count() == 2; }));
    EXPECT_TRUE(spy.at(1).at(0).toBool());
}

} // namespace
