#include "core/network/interceptors/auth_interceptor.h"
#include "media/data/media_address_log.h"
#include "media_fixture.h"
#include "support/held_pool.h"

#include <QDateTime>
#include <QFileInfo>
#include <QImage>
#include <QUrl>

namespace vesk::test {
namespace {

using Bytes = std::optional<QByteArray>;

QCoro::Task<QList<Bytes>> both(QCoro::Task<Bytes> first, QCoro::Task<Bytes> second)
{
    Bytes a = co_await std::move(first);
    Bytes b = co_await std::move(second);
    co_return QList<Bytes>{a, b};
}

class BytesManagerTest : public MediaTest
{};

TEST_F(BytesManagerTest, ConcurrentRequestsOfOneKeyShareOneFetch)
{
    const QString thumb = media(QStringLiteral("shared.png?thumb=1"));
    const QList<Bytes> results =
        runTask(both(bytes->fetchBytes(*client, QStringLiteral("a1"), {thumb}),
                     bytes->fetchBytes(*client, QStringLiteral(" a1 "), {thumb})));
    ASSERT_TRUE(results[1] && !results[1]->isEmpty())
        << queriesFor(QStringLiteral("shared.png")).size();
    ASSERT_TRUE(results[0] && !results[0]->isEmpty());
    EXPECT_EQ(results[0], results[1]);
    EXPECT_EQ(queriesFor(QStringLiteral("shared.png")).size(), 1);
    EXPECT_FALSE(QImage::fromData(*results[0]).isNull());

    // Without a key the first remote address is shared, and nothing goes to disk.
    const QString other = media(QStringLiteral("keyless.png?thumb=1"));
    const QList<Bytes> keyless = runTask(
        both(bytes->fetchBytes(*client, {}, {other}), bytes->fetchBytes(*client, {}, {other})));
    EXPECT_EQ(keyless[0], keyless[1]);
    EXPECT_EQ(queriesFor(QStringLiteral("keyless.png")).size(), 1);
    bytes->waitForDiskWrites();
    const QDir folder(cacheFolder() + QStringLiteral("/chat_attachments"));
    EXPECT_EQ(folder.entryList(QDir::Files).size(), 1) << "only the keyed fetch is on disk";
}

// The first source that has bytes wins: memory, disk, a data address, a file this client made,
// the network. A local path the client did not make is never read.
TEST_F(BytesManagerTest, CandidatesAreTriedInOrder)
{
    const QString ownFile = downloadsFolder() + QStringLiteral("/own.bin");
    writeFile(ownFile, "file");
    const QString strangerFile = root.filePath(QStringLiteral("elsewhere/secret.txt"));
    writeFile(strangerFile, "secret");
    const QString dataAddress =
        QStringLiteral("data:image/png;base64,") + QByteArray("data").toBase64();
    const QString network = media(QStringLiteral("order.png?thumb=1"));

    struct Row
    {
        const char *name;
        bool memory, disk, data, file;
        QByteArray expected; // empty: the network's picture
    };
    const Row rows[] = {
        {"memory", true, true, true, true, "memory"},
        {"disk", false, true, true, true, "disk"},
        {"data address", false, false, true, true, "data"},
        {"own file", false, false, false, true, "file"},
        {"network", false, false, false, false, {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QDir(cacheFolder()).removeRecursively();
        auto manager = makeBytes({});
        const QString key = QStringLiteral("k-") + QString::fromLatin1(row.name);
        if (row.memory)
            manager->rememberBytes(key, "memory");
        if (row.disk) {
            manager->persistToDisk(key, "disk");
            manager->waitForDiskWrites();
        }
        QStringList urls{strangerFile, QStringLiteral("file://") + strangerFile};
        if (row.data)
            urls.append(dataAddress);
        if (row.file)
            urls.append(QStringLiteral("file://") + ownFile);
        urls.append(network);
        const Bytes result = runTask(manager->fetchBytes(*client, key, urls));
        ASSERT_TRUE(result);
        if (row.expected.isEmpty())
            EXPECT_FALSE(QImage::fromData(*result).isNull());
        else
            EXPECT_EQ(*result, row.expected);
        EXPECT_NE(*result, QByteArray("secret"));
        manager->waitForDiskWrites();
    }
}

TEST_F(BytesManagerTest, DiskCopiesLiveSevenDaysFromTheirLastUse)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const auto &[key, ageSeconds, kept] :
         {std::tuple{"fresh", 7 * 86400 - 60, true}, std::tuple{"stale", 7 * 86400 + 60, false}}) {
        SCOPED_TRACE(key);
        bytes->persistToDisk(QString::fromLatin1(key), "bytes");
        bytes->waitForDiskWrites();
        const QString path = *bytes->attachmentsDirectory() + QLatin1Char('/') +
                             ChatAttachmentBytesManager::diskFileName(QString::fromLatin1(key));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(now.addSecs(-ageSeconds), QFileDevice::FileModificationTime));
        file.close();
        const Bytes read = runTask(bytes->readDownloadedFile(QString::fromLatin1(key)));
        EXPECT_EQ(read.has_value(), kept);
        EXPECT_EQ(QFileInfo::exists(path), kept);
        if (kept) { // Touched: good for another 7 days.
            EXPECT_LT(QFileInfo(path).lastModified().secsTo(QDateTime::currentDateTime()), 60);
        }
    }
}

// Two keys that a character-replacing name would map to one file keep files of their own.
TEST_F(BytesManagerTest, DiskNamesNeverCollide)
{
    bytes->persistToDisk(QStringLiteral("img/a b?.png"), "first");
    bytes->persistToDisk(QStringLiteral("img_a_b_.png"), "second");
    bytes->waitForDiskWrites();
    auto fresh = makeBytes({});
    EXPECT_EQ(runTask(fresh->readDownloadedFile(QStringLiteral("img/a b?.png"))),
              QByteArray("first"));
    EXPECT_EQ(runTask(fresh->readDownloadedFile(QStringLiteral("img_a_b_.png"))),
              QByteArray("second"));
}

TEST_F(BytesManagerTest, MemoryIsBoundedByBytesLeastRecentlyUsedFirst)
{
    auto small = makeBytes({4096, 4096});
    const QByteArray kilobyte(1000, 'x');
    small->rememberBytes(QStringLiteral("a"), kilobyte);
    small->rememberBytes(QStringLiteral("b"), kilobyte);
    small->rememberBytes(QStringLiteral("c"), kilobyte);
    ASSERT_TRUE(small->cachedBytes(QStringLiteral("a"))); // "a" is now the most recent
    small->rememberBytes(QStringLiteral("d"), kilobyte);
    small->rememberBytes(QStringLiteral("e"), kilobyte);
    EXPECT_TRUE(small->cachedBytes(QStringLiteral("a")));
    EXPECT_FALSE(small->cachedBytes(QStringLiteral("b")));
    EXPECT_TRUE(small->cachedBytes(QStringLiteral("e")));
    // One larger than the whole budget is never kept.
    small->rememberBytes(QStringLiteral("huge"), QByteArray(5000, 'y'));
    EXPECT_FALSE(small->cachedBytes(QStringLiteral("huge")));
}

// As the composition root makes it: the memory holds a desktop's share, not hundreds of
// megabytes of pictures that are on disk anyway.
TEST_F(BytesManagerTest, TheDefaultBoundHoldsTensOfMegabytes)
{
    auto bytes = makeBytes({});
    const QByteArray megabyte(1024 * 1024, 'x');
    for (int i = 0; i < 40; ++i)
        bytes->rememberBytes(QStringLiteral("picture-%1").arg(i), megabyte);
    EXPECT_FALSE(bytes->cachedBytes(QStringLiteral("picture-0")));
    EXPECT_TRUE(bytes->cachedBytes(QStringLiteral("picture-39")));
    EXPECT_LE(AttachmentBytesLimits().fullImagesBudget, 32 * 1024 * 1024);
}

TEST_F(BytesManagerTest, ThumbnailsAndFullImagesAreKeptApart)
{
    const QString thumb = media(QStringLiteral("photo.png?id=7&thumb=1"));
    EXPECT_EQ(ChatAttachmentBytesManager::fullImageUrl(thumb),
              media(QStringLiteral("photo.png?id=7&inline=1")));
    const Bytes small = runTask(bytes->fetchBytes(*client, QStringLiteral("p7"), {thumb}));
    ASSERT_TRUE(small);
    // The thumbnail alone is never a full picture.
    EXPECT_FALSE(bytes->hasCachedFullImage(QStringLiteral("p7")));
    EXPECT_FALSE(runTask(bytes->loadCachedBytes(QStringLiteral("p7"))));

    QList<std::pair<qint64, qint64>> progress;
    const Bytes full = runTask(bytes->fetchFullImage(
        *client, {thumb},
        [&progress](qint64 r, qint64 t) {
            progress.append({r, t});
        },
        QStringLiteral("p7")));
    ASSERT_TRUE(full);
    EXPECT_NE(*full, *small);
    EXPECT_EQ(QImage::fromData(*full).width(), 640);
    EXPECT_EQ(queriesFor(QStringLiteral("photo.png")),
              (QStringList{QStringLiteral("id=7&thumb=1"), QStringLiteral("id=7&inline=1")}));
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last().first, full->size());
    EXPECT_EQ(bytes->cachedBytes(QStringLiteral("p7")), full);
    EXPECT_EQ(runTask(bytes->loadCachedBytes(QStringLiteral("p7"))), full);

    // The full copy on disk answers a new process, and a copy too short for the expected
    // size is not taken (nor kept in memory).
    bytes->waitForDiskWrites();
    auto fresh = makeBytes({});
    EXPECT_TRUE(fresh->hasCachedFullImage(QStringLiteral("p7")));
    EXPECT_EQ(runTask(fresh->loadCachedBytes(QStringLiteral("p7"))), full);
    fresh->storeFullImage(QStringLiteral("small"), QByteArray(71680, 'z'));
    EXPECT_TRUE(fresh->hasCachedFullImage(QStringLiteral("small"), 102400));
    EXPECT_FALSE(fresh->hasCachedFullImage(QStringLiteral("small"), 102401));
    EXPECT_FALSE(fresh->cachedBytes(QStringLiteral("small_full")));
    // Read back from the disk by the same rule.
    fresh->waitForDiskWrites();
    EXPECT_FALSE(runTask(fresh->loadCachedBytes(QStringLiteral("small"), 102401)));
    EXPECT_EQ(runTask(fresh->loadCachedBytes(QStringLiteral("small"), 102400)),
              QByteArray(71680, 'z'));
}

TEST_F(BytesManagerTest, FailuresAreDebugLinesWithoutTheQuery)
{
    LogFacility::instance().captureQtMessages();
    const QString failing = media(QStringLiteral("broken.png?thumb=1&fail=1&token=s3cr3t"));
    EXPECT_FALSE(runTask(bytes->fetchBytes(*client, QStringLiteral("broken"), {failing})));
    EXPECT_TRUE(
        log->contains(QStringLiteral("ChatAttachmentBytesManager: failed to fetch thumb image")));
    EXPECT_FALSE(log->contains(QStringLiteral("s3cr3t")));
    EXPECT_EQ(mediaAddressForLog(QStringLiteral("https://u:p@cdn.example/a/b.png?sig=1#x")),
              QStringLiteral("https://cdn.example/a/b.png"));
}

// The backend's token goes to the backend only, and a 401 from elsewhere refreshes nothing.
TEST_F(BytesManagerTest, OtherHostsGetNoTokenAndNoRefresh)
{
    dev::DevServer other;
    ASSERT_NE(other.listenLocal(0), 0);
    const int refreshes = AuthInterceptor::refreshCount();
    const QString own = media(QStringLiteral("own.png?thumb=1"));
    const QString foreign =
        other.baseAddress() + QStringLiteral("/media/attachments/x.png?thumb=1");
    const QString refused =
        other.baseAddress() + QStringLiteral("/media/attachments/y.png?status=401");
    ASSERT_TRUE(runTask(bytes->fetchBytes(*client, QStringLiteral("own"), {own})));
    ASSERT_TRUE(runTask(bytes->fetchBytes(*client, QStringLiteral("foreign"), {foreign})));
    EXPECT_FALSE(runTask(bytes->fetchFullImage(*client, {refused})));
    EXPECT_TRUE(server.requests().last().hasAuthorization);
    for (const auto &request : other.requests())
        EXPECT_FALSE(request.hasAuthorization) << request.path.toStdString();
    EXPECT_EQ(AuthInterceptor::refreshCount(), refreshes);
}

TEST_F(BytesManagerTest, ListenersHearTheirKeyAndMayLeaveWhileCalled)
{
    QList<QByteArray> heard;
    int second = -1;
    bytes->addListener(QStringLiteral("att"), [&](const QByteArray &b) {
        heard.append(b);
        bytes->removeListener(QStringLiteral("att"), second);
    });
    second = bytes->addListener(QStringLiteral("att"),
                                [&](const QByteArray &b) { heard.append(b + "!"); });
    bytes->storeBytes(QStringLiteral("att"), {QStringLiteral("alias")}, "one");
    bytes->storeBytes(QStringLiteral("att"), {}, "two");
    EXPECT_EQ(heard, (QList<QByteArray>{"one", "one!", "two"}));
    // A primary key of blanks is kept as it is but neither written to disk nor announced.
    bytes->storeBytes(QStringLiteral("  "), {}, "blank");
    EXPECT_FALSE(bytes->cachedBytes(QStringLiteral("  ")));
}

// Local files (sent or downloaded pictures) are read on the file pool, and a file larger
// than the held limit, a link, an empty or a missing file is never read at all.
TEST_F(BytesManagerTest, LocalFilesAreReadOffTheGuiThreadAndLargeOnesNever)
{
    const QString small = root.filePath(QStringLiteral("files/small.png"));
    writeFile(small, "picture");
    const QString empty = root.filePath(QStringLiteral("files/empty.png"));
    writeFile(empty, {});
    const QString large = root.filePath(QStringLiteral("files/large.png"));
    {
        QDir().mkpath(QFileInfo(large).absolutePath());
        QFile file(large);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Sparse: the size is there without the disk.
        ASSERT_TRUE(file.resize(ChatAttachmentBytesManager::kLargestHeldFile + 1));
    }
    const QString link = root.filePath(QStringLiteral("files/link.png"));
    ASSERT_TRUE(QFile::link(small, link));

    struct Row
    {
        const char *name;
        QString path;
        Bytes expected;
    };
    const QList<Row> rows = {
        {"small", small, QByteArray("picture")},
        {"empty", empty, std::nullopt},
        {"large", large, std::nullopt},
        {"link", link, std::nullopt},
        {"missing", root.filePath(QStringLiteral("files/none.png")), std::nullopt},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(runTask(ChatAttachmentBytesManager::readLocalFile(row.path)), row.expected)
            << row.name;
        const QString key = QStringLiteral("local-") + QLatin1String(row.name);
        EXPECT_EQ(runTask(bytes->storeFullImageFromFile(key, row.path, {row.path})),
                  row.expected.has_value())
            << row.name;
        EXPECT_EQ(bytes->cachedBytes(key), row.expected) << row.name;
        EXPECT_EQ(bytes->cachedBytes(row.path), row.expected) << row.name;
    }
}

// Forgetting a key never waits for the disk writer: the removal is queued behind the writes
// already started, and until it has run the copies read as absent.
TEST_F(BytesManagerTest, ForgettingQueuesTheRemovalBehindTheWrites)
{
    const QByteArray picture(256 * 1024, 'p');
    bytes->storeFullImage(QStringLiteral("f1"), picture);
    bytes->persistToDisk(QStringLiteral("f1"), picture);
    QStringList forgotten;
    QObject::connect(bytes.get(), &ChatAttachmentBytesManager::forgotten, bytes.get(),
                     [&](const QString &key) { forgotten.append(key); });
    bytes->forget(QStringLiteral("f1"));
    EXPECT_EQ(forgotten, QStringList{QStringLiteral("f1")});
    EXPECT_FALSE(bytes->hasCachedFullImage(QStringLiteral("f1")));
    EXPECT_FALSE(runTask(bytes->readDownloadedFile(QStringLiteral("f1"))));
    bytes->waitForDiskWrites();
    const QDir folder(cacheFolder() + QStringLiteral("/chat_attachments"));
    EXPECT_TRUE(folder.entryList(QDir::Files).isEmpty())
        << folder.entryList(QDir::Files).join(' ').toStdString();
    EXPECT_FALSE(bytes->hasCachedFullImage(QStringLiteral("f1")));

    // A copy written after the removal is seen again.
    bytes->persistToDisk(QStringLiteral("f1"), picture);
    bytes->waitForDiskWrites();
    EXPECT_EQ(runTask(bytes->readDownloadedFile(QStringLiteral("f1"))), picture);
}

// Starts a read of the key's disk copy that puts its answer in `into` when it ends.
QCoro::Task<> startDiskRead(ChatAttachmentBytesManager &manager, QString key,
                            std::optional<Bytes> *into)
{
    QCoro::Task<Bytes> task = manager.readDownloadedFile(key);
    *into = co_await std::move(task);
}

// A disk copy is read on the file pool: nothing is read while the pool is busy, a key
// forgotten while its copy is read is not brought back into memory, and a copy larger than
// any preview shows is never read.
TEST_F(BytesManagerTest, DiskCopiesAreReadOffTheGuiThread)
{
    const QByteArray picture(64 * 1024, 'q');
    bytes->persistToDisk(QStringLiteral("r1"), picture);
    bytes->waitForDiskWrites();
    std::optional<Bytes> read;
    {
        HeldPool held;
        startDiskRead(*bytes, QStringLiteral("r1"), &read);
        QCoreApplication::processEvents();
        EXPECT_FALSE(read) << "answered while the file pool was held";
        bytes->forget(QStringLiteral("r1"));
    }
    ASSERT_TRUE(waitUntil([&] { return read.has_value(); }));
    EXPECT_FALSE(*read);
    EXPECT_FALSE(bytes->cachedBytes(QStringLiteral("r1")));

    bytes->persistToDisk(QStringLiteral("r1"), picture);
    bytes->waitForDiskWrites();
    EXPECT_EQ(runTask(bytes->readDownloadedFile(QStringLiteral("r1"))), picture);
    EXPECT_EQ(bytes->cachedBytes(QStringLiteral("r1")), picture);

    const QString hugePath = *bytes->attachmentsDirectory() + QLatin1Char('/') +
                             ChatAttachmentBytesManager::diskFileName(QStringLiteral("huge"));
    {
        QFile file(hugePath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(ChatAttachmentBytesManager::kLargestDiskCopy + 1));
    }
    EXPECT_FALSE(runTask(bytes->readDownloadedFile(QStringLiteral("huge"))));
}

// A sign-out while one of the user's own files is read for a view: nothing of it is shown,
// held or written back into the cache folder the sign-out emptied.
TEST_F(BytesManagerTest, AnOwnFileReadDuringASignOutIsNotKept)
{
    const QString path = cacheFolder() + QStringLiteral("/own/picture.png");
    writeFile(path, QByteArray(4096, 'p'));
    const QString address = QUrl::fromLocalFile(path).toString();
    std::optional<Bytes> thumb;
    std::optional<Bytes> full;
    auto fetch = [&](bool whole, std::optional<Bytes> *into) -> QCoro::Task<> {
        QCoro::Task<Bytes> task =
            whole ? bytes->fetchFullImage(*client, {address}, {}, QStringLiteral("own-full"))
                  : bytes->fetchBytes(*client, QStringLiteral("own-thumb"), {address});
        *into = co_await std::move(task);
    };
    {
        HeldPool held;
        fetch(false, &thumb);
        fetch(true, &full);
        bytes->clearMemory();
    }
    ASSERT_TRUE(waitUntil([&] { return thumb.has_value() && full.has_value(); }));
    EXPECT_FALSE(*thumb);
    EXPECT_FALSE(*full);
    bytes->waitForDiskWrites();
    EXPECT_FALSE(bytes->cachedBytes(QStringLiteral("own-thumb")));
    EXPECT_FALSE(bytes->heldFullImage(QStringLiteral("own-full")));
    EXPECT_FALSE(
        QFileInfo::exists(*bytes->attachmentsDirectory() + QLatin1Char('/') +
                          ChatAttachmentBytesManager::diskFileName(QStringLiteral("own-thumb"))));
}

// A sign-out: the next user finds none of the last one's pictures in memory, not even one
// that a read still on its way would have put there.
TEST_F(BytesManagerTest, ClearingMemoryLeavesNothingForTheNextUser)
{
    bytes->rememberBytes(QStringLiteral("t1"), QByteArray("thumb"));
    bytes->storeFullImage(QStringLiteral("f1"), QByteArray(2048, 'f'));
    bytes->persistToDisk(QStringLiteral("r1"), QByteArray(8 * 1024, 'r'));
    bytes->waitForDiskWrites();
    std::optional<Bytes> read;
    {
        HeldPool held;
        startDiskRead(*bytes, QStringLiteral("r1"), &read);
        bytes->clearMemory();
    }
    ASSERT_TRUE(waitUntil([&] { return read.has_value(); }));
    for (const QString &key : {QStringLiteral("t1"), QStringLiteral("f1"), QStringLiteral("r1")})
        EXPECT_FALSE(bytes->cachedBytes(key)) << key.toStdString();
    EXPECT_FALSE(bytes->heldFullImage(QStringLiteral("f1")));
}

} // namespace
} // namespace vesk::test
