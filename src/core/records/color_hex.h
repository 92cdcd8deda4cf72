#pragma once

#include <QColor>
#include <QString>

#include <optional>

namespace vesk {

// The text form of a colour in JSON: "#" and six upper-case hexadecimal digits (red, green,
// blue); the alpha channel is dropped. None gives none.
std::optional<QString> colorToHex(const std::optional<QColor> &color);

} // namespace vesk
