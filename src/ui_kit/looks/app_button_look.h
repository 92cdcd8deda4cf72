#pragma once

#include "ui_kit/theme/app_colors.h"

#include <QColor>
#include <QObject>
#include <QQmlEngine>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace vesk {

// The colours and metrics of the kit's push button in each of its states, so that the
// decision of what a hovered, pressed, loading or disabled button looks like is made (and
// tested) in one place and the view only draws it.
class AppButtonLook : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    enum Variant
    {
        Primary,
        Neutral,
        Success,
        Error,
        Outline,
        Ghost,
        HeaderPill
    };
    Q_ENUM(Variant)
    enum Size
    {
        Xs,
        Sm,
        Md
    };
    Q_ENUM(Size)

    struct Colors
    {
        QColor background;
        QColor foreground;
        std::optional<QColor> border;
    };
    struct Metrics
    {
        double height;
        double padding;
        double gap;
        double iconSize;
        double fontSize;
    };

    using QObject::QObject;
    static AppButtonLook *create(QQmlEngine *, QJSEngine *) { return new AppButtonLook(); }

    static Colors colors(const AppColors &palette, bool dark, Variant variant, bool enabled,
                         bool hovered, bool pressed, std::optional<QColor> foreground = {},
                         std::optional<QColor> border = {});
    static Metrics metrics(Size size);
    static double radius(Variant variant, std::optional<double> given = {});

    // background, foreground, border (transparent when none) and hasBorder. foreground and
    // border are optional overrides (undefined = none).
    Q_INVOKABLE QVariantMap look(const vesk::AppColors &palette, bool dark, int variant,
                                 bool enabled, bool hovered, bool pressed,
                                 const QVariant &foreground = {},
                                 const QVariant &border = {}) const;
    // height, padding, gap, iconSize, fontSize.
    Q_INVOKABLE QVariantMap sizeMetrics(int size) const;
    Q_INVOKABLE double cornerRadius(int variant, const QVariant &given = {}) const;
};

// An optional colour from QML: undefined, null or an invalid colour mean "not given".
std::optional<QColor> optionalColor(const QVariant &value);

} // namespace vesk
