/*
 * Reads colours from loosely typed values and label text, then maps them to the matching colours
 * of the current theme. parseColorValue returns nothing for input it cannot read, and
 * parseLabelColor puts the info base in its place. The set functions compare a colour with the
 * light theme's bases and, on a match, return that group's fields from the set they are given, so
 * a stored colour follows the theme. Other colours are kept as they are, with tints made by
 * replacing the alpha.
 */
#include "color_parsing.h"

#include <QHash>

#include <cmath>
#include <limits>

namespace vesk {

namespace {

// Expects trimmed, lower-case text. The accent colour goes by the name "secondary" here; "accent"
// is not a key and, not being hexadecimal either, ends up as no colour.
std::optional<QColor> paletteColor(const QString &lowered)
{
    static const QHash<QString, QRgb> names{
        {QStringLiteral("neutral"), PaletteBase::neutral},
        {QStringLiteral("primary"), PaletteBase::primary},
        {QStringLiteral("secondary"), PaletteBase::accent},
        {QStringLiteral("info"), PaletteBase::info},
        {QStringLiteral("success"), PaletteBase::success},
        {QStringLiteral("warning"), PaletteBase::warning},
        {QStringLiteral("error"), PaletteBase::error},
    };
    const auto it = names.constFind(lowered);
    if (it == names.constEnd())
        return std::nullopt;
    return QColor::fromRgba(*it);
}

// The digits are read as alpha, red, green, blue. Six digits alone would leave alpha at 0, so
// callers put FF in front first.
std::optional<QColor> parseArgbHex(const QString &digits)
{
    bool ok = false;
    const uint value = digits.toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    return QColor::fromRgba(value);
}

bool isHexText(const QString &text)
{
    for (QChar c : text)
        if (!c.isDigit() && !(c >= u'a' && c <= u'f') && !(c >= u'A' && c <= u'F'))
            return false;
    // The loop passes empty text, so it is refused here.
    return !text.isEmpty();
}

std::optional<QColor> wholeNumberColor(double number)
{
    // The range spans both signed and unsigned 32-bit readings of a colour. It has to be checked
    // before the cast below, since converting a double that does not fit the integer type is
    // undefined.
    if (!std::isfinite(number) || std::trunc(number) != number ||
        number < double(std::numeric_limits<qint32>::min()) ||
        number > double(std::numeric_limits<quint32>::max()))
        return std::nullopt;
    // Going through a signed 64-bit integer lets negatives wrap: -1 becomes 0xFFFFFFFF, opaque
    // white.
    return QColor::fromRgba(QRgb(qint64(number) & 0xFFFFFFFF));
}

} // namespace

std::optional<QColor> parseColorValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    if (value.metaType().id() == QMetaType::QColor)
        return value.value<QColor>();
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
        // Integers keep their low 32 bits, alpha included, so 0x3D4351 without a leading FF is
        // fully transparent.
        return QColor::fromRgba(QRgb(value.toULongLong() & 0xFFFFFFFFu));
    case QMetaType::Double:
    case QMetaType::Float:
        // QML hands every number over as a double, so a whole one is the same integer; a
        // fraction, or a value beyond 32 bits, names no colour.
        return wholeNumberColor(value.toDouble());
    default:
        break;
    }
    if (value.metaType().id() != QMetaType::QString)
        return std::nullopt;
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    if (const auto named = paletteColor(text.toLower()))
        return named;

    QString digits = text;
    digits.remove(u'#');
    digits.remove(QStringLiteral("0x"));
    // toUInt would accept signs and blanks; only plain hexadecimal digits are a colour.
    if (!isHexText(digits))
        return std::nullopt;
    // Each digit is doubled: "f80" becomes "ff8800", then opaque with FF in front.
    if (digits.size() == 3) {
        QString doubled;
        for (QChar c : digits)
            doubled.append(c).append(c);
        return parseArgbHex(QStringLiteral("FF") + doubled);
    }
    if (digits.size() == 6)
        return parseArgbHex(QStringLiteral("FF") + digits);
    // Alpha comes first, unlike the web's order: "80FF0000" is red at about half opacity.
    if (digits.size() == 8)
        return parseArgbHex(digits);
    return std::nullopt;
}

QColor parseLabelColor(const QString &label)
{
    if (const auto parsed = parseColorValue(QVariant(label)))
        return *parsed;
    // The second attempt trims after dropping the hash, so "# 3D4351", which the first refuses for
    // its inner blank, still gives a colour.
    QString digits = label;
    digits.remove(u'#');
    digits = digits.trimmed();
    if (digits.size() == 6)
        digits.prepend(QStringLiteral("FF"));
    if (digits.size() == 8 && isHexText(digits))
        if (const auto parsed = parseArgbHex(digits))
            return *parsed;
    // Empty or unreadable labels end here, so a caller has a colour in every case.
    return QColor::fromRgba(PaletteBase::info);
}

// Alpha is masked off, so 0x803D4351 equals 0xFF3D4351; a missing second colour equals nothing.
bool sameRgb(const QColor &a, const std::optional<QColor> &b)
{
    return b && (a.rgba() & 0xFFFFFF) == (b->rgba() & 0xFFFFFF);
}

bool isDefaultColor(const std::optional<QColor> &color)
{
    return !color || sameRgb(QColor::fromRgba(PaletteBase::neutral), color);
}

// Matches compare all 32 bits, so a half-transparent primary is not the primary group and takes
// the last return. The results are positional and must keep the field order of AccentColorSet.
AccentColorSet accentColorSet(const AppColors &colors, const std::optional<QColor> &color)
{
    if (!color || color->rgba() == PaletteBase::neutral)
        return {colors.text, colors.text8, colors.border};
    const QRgb argb = color->rgba();
    if (argb == PaletteBase::primary)
        return {colors.primary, colors.primary12, colors.primarySoft};
    if (argb == PaletteBase::accent)
        return {colors.accent, colors.accent12, colors.accentSoft};
    if (argb == PaletteBase::info)
        return {colors.info, colors.info12, colors.infoSoft};
    if (argb == PaletteBase::success)
        return {colors.success, colors.success12, colors.successSoft};
    if (argb == PaletteBase::warning)
        return {colors.warning, colors.warning12, colors.warningSoft};
    if (argb == PaletteBase::error)
        return {colors.error, colors.error12, colors.errorSoft};
    // The tints get alpha 0.12 and 0.24 whatever alpha the colour had, while the first entry keeps
    // its own.
    return {*color, colorWithTone(*color, 12), colorWithTone(*color, 24)};
}

// Unlike accentColorSet, alpha is ignored in matching, and further fixed colours count as members
// of a group: 0xFFFF9500 is drawn as accent.
TagColorSet tagColorSet(const AppColors &colors, const std::optional<QColor> &color)
{
    const auto any = [&color](std::initializer_list<QRgb> candidates) {
        for (QRgb candidate : candidates)
            if (sameRgb(QColor::fromRgba(candidate), color))
                return true;
        return false;
    };
    // This also catches a missing colour, so the last return can rely on there being one to
    // dereference.
    if (isDefaultColor(color) || any({0xFF8E8E93}))
        return {colors.text, colors.text8, colors.text60, colors.border};
    if (any({PaletteBase::primary, 0xFFAF52DE, 0xFF5856D6}))
        return {colors.primary, colors.primary12, colors.primary60, colors.primarySoft};
    if (any({PaletteBase::accent, 0xFFFF9500}))
        return {colors.accent, colors.accent12, colors.accent60, colors.accentSoft};
    if (any({PaletteBase::info, 0xFF007AFF}))
        return {colors.info, colors.info12, colors.info60, colors.infoSoft};
    if (any({PaletteBase::success, 0xFF34C759}))
        return {colors.success, colors.success12, colors.success60, colors.successSoft};
    if (any({PaletteBase::warning}))
        return {colors.warning, colors.warning12, colors.warning60, colors.warningSoft};
    if (any({PaletteBase::error, 0xFFFF3B30}))
        return {colors.error, colors.error12, colors.error60, colors.errorSoft};
    // Tone 36 stands where the palette groups use their 60 field.
    return {*color, colorWithTone(*color, 12), colorWithTone(*color, 36),
            colorWithTone(*color, 24)};
}

TagColorSet resolveLabelColor(const AppColors &colors, const QString &label)
{
    // An unreadable label arrives as the info base and so takes the info group.
    return tagColorSet(colors, parseLabelColor(label));
}

} // namespace vesk
