// The client's own files and folders under attack and at rest: planted symbolic links are
// never written or changed through, and keeping the folders private never changes them again.

#include "core/app/app_paths.h"
#include "core/logging/app_logger.h"
#include "core/storage/app_settings_file.h"
#include "core/storage/json_file.h"
#include "core/storage/local_cache_service.h"
#include "core/storage/local_state_file.h"
#include "core/storage/secure_storage_service.h"

#include "support/run_task.h"
#include "support/temp_home.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace vesk;

namespace {

constexpr auto kGroupOrOther = QFileDevice::Permissions(0x0077);
constexpr QFileDevice::Permissions kReadableByAll = QFileDevice::ReadOwner |
                                                    QFileDevice::WriteOwner |
                                                    QFileDevice::ReadGroup | QFileDevice::ReadOther;

class PrivateFilesTest : public ::testing::Test
{
protected:
    void SetUp() override { LogFacility::instance().setPrinting(false); }
    void TearDown() override { LogFacility::instance().setPrinting(true); }

    QString programFolder() const { return home.filePath(".vesk"); }

    test::TempHome home;
    // Where a planted link points: outside the home folder, with content and permissions of
    // its own that must survive.
    QTemporaryDir elsewhere;
    std::shared_ptr<MemoryProtectedStore> store = std::make_shared<MemoryProtectedStore>();
    std::shared_ptr<AppLogger> logger = AppLogger::create();
    SecureStorageService session{store, logger};
};

struct Snapshot
{
    QByteArray bytes;
    QFileDevice::Permissions permissions;
    QDateTime modified;
    QStringList entries;
    bool operator==(const Snapshot &) const = default;
};

Snapshot snapshot(const QString &path)
{
    const QFileInfo info(path);
    Snapshot result{{}, info.permissions(), info.lastModified(), {}};
    if (info.isDir()) {
        result.entries =
            QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    } else {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            result.bytes = file.readAll();
    }
    return result;
}

TEST_F(PrivateFilesTest, PlantedLinksAreNeverWrittenOrChangedThrough)
{
    LocalCacheService cache(logger, &session);
    const QString config = home.filePath(".config/vesk");
    struct Case
    {
        const char *name;
        QString link;
        bool folder;
        std::function<void()> write;
    };
    const Case cases[] = {
        {"local state file", programFolder() + "/local_state.json", false,
         [this] { writeLocalState("vesk_device_id", "d", *logger); }},
        {"its lock file", programFolder() + "/local_state.json.lock", false,
         [this] { writeLocalState("vesk_device_id", "d", *logger); }},
        {"settings file", config + "/settings.json", false,
         [this] {
             updateAppSettingsFile([](QJsonObject &o) { o.insert("themeMode", "dark"); }, *logger);
         }},
        {"cache file", programFolder() + "/cache/workspaces.json", false,
         [&] {
             cache.saveWorkspaces({QJsonObject{{"id", "w"}}});
             cache.waitForPendingWork();
         }},
        {"program folder", programFolder(), true,
         [this] { writeLocalState("vesk_device_id", "d", *logger); }},
        {"cache folder", programFolder() + "/cache", true,
         [&] {
             cache.saveResource("r", QJsonObject{{"a", 1}});
             cache.waitForPendingWork();
         }},
        {"settings folder", config, true,
         [this] {
             updateAppSettingsFile([](QJsonObject &o) { o.insert("themeMode", "dark"); }, *logger);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty home and plants one link.
        QDir(programFolder()).removeRecursively();
        QDir(config).removeRecursively();
        QDir(elsewhere.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(elsewhere.path()));
        const QString target = elsewhere.filePath("target");
        if (c.folder) {
            ASSERT_TRUE(QDir().mkpath(target));
        } else {
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("{\"not\": \"yours\"}");
        }
        ASSERT_TRUE(QFile::setPermissions(
            target,
            kReadableByAll | (c.folder ? QFileDevice::ExeOwner : QFileDevice::Permissions())));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(c.link).absolutePath()));
        ASSERT_TRUE(QFile::link(target, c.link));
        const Snapshot before = snapshot(target);

        c.write();
        // The local state is updated behind the event loop: its write has ended (or been
        // refused) before the target is looked at and the next case clears the folder.
        ASSERT_TRUE(JsonFile::flushBehind(QDeadlineTimer(10000)));

        EXPECT_EQ(snapshot(target), before);
    }
}

TEST_F(PrivateFilesTest, FoldersAreCreatedPrivateAndKeepingThemSoChangesNothing)
{
    LocalCacheService cache(logger, &session);
    cache.saveResource("r", QJsonObject{{"a", 1}});
    writeLocalState("vesk_device_id", "d", *logger);
    // Both are written behind the event loop: done before the folders are watched.
    cache.waitForPendingWork();
    JsonFile::flushBehind();
    for (const QString &folder : {programFolder(), programFolder() + "/cache"}) {
        SCOPED_TRACE(folder.toStdString());
        const QFileInfo info(folder);
        ASSERT_TRUE(info.isDir());
        EXPECT_FALSE(info.permissions() & kGroupOrOther);
    }

    // Permissions are set only when they differ: a change of the folder would wake every
    // watcher of it, the process's own included, and the client once did so without end.
    QFileSystemWatcher watcher({programFolder()});
    QSignalSpy changes(&watcher, &QFileSystemWatcher::directoryChanged);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(AppPaths::ensurePrivateFolder(programFolder(), *logger));
        (void)cache.cacheDirectory();
    }
    test::spin(std::chrono::milliseconds(200));
    EXPECT_EQ(changes.count(), 0);

    // A folder someone opened up is closed again.
    ASSERT_TRUE(QFile::setPermissions(programFolder(), kReadableByAll | QFileDevice::ExeOwner));
    EXPECT_TRUE(AppPaths::ensurePrivateFolder(programFolder(), *logger));
    EXPECT_FALSE(QFileInfo(programFolder()).permissions() & kGroupOrOther);
}

TEST_F(PrivateFilesTest, AWatchingProcessAtRestCausesNoFolderEvents)
{
    writeLocalState("vesk_device_id", "d", *logger);
    session.watchLocalState();
    ASSERT_TRUE(session.isWatchingLocalState());
    QFileSystemWatcher watcher({programFolder()});
    QSignalSpy changes(&watcher, &QFileSystemWatcher::directoryChanged);
    // One write of another process: seen, and followed by silence rather than a loop.
    SecureStorageService other(store, logger);
    other.setSidebarExpanded(false);
    test::spin(std::chrono::milliseconds(300));
    const int afterWrite = changes.count();
    test::spin(std::chrono::milliseconds(500));
    EXPECT_EQ(changes.count(), afterWrite);
}

} // namespace
