#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QQmlEngine>

#include <array>
#include <vector>

// The palette's roles: first the 64 in slot order, eight groups of eight (see AppColors
// below), then the chrome roles, each set on its own (skeleton sweep, full-window backdrop
// and what stands on it, the dialog scrim, the tooltip shadow, the window caption buttons).
// Every place that names each role (the gadget's fields and properties, the field table, the
// theme singleton QML reads) expands this one list, so a role is declared once.
// clang-format off
#define VESK_PALETTE_ROLES(X)                                                                                         \
    X(text) X(background) X(text80) X(text60) X(text40) X(text8) X(textSoftContent) X(border)                         \
    X(primary) X(onPrimary) X(primary80) X(primary60) X(primary40) X(primary12) X(primarySoftContent) X(primarySoft)  \
    X(accent) X(onAccent) X(accent80) X(accent60) X(accent40) X(accent12) X(accentSoftContent) X(accentSoft)          \
    X(info) X(onInfo) X(info80) X(info60) X(info40) X(info12) X(infoSoftContent) X(infoSoft)                          \
    X(success) X(onSuccess) X(success80) X(success60) X(success40) X(success12) X(successSoftContent) X(successSoft)  \
    X(warning) X(onWarning) X(warning80) X(warning60) X(warning40) X(warning12) X(warningSoftContent) X(warningSoft)  \
    X(error) X(onError) X(error80) X(error60) X(error40) X(error12) X(errorSoftContent) X(errorSoft)                  \
    X(surface) X(onSurface) X(surface80) X(surface60) X(surface40) X(card) X(onCard) X(cardBorder)   \
    X(skeletonBase) X(skeletonHighlight) X(backdropTop) X(backdropMiddle) X(backdropBottom) X(onBackdrop)            \
    X(scrim) X(tooltipShadow) X(captionMaximize) X(captionMaximizeActive) X(captionMinimize)                         \
    X(captionMinimizeActive) X(captionClose) X(captionCloseActive) X(captionGlyph)
// clang-format on

namespace vesk {

#define VESK_PALETTE_COUNT_ROLE(role) +1
inline constexpr std::size_t kPaletteRoleCount = 0 VESK_PALETTE_ROLES(VESK_PALETTE_COUNT_ROLE);
#undef VESK_PALETTE_COUNT_ROLE

// The colour of a role at a tone: its red, green and blue with alpha = tone / 100, clamped to
// 0..1. The alpha is replaced, not multiplied, so a tone of a transparent colour is as opaque
// as the tone says.
QColor colorWithTone(const QColor &color, double tone);

// The light theme's base colour of each role. Colour names that travel in records ("primary",
// "info", ...) always mean these, whatever the theme.
namespace PaletteBase {
constexpr QRgb neutral = 0xFF3D4351;
constexpr QRgb primary = 0xFFB84279;
constexpr QRgb accent = 0xFFF78154;
constexpr QRgb info = 0xFF2590B8;
constexpr QRgb success = 0xFF41A375;
constexpr QRgb warning = 0xFFB88C49;
constexpr QRgb error = 0xFFB84242;
} // namespace PaletteBase

// The colour roles the kit's components are drawn in (a chip's, a badge's or a toast's
// variant, an avatar's colour). Neutral to Surface are the palette's eight groups in slot
// order (Neutral is the text group); Secondary is the quiet grey look chips and badges add.
namespace ColorRole {
Q_NAMESPACE
QML_NAMED_ELEMENT(ColorRole)
enum Role
{
    Neutral,
    Primary,
    Accent,
    Info,
    Success,
    Warning,
    Error,
    Surface,
    Secondary
};
Q_ENUM_NS(Role)
} // namespace ColorRole

// The palette of named colour roles every view takes its colours from: eight groups of eight
// (base, on-colour, 80/60/40 % tones, a faint tint, soft content, soft background; the neutral
// group's last slot is the border, the surface group's last three are card, on-card and card
// border). Two fixed sets exist, light and dark; during a theme change views read the
// interpolation of the two.
class AppColors
{
    Q_GADGET
    QML_VALUE_TYPE(appColors)
#define VESK_PALETTE_GADGET_PROPERTY(role) Q_PROPERTY(QColor role MEMBER role CONSTANT)
    VESK_PALETTE_ROLES(VESK_PALETTE_GADGET_PROPERTY)
#undef VESK_PALETTE_GADGET_PROPERTY

public:
#define VESK_PALETTE_FIELD(role) QColor role;
    VESK_PALETTE_ROLES(VESK_PALETTE_FIELD)
#undef VESK_PALETTE_FIELD

    static const AppColors &light();
    static const AppColors &dark();
    static const AppColors &forTheme(bool dark)
    {
        return dark ? AppColors::dark() : light();
    }

    // Each field in declaration order, so that interpolation and comparison walk all of them.
    static const std::array<QColor AppColors::*, kPaletteRoleCount> &fields();

    // The role's colour at a tone: 100 is the base, 80/60/40 the stored tone fields, anything
    // else the base with that alpha (never the soft slot). Secondary, which has no group of
    // its own, reads as Surface.
    QColor tone(ColorRole::Role group, int tone = 100) const;

    // Every field interpolated channel by channel (alpha included); a missing target keeps
    // this set, so a theme without a palette never flashes.
    AppColors lerp(const AppColors *other, double t) const;

    bool operator==(const AppColors &other) const;
    bool operator!=(const AppColors &other) const
    {
        return !(*this == other);
    }
};

// The shadow cards, panels and dialogs share.
struct BoxShadow
{
    QColor color;
    QPointF offset;
    double blurRadius = 0;
    double spreadRadius = 0;
};

BoxShadow cardShadow(bool darkTheme);

// `top` laid over `bottom` (source-over), as the scene graph blends a translucent fill.
QColor compositeOver(const QColor &top, const QColor &bottom);
// Relative luminance and contrast ratio as the web's accessibility guidelines define them.
double relativeLuminance(const QColor &color);
double contrastRatio(const QColor &a, const QColor &b);

// A foreground role drawn on a background role, itself laid over an opaque base (a tint
// over a card, say), and the least contrast the pair must keep.
struct ContrastPair
{
    const char *use;
    QColor AppColors::*foreground;
    QColor AppColors::*background;
    QColor AppColors::*base;
    double minimum;

    double ratio(const AppColors &set) const;
};

// Every foreground/background pair the kit's components draw, for both sets: text at 4.5:1,
// marks and control borders at 3:1. A component that pairs roles differently is a fault.
const std::vector<ContrastPair> &kitContrastPairs();

} // namespace vesk
