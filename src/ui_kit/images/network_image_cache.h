#pragma once

#include <QByteArray>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
class QNetworkDiskCache;

namespace vesk {

// The one file cache of network pictures and the connection they are downloaded over. Lives
// on the GUI thread; image providers reach it through queued calls. Downloads carry no
// credentials and no cookies (pictures may come from any host), follow only redirects that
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

    explicit NetworkImageCache(const QString &folder, QObject *parent = nullptr);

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
    // stored next starts a fresh index in the same folder.
    void forgetAll();

    // Whether the server said the address has no picture. On this object's thread.
    bool isMissing(const QUrl &address) const { return missing_.contains(address); }

signals:
    // The server said the address has no picture.
    void missing(const QUrl &address);

private:
    QByteArray cached(const QUrl &address) const;
    void store(const QUrl &address, const QByteArray &bytes);

    QNetworkAccessManager *network_;
    QNetworkDiskCache *disk_;
    QSet<QUrl> missing_;
};

} // namespace vesk
