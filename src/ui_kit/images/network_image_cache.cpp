/*
 * Answers a picture address with bytes, from disk when they are kept there, else from the network.
 * fetch() looks at the missing set, then at the disk cache, and only then downloads; the first two
 * answer before it returns, a download answers later from the reply's finished signal. The disk
 * cache is not handed to the network manager, so it holds only what store() puts there, after a
 * raster has been reduced.
 */
#include "network_image_cache.h"

#include "core/logging/app_logger.h"
#include "core/logging/log_redaction.h"
#include "core/network/network_thread_end.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <memory>

namespace vesk {

NetworkImageCache::NetworkImageCache(const QString &folder, QObject *parent)
    : QObject(parent), network_(new QNetworkAccessManager(this)), disk_(new QNetworkDiskCache(this))
{
    disk_->setCacheDirectory(folder);
    disk_->setMaximumCacheSize(kDefaultCacheBytes);
    network_->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    endNetworkThreadAtQuit(network_);
}

void NetworkImageCache::forgetAll()
{
    missing_.clear();
    // The folder is read before the delete, since the old cache object is the only holder of it
    // here.
    const QString folder = disk_->cacheDirectory();
    delete disk_;
    disk_ = new QNetworkDiskCache(this);
    disk_->setCacheDirectory(folder);
    disk_->setMaximumCacheSize(kDefaultCacheBytes);
}

bool NetworkImageCache::isWebAddress(const QUrl &address)
{
    // QUrl lower-cases the scheme when it parses, so exact comparisons are enough.
    const QString scheme = address.scheme();
    return address.isValid() && !address.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QByteArray NetworkImageCache::reducedForStorage(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    // QImageReader opens the buffer itself and takes the size from the header, before any pixels
    // are decoded; a format that gives no size counts as no picture.
    const QSize size = reader.size();
    if (!size.isValid())
        return {};
    if (size.width() <= kLargestStoredSide && size.height() <= kLargestStoredSide)
        return reader.canRead() ? bytes : QByteArray();
    // Set before read(), so that a decoder able to scale never builds the full picture. 4000 ×
    // 3000 becomes 800 × 600, and 400 × 1600 becomes 200 × 800.
    reader.setScaledSize(size.scaled(kLargestStoredSide, kLargestStoredSide, Qt::KeepAspectRatio));
    const QImage image = reader.read();
    if (image.isNull())
        return {};
    QByteArray reduced;
    QBuffer out(&reduced);
    out.open(QIODevice::WriteOnly);
    image.save(&out, "PNG");
    return reduced;
}

QByteArray NetworkImageCache::cached(const QUrl &address) const
{
    // data() gives the caller a device to delete, or null on a miss; a miss and an empty entry
    // both come back as empty bytes, which fetch() takes as not kept.
    std::unique_ptr<QIODevice> device(disk_->data(address));
    return device ? device->readAll() : QByteArray();
}

void NetworkImageCache::remove(const QUrl &address)
{
    disk_->remove(address);
}

void NetworkImageCache::store(const QUrl &address, const QByteArray &bytes)
{
    QNetworkCacheMetaData meta;
    meta.setUrl(address);
    meta.setSaveToDisk(true);
    // The cache owns this device, and insert() ends the entry, so it is not deleted here. Null
    // means the cache refuses the entry, which is then simply not kept.
    QIODevice *device = disk_->prepare(meta);
    if (!device)
        return;
    device->write(bytes);
    disk_->insert(device);
}

void NetworkImageCache::fetch(const QUrl &address, bool svg, QObject *context,
                              std::function<void(const QByteArray &)> done)
{
    // This answer and the cached one call `done` inside fetch() itself, so a caller must have its
    // own state ready before it calls.
    if (!isWebAddress(address) || missing_.contains(address)) {
        done({});
        return;
    }
    const QByteArray kept = cached(address);
    if (!kept.isEmpty()) {
        done(kept);
        return;
    }
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    QNetworkReply *reply = network_->get(request);
    const QPointer<QObject> guard(context);
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, address, svg, guard, hadContext = context != nullptr,
             done = std::move(done)] {
                reply->deleteLater();
                // An empty guard alone could mean that no context was given; hadContext tells that
                // apart from one destroyed since. Its destruction aborts the reply, which still
                // emits finished and ends here without calling `done`.
                if (hadContext && !guard)
                    return;
                // Without an HTTP response the attribute is empty and the status 0, so a broken
                // connection never marks an address as missing.
                const int status =
                    reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                // Two downloads of one address can be under way together; the contains() test lets
                // only the first log and signal it.
                if ((status == 404 || status == 410) && !missing_.contains(address) &&
                    missing_.size() < kMostMissing) {
                    missing_.insert(address);
                    AppLogger::instance()->info(
                        QStringLiteral("NetworkImageCache: no picture at %1 (HTTP %2); the "
                                       "letter is shown for it")
                            .arg(LogRedaction::maskUrl(address))
                            .arg(status));
                    emit missing(address);
                }
                // reply->url() is the address after redirects, so the end of the chain is tested
                // as the start was.
                if (reply->error() != QNetworkReply::NoError || status != 200 ||
                    !isWebAddress(reply->url())) {
                    done({});
                    return;
                }
                const QByteArray body = reply->readAll();
                const QByteArray bytes = svg ? body : reducedForStorage(body);
                if (!bytes.isEmpty())
                    store(address, bytes);
                done(bytes);
            });
    // A context that goes first takes its download with it.
    if (context)
        connect(context, &QObject::destroyed, reply, &QNetworkReply::abort);
}

} // namespace vesk
