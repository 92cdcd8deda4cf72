#include "network_image_cache.h"

#include "core/logging/app_logger.h"
#include "core/logging/log_redaction.h"
#include "core/network/network_thread_end.h"
#include "core/storage/off_thread.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>
#include <atomic>
#include <deque>
#include <exception>
#include <memory>
#include <type_traits>

namespace vesk {

// The file cache's index and files. QNetworkDiskCache is not thread-safe, and its reads and
// writes are disk work the GUI thread must not wait on: every step that touches it runs on
// the file pool, one after the other in the order they were asked for (a removal before the
// read of the same address that follows it), under `diskLock`. A sign-out takes the lock to
// move the generation on, so that nothing queued before it lands in the folder afterwards.
struct NetworkImageCache::Files : std::enable_shared_from_this<Files>
{
    explicit Files(QString folder) : folder(std::move(folder)) {}

    // Runs `step` on the file pool after the steps queued before it; the future holds its
    // answer.
    template <typename Step> auto queue(Step step) -> QFuture<std::invoke_result_t<Step>>
    {
        using Result = std::invoke_result_t<Step>;
        auto promise = std::make_shared<QPromise<Result>>();
        QFuture<Result> future = promise->future();
        promise->start();
        post([promise, step = std::move(step)]() mutable {
            try {
                if constexpr (std::is_void_v<Result>)
                    step();
                else
                    promise->addResult(step());
            } catch (...) {
                promise->setException(std::current_exception());
            }
            promise->finish();
        });
        return future;
    }

    // The index, made on first use (making it lays out its folders). Under `diskLock`.
    QNetworkDiskCache &disk()
    {
        if (!index) {
            index = std::make_unique<QNetworkDiskCache>();
            index->setCacheDirectory(folder);
            index->setMaximumCacheSize(kDefaultCacheBytes);
        }
        return *index;
    }

    QByteArray read(const QUrl &address, quint64 asked)
    {
        QMutexLocker locker(&diskLock);
        if (asked != generation)
            return {};
        std::unique_ptr<QIODevice> device(disk().data(address));
        return device ? device->readAll() : QByteArray();
    }

    void store(const QUrl &address, const QByteArray &bytes, quint64 asked)
    {
        QMutexLocker locker(&diskLock);
        if (asked != generation)
            return;
        QNetworkCacheMetaData meta;
        meta.setUrl(address);
        meta.setSaveToDisk(true);
        QIODevice *device = disk().prepare(meta);
        if (!device)
            return;
        device->write(bytes);
        disk().insert(device);
    }

    void remove(const QUrl &address, quint64 asked)
    {
        QMutexLocker locker(&diskLock);
        if (asked == generation)
            disk().remove(address);
    }

    // Drops the index; what is queued behind finds the generation moved on.
    void forget()
    {
        QMutexLocker locker(&diskLock);
        ++generation;
        index.reset();
    }

    const QString folder;
    QMutex diskLock;
    std::unique_ptr<QNetworkDiskCache> index;
    // Moved on by a sign-out; written under `diskLock` on the cache's thread only, so that
    // thread reads it without the lock.
    std::atomic<quint64> generation = 0;

private:
    void post(std::function<void()> step)
    {
        {
            QMutexLocker locker(&queueLock);
            steps.push_back(std::move(step));
            if (draining)
                return;
            draining = true;
        }
        fileWorkPool().start([files = shared_from_this()] { files->drain(); });
    }

    void drain()
    {
        for (;;) {
            std::function<void()> step;
            {
                QMutexLocker locker(&queueLock);
                if (steps.empty()) {
                    draining = false;
                    return;
                }
                step = std::move(steps.front());
                steps.pop_front();
            }
            step();
        }
    }

    QMutex queueLock;
    std::deque<std::function<void()>> steps;
    bool draining = false;
};

NetworkImageCache::NetworkImageCache(const QString &folder, QObject *parent)
    : QObject(parent), network_(new QNetworkAccessManager(this)),
      files_(std::make_shared<Files>(folder))
{
    network_->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    endNetworkThreadAtQuit(network_);
}

NetworkImageCache::~NetworkImageCache() = default;

void NetworkImageCache::forgetAll()
{
    missing_.clear();
    files_->forget();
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

void NetworkImageCache::remove(const QUrl &address)
{
    files_->queue([files = files_, address, asked = files_->generation.load()] {
        files->remove(address, asked);
    });
}

void NetworkImageCache::fetch(const QUrl &address, bool svg, QObject *context,
                              std::function<void(const QByteArray &)> done)
{
    if (!isWebAddress(address) || missing_.contains(address)) {
        done({});
        return;
    }
    fetchStored(address, svg, QPointer<QObject>(context), context != nullptr, std::move(done));
}

QCoro::Task<> NetworkImageCache::fetchStored(QUrl address, bool svg, QPointer<QObject> context,
                                             bool hadContext,
                                             std::function<void(const QByteArray &)> done)
{
    const QPointer<NetworkImageCache> self(this);
    const quint64 generation = files_->generation;
    QFuture<QByteArray> reading = files_->queue(
        [files = files_, address, generation] { return files->read(address, generation); });
    const QByteArray kept = co_await reading;
    if (!self || (hadContext && !context))
        co_return;
    if (generation != files_->generation) {
        done({});
        co_return;
    }
    if (!kept.isEmpty()) {
        done(kept);
        co_return;
    }
    download(address, svg, context, hadContext, generation, std::move(done));
}

void NetworkImageCache::download(const QUrl &address, bool svg, const QPointer<QObject> &context,
                                 bool hadContext, quint64 generation,
                                 std::function<void(const QByteArray &)> done)
{
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    QNetworkReply *reply = network_->get(request);
    // A body past the limit is cut off as soon as it is known to be (its announced length, else
    // what has arrived), so that it is never held whole.
    const auto tooLarge = [reply, address](qint64 bytes) {
        if (bytes <= kLargestBody || reply->isFinished())
            return;
        AppLogger::instance()->info(
            QStringLiteral("NetworkImageCache: the picture at %1 is over %2 bytes; not downloaded")
                .arg(LogRedaction::maskUrl(address))
                .arg(kLargestBody));
        reply->abort();
    };
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, tooLarge] {
        tooLarge(reply->header(QNetworkRequest::ContentLengthHeader).toLongLong());
    });
    connect(reply, &QNetworkReply::downloadProgress, reply,
            [tooLarge](qint64 received, qint64 total) { tooLarge(std::max(received, total)); });
    connect(
        reply, &QNetworkReply::finished, this,
        [this, reply, address, svg, context, hadContext, generation,
         done = std::move(done)]() mutable {
            reply->deleteLater();
            if (hadContext && !context)
                return;
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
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
            if (reply->error() != QNetworkReply::NoError || status != 200 ||
                !isWebAddress(reply->url()) || reply->bytesAvailable() > kLargestBody) {
                done({});
                return;
            }
            keep(address, svg, reply->readAll(), context, hadContext, generation, std::move(done));
        });
    // A context that goes first takes its download with it.
    if (context)
        connect(context, &QObject::destroyed, reply, &QNetworkReply::abort);
}

// Reduces a downloaded raster on the file pool, queues its storing and answers with it.
QCoro::Task<> NetworkImageCache::keep(QUrl address, bool svg, QByteArray body,
                                      QPointer<QObject> context, bool hadContext,
                                      quint64 generation,
                                      std::function<void(const QByteArray &)> done)
{
    const QPointer<NetworkImageCache> self(this);
    QByteArray bytes = body;
    if (!svg) {
        QCoro::Task<QByteArray> reducing =
            runOffThread([body = std::move(body)] { return reducedForStorage(body); });
        bytes = co_await std::move(reducing);
        if (!self)
            co_return;
    }
    if (hadContext && !context)
        co_return;
    if (generation != files_->generation) {
        done({});
        co_return;
    }
    if (!bytes.isEmpty())
        files_->queue([files = files_, address, bytes, generation] {
            files->store(address, bytes, generation);
        });
    done(bytes);
}

} // namespace vesk
