#include "avatar_images.h"

namespace vesk {

namespace {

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

} // namespace

AvatarImages *AvatarImages::forEngine(QQmlEngine *engine)
{
    return engine->singletonInstance<AvatarImages *>(qmlTypeId("Vesk.UiKit", 1, 0, "AvatarImages"));
}

AvatarPicture AvatarImages::avatarImage(const QString &source, double size, bool staged) const
{
    const AvatarImage image = decideAvatarImage(
        source, size, staged ? AvatarSourceOrigin::staged : AvatarSourceOrigin::remote, resolver_);
    QString location = image.location;
    // A decoded data address is shown from the address itself; the bytes were only checked.
    if (image.kind == AvatarImage::Kind::rasterBytes)
        location = source.trimmed();
    return {kindFor(image.kind), image.svg,        location,
            image.drawSize,      image.decodeSize, image.tinted};
}

} // namespace vesk
