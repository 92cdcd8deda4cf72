/*
 * Masks off the alpha byte and pads to six digits: opaque blue, 0xFF0000FF, becomes "#0000FF".
 */
#include "color_hex.h"

namespace vesk {

std::optional<QString> colorToHex(const std::optional<QColor> &color)
{
    if (!color)
        return std::nullopt;
    const quint32 rgb = quint32(color->rgba()) & 0xFFFFFFu;
    return QLatin1Char('#') + QStringLiteral("%1").arg(rgb, 6, 16, QLatin1Char('0')).toUpper();
}

} // namespace vesk
