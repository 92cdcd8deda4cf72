/*
 * Reads the system clipboard as local file paths, PNG bytes or plain text; each read asks the
 * clipboard afresh, and a null clipboard gives an empty result.
 */
#include "ai_attachment_platform.h"

#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QMimeData>

namespace vesk {

SystemClipboardSource::SystemClipboardSource(QClipboard *clipboard) : clipboard_(clipboard) {}

QStringList SystemClipboardSource::filePaths()
{
    QStringList paths;
    const QMimeData *data = clipboard_ ? clipboard_->mimeData() : nullptr;
    if (!data || !data->hasUrls())
        return paths;
    // Web links are skipped, so a copied link alone gives an empty list.
    for (const QUrl &url : data->urls())
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    return paths;
}

QByteArray SystemClipboardSource::pngImage()
{
    const QMimeData *data = clipboard_ ? clipboard_->mimeData() : nullptr;
    if (!data)
        return {};
    // PNG data is handed over byte for byte; a picture in another form is decoded and encoded
    // again below.
    if (data->hasFormat(QStringLiteral("image/png")))
        return data->data(QStringLiteral("image/png"));
    if (!data->hasImage())
        return {};
    const QImage image = qvariant_cast<QImage>(data->imageData());
    if (image.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

QString SystemClipboardSource::plainText()
{
    return clipboard_ ? clipboard_->text() : QString();
}

} // namespace vesk
