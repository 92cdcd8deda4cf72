/*
 * Turns a badge's label, count, role and style into the text, visibility and colours to draw. The
 * invokable methods that take QVariant arguments unpack them into optionals and pass them to the
 * static functions, which hold the rules. Visibility is worked out from the same text the badge
 * shows, so the two agree. No badge state is kept between calls.
 */
#include "app_badge_look.h"

#include "app_button_look.h"

#include <QRegularExpression>

#include <algorithm>

namespace vesk {

namespace {

std::optional<QString> optionalText(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return v.toString();
}

std::optional<int> optionalInt(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    // Input that does not convert to a number counts as not given, so it does not hide the badge
    // the way a count of 0 does.
    if (!ok)
        return std::nullopt;
    // Clamping comes before the cast because converting an out-of-range double to int is
    // undefined: 1e12 becomes 2147483647 and then shows as "999+". Fractions are cut, so 0.5
    // becomes 0.
    return int(std::clamp(d, -2147483648.0, 2147483647.0));
}

} // namespace

QString AppBadgeLook::text(const std::optional<QString> &label, const std::optional<int> &count)
{
    // A given label wins over the count even when it is empty.
    if (label)
        return *label;
    if (!count)
        return {};
    return *count >= 1000 ? QStringLiteral("999+") : QString::number(*count);
}

bool AppBadgeLook::visible(const std::optional<QString> &label, const std::optional<int> &count,
                           bool hasLeading)
{
    // This runs before the label is looked at, so label "New" with count 0 stays hidden, with or
    // without a leading mark.
    if (count && *count <= 0)
        return false;
    return !text(label, count).isEmpty() || hasLeading;
}

AppBadgeLook::Colors AppBadgeLook::colors(const AppColors &p, bool dark, ColorRole::Role variant,
                                          Style style, std::optional<QColor> background,
                                          std::optional<QColor> foreground,
                                          std::optional<QColor> border)
{
    // Per ColorRole variant (a badge has no surface look: Surface draws as Neutral): the soft
    // fill, the role's own colour, the label's colour, the filled background. Fills and borders
    // are the role's colours; the label takes the role's soft content instead (darker in the
    // light theme, lighter in the dark one), because the role's own colour falls short of 4.5:1
    // on its 12 % tint and on the card.
    struct Row
    {
        QColor softBackground;
        QColor base;
        QColor content;
        QColor filled;
    };
    const Row rows[] = {
        {p.text8, p.text, p.text, p.text},
        {p.primary12, p.primary, p.primarySoftContent, p.primary},
        {p.accent12, p.accent, p.accentSoftContent, p.accent},
        {p.info12, p.info, p.infoSoftContent, p.info},
        {p.success12, p.success, p.successSoftContent, p.success},
        {p.warning12, p.warning, p.warningSoftContent, p.warning},
        {p.error12, p.error, p.errorSoftContent, p.error},
        {p.text8, p.text, p.text, p.text},
        {p.text8, p.text60, p.text80, p.text40},
    };
    // The role's number is the row index, so the rows must keep the order of ColorRole; the clamp
    // keeps an unknown number inside the table.
    const Row &row = rows[std::clamp(int(variant), 0, int(ColorRole::Secondary))];
    Colors c;
    switch (style) {
    case Soft:
        if (background) {
            // A custom background is treated as a base colour: the fill is its 12 % tint and the
            // label takes the same colour at full tone, unless a foreground is given.
            c.background = colorWithTone(*background, 12);
            c.foreground = foreground.value_or(colorWithTone(*background, 100));
        } else {
            c.background = row.softBackground;
            c.foreground = foreground.value_or(row.content);
        }
        break;
    case Outline:
        // The background override has no effect in this style.
        c.background = Qt::transparent;
        c.foreground = foreground.value_or(row.content);
        c.border = border.value_or(colorWithTone(row.base, 30));
        break;
    case Filled:
        c.background = background.value_or(row.filled);
        if (foreground)
            c.foreground = *foreground;
        else if ((variant == ColorRole::Neutral || variant == ColorRole::Surface) && !background)
            c.foreground = dark ? p.background : p.card;
        else if (variant == ColorRole::Secondary && !background)
            c.foreground = p.text; // white would not read on the light grey
        else
            c.foreground = dark ? p.text : p.card;
        break;
    }
    // Gives Soft and Filled a border, which they otherwise lack.
    if (border)
        c.border = *border;
    return c;
}

QString AppBadgeLook::badgeText(const QVariant &label, const QVariant &count) const
{
    return text(optionalText(label), optionalInt(count));
}

bool AppBadgeLook::isVisible(const QVariant &label, const QVariant &count, bool hasLeading) const
{
    return visible(optionalText(label), optionalInt(count), hasLeading);
}

QVariantMap AppBadgeLook::look(const AppColors &palette, bool dark, int variant, int style,
                               const QVariant &background, const QVariant &foreground,
                               const QVariant &border) const
{
    // A style outside the enum lands on the nearest end: -1 draws as Filled, 7 as Soft.
    const Colors c =
        colors(palette, dark, ColorRole::Role(variant), Style(std::clamp(style, 0, 2)),
               optionalColor(background), optionalColor(foreground), optionalColor(border));
    return {{QStringLiteral("background"), c.background},
            {QStringLiteral("foreground"), c.foreground},
            {QStringLiteral("border"), c.border.value_or(QColor(Qt::transparent))},
            {QStringLiteral("hasBorder"), c.border.has_value()}};
}

QVariantMap AppBadgeLook::sizeMetrics(int size) const
{
    // Any size other than Xxs gets the larger metrics.
    const bool xxs = size == Xxs;
    return {{QStringLiteral("height"), xxs ? 14 : 18},
            {QStringLiteral("padding"), xxs ? 4 : 6},
            {QStringLiteral("gap"), xxs ? 2 : 3},
            {QStringLiteral("avatarSize"), xxs ? 8 : 10},
            {QStringLiteral("iconSize"), xxs ? 8 : 10}};
}

double AppBadgeLook::letterFontSize(double size) const
{
    // Size 18 gives 11.7, while 8 would give 5.2 and is raised to 6.5.
    return std::clamp(0.65 * size, 6.5, 14.0);
}

bool AppBadgeLook::startsLatin(const QString &text) const
{
    // Only the first character counts, and only ASCII letters and digits match, so "É" and an
    // empty text give false.
    static const QRegularExpression latin(QStringLiteral("^[a-zA-Z0-9]"));
    return latin.match(text).hasMatch();
}

} // namespace vesk
