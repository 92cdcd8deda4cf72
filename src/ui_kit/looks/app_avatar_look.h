#pragma once

#include "ui_kit/theme/app_colors.h"

#include <QObject>
#include <QQmlEngine>
#include <QVariantMap>

namespace vesk {

// The rules of avatars: which role colours a name, the letter that stands in for a missing
// picture, and the sizes that follow from an avatar's size.
class AppAvatarLook : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    static AppAvatarLook *create(QQmlEngine *, QJSEngine *) { return new AppAvatarLook(); }

    // The role group of a name's colour (index into Neutral, Primary, ... of ColorRole), or
    // ColorRole::Neutral for a name that is empty once trimmed.
    static ColorRole::Role groupForName(const QString &name);
    // The first whole character (grapheme cluster) of the trimmed name, or the fallback.
    static QString initialOf(const QString &name, const QString &fallback);

    Q_INVOKABLE QColor colorForName(const vesk::AppColors &palette, const QString &name) const;
    // Top and bottom of the name's vertical gradient.
    Q_INVOKABLE QVariantMap gradientForName(const QString &name) const;
    // `fallback` comes translated from the view, whose binding a language switch renews.
    Q_INVOKABLE QString initial(const QString &name, const QString &fallback) const;
    // The letter of AppAvatar: 0.45 x size within 12..24 above 24, else 0.58 x size within 8..14.
    Q_INVOKABLE double letterFontSize(double size) const;
    Q_INVOKABLE bool isCircle(double size, double radius, bool circle) const;
    // The network picture's decode size: 2.5 x size within 48..256.
    Q_INVOKABLE int decodeSize(double size) const;
    // The online dot: diameter and border width.
    Q_INVOKABLE double onlineDotSize(double size) const;
    Q_INVOKABLE double onlineBorderWidth(double size) const;
};

} // namespace vesk
