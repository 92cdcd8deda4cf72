/*
 * Serves pictures out of the byte cache by address. sourceFor writes a generation and an encoded
 * key into the address, and requestImage takes the key back out, looks up the bytes and decodes
 * them, scaled where needed. The generation is not looked at when answering; it only makes the
 * address differ.
 */
#include "media_image_provider.h"

#include "media/data/chat_attachment_bytes_manager.h"

#include <QBuffer>
#include <QImageReader>
#include <QUrl>

namespace vesk {

MediaImageProvider::MediaImageProvider(ChatAttachmentBytesManager &bytes)
    : QQuickImageProvider(QQuickImageProvider::Image), bytes_(bytes)
{}

QString MediaImageProvider::sourceFor(const QString &key, const QString &generation)
{
    if (key.trimmed().isEmpty())
        return {};
    return QStringLiteral("image://%1/%2/%3")
        .arg(QLatin1String(kName), generation,
             QString::fromLatin1(QUrl::toPercentEncoding(key.trimmed())));
}

QImage MediaImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    // The cut is at the first slash, so a generation must not contain one. Without a slash, -1 + 1
    // makes the whole id the key.
    const qsizetype slash = id.indexOf(QLatin1Char('/'));
    const QString key = QUrl::fromPercentEncoding(id.mid(slash + 1).toLatin1());
    const std::optional<QByteArray> bytes = bytes_.cachedBytes(key);
    if (!bytes || bytes->isEmpty())
        return {};
    QByteArray data = *bytes;
    QBuffer buffer(&data);
    QImageReader reader(&buffer);
    const QSize natural = reader.size();
    // A view may ask for one side only; the other follows the picture's ratio.
    QSize wanted = requestedSize;
    // For a 4000x3000 picture and a wanted width of 400, the height becomes 400 * 3000 / 4000 =
    // 300. The minimum of 1 keeps a very flat picture from getting an empty side.
    if (natural.isValid() && !natural.isEmpty()) {
        if (wanted.width() > 0 && wanted.height() <= 0)
            wanted.setHeight(qMax(1, wanted.width() * natural.height() / natural.width()));
        else if (wanted.height() > 0 && wanted.width() <= 0)
            wanted.setWidth(qMax(1, wanted.height() * natural.width() / natural.height()));
    }
    // Other pictures are only ever scaled down, but an SVG is drawn at the wanted size even when
    // that is larger. The size must be set before read, which decodes to it.
    if (wanted.width() > 0 && wanted.height() > 0 && natural.isValid() &&
        (natural.width() > wanted.width() || natural.height() > wanted.height() ||
         reader.format() == "svg"))
        reader.setScaledSize(natural.scaled(wanted, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (size)
        *size = image.size();
    return image;
}

} // namespace vesk
