#pragma once

#include <QQuickImageProvider>
#include <QString>

namespace vesk {

class ChatAttachmentBytesManager;

// "image://media/<generation>/<key>": the picture of the bytes the byte cache holds under the
// key (SVG drawn at the requested size). Views get these addresses from the media states,
// which change the generation when the bytes change or are evicted, so that Qt Quick's own
// pixmap cache never serves an evicted picture again.
class MediaImageProvider : public QQuickImageProvider
{
public:
    static constexpr auto kName = "media";

    explicit MediaImageProvider(ChatAttachmentBytesManager &bytes);

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

    // The address of a key's picture at a generation.
    static QString sourceFor(const QString &key, const QString &generation);

private:
    ChatAttachmentBytesManager &bytes_;
};

} // namespace vesk
