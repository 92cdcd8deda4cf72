/*
 * Turns the square framed in the cropper into an encoded data address. Control starts in save,
 * which hands cropRect and an encoding callback to the cropper; cropRect maps the view transform
 * back to picture pixels, and encode shrinks and compresses the region that was cut. An empty
 * string is the callback's answer for a failure. isPickableImage stands apart from this path and
 * only looks at a file.
 */
#include "avatar_crop.h"

#include "ui_kit/images/crop_transform_controller.h"
#include "ui_kit/images/image_cropper_state.h"

#include <QBuffer>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace vesk {

std::optional<QRect> AvatarCrop::cropRect(QSize picture, const QMatrix4x4 &transform)
{
    const double frame = ImageCropperState::kFrameSize;
    const double w = picture.width();
    const double h = picture.height();
    if (w < 1 || h < 1)
        return std::nullopt;
    const double zoom = CropTransformController::largestScale(transform);
    const double tx = transform(0, 3);
    const double ty = transform(1, 3);
    const double cover = std::max(frame / w, frame / h);
    const double s = cover * zoom;
    // Half of what the cover fit cuts off: the frame shows the picture centred.
    const double ox = (w - frame / cover) / 2;
    const double oy = (h - frame / cover) / 2;
    // A picture pixel p is drawn at (p - ox) * s + tx, so the frame's left edge at 0 lies on p =
    // -tx / s + ox. For a 440 by 220 picture, zoom 2 and tx = ty = -110: cover 1, s 2, ox 110, oy
    // 0, which gives x0 = 165, y0 = 55 and a side of 110.
    const double x0 = std::clamp(-tx / s + ox, 0.0, w);
    const double y0 = std::clamp(-ty / s + oy, 0.0, h);
    // std::clamp needs a lower bound no greater than the upper one; this check keeps w - x0 and h
    // - y0 at 1 or more for the clamps below.
    if (w - x0 < 1 || h - y0 < 1)
        return std::nullopt;
    const double v = frame / s;
    // The smaller remaining extent decides, so a cut that reaches the right or bottom edge stays
    // square.
    const double side = std::min(std::clamp(v, 1.0, w - x0), std::clamp(v, 1.0, h - y0));
    // Truncated to whole pixels; the transform is single precision, so a value a hair below
    // a whole number counts as that number.
    const auto whole = [](double value) { return int(std::floor(value + 1e-4)); };
    const int x = whole(std::clamp(x0, 0.0, w - 1));
    const int y = whole(std::clamp(y0, 0.0, h - 1));
    const int width = whole(std::clamp(side, 1.0, w - x));
    const int height = whole(std::clamp(side, 1.0, h - y));
    return QRect(x, y, width, height);
}

AvatarCrop::Encoded AvatarCrop::encode(const QImage &crop, int outputSize)
{
    QImage image = crop;
    // Crops are shrunk but not enlarged: 900 pixels become 512 at the default size, while 300 stay
    // 300.
    if (image.width() > outputSize || image.height() > outputSize)
        image =
            image.scaled(outputSize, outputSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // Qt's quality 0..100 maps to zlib's level: 40 is level 6.
        image.save(&buffer, "PNG", 40);
    }
    if (png.size() <= kLargestPng)
        return {"image/png", png};
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // JPEG has no alpha channel, so the picture goes to an opaque format first.
    image.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPEG", kJpegQuality);
    return {"image/jpeg", jpeg};
}

QString AvatarCrop::dataAddress(const Encoded &encoded)
{
    return QStringLiteral("data:") + QString::fromLatin1(encoded.mimeType) +
           QStringLiteral(";base64,") + QString::fromLatin1(encoded.bytes.toBase64());
}

void AvatarCrop::save(ImageCropperState *cropper, int outputSize)
{
    if (!cropper)
        return;
    cropper->startCrop(cropRect, outputSize, [outputSize](const QImage &region) -> QVariant {
        if (region.isNull())
            return QString();
        const Encoded encoded = encode(region, outputSize);
        if (encoded.bytes.isEmpty())
            return QString();
        return dataAddress(encoded);
    });
}

bool AvatarCrop::isPickableImage(const QUrl &file)
{
    const QString path = file.isLocalFile() ? file.toLocalFile() : file.toString();
    if (path.isEmpty() || path.toLower().endsWith(QLatin1String(".svg")))
        return false;
    const QFileInfo info(path);
    return info.isFile() && info.size() > 0;
}

} // namespace vesk
