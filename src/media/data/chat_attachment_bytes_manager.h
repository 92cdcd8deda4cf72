#pragma once

#include "ui_kit/images/data_image_cache.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QHash>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace vesk {

class ApiClient;
class ByteFetchFlight;
class TrustedLocalFiles;

// The memory bounds of the attachment byte cache: thumbnails and full-resolution pictures.
// Every byte here is held on top of the decoded pictures on screen, and what falls out is read
// back from the disk copy in milliseconds: a few rooms' thumbnails and the last few photographs
// opened are what is worth keeping.
struct AttachmentBytesLimits
{
    qsizetype bytesBudget = 32 * 1024 * 1024;
    qsizetype fullImagesBudget = 32 * 1024 * 1024;
};

// The one store of attachment and picture bytes that chat, mail and task views share (one per
// process, made by the composition root). Views ask it synchronously first and show what is
// known at once; otherwise it fetches once per key (a data address, a file this client made,
// or the network), keeps full-resolution pictures apart from thumbnails (a key with "_full"
// appended names the full-resolution copy), writes what it fetched to the cache folder and
// calls every listener of the key.
//
// Memory is bounded by bytes in both maps (least recently used first out), so a long
// conversation full of pictures cannot grow without limit. A disk copy is named by a hash of
// its key, so that two keys never share a file, and lives 7 days after its last use. The maps
// are guarded by a lock because the media image provider reads them from Qt Quick's loader
// threads; everything else runs on the GUI thread.
class ChatAttachmentBytesManager : public QObject
{
    Q_OBJECT

public:
    using Limits = AttachmentBytesLimits;
    using Listener = std::function<void(const QByteArray &)>;
    using Progress = std::function<void(qint64 received, qint64 total)>;

    static constexpr qint64 kDiskLifetimeMs = 7LL * 24 * 60 * 60 * 1000;
    // A full-resolution copy of an expected size up to this is accepted whatever its length.
    static constexpr qint64 kSmallImageBytes = 102400;
    static constexpr double kAcceptableShare = 0.7;
    static constexpr auto kFolderName = "chat_attachments";
    // The largest local file whose bytes are ever held in memory (a sent or downloaded
    // picture); a larger one is shown from its path and never read whole.
    static constexpr qint64 kLargestHeldFile = 16LL * 1024 * 1024;
    // The largest disk copy ever read back: what a picture preview can still show. A larger
    // copy is left alone (and fetched again when asked for).
    static constexpr qint64 kLargestDiskCopy = 48LL * 1024 * 1024;

    // `cacheFolder` is the client's cache folder (none: no disk copies); `localFiles` says
    // which local paths in addresses may be read; `cleanup` runs after each disk write (the
    // local cache's trimming).
    ChatAttachmentBytesManager(std::optional<QString> cacheFolder,
                               const TrustedLocalFiles *localFiles, Limits limits = {},
                               std::function<void()> cleanup = {}, QObject *parent = nullptr);
    ~ChatAttachmentBytesManager() override;

    // Memory only: the full-resolution map under the key, then under "<key>_full", then the
    // byte map. Safe from any thread.
    std::optional<QByteArray> cachedBytes(const QString &key);
    // Full-resolution bytes from memory only (under the key or "<key>_full"). Safe from any
    // thread.
    std::optional<QByteArray> heldFullImage(const QString &key);
    // Full-resolution bytes from memory, else from the disk copy (read on the file pool) when
    // it is acceptable for the expected size; never the thumbnail map.
    QCoro::Task<std::optional<QByteArray>> loadCachedBytes(QString key,
                                                           std::optional<qint64> expectedSize = {});
    // Whether an acceptable full-resolution copy is held (memory or disk). One in memory that
    // is too short for the expected size is dropped.
    bool hasCachedFullImage(const QString &key, std::optional<qint64> expectedSize = {});
    // The disk copy of the key, read on the file pool: touched when at most 7 days old and
    // deleted when older; none for a link or a copy larger than kLargestDiskCopy (or smaller
    // than `shortest`).
    QCoro::Task<std::optional<QByteArray>> readDownloadedFile(QString key, qint64 shortest = 1);

    void storeBytes(const QString &key, const QStringList &aliases, const QByteArray &bytes);
    void storeFullImage(const QString &key, const QByteArray &bytes,
                        const QStringList &aliases = {});
    void rememberBytes(const QString &key, const QByteArray &bytes);
    // Writes the bytes to the key's file in the background; failures are ignored.
    void persistToDisk(const QString &key, const QByteArray &bytes);
    // Drops what memory holds under the key (both maps), and nothing else: for bytes that a
    // view parked here for the image provider and no longer shows.
    void release(const QString &key);
    // Forgets everything held under the key and its full-resolution form, in memory and on
    // disk, and tells the views (`forgotten`).
    void forget(const QString &key);
    // Drops everything memory holds (a sign-out: the next user sees none of it); a disk read
    // on its way keeps its bytes out of memory too. The disk copies go with the cache folder.
    void clearMemory();
    // Grows with every clearMemory() (a sign-out): bytes read from a file for the user before
    // it grew are not stored.
    quint64 signOutCount() const { return signOuts_; }

    std::optional<QString> attachmentsDirectory() const;
    // The name of a key's disk copy: the SHA-256 of the key in hexadecimal.
    static QString diskFileName(const QString &key);

    // Listeners get the bytes stored under their key. The returned handle removes one.
    int addListener(const QString &key, Listener listener);
    void removeListener(const QString &key, int handle);
    void notifyWaiters(const QString &key, const QByteArray &bytes);

    // The bytes of an attachment picture: memory, disk, data address, a file this client
    // made, then the network (concurrent calls for one key share one request).
    QCoro::Task<std::optional<QByteArray>> fetchBytes(ApiClient &client, QString key,
                                                      QStringList urls);
    // The full-resolution picture of the addresses (their "thumb" forms are never fetched).
    QCoro::Task<std::optional<QByteArray>>
    fetchFullImage(ApiClient &client, QStringList urls, Progress onProgress = {}, QString key = {});
    // The address with its "thumb" query parameter removed and "inline=1" set.
    static QString fullImageUrl(const QString &url);

    // "data:image/…" or "data:…;base64,…".
    static bool isDataAddress(const QString &address);
    // The Base64 behind the last "," (the whole text when there is none).
    static std::optional<QByteArray> decodeDataAddress(const QString &address);

    // The bytes of a local file, read on the file pool; none for a missing file, a link, an
    // empty file or one larger than `limit`, which is never read at all.
    static QCoro::Task<std::optional<QByteArray>> readLocalFile(QString path,
                                                                qint64 limit = kLargestHeldFile);
    // A local picture's bytes as the key's full-resolution copy (storeFullImage with the
    // aliases), read off the GUI thread; false when nothing was read.
    QCoro::Task<bool> storeFullImageFromFile(QString key, QString path, QStringList aliases = {});

    // Blocks until the background disk writes started so far have finished.
    void waitForDiskWrites();

Q_SIGNALS:
    void forgotten(const QString &key);

private:
    static bool isRemote(const QString &address);
    QString diskPath(const QString &key) const;
    bool isBeingRemoved(const QString &path) const;
    std::optional<QByteArray> fromMaps(const QString &key);
    void putBytes(const QString &key, const QByteArray &bytes);
    void putFull(const QString &key, const QByteArray &bytes);
    // A file this client made, named by the address, read on the file pool.
    QCoro::Task<std::optional<QByteArray>> readTrustedFile(QString address, qint64 limit) const;
    QCoro::Task<std::optional<QByteArray>>
    shared(QHash<QString, std::shared_ptr<ByteFetchFlight>> &pending, QString pendingKey,
           std::function<QCoro::Task<std::optional<QByteArray>>()> run);
    QCoro::Task<std::optional<QByteArray>>
    fetchThumbnails(ApiClient &client, QString key, QStringList candidates, QStringList remote);
    QCoro::Task<std::optional<QByteArray>> fetchFull(ApiClient &client, QString key,
                                                     QStringList urls, QStringList remote,
                                                     Progress onProgress);

    std::optional<QString> cacheFolder_;
    const TrustedLocalFiles *localFiles_;
    std::function<void()> cleanup_;
    mutable QMutex mutex_;
    DataImageCache bytes_;
    DataImageCache full_;
    // Disk copies whose removal is queued behind the writer: read as absent meanwhile.
    QSet<QString> removing_;
    // Counts forget() calls: a disk read that one overtook leaves its bytes unused.
    quint64 forgets_ = 0;
    // Counts clearMemory() calls alone.
    quint64 signOuts_ = 0;
    std::map<QString, std::map<int, Listener>> listeners_;
    int nextListener_ = 0;
    QHash<QString, std::shared_ptr<ByteFetchFlight>> pending_;
    QHash<QString, std::shared_ptr<ByteFetchFlight>> pendingFull_;
    QThreadPool diskWriter_;
};

} // namespace vesk
