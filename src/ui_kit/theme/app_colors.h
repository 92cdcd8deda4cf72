#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QQmlEngine>

#include <array>
#include <vector>

namespace vesk {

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

// One of the eight role groups of the palette.
enum class ColorGroup
{
    text,
    primary,
    accent,
    info,
    success,
    warning,
    error,
    surface
};

// The palette of named colour roles every view takes its colours from: eight groups of eight
// (base, on-colour, 80/60/40 % tones, a faint tint, soft content, soft background; the neutral
// group's last slot is the border, the surface group's last three are card, on-card and card
// border). Two fixed sets exist, light and dark; during a theme change views read the
// interpolation of the two.
class AppColors
{
    Q_GADGET
    QML_VALUE_TYPE(appColors)
    Q_PROPERTY(QColor text MEMBER text CONSTANT)
    Q_PROPERTY(QColor background MEMBER background CONSTANT)
    Q_PROPERTY(QColor text80 MEMBER text80 CONSTANT)
    Q_PROPERTY(QColor text60 MEMBER text60 CONSTANT)
    Q_PROPERTY(QColor text40 MEMBER text40 CONSTANT)
    Q_PROPERTY(QColor text8 MEMBER text8 CONSTANT)
    Q_PROPERTY(QColor textSoftContent MEMBER textSoftContent CONSTANT)
    Q_PROPERTY(QColor border MEMBER border CONSTANT)
    Q_PROPERTY(QColor primary MEMBER primary CONSTANT)
    Q_PROPERTY(QColor onPrimary MEMBER onPrimary CONSTANT)
    Q_PROPERTY(QColor primary80 MEMBER primary80 CONSTANT)
    Q_PROPERTY(QColor primary60 MEMBER primary60 CONSTANT)
    Q_PROPERTY(QColor primary40 MEMBER primary40 CONSTANT)
    Q_PROPERTY(QColor primary12 MEMBER primary12 CONSTANT)
    Q_PROPERTY(QColor primarySoftContent MEMBER primarySoftContent CONSTANT)
    Q_PROPERTY(QColor primarySoft MEMBER primarySoft CONSTANT)
    Q_PROPERTY(QColor accent MEMBER accent CONSTANT)
    Q_PROPERTY(QColor onAccent MEMBER onAccent CONSTANT)
    Q_PROPERTY(QColor accent80 MEMBER accent80 CONSTANT)
    Q_PROPERTY(QColor accent60 MEMBER accent60 CONSTANT)
    Q_PROPERTY(QColor accent40 MEMBER accent40 CONSTANT)
    Q_PROPERTY(QColor accent12 MEMBER accent12 CONSTANT)
    Q_PROPERTY(QColor accentSoftContent MEMBER accentSoftContent CONSTANT)
    Q_PROPERTY(QColor accentSoft MEMBER accentSoft CONSTANT)
    Q_PROPERTY(QColor info MEMBER info CONSTANT)
    Q_PROPERTY(QColor onInfo MEMBER onInfo CONSTANT)
    Q_PROPERTY(QColor info80 MEMBER info80 CONSTANT)
    Q_PROPERTY(QColor info60 MEMBER info60 CONSTANT)
    Q_PROPERTY(QColor info40 MEMBER info40 CONSTANT)
    Q_PROPERTY(QColor info12 MEMBER info12 CONSTANT)
    Q_PROPERTY(QColor infoSoftContent MEMBER infoSoftContent CONSTANT)
    Q_PROPERTY(QColor infoSoft MEMBER infoSoft CONSTANT)
    Q_PROPERTY(QColor success MEMBER success CONSTANT)
    Q_PROPERTY(QColor onSuccess MEMBER onSuccess CONSTANT)
    Q_PROPERTY(QColor success80 MEMBER success80 CONSTANT)
    Q_PROPERTY(QColor success60 MEMBER success60 CONSTANT)
    Q_PROPERTY(QColor success40 MEMBER success40 CONSTANT)
    Q_PROPERTY(QColor success12 MEMBER success12 CONSTANT)
    Q_PROPERTY(QColor successSoftContent MEMBER successSoftContent CONSTANT)
    Q_PROPERTY(QColor successSoft MEMBER successSoft CONSTANT)
    Q_PROPERTY(QColor warning MEMBER warning CONSTANT)
    Q_PROPERTY(QColor onWarning MEMBER onWarning CONSTANT)
    Q_PROPERTY(QColor warning80 MEMBER warning80 CONSTANT)
    Q_PROPERTY(QColor warning60 MEMBER warning60 CONSTANT)
    Q_PROPERTY(QColor warning40 MEMBER warning40 CONSTANT)
    Q_PROPERTY(QColor warning12 MEMBER warning12 CONSTANT)
    Q_PROPERTY(QColor warningSoftContent MEMBER warningSoftContent CONSTANT)
    Q_PROPERTY(QColor warningSoft MEMBER warningSoft CONSTANT)
    Q_PROPERTY(QColor error MEMBER error CONSTANT)
    Q_PROPERTY(QColor onError MEMBER onError CONSTANT)
    Q_PROPERTY(QColor error80 MEMBER error80 CONSTANT)
    Q_PROPERTY(QColor error60 MEMBER error60 CONSTANT)
    Q_PROPERTY(QColor error40 MEMBER error40 CONSTANT)
    Q_PROPERTY(QColor error12 MEMBER error12 CONSTANT)
    Q_PROPERTY(QColor errorSoftContent MEMBER errorSoftContent CONSTANT)
    Q_PROPERTY(QColor errorSoft MEMBER errorSoft CONSTANT)
    Q_PROPERTY(QColor surface MEMBER surface CONSTANT)
    Q_PROPERTY(QColor onSurface MEMBER onSurface CONSTANT)
    Q_PROPERTY(QColor surface80 MEMBER surface80 CONSTANT)
    Q_PROPERTY(QColor surface60 MEMBER surface60 CONSTANT)
    Q_PROPERTY(QColor surface40 MEMBER surface40 CONSTANT)
    Q_PROPERTY(QColor card MEMBER card CONSTANT)
    Q_PROPERTY(QColor onCard MEMBER onCard CONSTANT)
    Q_PROPERTY(QColor cardBorder MEMBER cardBorder CONSTANT)

public:
    QColor text;
    QColor background;
    QColor text80;
    QColor text60;
    QColor text40;
    QColor text8;
    QColor textSoftContent;
    QColor border;
    QColor primary;
    QColor onPrimary;
    QColor primary80;
    QColor primary60;
    QColor primary40;
    QColor primary12;
    QColor primarySoftContent;
    QColor primarySoft;
    QColor accent;
    QColor onAccent;
    QColor accent80;
    QColor accent60;
    QColor accent40;
    QColor accent12;
    QColor accentSoftContent;
    QColor accentSoft;
    QColor info;
    QColor onInfo;
    QColor info80;
    QColor info60;
    QColor info40;
    QColor info12;
    QColor infoSoftContent;
    QColor infoSoft;
    QColor success;
    QColor onSuccess;
    QColor success80;
    QColor success60;
    QColor success40;
    QColor success12;
    QColor successSoftContent;
    QColor successSoft;
    QColor warning;
    QColor onWarning;
    QColor warning80;
    QColor warning60;
    QColor warning40;
    QColor warning12;
    QColor warningSoftContent;
    QColor warningSoft;
    QColor error;
    QColor onError;
    QColor error80;
    QColor error60;
    QColor error40;
    QColor error12;
    QColor errorSoftContent;
    QColor errorSoft;
    QColor surface;
    QColor onSurface;
    QColor surface80;
    QColor surface60;
    QColor surface40;
    QColor card;
    QColor onCard;
    QColor cardBorder;

    static const AppColors &light();
    static const AppColors &dark();
    static const AppColors &forTheme(bool dark) { return dark ? AppColors::dark() : light(); }

    // Each field in declaration order, so that interpolation and comparison walk all 64.
    static const std::array<QColor AppColors::*, 64> &fields();

    // The role's colour at a tone: 100 is the base, 80/60/40 the stored tone fields, anything
    // else the base with that alpha (never the soft slot).
    QColor tone(ColorGroup group, int tone = 100) const;

    // Every field interpolated channel by channel (alpha included); a missing target keeps
    // this set, so a theme without a palette never flashes.
    AppColors lerp(const AppColors *other, double t) const;

    bool operator==(const AppColors &other) const;
    bool operator!=(const AppColors &other) const { return !(*this == other); }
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
