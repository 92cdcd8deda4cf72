#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

class QNetworkAccessManager;

namespace vesk {

// The one file cache of network pictures and the connection they are downloaded over. Lives
// on the GUI thread; image providers reach it through queued calls. The GUI thread never
// touches the cache's files: reads, stores and removals run on the file pool one at a time, in
// the order they were asked for, and a downloaded picture is reduced there too. A body over
// `kLargestBody` is cut off as it arrives and answered as a failed download. Downloads carry
// no credentials and no cookies (pictures may come from any host), follow only redirects that
// stay on http(s) and never go from https to http. Raster pictures are stored at most
// `kLargestStoredSide` pixels on a side, so that the cache holds avatars, not photographs.
// An address the server answers "not found" (404, 410) for is an ordinary case (a person's
// removed picture): it is logged once, kept as missing for the session and never downloaded
// again, so that every view that paints it shows its letter without asking.
class NetworkImageCache : public QObject
{
    Q_OBJECT

public:
    static constexpr int kLargestStoredSide = 800;
    static constexpr qint64 kDefaultCacheBytes = 64 * 1024 * 1024;
    // The missing addresses kept; past it, more are asked for again (and found missing again).
    static constexpr qsizetype kMostMissing = 4096;
    // The largest picture downloaded: far above any avatar or logo, far below what a hostile
    // or mistaken address could send.
    static constexpr qint64 kLargestBody = 16 * 1024 * 1024;

    explicit NetworkImageCache(const QString &folder, QObject *parent = nullptr);
    ~NetworkImageCache() override;

    // Calls `done` on this object's thread with the picture's bytes (from the file cache, else
    // downloaded and stored), or with empty bytes when the address is not http(s) or the
    // download fails. `context` ends the call when it is destroyed first.
    void fetch(const QUrl &address, bool svg, QObject *context,
               std::function<void(const QByteArray &)> done);

    // The bytes kept for a downloaded raster: the picture itself when it fits, else a PNG
    // scaled down to fit `kLargestStoredSide`; empty when the bytes are no picture.
    static QByteArray reducedForStorage(const QByteArray &bytes);

    static bool isWebAddress(const QUrl &address);

    // Forgets the stored file of the address, so that its next fetch downloads it again.
    void remove(const QUrl &address);

    // Forgets every stored picture and every missing address, for a sign-out: the stored
    // files are the signed-out user's (whoever removes the folder deletes them); what is
    // stored next starts a fresh index in the same folder. Waits for a file being written,
    // never for the steps queued behind it: those, and the fetches already under way, store
    // nothing more and answer empty bytes.
    void forgetAll();

    // Whether the server said the address has no picture. On this object's thread.
    bool isMissing(const QUrl &address) const { return missing_.contains(address); }

signals:
    // The server said the address has no picture.
    void missing(const QUrl &address);

private:
    struct Files;

    QCoro::Task<> fetchStored(QUrl address, bool svg, QPointer<QObject> context, bool hadContext,
                              std::function<void(const QByteArray &)> done);
    void download(const QUrl &address, bool svg, const QPointer<QObject> &context, bool hadContext,
                  quint64 generation, std::function<void(const QByteArray &)> done);
    QCoro::Task<> keep(QUrl address, bool svg, QByteArray body, QPointer<QObject> context,
                       bool hadContext, quint64 generation,
                       std::function<void(const QByteArray &)> done);

    QNetworkAccessManager *network_;
    std::shared_ptr<Files> files_;
    QSet<QUrl> missing_;
};

} // namespace vesk
