#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <optional>

namespace vesk {

// One icon a project can be drawn with: the key stored as the project's icon, its name's
// translation key and the picture.
struct ProjectIconOption
{
    QString key;
    QString labelKey;
    QString asset;
};

// The icons and colours a project may take, and which choice shows as selected. The stored
// default colour is #3D4351; no colour, that value and the theme's text colour all mean the
// default, drawn in the theme's text colour. A project without an icon shows "folder".
class ProjectAppearance : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr QRgb kDefaultColor = 0xFF3D4351;
    static const QList<ProjectIconOption> &iconOptions();
    // The six colours after the default swatch, in order.
    static const QList<QColor> &paletteColors();

    static bool isDefaultColor(const std::optional<QColor> &color, const QColor &themeText);
    // 0 for the default swatch, 1..6 for the palette's colours, -1 for none of them.
    static int selectedSwatch(const std::optional<QColor> &color, const QColor &themeText);
    static QString selectedIconKey(const std::optional<QString> &icon);

    using QObject::QObject;

    // [{key, label (translation key), asset}]
    Q_INVOKABLE QVariantList icons() const;
    // The seven swatches' colours, the first the theme's text colour.
    Q_INVOKABLE QVariantList swatches(const QColor &themeText) const;
    // What a tap on the swatch stores: the default colour for the first.
    Q_INVOKABLE QColor swatchValue(int index) const;
    Q_INVOKABLE int swatchIndex(const QVariant &color, const QColor &themeText) const;
    // The colour icon tiles are drawn in: the chosen one, or the theme's text colour.
    Q_INVOKABLE QColor tileColor(const QVariant &color, const QColor &themeText) const;
    Q_INVOKABLE QString iconKey(const QVariant &icon) const;
};

} // namespace vesk
