/*
 * Turns the text of an avatar's source into a decision on how to draw it. decideAvatarImage tries
 * the forms in a fixed order: inline SVG, other inline pictures, staged local files, bundled
 * assets, then web addresses. The first form that matches settles the answer, and a refusal
 * returns a default AvatarImage, whose kind is the letter fallback. Nothing is kept between calls.
 */
#include "avatar_image_source.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>

namespace vesk {

namespace {

constexpr double kSvgScale = 0.55;

bool isSvgName(const QString &text)
{
    // The extension may stand anywhere, so an address with a query such as "a.svg?v=2" still
    // counts as SVG.
    return text.endsWith(QLatin1String(".svg")) || text.contains(QLatin1String(".svg"));
}

bool isUncPath(const QString &path)
{
    return path.startsWith(QLatin1String("\\\\")) || path.startsWith(QLatin1String("//"));
}

// "assets/…" that stays inside the assets once ".." is resolved.
bool isBundledAssetPath(const QString &text)
{
    // A backslash separates folders only on Windows; refusing it first gives the same answer on
    // every platform.
    if (text.contains(u'\\'))
        return false;
    // "assets/a/../b.png" cleans to "assets/b.png" and passes; "assets/../b.png" cleans to "b.png"
    // and fails the prefix test.
    const QString cleaned = QDir::cleanPath(text);
    return cleaned.startsWith(QLatin1String("assets/")) && !cleaned.contains(QLatin1String(".."));
}

AvatarImage svgDocument(const QString &svg, double size, AvatarSourceOrigin origin)
{
    if (origin == AvatarSourceOrigin::remote && !isSelfContainedSvg(svg))
        return {};
    AvatarImage image;
    image.kind = AvatarImage::Kind::svgDocument;
    image.svg = svg;
    image.drawSize = kSvgScale * size;
    return image;
}

AvatarImage located(AvatarImage::Kind kind, const QString &location, double size, bool svg)
{
    AvatarImage image;
    image.kind = kind;
    image.location = location;
    image.drawSize = svg ? kSvgScale * size : size;
    return image;
}

// Whether the bytes start as a picture format Qt reads. Only the header is looked at: the
// decision is made at every evaluation of a view's binding, and the image provider turns a
// picture that then fails to decode into an error of its own.
bool hasPictureHeader(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // No format is given to the reader, so the bytes alone decide and the type named in a data:
    // address plays no part.
    return QImageReader(&buffer).canRead();
}

} // namespace

bool isSelfContainedSvg(const QString &svg)
{
    // Finds a quoted href whose value starts with neither "#" nor "data:": href="#a" passes,
    // href="b.png" does not. The pattern is not anchored, so xlink:href is caught too.
    static const QRegularExpression externalReference(
        QStringLiteral("href\\s*=\\s*[\"']\\s*(?!#|data:)"),
        QRegularExpression::CaseInsensitiveOption);
    return !svg.contains(externalReference);
}

int avatarDecodeSize(double size)
{
    // A size of 40 gives 100; 10 gives 25, raised to 48; 200 gives 500, lowered to 256.
    return std::clamp(int(std::lround(2.5 * size)), 48, 256);
}

bool fileExistsSafe(const QString &path)
{
    if (path.isEmpty() || isUncPath(path) || path.contains(QChar(0)))
        return false;
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

AvatarImage decideAvatarImage(const QString &source, double size, AvatarSourceOrigin origin,
                              const MediaUrlResolver &resolveMediaUrl)
{
    const QString text = source.trimmed();
    if (text.isEmpty())
        return {};

    static const QLatin1String svgData("data:image/svg+xml;base64,");
    if (text.startsWith(svgData)) {
        // One character outside the Base64 alphabet refuses the whole payload instead of being
        // skipped.
        const auto decoded = QByteArray::fromBase64Encoding(
            text.mid(svgData.size()).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (decoded.decodingStatus != QByteArray::Base64DecodingStatus::Ok)
            return {};
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // decode() converts lazily: storing the result in a QString does the work, so hasError()
        // means something only after this line.
        const QString document = utf8.decode(decoded.decoded);
        if (utf8.hasError())
            return {};
        return svgDocument(document, size, origin);
    }
    if (text.startsWith(QLatin1String("<svg")))
        return svgDocument(text, size, origin);
    if (text.startsWith(QLatin1String("data:image/")) && text.contains(u',')) {
        const auto decoded = QByteArray::fromBase64Encoding(
            text.mid(text.indexOf(u',') + 1).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (decoded.decodingStatus != QByteArray::Base64DecodingStatus::Ok ||
            !hasPictureHeader(decoded.decoded))
            return {};
        AvatarImage image;
        image.kind = AvatarImage::Kind::rasterBytes;
        image.bytes = decoded.decoded;
        image.drawSize = size;
        return image;
    }
    // The origin is tested first, so remote text never causes a disk lookup. Staged text that
    // names no file goes on to the asset and web checks.
    if (origin == AvatarSourceOrigin::staged && fileExistsSafe(text)) {
        return isSvgName(text) ? located(AvatarImage::Kind::svgFile, text, size, true)
                               : located(AvatarImage::Kind::rasterFile, text, size, false);
    }
    if (text.startsWith(QLatin1String("assets/"))) {
        // Refused here, so that a path leaving the assets never reaches the resolver below.
        if (!isBundledAssetPath(text))
            return {};
        if (isSvgName(text)) {
            AvatarImage image = located(AvatarImage::Kind::svgAsset, text, size, true);
            image.tinted = true;
            return image;
        }
        return located(AvatarImage::Kind::rasterAsset, text, size, false);
    }

    // Without a resolver a relative path stays as it is and fails the scheme test that follows.
    const QString address = resolveMediaUrl ? resolveMediaUrl(text) : text;
    if (!address.startsWith(QLatin1String("http://")) &&
        !address.startsWith(QLatin1String("https://")))
        return {};
    if (isSvgName(address))
        return located(AvatarImage::Kind::networkSvg, address, size, true);
    AvatarImage image = located(AvatarImage::Kind::networkRaster, address, size, false);
    image.decodeSize = avatarDecodeSize(size);
    return image;
}

} // namespace vesk
