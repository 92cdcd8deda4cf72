/*
 * Renders one SVG of the kit into an image, following the options written after the "?" of the id.
 * render fits the picture, sets the clip, draws and tints last; requestImage adds only the size
 * that the image engine asks for. A bad name or an unreadable SVG gives a null image.
 */
#include "app_icon_provider.h"

#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <QUrlQuery>

namespace vesk {

QImage AppIconProvider::render(const QString &id, const QSize &requestedSize)
{
    const QString file = id.section(QLatin1Char('?'), 0, 0);
    const QUrlQuery query(id.section(QLatin1Char('?'), 1));
    // Only names of the kit's own resource folder: no path can leave it.
    if (file.isEmpty() || file.contains(QLatin1String("..")))
        return {};
    QSvgRenderer svg(QStringLiteral(":/Vesk/UiKit/icons/%1.svg").arg(file));
    if (!svg.isValid())
        return {};
    // A request lacking either side is drawn at 64 by 64.
    const QSize size =
        requestedSize.isValid() && !requestedSize.isEmpty() ? requestedSize : QSize(64, 64);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool cover = query.queryItemValue(QStringLiteral("cover")) == QLatin1String("1");
    // Contain (icons) or cover (flags), centred.
    QSizeF drawn = svg.viewBoxF().size();
    if (drawn.isEmpty())
        drawn = size;
    // A 40 by 20 picture in a 64 by 64 image becomes 64 by 32 when contained, and 128 by 64 with
    // its sides cut off when covering.
    drawn.scale(size, cover ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
    const QRectF target((size.width() - drawn.width()) / 2, (size.height() - drawn.height()) / 2,
                        drawn.width(), drawn.height());
    const double radius = query.queryItemValue(QStringLiteral("radius")).toDouble();
    const bool circle = query.queryItemValue(QStringLiteral("circle")) == QLatin1String("1");
    if (circle || radius > 0) {
        QPainterPath clip;
        // The radius is given for an item `w` wide: radius 8 at w=40 becomes 16 in an image 80
        // wide.
        const double scale =
            size.width() / qMax(1.0, query.queryItemValue(QStringLiteral("w")).toDouble());
        if (circle)
            clip.addEllipse(QRectF(QPointF(0, 0), size));
        else
            clip.addRoundedRect(QRectF(QPointF(0, 0), size), radius * scale, radius * scale);
        painter.setClipPath(clip);
    }
    svg.render(&painter, target);
    const QString color = query.queryItemValue(QStringLiteral("color"));
    if (!color.isEmpty()) {
        const QColor tint(QLatin1Char('#') + color);
        if (tint.isValid()) {
            // Source-in keeps the drawn alpha and replaces the colour, so it must follow the
            // drawing.
            painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            painter.fillRect(image.rect(), tint);
        }
    }
    return image;
}

QImage AppIconProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    const QImage image = render(id, requestedSize);
    if (size)
        *size = image.size();
    return image;
}

} // namespace vesk
