/*
 * Maps between a project's stored icon and colour and what the picker and the tiles show. The
 * static functions hold the tables and the matching rules; the invokable methods wrap them for
 * QML, turning QVariant values into optionals on the way in and tables into QVariantList on the
 * way out. Swatch numbers tie swatches, swatchValue and swatchIndex together: 0 is the default and
 * the palette follows from 1, so all three depend on the order of paletteColors.
 */
#include "project_appearance.h"

#include <QVariantMap>

namespace vesk {

namespace {

// QML's undefined and null, and values that don't convert to a valid colour, become no colour,
// which the callers treat as the default.
std::optional<QColor> colorOf(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    const QColor color = value.value<QColor>();
    if (!color.isValid())
        return std::nullopt;
    return color;
}

// Compares red, green and blue only: rgb() returns an opaque value, so two colours that differ
// just in alpha count as the same here, though not under QColor's operator==.
bool sameRgb(const QColor &a, const QColor &b)
{
    return a.rgb() == b.rgb();
}

} // namespace

const QList<ProjectIconOption> &ProjectAppearance::iconOptions()
{
    static const QList<ProjectIconOption> options = [] {
        const char *const entries[][2] = {
            {"folder", "assets/icons/common/folder_file_bold.svg"},
            {"widget", "assets/icons/common/widget_4_bold.svg"},
            {"stars", "assets/icons/modules/stars_2_bold.svg"},
            {"clipboard", "assets/icons/modules/clipboard_check_bold.svg"},
            {"cloud", "assets/icons/modules/cloud_bold.svg"},
            {"calendar", "assets/icons/common/calendar_bold.svg"},
            {"star", "assets/icons/common/star_5_bold.svg"},
            {"home", "assets/icons/common/home_bold.svg"},
            {"message", "assets/icons/modules/message_bold.svg"},
            {"chat", "assets/icons/modules/circle_messages_3_bold.svg"},
            {"pc", "assets/icons/common/pc_bold.svg"},
            {"activity", "assets/icons/common/activity_bold.svg"},
            {"list", "assets/icons/common/bulleted_list_bold.svg"},
            {"like", "assets/icons/common/thumb_like_bold.svg"},
            {"archive", "assets/icons/common/document_zip_bold.svg"},
            {"wallet", "assets/icons/common/wallet_bold.svg"},
            {"users", "assets/icons/common/users_bold.svg"},
            {"ticket", "assets/icons/common/ticket_star_bold.svg"},
            {"speaker", "assets/icons/common/speaker_megaphone_bold.svg"},
            {"setting", "assets/icons/common/setting_bold.svg"},
            {"contact", "assets/icons/common/user_circle_bold.svg"},
            {"sun", "assets/icons/common/sun_bold.svg"},
            {"moon", "assets/icons/common/moon_bold.svg"},
            {"imac", "assets/icons/common/imac_bold.svg"},
            {"image", "assets/icons/common/image_2_bold.svg"},
            {"video", "assets/icons/common/video_bold.svg"},
            {"pin", "assets/icons/common/pin-bold.svg"},
            {"grid", "assets/icons/common/grid_interface_bold.svg"},
            {"copy", "assets/icons/common/copy_1_bold.svg"},
            {"profile", "assets/icons/common/user_bold.svg"},
        };
        QList<ProjectIconOption> list;
        for (const auto &entry : entries) {
            const QString key = QString::fromLatin1(entry[0]);
            // The label key is built from the icon key, so "folder" gets
            // "project_settings.icons.folder"; a new entry needs a translation under its key.
            list.append({key, QStringLiteral("project_settings.icons.") + key,
                         QString::fromLatin1(entry[1])});
        }
        return list;
    }();
    return options;
}

const QList<QColor> &ProjectAppearance::paletteColors()
{
    static const QList<QColor> colors{QColor(0xB8, 0x42, 0x79), QColor(0xF7, 0x81, 0x54),
                                      QColor(0x25, 0x90, 0xB8), QColor(0x41, 0xA3, 0x75),
                                      QColor(0xB8, 0x8C, 0x49), QColor(0xB8, 0x42, 0x42)};
    return colors;
}

bool ProjectAppearance::isDefaultColor(const std::optional<QColor> &color, const QColor &themeText)
{
    // The empty check has to come first, as the comparisons dereference the optional.
    return !color || sameRgb(*color, QColor::fromRgb(kDefaultColor)) || sameRgb(*color, themeText);
}

int ProjectAppearance::selectedSwatch(const std::optional<QColor> &color, const QColor &themeText)
{
    // The default wins over the palette: when the theme's text colour equals a palette colour, the
    // answer for it is 0. Returning here also guarantees that the colour has a value in the loop
    // below.
    if (isDefaultColor(color, themeText))
        return 0;
    const QList<QColor> &colors = paletteColors();
    // Palette positions start at 0 but their swatches at 1: #2590B8 sits at position 2 and gives
    // 3.
    for (qsizetype i = 0; i < colors.size(); ++i)
        if (sameRgb(colors[i], *color))
            return int(i) + 1;
    return -1;
}

QString ProjectAppearance::selectedIconKey(const std::optional<QString> &icon)
{
    return icon && !icon->isEmpty() ? *icon : QStringLiteral("folder");
}

QVariantList ProjectAppearance::icons() const
{
    QVariantList list;
    for (const ProjectIconOption &option : iconOptions())
        list.append(QVariantMap{{QStringLiteral("key"), option.key},
                                {QStringLiteral("label"), option.labelKey},
                                {QStringLiteral("asset"), option.asset}});
    return list;
}

QVariantList ProjectAppearance::swatches(const QColor &themeText) const
{
    QVariantList list{themeText};
    for (const QColor &color : paletteColors())
        list.append(color);
    return list;
}

QColor ProjectAppearance::swatchValue(int index) const
{
    // Index 3 gives palette position 2, #2590B8. Index 0 and numbers outside the palette give the
    // stored default, not the theme's text colour, so the saved value doesn't depend on the theme.
    if (index >= 1 && index <= paletteColors().size())
        return paletteColors().at(index - 1);
    return QColor::fromRgb(kDefaultColor);
}

int ProjectAppearance::swatchIndex(const QVariant &color, const QColor &themeText) const
{
    return selectedSwatch(colorOf(color), themeText);
}

QColor ProjectAppearance::tileColor(const QVariant &color, const QColor &themeText) const
{
    const std::optional<QColor> chosen = colorOf(color);
    return isDefaultColor(chosen, themeText) ? themeText : *chosen;
}

QString ProjectAppearance::iconKey(const QVariant &icon) const
{
    const QString text = icon.toString();
    // Empty text, which an undefined value also yields, goes in as no icon and comes out as
    // "folder".
    return selectedIconKey(text.isEmpty() ? std::nullopt : std::optional<QString>(text));
}

} // namespace vesk
