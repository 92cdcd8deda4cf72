/*
 * Holds attachment bytes under string keys in two budgeted memory stores and in hash-named files
 * of a cache folder. A fetch looks in memory, on disk and among local files, then in memory once
 * more, and goes to the network last, where callers with the same key share one run. Newly
 * obtained bytes are stored under the key and its alias addresses and handed to the listeners
 * registered there. Disk writes and removals queue on a one-thread pool, while reads run
 * elsewhere, so the coroutines compare the counters forgets_ and signOuts_ across their waits to
 * drop results that came too late.
 */
#include "chat_attachment_bytes_manager.h"

#include "byte_fetch_flight.h"
#include "core/network/api_client.h"
#include "core/storage/gui_thread_disk_guard.h"
#include "core/storage/off_thread.h"
#include "media_address_log.h"
#include "trusted_local_files.h"

#include <QCoro/QCoroSignal>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QPointer>
#include <QSaveFile>
#include <QUrl>
#include <QUrlQuery>

#include <cmath>
#include <functional>

namespace vesk {

namespace {

// Marks the full picture of a key: the file for "a_full" is separate from the one for "a", so a
// thumbnail and its full picture can both be on disk.
const QString kFullSuffix = QStringLiteral("_full");

// Keeps the order of the addresses, since the callers try them from first to last: " a ", "a" and
// "" give just "a".
QStringList distinctTrimmed(const QStringList &urls)
{
    QStringList result;
    for (const QString &url : urls) {
        const QString trimmed = url.trimmed();
        if (!trimmed.isEmpty() && !result.contains(trimmed))
            result.append(trimmed);
    }
    return result;
}

// An empty array counts as a miss, the same as no value.
bool nonEmpty(const std::optional<QByteArray> &bytes)
{
    return bytes && !bytes->isEmpty();
}

// A file measured to be within shortest..longest, read whole: none when it cannot be opened or
// has grown or shrunk out of the bounds since it was measured. `opened` runs on the open file.
std::optional<QByteArray> readWithin(const QString &path, qint64 shortest, qint64 longest,
                                     const std::function<void(QFile &)> &opened = {})
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // One byte past the bound is enough to notice growth without reading a huge file: with a
    // longest of 10, a file of 25 bytes yields 11 and is refused below.
    QByteArray all = file.read(longest + 1);
    GuiThreadDiskGuard::noteRead(path, all.size());
    // Runs before the length check, while the file is still open.
    if (opened)
        opened(file);
    if (all.isEmpty() || all.size() < shortest || all.size() > longest)
        return std::nullopt;
    return all;
}

// A disk copy of the cache folder, on the file pool: none for a link, a copy older than its
// lifetime (deleted then) or one whose length is outside shortest..longest; a copy read is
// kept for another lifetime.
std::optional<QByteArray> readDiskCopy(const QString &path, qint64 shortest, qint64 longest,
                                       qint64 lifetimeMs)
{
    const QFileInfo info(path);
    // isFile() follows links, so a link to a regular file has to be turned away by its own test.
    if (!info.isFile() || info.isSymLink())
        return std::nullopt;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The modification time serves as the time of last use, because a successful read renews it
    // below. A time in the future gives a negative age and counts as fresh.
    if (info.lastModified().toUTC().msecsTo(now) > lifetimeMs) {
        QFile::remove(path);
        return std::nullopt;
    }
    // A copy of the wrong length is refused but stays on disk, where a later write for the same
    // key replaces it.
    if (info.size() < shortest || info.size() > longest)
        return std::nullopt;
    return readWithin(path, shortest, longest, [now](QFile &file) {
        file.setFileTime(now, QFileDevice::FileModificationTime);
    });
}

} // namespace

// Without a cache folder the manager works from memory alone. The local files object is borrowed,
// may be null and must outlive the manager; the cleanup may be empty.
ChatAttachmentBytesManager::ChatAttachmentBytesManager(std::optional<QString> cacheFolder,
                                                       const TrustedLocalFiles *localFiles,
                                                       Limits limits, std::function<void()> cleanup,
                                                       QObject *parent)
    : QObject(parent), cacheFolder_(std::move(cacheFolder)), localFiles_(localFiles),
      cleanup_(std::move(cleanup)), bytes_(limits.bytesBudget), full_(limits.fullImagesBudget)
{
    // One writer keeps the writes of one key in the order they were started.
    diskWriter_.setMaxThreadCount(1);
}

ChatAttachmentBytesManager::~ChatAttachmentBytesManager()
{
    // Queued tasks use this object's mutex, removal set and cleanup, so they have to end before
    // the members are destroyed.
    diskWriter_.waitForDone();
}

bool ChatAttachmentBytesManager::isRemote(const QString &address)
{
    return address.startsWith(QLatin1String("http://")) ||
           address.startsWith(QLatin1String("https://"));
}

bool ChatAttachmentBytesManager::isDataAddress(const QString &address)
{
    // An image type is enough by itself; other types need the base64 marker. Being recognised here
    // does not mean that decoding succeeds, as the decoder accepts base64 alone.
    return address.startsWith(QLatin1String("data:image/")) ||
           (address.startsWith(QLatin1String("data:")) &&
            address.contains(QLatin1String(";base64,")));
}

std::optional<QByteArray> ChatAttachmentBytesManager::decodeDataAddress(const QString &address)
{
    // The payload is what follows the last comma, or the whole text when there is none:
    // "data:image/png;base64,QUJD" decodes to the three bytes "ABC".
    const qsizetype comma = address.lastIndexOf(QLatin1Char(','));
    const QString payload = comma < 0 ? address : address.mid(comma + 1);
    const auto decoded = QByteArray::fromBase64Encoding(payload.trimmed().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    // Decoding is strict, so one illegal character fails the whole address instead of being
    // skipped.
    if (decoded.decodingStatus != QByteArray::Base64DecodingStatus::Ok)
        return std::nullopt;
    return decoded.decoded;
}

QString ChatAttachmentBytesManager::diskFileName(const QString &key)
{
    // The hash gives 64 hex digits for any key, so slashes or great length in an address cannot
    // affect the path. The key has to be trimmed beforehand, or the same address would get two
    // names.
    return QString::fromLatin1(
        QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex());
}

std::optional<QString> ChatAttachmentBytesManager::attachmentsDirectory() const
{
    if (!cacheFolder_ || cacheFolder_->isEmpty())
        return std::nullopt;
    const QString folder = QDir(*cacheFolder_).filePath(QLatin1String(kFolderName));
    // Creates the folder on demand, which is why the writing side uses this method and lookups use
    // diskPath().
    if (!QDir().mkpath(folder))
        return std::nullopt;
    return folder;
}

QString ChatAttachmentBytesManager::diskPath(const QString &key) const
{
    // Has to build the same path as persistToDisk() or copies would not be found again. An empty
    // result means there is no disk cache, and callers test for it.
    if (!cacheFolder_ || cacheFolder_->isEmpty())
        return {};
    return QDir(QDir(*cacheFolder_).filePath(QLatin1String(kFolderName)))
        .filePath(diskFileName(key));
}

bool ChatAttachmentBytesManager::isBeingRemoved(const QString &path) const
{
    // The set holds paths whose removal is queued but not finished. Readers treat such a file as
    // gone although it may still be there. The lock is needed because the writer thread takes
    // paths out of the set.
    QMutexLocker lock(&mutex_);
    return removing_.contains(path);
}

std::optional<QByteArray> ChatAttachmentBytesManager::fromMaps(const QString &key)
{
    QMutexLocker lock(&mutex_);
    // The full picture wins, so a request for a thumbnail can be answered with the larger image.
    // An empty entry falls through to the next store.
    if (auto full = full_.get(key); nonEmpty(full))
        return full;
    if (auto bytes = bytes_.get(key); nonEmpty(bytes))
        return bytes;
    return std::nullopt;
}

void ChatAttachmentBytesManager::putBytes(const QString &key, const QByteArray &bytes)
{
    QMutexLocker lock(&mutex_);
    bytes_.put(key, bytes);
}

void ChatAttachmentBytesManager::putFull(const QString &key, const QByteArray &bytes)
{
    QMutexLocker lock(&mutex_);
    // Stored under both names, so lookups succeed with or without the suffix; whoever removes an
    // entry has to remove both.
    full_.put(key, bytes);
    full_.put(key + kFullSuffix, bytes);
}

// Memory lookup that touches no disk. Unlike fromMaps(), it returns an entry that is present but
// empty.
std::optional<QByteArray> ChatAttachmentBytesManager::cachedBytes(const QString &key)
{
    const QString k = key.trimmed();
    if (k.isEmpty())
        return std::nullopt;
    QMutexLocker lock(&mutex_);
    for (const QString &name : {k, k + kFullSuffix}) {
        if (auto full = full_.get(name))
            return full;
    }
    return bytes_.get(k);
}

bool ChatAttachmentBytesManager::hasCachedFullImage(const QString &key,
                                                    std::optional<qint64> expectedSize)
{
    const QString k = key.trimmed();
    if (k.isEmpty())
        return false;
    // With no announced size, or one up to kSmallImageBytes, any length passes. Above that the
    // copy must reach kAcceptableShare of the announced size, so that a cut-off download is not
    // taken for the picture.
    const auto acceptable = [expectedSize](qint64 length) {
        return !expectedSize || *expectedSize <= kSmallImageBytes ||
               double(length) >= kAcceptableShare * double(*expectedSize);
    };
    {
        // The lock ends with this block because isBeingRemoved() below takes the same mutex
        // itself.
        QMutexLocker lock(&mutex_);
        std::optional<QByteArray> held = full_.get(k);
        if (!nonEmpty(held))
            held = full_.get(k + kFullSuffix);
        if (nonEmpty(held)) {
            if (acceptable(held->size()))
                return true;
            // A copy that is too short is dropped under both names so that it is not served again.
            // The answer is then no, without a look at the disk.
            full_.remove(k);
            full_.remove(k + kFullSuffix);
            return false;
        }
    }
    const QString path = diskPath(k + kFullSuffix);
    if (path.isEmpty() || isBeingRemoved(path))
        return false;
    // Looks at the size alone and not at the age, so a copy past its lifetime can count here and
    // still be refused when it is read.
    const QFileInfo info(path);
    if (!info.isFile() || info.size() <= 0)
        return false;
    return acceptable(info.size());
}

// Searches the full picture store alone, so bytes kept merely as a thumbnail are not returned as
// the full picture.
std::optional<QByteArray> ChatAttachmentBytesManager::heldFullImage(const QString &key)
{
    const QString k = key.trimmed();
    if (k.isEmpty())
        return std::nullopt;
    QMutexLocker lock(&mutex_);
    for (const QString &name : {k, k + kFullSuffix}) {
        if (auto full = full_.get(name); nonEmpty(full))
            return full;
    }
    return std::nullopt;
}

// Finds the full picture in memory or on disk without any network. The announced size sets the
// shortest disk copy accepted, rounded up, which gives the same bound as hasCachedFullImage(). A
// picture already in memory is returned without that check.
QCoro::Task<std::optional<QByteArray>>
ChatAttachmentBytesManager::loadCachedBytes(QString key, std::optional<qint64> expectedSize)
{
    const QString k = key.trimmed();
    if (k.isEmpty())
        co_return std::nullopt;
    if (auto held = heldFullImage(k))
        co_return held;
    // A copy much shorter than the size its message announced is a cut-off download.
    const qint64 shortest = expectedSize && *expectedSize > kSmallImageBytes
                                ? qint64(std::ceil(kAcceptableShare * double(*expectedSize)))
                                : 1;
    const QPointer<ChatAttachmentBytesManager> self(this);
    QCoro::Task<std::optional<QByteArray>> reading = readDownloadedFile(k + kFullSuffix, shortest);
    std::optional<QByteArray> bytes = co_await std::move(reading);
    // The manager may have been destroyed during the wait, so the pointer is tested before any
    // member is used.
    if (!self || !nonEmpty(bytes))
        co_return std::nullopt;
    // The read has already put the bytes in the ordinary store under the suffixed name; this adds
    // them to the full picture store under both names.
    putFull(k, *bytes);
    co_return bytes;
}

// Reads the file named by exactly this key, so the caller adds the suffix when it wants the full
// picture. A hit is also kept in memory.
QCoro::Task<std::optional<QByteArray>>
ChatAttachmentBytesManager::readDownloadedFile(QString key, qint64 shortest)
{
    const QString k = key.trimmed();
    if (k.isEmpty())
        co_return std::nullopt;
    const QString path = diskPath(k);
    if (path.isEmpty() || isBeingRemoved(path))
        co_return std::nullopt;
    const QPointer<ChatAttachmentBytesManager> self(this);
    // Taken before the wait and compared after it. The counter is shared by all keys, so
    // forgetting any key meanwhile turns this read into a miss.
    const quint64 forgets = forgets_;
    // Captures values and not the manager, so the task can finish on its pool even when the
    // manager is gone.
    auto read = [path, shortest] {
        return readDiskCopy(path, shortest, kLargestDiskCopy, kDiskLifetimeMs);
    };
    QCoro::Task<std::optional<QByteArray>> reading = runOffThread(std::move(read));
    std::optional<QByteArray> bytes = co_await std::move(reading);
    // What was forgotten while it was read is not brought back.
    if (!self || forgets_ != forgets || !nonEmpty(bytes))
        co_return std::nullopt;
    putBytes(k, *bytes);
    co_return bytes;
}

// The bytes go to disk once, under the key, while the aliases get memory entries: key "m" with
// aliases "a" and "b" makes three entries and one file. With an empty key nothing is written to
// disk. Names are used as given, so callers pass them trimmed.
void ChatAttachmentBytesManager::storeBytes(const QString &key, const QStringList &aliases,
                                            const QByteArray &bytes)
{
    if (!key.isEmpty()) {
        putBytes(key, bytes);
        persistToDisk(key, bytes);
        // Listeners are told after putBytes() has released the lock, so they may call back into
        // the manager.
        notifyWaiters(key, bytes);
    }
    for (const QString &alias : aliases) {
        if (alias.isEmpty())
            continue;
        putBytes(alias, bytes);
        notifyWaiters(alias, bytes);
    }
}

// Puts the picture in both memory stores, so thumbnail lookups find it too, and writes a single
// file under the suffixed key. Blank names are skipped, and empty bytes are not stored at all.
void ChatAttachmentBytesManager::storeFullImage(const QString &key, const QByteArray &bytes,
                                                const QStringList &aliases)
{
    if (bytes.isEmpty())
        return;
    const QString k = key.trimmed();
    if (!k.isEmpty()) {
        putFull(k, bytes);
        putBytes(k, bytes);
        persistToDisk(k + kFullSuffix, bytes);
        notifyWaiters(k, bytes);
    }
    for (const QString &alias : aliases) {
        const QString a = alias.trimmed();
        if (a.isEmpty())
            continue;
        putFull(a, bytes);
        putBytes(a, bytes);
        notifyWaiters(a, bytes);
    }
    // Without a key the first alias names the file, so a later load by that address finds it. If
    // that alias is blank no file is written, even when later ones are not.
    if (k.isEmpty() && !aliases.isEmpty()) {
        const QString first = aliases.first().trimmed();
        if (!first.isEmpty())
            persistToDisk(first + kFullSuffix, bytes);
    }
}

// Memory and listeners only: bytes handed in here are not written to disk.
void ChatAttachmentBytesManager::rememberBytes(const QString &key, const QByteArray &bytes)
{
    const QString k = key.trimmed();
    if (k.isEmpty())
        return;
    putBytes(k, bytes);
    notifyWaiters(k, bytes);
}

// Returns before the file is written, and failures are not reported to the caller. The memory
// entry does not depend on the write.
void ChatAttachmentBytesManager::persistToDisk(const QString &key, const QByteArray &bytes)
{
    if (key.trimmed().isEmpty() || bytes.isEmpty())
        return;
    const std::optional<QString> folder = attachmentsDirectory();
    if (!folder)
        return;
    const QString path = QDir(*folder).filePath(diskFileName(key.trimmed()));
    // The task holds its own copy of the path and the bytes, so an eviction from memory does not
    // disturb it.
    diskWriter_.start([this, path, bytes] {
        // Never written through a link planted in the cache folder.
        if (QFileInfo(path).isSymLink())
            return;
        // QSaveFile writes to a temporary file and replaces the target on commit, so a reader does
        // not meet half a copy. A short write returns before the commit and leaves an earlier copy
        // as it was.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            return;
        // Runs on the manager's thread, not on the writer's, and only after a file was really
        // written.
        if (cleanup_)
            QMetaObject::invokeMethod(this, cleanup_, Qt::QueuedConnection);
    });
}

// For files outside the cache: no lifetime applies, and the file is neither deleted nor given a
// new time. One larger than the limit is refused, not cut.
QCoro::Task<std::optional<QByteArray>> ChatAttachmentBytesManager::readLocalFile(QString path,
                                                                                 qint64 limit)
{
    // Named first: GCC 12 mishandles temporaries that live across a co_await.
    QCoro::Task<std::optional<QByteArray>> reading =
        runOffThread([path, limit]() -> std::optional<QByteArray> {
            const QFileInfo info(path);
            if (path.isEmpty() || !info.isFile() || info.isSymLink() || info.size() <= 0 ||
                info.size() > limit)
                return std::nullopt;
            // The bounds are applied again during the read, as the file may have changed since it
            // was measured.
            return readWithin(path, 1, limit);
        });
    std::optional<QByteArray> bytes = co_await std::move(reading);
    co_return bytes;
}

QCoro::Task<bool> ChatAttachmentBytesManager::storeFullImageFromFile(QString key, QString path,
                                                                     QStringList aliases)
{
    const QPointer<ChatAttachmentBytesManager> self(this);
    // Compares sign-outs and not forgets, so forgetting some other key during the read does not
    // discard this file.
    const quint64 signOutsAtStart = signOuts_;
    QCoro::Task<std::optional<QByteArray>> reading = readLocalFile(path);
    const std::optional<QByteArray> bytes = co_await std::move(reading);
    // Downloaded for a user who signed out meanwhile: kept nowhere.
    if (!self || !bytes || signOuts_ != signOutsAtStart)
        co_return false;
    storeFullImage(key, *bytes, aliases);
    // True means the bytes were read and handed over; the disk write may still be queued.
    co_return true;
}

void ChatAttachmentBytesManager::waitForDiskWrites()
{
    // Blocks the calling thread until the queued writes and removals have both run.
    diskWriter_.waitForDone();
}

// Frees memory alone. The disk copy stays, and as forgets_ is untouched, a read or fetch already
// running can fill the entry again.
void ChatAttachmentBytesManager::release(const QString &key)
{
    const QString k = key.trimmed();
    if (k.isEmpty())
        return;
    QMutexLocker lock(&mutex_);
    for (const QString &name : {k, k + kFullSuffix}) {
        bytes_.remove(name);
        full_.remove(name);
    }
}

void ChatAttachmentBytesManager::clearMemory()
{
    {
        QMutexLocker lock(&mutex_);
        bytes_.clear();
        full_.clear();
    }
    // The first counter keeps late reads and downloads out of memory; the second also makes
    // fetches of local files end without a result. Disk copies are left in place.
    ++forgets_;
    ++signOuts_;
}

// Drops a key from memory and disk, in its plain and its full form. Entries under alias addresses
// are other keys and stay.
void ChatAttachmentBytesManager::forget(const QString &key)
{
    const QString k = key.trimmed();
    if (k.isEmpty())
        return;
    release(k);
    // Raised right after the release, so that a read or download now in progress does not bring
    // the bytes back.
    ++forgets_;
    // Queued behind the writes already started (the writer runs one task at a time), so a
    // copy still being written is removed once it is there, and the GUI thread never waits.
    QStringList paths;
    for (const QString &name : {k, k + kFullSuffix}) {
        const QString path = diskPath(name);
        if (!path.isEmpty())
            paths.append(path);
    }
    if (!paths.isEmpty()) {
        {
            // The paths are marked before the task is queued. The other way round, the task could
            // finish first and clear nothing, and the mark set afterwards would hide later copies
            // of the key.
            QMutexLocker lock(&mutex_);
            for (const QString &path : std::as_const(paths))
                removing_.insert(path);
        }
        diskWriter_.start([this, paths] {
            for (const QString &path : paths)
                QFile::remove(path);
            // Unmarked once the files are gone. A write queued after this task therefore creates a
            // copy that can be read again.
            QMutexLocker lock(&mutex_);
            for (const QString &path : paths)
                removing_.remove(path);
        });
    }
    // Sent with the trimmed key and without the lock held. The file may still exist at this point,
    // but lookups already refuse it through the removal set.
    emit forgotten(k);
}

// Returns a handle for removeListener(), or -1 for a blank key or an empty listener. The listener
// table is not guarded by mutex_, so adding, removing and notifying belong on one thread.
int ChatAttachmentBytesManager::addListener(const QString &key, Listener listener)
{
    const QString k = key.trimmed();
    if (k.isEmpty() || !listener)
        return -1;
    const int handle = nextListener_++;
    listeners_[k].emplace(handle, std::move(listener));
    return handle;
}

void ChatAttachmentBytesManager::removeListener(const QString &key, int handle)
{
    const auto it = listeners_.find(key.trimmed());
    if (it == listeners_.end())
        return;
    // An unknown handle, such as -1, changes nothing. The key's entry goes with its last listener
    // so that the table does not collect empty ones.
    it->second.erase(handle);
    if (it->second.empty())
        listeners_.erase(it);
}

void ChatAttachmentBytesManager::notifyWaiters(const QString &key, const QByteArray &bytes)
{
    const auto it = listeners_.find(key);
    if (it == listeners_.end())
        return;
    // A listener may remove itself (or others) while it runs.
    const std::map<int, Listener> listeners = it->second;
    // Called in order of registration, since handles count up and the map is sorted. Because this
    // is a copy, a listener removed during the round is still called in it.
    for (const auto &[handle, listener] : listeners) {
        // An exception from one listener is swallowed so that the others still get the bytes and
        // the store operation carries on.
        try {
            listener(bytes);
        } catch (...) {
        }
    }
}

QCoro::Task<std::optional<QByteArray>>
ChatAttachmentBytesManager::readTrustedFile(QString address, qint64 limit) const
{
    if (!localFiles_)
        co_return std::nullopt;
    // The address is turned into a path before anything is opened; without a path the disk is not
    // touched.
    const std::optional<QString> path = localFiles_->trustedPath(address);
    if (!path)
        co_return std::nullopt;
    QCoro::Task<std::optional<QByteArray>> reading = readLocalFile(*path, limit);
    std::optional<QByteArray> bytes = co_await std::move(reading);
    co_return bytes;
}

// Lets one run serve all callers that arrive with the same key while it is under way. The first
// caller executes its function; later ones wait for the outcome and their own function is not
// called. Bytes, a missing result and an exception are all passed on alike.
QCoro::Task<std::optional<QByteArray>>
ChatAttachmentBytesManager::shared(QHash<QString, std::shared_ptr<ByteFetchFlight>> &pending,
                                   QString pendingKey,
                                   std::function<QCoro::Task<std::optional<QByteArray>>()> run)
{
    if (const std::shared_ptr<ByteFetchFlight> running = pending.value(pendingKey)) {
        // The signal fires once, so waiting on a flight that is already done would not end.
        if (!running->done)
            co_await qCoro(running.get(), &ByteFetchFlight::finished);
        if (running->failure)
            std::rethrow_exception(running->failure);
        // A copy: QCoro moves a member named in co_return, which would empty it for the
        // other waiters.
        std::optional<QByteArray> shared = running->result;
        co_return shared;
    }
    const auto flight = std::make_shared<ByteFetchFlight>();
    // Entered before the run starts, so a caller arriving at its first suspension finds it. The
    // shared pointer keeps the flight alive for the waiters after it leaves the table.
    pending.insert(pendingKey, flight);
    try {
        QCoro::Task<std::optional<QByteArray>> running = run();
        std::optional<QByteArray> result = co_await std::move(running);
        flight->result = result;
    } catch (...) {
        // Held back so that the bookkeeping below still happens; otherwise the key would stay
        // pending and its waiters would not wake.
        flight->failure = std::current_exception();
    }
    // The order matters: the result is set and the entry removed before the signal. A waiter that
    // resumes and asks again then starts a new run instead of joining the finished one.
    flight->done = true;
    // Removes the entry only while it is still this flight's own.
    if (pending.value(pendingKey) == flight)
        pending.remove(pendingKey);
    emit flight->finished();
    if (flight->failure)
        std::rethrow_exception(flight->failure);
    std::optional<QByteArray> own = flight->result;
    co_return own;
}

// Finds any usable picture for a key, a thumbnail or the full one. The client is held by reference
// and must live until the task ends.
QCoro::Task<std::optional<QByteArray>>
ChatAttachmentBytesManager::fetchBytes(ApiClient &client, QString key, QStringList urls)
{
    // A sign-out while this runs forgets the user: what is read for them afterwards is kept
    // nowhere.
    const quint64 signOutsAtStart = signOuts_;
    key = key.trimmed();
    const QStringList candidates = distinctTrimmed(urls);
    // Memory under the key, then under any of its addresses.
    const auto held = [this, &key, &candidates]() -> std::optional<QByteArray> {
        if (!key.isEmpty())
            if (auto bytes = fromMaps(key))
                return bytes;
        for (const QString &candidate : candidates)
            if (auto bytes = fromMaps(candidate))
                return bytes;
        return std::nullopt;
    };
    if (auto bytes = held())
        co_return bytes;
    // The disk copies and the client's own files are read on the file pool; the manager is
    // the process's, but is looked for after each read all the same.
    const QPointer<ChatAttachmentBytesManager> self(this);
    // A hit under the key is copied to memory under the addresses too, so a later request by
    // address alone needs no disk. Listeners are not told on this path.
    if (!key.isEmpty()) {
        QCoro::Task<std::optional<QByteArray>> reading = readDownloadedFile(key);
        std::optional<QByteArray> disk = co_await std::move(reading);
        if (!self)
            co_return std::nullopt;
        if (nonEmpty(disk)) {
            for (const QString &candidate : candidates)
                putBytes(candidate, *disk);
            co_return disk;
        }
    }
    // An address has its own file if it once served as a key. The read has already put the bytes
    // in memory under that address, so just the key is added.
    for (const QString &candidate : candidates) {
        QCoro::Task<std::optional<QByteArray>> reading = readDownloadedFile(candidate);
        std::optional<QByteArray> disk = co_await std::move(reading);
        if (!self)
            co_return std::nullopt;
        if (nonEmpty(disk)) {
            if (!key.isEmpty())
                putBytes(key, *disk);
            co_return disk;
        }
    }
    for (const QString &candidate : candidates) {
        // A data address carries its bytes, so nothing is read from disk or network. One that does
        // not decode goes on to the local file lookup and is later left out as not remote.
        if (isDataAddress(candidate)) {
            if (auto decoded = decodeDataAddress(candidate); nonEmpty(decoded)) {
                storeBytes(key, candidates, *decoded);
                co_return decoded;
            }
        }
        QCoro::Task<std::optional<QByteArray>> reading =
            readTrustedFile(candidate, kLargestHeldFile);
        std::optional<QByteArray> local = co_await std::move(reading);
        if (!self)
            co_return std::nullopt;
        if (local) {
            // Read for a user who signed out meanwhile: shown to nobody, kept nowhere.
            if (signOuts_ != signOutsAtStart)
                co_return std::nullopt;
            storeBytes(key, candidates, *local);
            co_return local;
        }
    }
    // A fetch of the same key that ended while the disk was read has left its bytes here.
    if (auto bytes = held())
        co_return bytes;
    QStringList remote;
    for (const QString &candidate : candidates)
        if (isRemote(candidate))
            remote.append(candidate);
    if (remote.isEmpty())
        co_return std::nullopt;
    // Without a key, callers share a run when their first remote address is the same.
    const QString pendingKey = key.isEmpty() ? remote.first() : key;
    // Named first: GCC 12 mishandles temporaries that live across a co_await.
    std::function<QCoro::Task<std::optional<QByteArray>>()> run = [this, &client, key, candidates,
                                                                   remote] {
        // The lists are captured by value because the run outlasts this statement; the client is
        // captured by reference.
        return fetchThumbnails(client, key, candidates, remote);
    };
    // Thumbnails and full pictures have separate pending tables, so a full request does not join a
    // thumbnail's run for the same key.
    std::optional<QByteArray> result = co_await shared(pending_, pendingKey, std::move(run));
    co_return result;
}

QCoro::Task<std::optional<QByteArray>>
ChatAttachmentBytesManager::fetchThumbnails(ApiClient &client, QString key, QStringList candidates,
                                            QStringList remote)
{
    // Tries the addresses in turn: an empty body or a standard exception leads to the next, and
    // the first body with bytes ends the search. When all fail the result is empty, not an
    // exception.
    for (const QString &url : remote) {
        try {
            ApiRequest request = ApiRequest::get(url);
            request.responseKind = ResponseKind::Bytes;
            request.setHeader("Accept", "image/*,*/*");
            // Taken anew for each request, so a forget during a failed attempt does not keep the
            // next address's bytes out of the cache.
            const quint64 forgets = forgets_;
            const ApiResponse response = co_await client.send(request);
            if (response.body.isEmpty())
                continue;
            // Memory emptied meanwhile (a sign-out) keeps what arrives late out of it.
            if (forgets_ == forgets)
                storeBytes(key, candidates, response.body);
            // The caller gets the bytes even when they were not stored.
            co_return response.body;
        } catch (const std::exception &error) {
            qDebug().noquote()
                << QStringLiteral("ChatAttachmentBytesManager: failed to fetch thumb image %1: %2")
                       .arg(mediaAddressForLog(url), QString::fromUtf8(error.what()));
        }
    }
    co_return std::nullopt;
}

// Turns a thumbnail address into that of the full picture by dropping "thumb" and setting "inline"
// to 1. The query "thumb=1&inline=0&x=2" becomes "inline=1&x=2", and "thumb=1&x=2" becomes
// "x=2&inline=1". An address without "thumb", or one that does not parse, comes back trimmed but
// otherwise unchanged.
QString ChatAttachmentBytesManager::fullImageUrl(const QString &url)
{
    const QString trimmed = url.trimmed();
    if (trimmed.isEmpty())
        return trimmed;
    QUrl parsed(trimmed);
    if (!parsed.isValid())
        return trimmed;
    const QUrlQuery query(parsed);
    if (!query.hasQueryItem(QStringLiteral("thumb")))
        return trimmed;
    QList<QPair<QString, QString>> items;
    bool inlineSet = false;
    // Items are read and written back in encoded form, so an escaped character in a value is not
    // decoded into a separator on the way.
    for (const auto &item : query.queryItems(QUrl::FullyEncoded)) {
        if (item.first == QLatin1String("thumb"))
            continue;
        if (item.first == QLatin1String("inline")) {
            // Repeated "inline" items shrink to the first one's place.
            if (inlineSet)
                continue;
            items.append({item.first, QStringLiteral("1")});
            inlineSet = true;
            continue;
        }
        items.append(item);
    }
    if (!inlineSet)
        items.append({QStringLiteral("inline"), QStringLiteral("1")});
    QUrlQuery rebuilt;
    rebuilt.setQueryItems(items);
    parsed.setQuery(rebuilt.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return parsed.toString(QUrl::FullyEncoded);
}

// Like fetchBytes(), but thumbnails held in memory or on disk do not count as an answer. Pictures
// found are stored as full images under the key and the given addresses.
QCoro::Task<std::optional<QByteArray>>
ChatAttachmentBytesManager::fetchFullImage(ApiClient &client, QStringList urls, Progress onProgress,
                                           QString key)
{
    const quint64 signOutsAtStart = signOuts_;
    key = key.trimmed();
    const QPointer<ChatAttachmentBytesManager> self(this);
    if (!key.isEmpty()) {
        // Covers memory and the disk copy under the key; without a key both are skipped.
        QCoro::Task<std::optional<QByteArray>> loading = loadCachedBytes(key);
        std::optional<QByteArray> held = co_await std::move(loading);
        if (!self)
            co_return std::nullopt;
        if (nonEmpty(held))
            co_return held;
    }
    for (const QString &url : urls) {
        const QString trimmed = url.trimmed();
        if (trimmed.isEmpty())
            continue;
        // The limit here is the one for disk copies, not the one fetchBytes() uses for local
        // files.
        QCoro::Task<std::optional<QByteArray>> reading = readTrustedFile(trimmed, kLargestDiskCopy);
        std::optional<QByteArray> local = co_await std::move(reading);
        if (!self)
            co_return std::nullopt;
        if (local) {
            // Read for a user who signed out meanwhile: shown to nobody, kept nowhere.
            if (signOuts_ != signOutsAtStart)
                co_return std::nullopt;
            storeFullImage(key, *local, urls);
            co_return local;
        }
    }
    // A fetch of the same key that ended while the disk was read has left its bytes here.
    if (!key.isEmpty()) {
        if (auto held = heldFullImage(key))
            co_return held;
    }
    QStringList remote;
    for (const QString &url : urls) {
        const QString trimmed = url.trimmed();
        if (!isRemote(trimmed))
            continue;
        // An address with "thumb=1" adds its rewritten form alone. One without "thumb" is
        // unchanged by the rewrite and is added once.
        const QString full = fullImageUrl(trimmed);
        if (!remote.contains(full))
            remote.append(full);
        // A thumbnail's own address is never taken for the full picture.
        if (full != trimmed && !trimmed.contains(QLatin1String("thumb=")) &&
            !remote.contains(trimmed))
            remote.append(trimmed);
    }
    if (remote.isEmpty())
        co_return std::nullopt;
    const QString pendingKey = key.isEmpty() ? remote.first() : key;
    // The progress callback belongs to the caller that starts the run. One that joins a running
    // fetch gets the result but no progress calls.
    std::function<QCoro::Task<std::optional<QByteArray>>()> run = [this, &client, key, urls, remote,
                                                                   onProgress] {
        return fetchFull(client, key, urls, remote, onProgress);
    };
    std::optional<QByteArray> result = co_await shared(pendingFull_, pendingKey, std::move(run));
    co_return result;
}

QCoro::Task<std::optional<QByteArray>>
ChatAttachmentBytesManager::fetchFull(ApiClient &client, QString key, QStringList urls,
                                      QStringList remote, Progress onProgress)
{
    // The same fallback from address to address as in fetchThumbnails(), except that the result is
    // stored as a full image.
    for (const QString &url : remote) {
        try {
            ApiRequest request = ApiRequest::get(url);
            request.responseKind = ResponseKind::Bytes;
            request.setHeader("Accept", "image/*,*/*");
            // Passed to each request in turn, so progress can start over when an address fails and
            // the next is tried.
            request.onReceiveProgress = onProgress;
            const quint64 forgets = forgets_;
            const ApiResponse response = co_await client.send(request);
            if (response.body.isEmpty())
                continue;
            // A forget or a sign-out during the download leaves the picture out of memory and
            // disk, yet the caller still receives it.
            if (forgets_ == forgets)
                storeFullImage(key, response.body, urls);
            co_return response.body;
        } catch (const std::exception &error) {
            qDebug().noquote()
                << QStringLiteral(
                       "ChatAttachmentBytesManager: failed to fetch high-res image from %1: %2")
                       .arg(mediaAddressForLog(url), QString::fromUtf8(error.what()));
        }
    }
    co_return std::nullopt;
}

} // namespace vesk
