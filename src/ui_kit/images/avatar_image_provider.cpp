#include "avatar_image_provider.h"

#include "core/app/app_paths.h"
#include "ui_kit/images/app_icons.h"
#include "ui_kit/images/network_image_cache.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QRunnable>
#include <QSvgRenderer>
#include <QThreadPool>
#include <QUrlQuery>

#include <cmath>

namespace vesk {

namespace {

// The URL-safe alphabet has "-" and "_" where plain Base64 has "+" and "/", so a payload cannot
// contain the "/" or "?" that parseId splits on.
constexpr auto kBase64Url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

QString encoded(const QByteArray &payload)
{
    return QString::fromLatin1(payload.toBase64(kBase64Url));
}

// Without the abort flag Qt skips characters outside the alphabet and returns whatever is left, so
// a damaged id would pass for a valid one.
std::optional<QByteArray> decoded(const QString &payload)
{
    auto result = QByteArray::fromBase64Encoding(
        payload.toLatin1(), kBase64Url | QByteArray::AbortOnBase64DecodingErrors);
    if (result.decodingStatus != QByteArray::Base64DecodingStatus::Ok)
        return std::nullopt;
    return result.decoded;
}

// "<kind>/<payload>?<options>"
struct ParsedId
{
    QString kind;
    QByteArray payload;
    QUrlQuery options;
};

// "svgasset/YWJj?tint=ff3366cc" gives the kind "svgasset", the payload "abc" and one option. An id
// with no slash or with nothing before it is refused, while an empty payload is let through as
// empty bytes.
std::optional<ParsedId> parseId(const QString &id)
{
    const QString path = id.section(u'?', 0, 0);
    const qsizetype slash = path.indexOf(u'/');
    if (slash <= 0)
        return std::nullopt;
    auto payload = decoded(path.mid(slash + 1));
    if (!payload)
        return std::nullopt;
    return ParsedId{path.left(slash), *payload, QUrlQuery(id.section(u'?', 1))};
}

// One unusable dimension discards both: 48x0 becomes 64x64, not 48 wide.
QSize sizeOrDefault(const QSize &size)
{
    return size.isValid() && !size.isEmpty() ? size : QSize(64, 64);
}

// A file that cannot be opened reads as empty. From there renderRaster returns a null image, which
// is reported as an error, but renderSvg returns a clear picture, which is not.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The file of a bundled asset: the kit's own icon for a design path it maps, else the file
// under the assets beside the code image.
QString assetFile(const QString &assetPath)
{
    const QUrl icon = AppIcons::urlFor(assetPath);
    // QFile opens compiled-in resources by a ":" prefix, so the URL path "/x.svg" becomes
    // ":/x.svg".
    if (!icon.isEmpty())
        return QLatin1Char(':') + icon.path();
    // Cuts the first seven characters without looking at them; renderLocal has already checked
    // that the path begins with "assets/".
    return QDir(AppPaths::assetsFolder()).filePath(assetPath.mid(QLatin1String("assets/").size()));
}

// The engine waits for finished, so one of the two slots has to run for each request, also after a
// failure; otherwise the Image stays in its loading state.
class AvatarImageResponse : public QQuickImageResponse
{
    Q_OBJECT

public:
    QQuickTextureFactory *textureFactory() const override
    {
        return QQuickTextureFactory::textureFactoryForImage(image_);
    }
    QString errorString() const override { return error_; }

public slots:
    void deliver(const QImage &image)
    {
        image_ = image;
        // The error text is what makes the Image report a failure; deliverMissing leaves it empty,
        // so its clear pixel counts as a loaded picture.
        if (image.isNull())
            error_ = QStringLiteral("the picture cannot be drawn");
        emit finished();
    }
    // The server has no picture at the address: an ordinary case, not an error the Image
    // would warn about. A clear pixel stands in until the view, told by AvatarImages, shows
    // its letter instead.
    void deliverMissing()
    {
        image_ = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
        image_.fill(Qt::transparent);
        emit finished();
    }

private:
    QImage image_;
    QString error_;
};

// Draws a picture that needs no network on the thread pool.
class LocalRender : public QObject, public QRunnable
{
    Q_OBJECT

public:
    LocalRender(QString id, QSize size) : id_(std::move(id)), size_(size) {}
    // Runs on a pool thread while the response belongs to the thread that made the request, so the
    // signal is queued and the image travels with it. The pool deletes the job after this returns.
    void run() override { emit done(AvatarImageProvider::renderLocal(id_, size_)); }

signals:
    void done(const QImage &image);

private:
    QString id_;
    QSize size_;
};

// Carries a download's bytes (or that the server has no picture) from the network cache's
// thread back to the response.
class DownloadRelay : public QObject
{
    Q_OBJECT

signals:
    void done(const QByteArray &bytes, bool missing);
};

// Draws downloaded bytes on the thread pool.
class DownloadRender : public QObject, public QRunnable
{
    Q_OBJECT

public:
    DownloadRender(QByteArray bytes, bool svg, QSize size)
        : bytes_(std::move(bytes)), svg_(svg), size_(size)
    {}
    void run() override
    {
        // Empty bytes stand for a failed download and become a null image, which deliver turns
        // into an error.
        emit done(bytes_.isEmpty() ? QImage()
                                   : AvatarImageProvider::renderDownloaded(bytes_, svg_, size_));
    }

signals:
    void done(const QImage &image);

private:
    QByteArray bytes_;
    bool svg_;
    QSize size_;
};

} // namespace

AvatarImageProvider::AvatarImageProvider(std::shared_ptr<NetworkImageCache> network)
    : network_(std::move(network))
{}

// An empty URL for the fallback kind leaves the Image with nothing to load. Inline documents and
// bytes travel whole inside the address, so its length grows with them.
QUrl AvatarImageProvider::urlFor(const AvatarImage &image, const QColor &tint)
{
    QString id;
    switch (image.kind) {
    case AvatarImage::Kind::fallback:
        return {};
    case AvatarImage::Kind::svgDocument:
        id = QStringLiteral("svg/") + encoded(image.svg.toUtf8());
        break;
    case AvatarImage::Kind::rasterBytes:
        id = QStringLiteral("bytes/") + encoded(image.bytes);
        break;
    case AvatarImage::Kind::svgFile:
        id = QStringLiteral("svgfile/") + encoded(image.location.toUtf8());
        break;
    case AvatarImage::Kind::rasterFile:
        id = QStringLiteral("file/") + encoded(image.location.toUtf8());
        break;
    case AvatarImage::Kind::svgAsset:
        id = QStringLiteral("svgasset/") + encoded(image.location.toUtf8());
        // The colour name "#ff3366cc" loses its "#", which would otherwise start a URL fragment
        // and never reach the provider; renderLocal puts it back.
        if (image.tinted && tint.isValid())
            id += QStringLiteral("?tint=") + tint.name(QColor::HexArgb).mid(1);
        break;
    case AvatarImage::Kind::rasterAsset:
        id = QStringLiteral("asset/") + encoded(image.location.toUtf8());
        break;
    case AvatarImage::Kind::networkSvg:
        id = QStringLiteral("netsvg/") + encoded(image.location.toUtf8());
        break;
    case AvatarImage::Kind::networkRaster:
        id = QStringLiteral("net/") + encoded(image.location.toUtf8());
        break;
    }
    return QUrl(QStringLiteral("image://%1/%2").arg(QLatin1String(kName), id));
}

// An unreadable document gives a clear image of full size, not a null one, so callers that need to
// notice the failure must check validity first.
QImage AvatarImageProvider::renderSvg(const QByteArray &document, const QSize &requested,
                                      const QColor &tint)
{
    const QSize size = sizeOrDefault(requested);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer svg(document);
    if (!svg.isValid())
        return image;
    QSizeF drawn = svg.viewBoxF().size();
    if (drawn.isEmpty())
        drawn = svg.defaultSize();
    if (drawn.isEmpty())
        drawn = size;
    // Fits the whole drawing and centres it: a 24x12 view box in 64x64 is drawn at 64x32, 16
    // pixels from the top.
    drawn.scale(size, Qt::KeepAspectRatio);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter,
               QRectF((size.width() - drawn.width()) / 2, (size.height() - drawn.height()) / 2,
                      drawn.width(), drawn.height()));
    if (tint.isValid()) {
        // SourceIn keeps the alpha already painted and replaces its colour, so the drawing becomes
        // a silhouette in the tint and the clear area stays clear.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), tint);
    }
    return image;
}

// Fills the requested size and crops the overflow: 200x100 for 64x64 is decoded at 128x64, then
// cut 32 pixels from the left. Bytes that cannot be decoded give a null image.
QImage AvatarImageProvider::renderRaster(const QByteArray &bytes, const QSize &requested)
{
    const QSize size = sizeOrDefault(requested);
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize original = reader.size();
    if (original.isValid() && !original.isEmpty()) {
        // Decoded straight at the covering size, so that a large picture never sits whole in
        // memory.
        const QSize covering = original.scaled(size, Qt::KeepAspectRatioByExpanding);
        reader.setScaledSize(covering);
    }
    QImage picture = reader.read();
    if (picture.isNull())
        return {};
    // Still needed after a scaled decode, because the reader's size is the one before the
    // orientation stored in the photo is applied. For 64x32, a 200x100 photo turned on its side
    // arrives as 32x64 and has to grow to 64x128 before the crop.
    if (picture.size() != size) {
        picture = picture.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    }
    const QRect centre((picture.width() - size.width()) / 2, (picture.height() - size.height()) / 2,
                       size.width(), size.height());
    return picture.copy(centre);
}

QImage AvatarImageProvider::renderLocal(const QString &id, const QSize &size)
{
    const auto parsed = parseId(id);
    if (!parsed)
        return {};
    const QString &kind = parsed->kind;
    if (kind == QLatin1String("svg"))
        return renderSvg(parsed->payload, size);
    if (kind == QLatin1String("bytes"))
        return renderRaster(parsed->payload, size);
    const QString path = QString::fromUtf8(parsed->payload);
    if (kind == QLatin1String("svgfile"))
        return renderSvg(readFile(path), size);
    if (kind == QLatin1String("file"))
        return renderRaster(readFile(path), size);
    if (kind == QLatin1String("svgasset") || kind == QLatin1String("asset")) {
        // Only what the decision lets through: a path that stays inside the assets.
        if (!path.startsWith(QLatin1String("assets/")) || path.contains(QLatin1String("..")) ||
            path.contains(u'\\'))
            return {};
        if (kind == QLatin1String("asset"))
            return renderRaster(readFile(assetFile(path)), size);
        // Without the option the colour stays invalid, which renderSvg takes as no tint.
        const QString tint = parsed->options.queryItemValue(QStringLiteral("tint"));
        return renderSvg(readFile(assetFile(path)), size,
                         tint.isEmpty() ? QColor() : QColor(QLatin1Char('#') + tint));
    }
    return {};
}

// The null image returned for a refused SVG reaches the response as an error, where renderSvg
// alone would have handed over a clear picture.
QImage AvatarImageProvider::renderDownloaded(const QByteArray &bytes, bool svg, const QSize &size)
{
    if (!svg)
        return renderRaster(bytes, size);
    // A network SVG that cannot be read falls back to the letter, unlike an inline one.
    if (!QSvgRenderer(bytes).isValid() || !isSelfContainedSvg(QString::fromUtf8(bytes)))
        return {};
    return renderSvg(bytes, size);
}

QQuickImageResponse *AvatarImageProvider::requestImageResponse(const QString &id,
                                                               const QSize &requestedSize)
{
    auto *response = new AvatarImageResponse();
    const QString kind = id.section(u'/', 0, 0);
    const bool network = kind == QLatin1String("net") || kind == QLatin1String("netsvg");
    if (!network) {
        auto *render = new LocalRender(id, requestedSize);
        // Connected before the job starts, since a quick job could otherwise emit its result with
        // nobody listening.
        QObject::connect(render, &LocalRender::done, response, &AvatarImageResponse::deliver);
        QThreadPool::globalInstance()->start(render);
        return response;
    }
    const auto parsed = parseId(id);
    const QUrl address = parsed ? QUrl(QString::fromUtf8(parsed->payload)) : QUrl();
    const bool svg = kind == QLatin1String("netsvg");
    // Has no parent, because an object with one cannot be moved to another thread; both paths
    // below therefore delete it themselves.
    auto *relay = new DownloadRelay();
    // With the response as context, the lambda runs on the response's thread and is dropped if the
    // response is destroyed first, so the captured pointer is not used after that.
    QObject::connect(relay, &DownloadRelay::done, response,
                     [response, svg, requestedSize](const QByteArray &bytes, bool missing) {
                         if (missing) {
                             response->deliverMissing();
                             return;
                         }
                         auto *render = new DownloadRender(bytes, svg, requestedSize);
                         QObject::connect(render, &DownloadRender::done, response,
                                          &AvatarImageResponse::deliver);
                         QThreadPool::globalInstance()->start(render);
                     });
    if (!network_ || !NetworkImageCache::isWebAddress(address)) {
        // Queued so that the failure arrives after this function has returned; the engine cannot
        // listen to a response it has not yet received.
        QMetaObject::invokeMethod(
            relay,
            [relay] {
                emit relay->done({}, false);
                relay->deleteLater();
            },
            Qt::QueuedConnection);
        return response;
    }
    // From here on the relay is touched only on the cache's thread, where its deferred deletion is
    // handled too.
    relay->moveToThread(network_->thread());
    QMetaObject::invokeMethod(
        network_.get(),
        [network = network_, relay, address, svg] {
            NetworkImageCache *cache = network.get();
            network->fetch(address, svg, relay, [relay, cache, address](const QByteArray &bytes) {
                // Whether the picture is missing is asked here, on the cache's own thread, and
                // matters only when no bytes came: missing leads to the clear pixel, any other
                // empty result to an error.
                emit relay->done(bytes, bytes.isEmpty() && cache->isMissing(address));
                relay->deleteLater();
            });
        },
        Qt::QueuedConnection);
    return response;
}

} // namespace vesk

#include "avatar_image_provider.moc"
