#include "app_colors.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace vesk {

namespace {

QColor hex(QRgb rgb, int percent = 100)
{
    return colorWithTone(QColor::fromRgb(rgb), percent);
}

// Builds one group from its base, following the fixed pattern of the palette.
void fillGroup(AppColors &c, std::size_t first, QColor base, QColor on, int tintPercent,
               QColor softContent, QColor soft)
{
    const auto &f = AppColors::fields();
    c.*f[first] = base;
    c.*f[first + 1] = on;
    c.*f[first + 2] = colorWithTone(base, 80);
    c.*f[first + 3] = colorWithTone(base, 60);
    c.*f[first + 4] = colorWithTone(base, 40);
    c.*f[first + 5] = colorWithTone(base, tintPercent);
    c.*f[first + 6] = softContent;
    c.*f[first + 7] = soft;
}

// The kit's coloured roles. The bases carry white content (filled buttons and badges), so
// each is dark enough for white text at 4.5:1; the soft content is the same hue at the
// lightness that reads on the role's soft tint: darker in the light set, lighter in the dark.
struct RoleColors
{
    QRgb base;
    QRgb lightSoftContent;
    QRgb darkSoftContent;
};

constexpr RoleColors kRoles[] = {
    {0xFFB84279, 0xFFB03F74, 0xFFDA99B7}, // primary
    {0xFFD3410A, 0xFFBF3B09, 0xFFF8926A}, // accent
    {0xFF207EA1, 0xFF1D7393, 0xFF5CBBDE}, // info
    {0xFF34835E, 0xFF307756, 0xFF65C296}, // success
    {0xFF926F39, 0xFF866534, 0xFFCBAB79}, // warning
    {0xFFB84242, 0xFFB64141, 0xFFDB9A9A}, // error
};

// The roles outside the eight groups. The backdrop is the still that stands in for the
// ambient video, dark enough at the top for the white title-bar controls in both themes. The
// caption buttons keep the platform's green, yellow and red whatever the theme, each with the
// deeper shade it takes while pressed or hovered.
void fillChrome(AppColors &c, bool dark)
{
    c.skeletonBase = hex(dark ? 0x26252C : 0xE8E8EE);
    c.skeletonHighlight = hex(dark ? 0x3B3A44 : 0xF7F7FB);
    c.backdropTop = hex(dark ? 0x10131C : 0x2E3B63);
    c.backdropMiddle = hex(dark ? 0x1E2740 : 0x6C80BC);
    c.backdropBottom = hex(dark ? 0x2A2F3D : 0xC7D0EC);
    c.onBackdrop = hex(0xFFFFFF);
    c.scrim = hex(0x000000, 40);
    c.tooltipShadow = dark ? hex(0x282828, 36) : hex(PaletteBase::neutral, 8);
    c.captionMaximize = hex(0x00C057);
    c.captionMaximizeActive = hex(0x00B033);
    c.captionMinimize = hex(0xFFC231);
    c.captionMinimizeActive = hex(0xFFAF2D);
    c.captionClose = hex(0xFF525A);
    c.captionCloseActive = hex(0xFD1C2E);
    c.captionGlyph = QColor::fromRgba(0x80000000);
}

AppColors build(bool dark)
{
    AppColors c;
    const QColor white = hex(0xFFFFFF);
    const int softPercent = dark ? 24 : 12;
    if (dark)
        fillGroup(c, 0, white, hex(0x16151A), 8, white, hex(0xFFFFFF, 8));
    else
        fillGroup(c, 0, hex(PaletteBase::neutral), white, 8, hex(PaletteBase::neutral),
                  hex(PaletteBase::neutral, 12));
    for (std::size_t i = 0; i < std::size(kRoles); ++i) {
        const RoleColors &role = kRoles[i];
        fillGroup(c, 8 * (i + 1), hex(role.base), white, 12,
                  hex(dark ? role.darkSoftContent : role.lightSoftContent),
                  hex(role.base, softPercent));
    }
    if (dark) {
        const QColor surface = hex(0x1C1B21);
        fillGroup(c, 56, surface, white, 100, white, hex(0xFFFFFF, 8));
        c.card = hex(0x16151A);
    } else {
        const QColor surface = hex(0xEFEFF3);
        fillGroup(c, 56, surface, hex(PaletteBase::neutral), 100, hex(PaletteBase::neutral),
                  hex(PaletteBase::neutral, 12));
        c.card = white;
    }
    fillChrome(c, dark);
    return c;
}

double linearChannel(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

QColor colorWithTone(const QColor &color, double tone)
{
    QColor result = color;
    result.setAlphaF(float(std::clamp(tone / 100.0, 0.0, 1.0)));
    return result;
}

const std::array<QColor AppColors::*, kPaletteRoleCount> &AppColors::fields()
{
#define VESK_PALETTE_FIELD_POINTER(role) &AppColors::role,
    static const std::array<QColor AppColors::*, kPaletteRoleCount> list{
        VESK_PALETTE_ROLES(VESK_PALETTE_FIELD_POINTER)};
#undef VESK_PALETTE_FIELD_POINTER
    return list;
}

const AppColors &AppColors::light()
{
    static const AppColors set = build(false);
    return set;
}

const AppColors &AppColors::dark()
{
    static const AppColors set = build(true);
    return set;
}

QColor AppColors::tone(ColorRole::Role group, int tone) const
{
    const std::size_t first = 8 * std::size_t(std::clamp(int(group), 0, int(ColorRole::Surface)));
    const auto &f = fields();
    switch (tone) {
    case 100:
        return this->*f[first];
    case 80:
        return this->*f[first + 2];
    case 60:
        return this->*f[first + 3];
    case 40:
        return this->*f[first + 4];
    default:
        return colorWithTone(this->*f[first], tone);
    }
}

AppColors AppColors::lerp(const AppColors *other, double t) const
{
    if (!other)
        return *this;
    AppColors result;
    const auto mix = [t](float a, float b) {
        return std::clamp(a + (b - a) * float(t), 0.0f, 1.0f);
    };
    for (const auto field : fields()) {
        const QColor a = (this->*field).toRgb();
        const QColor b = (other->*field).toRgb();
        result.*field = QColor::fromRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()),
                                         mix(a.blueF(), b.blueF()), mix(a.alphaF(), b.alphaF()));
    }
    return result;
}

bool AppColors::operator==(const AppColors &other) const
{
    for (const auto field : fields())
        if (this->*field != other.*field)
            return false;
    return true;
}

QColor compositeOver(const QColor &top, const QColor &bottom)
{
    const double a = top.alphaF();
    const double b = bottom.alphaF() * (1 - a);
    const double alpha = a + b;
    if (alpha <= 0)
        return QColor(Qt::transparent);
    const auto mix = [&](double t, double u) { return (t * a + u * b) / alpha; };
    return QColor::fromRgbF(float(mix(top.redF(), bottom.redF())),
                            float(mix(top.greenF(), bottom.greenF())),
                            float(mix(top.blueF(), bottom.blueF())), float(alpha));
}

double relativeLuminance(const QColor &color)
{
    const QColor c = color.toRgb();
    return 0.2126 * linearChannel(c.redF()) + 0.7152 * linearChannel(c.greenF()) +
           0.0722 * linearChannel(c.blueF());
}

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double ContrastPair::ratio(const AppColors &set) const
{
    const QColor ground = compositeOver(set.*background, set.*base);
    return contrastRatio(compositeOver(set.*foreground, ground), ground);
}

const std::vector<ContrastPair> &kitContrastPairs()
{
    using C = AppColors;
    constexpr double text = 4.5;
    constexpr double control = 3.0;
    static const std::vector<ContrastPair> pairs{
        // Neutral text: content and secondary text (captions, hints, counts, progress labels).
        // text60 and text40 are never text: they fail 4.5:1 on light surfaces.
        {"text on the page", &C::text, &C::background, &C::background, text},
        {"text on cards", &C::text, &C::card, &C::card, text},
        {"text on surfaces", &C::text, &C::surface, &C::background, text},
        {"secondary text on the page", &C::text80, &C::background, &C::background, text},
        {"secondary text on cards", &C::text80, &C::card, &C::card, text},
        {"secondary text on surfaces", &C::text80, &C::surface, &C::background, text},
        {"secondary text on a hovered row", &C::text80, &C::text8, &C::card, text},
        // Icons, unchecked boxes, unselected radios and toggles.
        {"icons and control borders on the page", &C::text60, &C::background, &C::background,
         control},
        {"icons and control borders on cards", &C::text60, &C::card, &C::card, control},
        {"icons and control borders on surfaces", &C::text60, &C::surface, &C::background, control},
        // The letter of a badge's small initial (drawn in the page colour on text80).
        {"badge initial", &C::background, &C::text80, &C::card, text},
        // Filled buttons and badges: white on the role.
        {"on primary", &C::onPrimary, &C::primary, &C::card, text},
        {"on accent", &C::onAccent, &C::accent, &C::card, text},
        {"on info", &C::onInfo, &C::info, &C::card, text},
        {"on success", &C::onSuccess, &C::success, &C::card, text},
        {"on warning", &C::onWarning, &C::warning, &C::card, text},
        {"on error", &C::onError, &C::error, &C::card, text},
        {"neutral filled badge", &C::background, &C::text, &C::card, text},
        // Soft badges, chips and toasts: the soft content on the role's 12 % tint.
        {"primary soft", &C::primarySoftContent, &C::primary12, &C::card, text},
        {"accent soft", &C::accentSoftContent, &C::accent12, &C::card, text},
        {"info soft", &C::infoSoftContent, &C::info12, &C::card, text},
        {"success soft", &C::successSoftContent, &C::success12, &C::card, text},
        {"warning soft", &C::warningSoftContent, &C::warning12, &C::card, text},
        {"error soft", &C::errorSoftContent, &C::error12, &C::card, text},
        {"neutral soft", &C::text, &C::text8, &C::card, text},
        // The same content without a tint: outline badges, error texts, the delete item.
        {"primary outline", &C::primarySoftContent, &C::card, &C::card, text},
        {"accent outline", &C::accentSoftContent, &C::card, &C::card, text},
        {"info outline", &C::infoSoftContent, &C::card, &C::card, text},
        {"success outline", &C::successSoftContent, &C::card, &C::card, text},
        {"warning outline", &C::warningSoftContent, &C::card, &C::card, text},
        {"error text", &C::errorSoftContent, &C::background, &C::background, text},
        // Marks that carry a state: progress fill on its track, spinner, checked box, the
        // language switch's thumb ring, the check mark.
        {"progress fill on its track", &C::primary, &C::primary12, &C::background, control},
        {"spinner and selection ring", &C::primary, &C::card, &C::card, control},
        {"checked box", &C::success, &C::background, &C::background, control},
        {"check mark", &C::onSuccess, &C::success, &C::background, control},
        // The title bar's name and controls on the full-window backdrop.
        {"title bar on the backdrop", &C::onBackdrop, &C::backdropTop, &C::backdropTop, text},
        // The date picker's holidays and weekend days: their numbers and the holiday dot.
        {"holiday numbers on cards", &C::errorSoftContent, &C::card, &C::card, text},
        {"holiday dot on cards", &C::error, &C::card, &C::card, control},
    };
    return pairs;
}

BoxShadow cardShadow(bool darkTheme)
{
    if (darkTheme)
        return {hex(0x282828, 40), QPointF(0, 4), 16, 0};
    return {colorWithTone(AppColors::light().text, 6), QPointF(0, 0), 12, 0};
}

} // namespace vesk
