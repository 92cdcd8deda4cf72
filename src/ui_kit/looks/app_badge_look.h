#pragma once

#include "ui_kit/theme/app_colors.h"

#include <QColor>
#include <QObject>
#include <QQmlEngine>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace vesk {

// What a badge shows and in which colours: counts are capped at "999+", a non-positive count
// hides the badge, and so does an empty text without a leading mark.
class AppBadgeLook : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    enum Style
    {
        Filled,
        Outline,
        Soft
    };
    Q_ENUM(Style)
    enum Size
    {
        Xxs,
        Xs
    };
    Q_ENUM(Size)

    struct Colors
    {
        QColor background;
        QColor foreground;
        std::optional<QColor> border;
    };

    using QObject::QObject;
    static AppBadgeLook *create(QQmlEngine *, QJSEngine *) { return new AppBadgeLook(); }

    static QString text(const std::optional<QString> &label, const std::optional<int> &count);
    static bool visible(const std::optional<QString> &label, const std::optional<int> &count,
                        bool hasLeading);
    static Colors colors(const AppColors &palette, bool dark, ColorRole::Role variant, Style style,
                         std::optional<QColor> background = {},
                         std::optional<QColor> foreground = {}, std::optional<QColor> border = {});

    // label and count are optional (undefined = not given).
    Q_INVOKABLE QString badgeText(const QVariant &label, const QVariant &count) const;
    Q_INVOKABLE bool isVisible(const QVariant &label, const QVariant &count, bool hasLeading) const;
    // background, foreground, border, hasBorder.
    Q_INVOKABLE QVariantMap look(const vesk::AppColors &palette, bool dark, int variant, int style,
                                 const QVariant &background = {}, const QVariant &foreground = {},
                                 const QVariant &border = {}) const;
    // height (also the minimum width), padding, gap, avatarSize, iconSize.
    Q_INVOKABLE QVariantMap sizeMetrics(int size) const;
    // The initial in front of a badge label: 0.65 x size within 6.5 .. 14.
    Q_INVOKABLE double letterFontSize(double size) const;
    // Latin initials are set in the Latin face.
    Q_INVOKABLE bool startsLatin(const QString &text) const;
};

} // namespace vesk
