#pragma once

#include "ui_kit/images/avatar_image_source.h"

#include <QColor>
#include <QImage>
#include <QQuickAsyncImageProvider>
#include <QUrl>

#include <memory>

namespace vesk {

class NetworkImageCache;

// Draws avatar pictures for the kit's views, so that an Image is only ever given an address
// of this provider: server data can reach no other loader, scheme or file. Pictures from
// data or assets are drawn off the GUI thread at once; network ones come through the shared
// file cache (without one, they fail and the view shows its letter). Rasters come out at the
// size asked for, covering it; SVGs contained and centred, tinted when asked.
class AvatarImageProvider : public QQuickAsyncImageProvider
{
public:
    static constexpr const char *kName = "kitavatar";

    explicit AvatarImageProvider(std::shared_ptr<NetworkImageCache> network = {});

    QQuickImageResponse *requestImageResponse(const QString &id,
                                              const QSize &requestedSize) override;

    // This provider's address for a decided picture (empty for the letter fallback); SVG
    // assets take `tint`.
    static QUrl urlFor(const AvatarImage &image, const QColor &tint = QColor());

    // The picture of an id that needs no network, drawn at `size`; a null image when it
    // cannot be drawn (an SVG that does not parse gives a transparent picture instead).
    static QImage renderLocal(const QString &id, const QSize &size);
    // Network bytes as the id's kind draws them.
    static QImage renderDownloaded(const QByteArray &bytes, bool svg, const QSize &size);

    static QImage renderSvg(const QByteArray &document, const QSize &size,
                            const QColor &tint = QColor());
    static QImage renderRaster(const QByteArray &bytes, const QSize &size);

private:
    std::shared_ptr<NetworkImageCache> network_;
};

} // namespace vesk
