/*
 * Gives QML the avatar decision as picture and preview values. avatarImage runs decideAvatarImage
 * with the installed resolver, swaps pictures known to be missing for the letter, and adds the
 * provider address and pixel sizes. install hands one network cache to both this object, which
 * asks it what is missing, and the image provider. Each missing signal raises a counter, whose
 * change makes bindings decide again.
 */
#include "avatar_images.h"

#include "ui_kit/images/avatar_image_provider.h"
#include "ui_kit/images/network_image_cache.h"

#include <cmath>

namespace vesk {

namespace {

// Maps by name and not by a cast, so the two enums need not keep the same order; any other value
// ends as Fallback.
AvatarImages::Kind kindFor(AvatarImage::Kind kind)
{
    switch (kind) {
    case AvatarImage::Kind::svgDocument:
        return AvatarImages::SvgDocument;
    case AvatarImage::Kind::rasterBytes:
        return AvatarImages::RasterBytes;
    case AvatarImage::Kind::svgFile:
        return AvatarImages::SvgFile;
    case AvatarImage::Kind::rasterFile:
        return AvatarImages::RasterFile;
    case AvatarImage::Kind::svgAsset:
        return AvatarImages::SvgAsset;
    case AvatarImage::Kind::rasterAsset:
        return AvatarImages::RasterAsset;
    case AvatarImage::Kind::networkSvg:
        return AvatarImages::NetworkSvg;
    case AvatarImage::Kind::networkRaster:
        return AvatarImages::NetworkRaster;
    case AvatarImage::Kind::fallback:
        break;
    }
    return AvatarImages::Fallback;
}

void setProvider(QQmlEngine *engine, std::shared_ptr<NetworkImageCache> network)
{
    const QString name = QLatin1String(AvatarImageProvider::kName);
    engine->removeImageProvider(name);
    // The engine takes ownership of the provider, hence the bare new.
    engine->addImageProvider(name, new AvatarImageProvider(std::move(network)));
}

} // namespace

AvatarImages *AvatarImages::create(QQmlEngine *engine, QJSEngine *)
{
    // Only fills a gap: a provider already registered, perhaps with a network cache, stays in
    // place.
    if (engine && !engine->imageProvider(QLatin1String(AvatarImageProvider::kName)))
        setProvider(engine, {});
    return new AvatarImages();
}

AvatarImages *AvatarImages::forEngine(QQmlEngine *engine)
{
    // Module, version and name must match the type's QML registration, or the lookup finds
    // nothing.
    return engine->singletonInstance<AvatarImages *>(qmlTypeId("Vesk.UiKit", 1, 0, "AvatarImages"));
}

void AvatarImages::install(QQmlEngine *engine, MediaUrlResolver resolver,
                           std::shared_ptr<NetworkImageCache> network)
{
    // Fetching the instance may run create, which registers a provider without network;
    // setProvider below replaces it. The cache is copied into setNetwork first and moved only in
    // the last call.
    AvatarImages *images = forEngine(engine);
    images->setMediaUrlResolver(std::move(resolver));
    images->setNetwork(network);
    setProvider(engine, std::move(network));
}

void AvatarImages::setNetwork(std::shared_ptr<NetworkImageCache> network)
{
    // Without this, a replaced cache that is still alive elsewhere would go on raising the count.
    // The count itself is kept across caches.
    disconnect(missingConnection_);
    network_ = std::move(network);
    if (network_)
        missingConnection_ = connect(network_.get(), &NetworkImageCache::missing, this, [this] {
            ++missingPictures_;
            emit missingPicturesChanged();
        });
}

AvatarPicture AvatarImages::avatarImage(const QString &source, double size, bool staged,
                                        const QColor &tint, int) const
{
    AvatarImage image = decideAvatarImage(
        source, size, staged ? AvatarSourceOrigin::staged : AvatarSourceOrigin::remote, resolver_);
    const bool network = image.kind == AvatarImage::Kind::networkRaster ||
                         image.kind == AvatarImage::Kind::networkSvg;
    // Resetting the whole decision clears location and sizes too, so nothing below still refers to
    // the missing address.
    if (network && network_ && network_->isMissing(QUrl(image.location)))
        image = AvatarImage{};
    // For a size of 40, an SVG has drawSize 22 and pixelSize 44, while a raster has drawSize 40
    // and pixelSize 100. The letter's drawSize of 0 gives a pixelSize of 48.
    AvatarPicture picture;
    picture.kind = kindFor(image.kind);
    picture.source = AvatarImageProvider::urlFor(image, tint);
    picture.svg = image.svg;
    // A decoded data address is known by the address itself.
    picture.location =
        image.kind == AvatarImage::Kind::rasterBytes ? source.trimmed() : image.location;
    picture.drawSize = image.drawSize;
    picture.decodeSize = image.decodeSize;
    picture.tinted = image.tinted;
    picture.vector = image.isSvg();
    // SVGs are drawn at twice their size and rasters at the network decode size, so that
    // both stay sharp on screens up to twice the density.
    picture.pixelSize =
        picture.vector ? int(std::ceil(2 * image.drawSize)) : avatarDecodeSize(image.drawSize);
    picture.fadeInMs = image.kind == AvatarImage::Kind::networkRaster ? kNetworkFadeInMs : 0;
    return picture;
}

AvatarPreview AvatarImages::previewFor(const QString &imageUrl, bool preview, bool hasTapAction,
                                       const QString &previewTitle, const QString &name,
                                       const QString &tooltip) const
{
    AvatarPreview result;
    const QString address = imageUrl.trimmed();
    // Judged on the text as given, before the resolver; the view's own tap action rules the
    // preview out.
    result.opensPreview = !hasTapAction && preview && !address.isEmpty();
    result.tappable = hasTapAction || result.opensPreview;
    result.address = resolver_ ? resolver_(address) : address;
    // Trimming only decides whether a title is blank; the chosen one keeps its spaces.
    if (!previewTitle.trimmed().isEmpty())
        result.title = previewTitle;
    else if (!name.trimmed().isEmpty())
        result.title = name;
    result.defaultTitle = result.title.isEmpty();
    result.tooltip = tooltip;
    result.defaultTooltip = tooltip.isEmpty() && result.opensPreview;
    return result;
}

QQmlComponent *AvatarImages::previewDialog() const
{
    // Built inside a const read, hence the mutable pointer and the const_cast that makes this
    // object the component's parent. No change signal is sent, since the reader gets the new value
    // at once.
    if (!previewDialog_ && previewEngine_ && previewSource_.isValid())
        previewDialog_ =
            new QQmlComponent(previewEngine_, previewSource_, QQmlComponent::PreferSynchronous,
                              const_cast<AvatarImages *>(this));
    return previewDialog_;
}

void AvatarImages::setPreviewDialogSource(QQmlEngine *engine, const QUrl &source)
{
    previewEngine_ = engine;
    previewSource_ = source;
    // Sent so that bindings read the property again, and that read compiles the file. A component
    // already held is not dropped here.
    emit previewDialogChanged();
}

void AvatarImages::setPreviewDialog(QQmlComponent *dialog)
{
    if (previewDialog_ == dialog)
        return;
    // After a null dialog, the next read builds from the source file again if one was given.
    previewDialog_ = dialog;
    emit previewDialogChanged();
}

} // namespace vesk
