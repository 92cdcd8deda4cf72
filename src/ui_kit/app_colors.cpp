/*
 * Builds the light and the dark palette once each, and reads, blends and compares them. The 64
 * colours are reached through fields(), a list of member pointers in eight blocks of eight that
 * share one pattern of offsets. fillGroup writes by those offsets and tone reads by them, so the
 * order of the list binds both, while lerp and operator== just walk it from end to end.
 */
#include "app_colors.h"

#include <algorithm>

namespace vesk {

namespace {

// The alpha bits of the value are ignored by QColor::fromRgb, so 0xFFFFFF is opaque white here
// although its top byte is zero; the percentage alone sets the opacity.
QColor hex(QRgb rgb, int percent = 100)
{
    return colorWithTone(QColor::fromRgb(rgb), percent);
}

// Builds one group from its base, following the fixed pattern of the palette.
void fillGroup(AppColors &c, std::size_t first, QColor base, QColor on, int tintPercent,
               QColor softContent, QColor soft)
{
    // `first` must be the start of a block, a multiple of eight. With 8, the base goes to primary,
    // `on` to onPrimary and `soft` to primarySoft.
    const auto &f = AppColors::fields();
    c.*f[first] = base;
    c.*f[first + 1] = on;
    c.*f[first + 2] = colorWithTone(base, 80);
    c.*f[first + 3] = colorWithTone(base, 60);
    c.*f[first + 4] = colorWithTone(base, 40);
    // These tones differ from the base in alpha only, so what lies behind them shows through.
    c.*f[first + 5] = colorWithTone(base, tintPercent);
    c.*f[first + 6] = softContent;
    c.*f[first + 7] = soft;
}

AppColors build(bool dark)
{
    AppColors c;
    const QColor white = hex(0xFFFFFF);
    // The roles' soft fills are twice as strong in the dark set: 24 percent against 12.
    const int softPercent = dark ? 24 : 12;
    if (dark)
        fillGroup(c, 0, white, hex(0x16151A), 8, white, hex(0xFFFFFF, 8));
    else
        fillGroup(c, 0, hex(PaletteBase::neutral), white, 8, hex(PaletteBase::neutral),
                  hex(PaletteBase::neutral, 12));
    // Must keep the order of blocks one to six in fields(). A role moved here alone would write
    // its colours under another role's names.
    const QRgb roles[] = {PaletteBase::primary, PaletteBase::accent,  PaletteBase::info,
                          PaletteBase::success, PaletteBase::warning, PaletteBase::error};
    for (std::size_t i = 0; i < 6; ++i) {
        const QColor base = hex(roles[i]);
        // Block 0 belongs to the text group, hence i + 1: info, at index 2, fills places 24 to 31.
        // On a dark theme the content over a soft fill is white, on a light one it is the role's
        // own colour.
        fillGroup(c, 8 * (i + 1), base, white, 12, dark ? white : base, hex(roles[i], softPercent));
    }
    if (dark) {
        const QColor surface = hex(0x1C1B21);
        fillGroup(c, 56, surface, white, 100, white, hex(0xFFFFFF, 8));
        // fillGroup has just written the surface colour into card, which sits where other groups
        // keep their tint. The card's own colour therefore has to be set after that call, here and
        // in the light branch.
        c.card = hex(0x16151A);
    } else {
        const QColor surface = hex(0xEFEFF3);
        fillGroup(c, 56, surface, hex(PaletteBase::neutral), 100, hex(PaletteBase::neutral),
                  hex(PaletteBase::neutral, 12));
        c.card = white;
    }
    return c;
}

} // namespace

// Replaces the alpha rather than multiplying it: a colour already at 40 percent comes back at 80
// when asked for 80. A tone below 0 or above 100 is clamped.
QColor colorWithTone(const QColor &color, double tone)
{
    QColor result = color;
    result.setAlphaF(float(std::clamp(tone / 100.0, 0.0, 1.0)));
    return result;
}

// Place = 8 * group + offset, with the offsets base, content on the base, 80, 60, 40, tint, soft
// content and soft fill. Two blocks bend the pattern: the first has the background as its second
// colour and the border as its last, and the last block ends with card, onCard and cardBorder. A
// colour left out of this list is neither blended by lerp nor seen by operator==.
const std::array<QColor AppColors::*, 64> &AppColors::fields()
{
    static const std::array<QColor AppColors::*, 64> list{&AppColors::text,
                                                          &AppColors::background,
                                                          &AppColors::text80,
                                                          &AppColors::text60,
                                                          &AppColors::text40,
                                                          &AppColors::text8,
                                                          &AppColors::textSoftContent,
                                                          &AppColors::border,
                                                          &AppColors::primary,
                                                          &AppColors::onPrimary,
                                                          &AppColors::primary80,
                                                          &AppColors::primary60,
                                                          &AppColors::primary40,
                                                          &AppColors::primary12,
                                                          &AppColors::primarySoftContent,
                                                          &AppColors::primarySoft,
                                                          &AppColors::accent,
                                                          &AppColors::onAccent,
                                                          &AppColors::accent80,
                                                          &AppColors::accent60,
                                                          &AppColors::accent40,
                                                          &AppColors::accent12,
                                                          &AppColors::accentSoftContent,
                                                          &AppColors::accentSoft,
                                                          &AppColors::info,
                                                          &AppColors::onInfo,
                                                          &AppColors::info80,
                                                          &AppColors::info60,
                                                          &AppColors::info40,
                                                          &AppColors::info12,
                                                          &AppColors::infoSoftContent,
                                                          &AppColors::infoSoft,
                                                          &AppColors::success,
                                                          &AppColors::onSuccess,
                                                          &AppColors::success80,
                                                          &AppColors::success60,
                                                          &AppColors::success40,
                                                          &AppColors::success12,
                                                          &AppColors::successSoftContent,
                                                          &AppColors::successSoft,
                                                          &AppColors::warning,
                                                          &AppColors::onWarning,
                                                          &AppColors::warning80,
                                                          &AppColors::warning60,
                                                          &AppColors::warning40,
                                                          &AppColors::warning12,
                                                          &AppColors::warningSoftContent,
                                                          &AppColors::warningSoft,
                                                          &AppColors::error,
                                                          &AppColors::onError,
                                                          &AppColors::error80,
                                                          &AppColors::error60,
                                                          &AppColors::error40,
                                                          &AppColors::error12,
                                                          &AppColors::errorSoftContent,
                                                          &AppColors::errorSoft,
                                                          &AppColors::surface,
                                                          &AppColors::onSurface,
                                                          &AppColors::surface80,
                                                          &AppColors::surface60,
                                                          &AppColors::surface40,
                                                          &AppColors::card,
                                                          &AppColors::onCard,
                                                          &AppColors::cardBorder};
    return list;
}

const AppColors &AppColors::light()
{
    // Made on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const AppColors set = build(false);
    return set;
}

const AppColors &AppColors::dark()
{
    static const AppColors set = build(true);
    return set;
}

// The group's number picks the block, so ColorGroup has to count in the order of fields(). Tones
// 100, 80, 60 and 40 are stored colours; another value, such as 25, is worked out from the base on
// the spot.
QColor AppColors::tone(ColorGroup group, int tone) const
{
    const std::size_t first = 8 * std::size_t(group);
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

// Blends every listed colour towards `other`: t = 0 keeps this palette, t = 1 gives the other.
// Without another palette the result is a plain copy.
AppColors AppColors::lerp(const AppColors *other, double t) const
{
    if (!other)
        return *this;
    AppColors result;
    const auto mix = [t](float a, float b) {
        // A t outside 0 to 1 runs past the end colours, so each channel is held in range. An alpha
        // going from 0.12 to 0.24 stands at 0.18 when t is 0.5.
        return std::clamp(a + (b - a) * float(t), 0.0f, 1.0f);
    };
    for (const auto field : fields()) {
        // Both sides are brought to RGB first, since the channels are mixed one by one.
        const QColor a = (this->*field).toRgb();
        const QColor b = (other->*field).toRgb();
        result.*field = QColor::fromRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()),
                                         mix(a.blueF(), b.blueF()), mix(a.alphaF(), b.alphaF()));
    }
    return result;
}

bool AppColors::operator==(const AppColors &other) const
{
    // Stops at the first colour that differs.
    for (const auto field : fields())
        if (this->*field != other.*field)
            return false;
    return true;
}

// The dark shadow has a fixed grey at 40 percent. The light one takes the light palette's text
// colour at 6 percent, so a change to that colour changes the shadow too.
BoxShadow cardShadow(bool darkTheme)
{
    if (darkTheme)
        return {hex(0x282828, 40), QPointF(0, 4), 16, 0};
    return {colorWithTone(AppColors::light().text, 6), QPointF(0, 0), 12, 0};
}

} // namespace vesk
