#pragma once

#include "app_colors.h"

#include <QColor>
#include <QVariant>

#include <optional>

namespace vesk {

// Colours the server stores as text: a palette name ("error", "secondary", ...) or hexadecimal
// ("#B84279", "abc", "0xFF2590B8", 8 digits as ARGB); an integer, or a whole double as QML
// hands numbers over, is read as 0xAARRGGBB.
// Anything else gives nothing.
std::optional<QColor> parseColorValue(const QVariant &value);
// The colour of a mail or task label; unreadable texts give the info base #2590B8.
QColor parseLabelColor(const QString &label);

// True for no colour and for the neutral text base (alpha ignored).
bool isDefaultColor(const std::optional<QColor> &color);
// Same red, green and blue; alpha ignored. False when b is absent.
bool sameRgb(const QColor &a, const std::optional<QColor> &b);

// Foreground, background and border of a project colour in the sidebar.
struct AccentColorSet
{
    Q_GADGET
    QML_VALUE_TYPE(accentColorSet)
    Q_PROPERTY(QColor foreground MEMBER foreground CONSTANT)
    Q_PROPERTY(QColor background MEMBER background CONSTANT)
    Q_PROPERTY(QColor border MEMBER border CONSTANT)

public:
    QColor foreground;
    QColor background;
    QColor border;
    friend bool operator==(const AccentColorSet &, const AccentColorSet &) = default;
};

// Foreground, background, emphasis and soft of a tag, label or project chip.
struct TagColorSet
{
    Q_GADGET
    QML_VALUE_TYPE(tagColorSet)
    Q_PROPERTY(QColor foreground MEMBER foreground CONSTANT)
    Q_PROPERTY(QColor background MEMBER background CONSTANT)
    Q_PROPERTY(QColor emphasis MEMBER emphasis CONSTANT)
    Q_PROPERTY(QColor soft MEMBER soft CONSTANT)

public:
    QColor foreground;
    QColor background;
    QColor emphasis;
    QColor soft;
    friend bool operator==(const TagColorSet &, const TagColorSet &) = default;
};

// Role colours map onto the role's own fields of the current set, so chips follow the theme;
// any other colour gets tints of itself.
AccentColorSet accentColorSet(const AppColors &colors, const std::optional<QColor> &color);
TagColorSet tagColorSet(const AppColors &colors, const std::optional<QColor> &color);
TagColorSet resolveLabelColor(const AppColors &colors, const QString &label);

} // namespace vesk
