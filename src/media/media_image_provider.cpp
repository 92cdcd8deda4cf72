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
    const qsizetype slash = id.indexOf(QLatin1Char('/'));
    const QString key = QUrl::fromPercentEncoding(id.mid(slash + 1).toLatin1());
    const std::optional<QByteArray> bytes = bytes_.cachedBytes(key);
    if (!bytes || bytes->isEmpty())
        return {};
    QByteArray data = *bytes;
    QBuffer buffer(&data);
    QImageReader reader(&buffer);
    const QSize natural = reader.size();
    if (requestedSize.width() > 0 && requestedSize.height() > 0 && natural.isValid() &&
        (natural.width() > requestedSize.width() || natural.height() > requestedSize.height() ||
         reader.format() == "svg"))
        reader.setScaledSize(natural.scaled(requestedSize, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (size)
        *size = image.size();
    return image;
}

} // namespace vesk
