#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QQmlEngine>

#include <optional>

namespace vesk {

// One swatch of the tag editor: the colour that saving stores and whether it is the neutral
// swatch, which is drawn in the theme's text colour (white in the dark theme) but always
// stores the light neutral base.
struct TagColorChoice
{
    Q_GADGET
    QML_VALUE_TYPE(tagColorChoice)
    Q_PROPERTY(int position MEMBER position CONSTANT)
    Q_PROPERTY(QColor color MEMBER color CONSTANT)
    Q_PROPERTY(bool neutral MEMBER neutral CONSTANT)

public:
    int position = 0;
    QColor color;
    bool neutral = false;
    friend bool operator==(const TagColorChoice &, const TagColorChoice &) = default;
};

// The swatches in the order shown: neutral first, then the bases of primary, accent, info,
// success, warning and error.
const QList<TagColorChoice> &tagColorChoices();

// No colour, or the neutral base whatever its alpha.
bool isNeutralTagColor(const std::optional<QColor> &color);

// Whether a swatch shows its ring for the colour saving would store. At most one swatch does;
// a colour outside the seven selects none.
bool tagSwatchSelected(const TagColorChoice &choice, const std::optional<QColor> &selected);

} // namespace vesk
