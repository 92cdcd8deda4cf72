#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace vesk {

// How an avatar view draws its source: `kind` is one of AvatarImages' kinds; `svg` holds an
// inline document, `location` the address, path or asset to load; SVGs are drawn at
// `drawSize` (tinted with the text colour when `tinted`), network rasters decoded at
// `decodeSize`.
struct AvatarPicture
{
    Q_GADGET
    QML_VALUE_TYPE(avatarPicture)
    Q_PROPERTY(int kind MEMBER kind CONSTANT)
    Q_PROPERTY(QString svg MEMBER svg CONSTANT)
    Q_PROPERTY(QString location MEMBER location CONSTANT)
    Q_PROPERTY(double drawSize MEMBER drawSize CONSTANT)
    Q_PROPERTY(int decodeSize MEMBER decodeSize CONSTANT)
    Q_PROPERTY(bool tinted MEMBER tinted CONSTANT)

public:
    int kind = 0;
    QString svg;
    QString location;
    double drawSize = 0;
    int decodeSize = 0;
    bool tinted = false;

    friend bool operator==(const AvatarPicture &, const AvatarPicture &) = default;
};

} // namespace vesk
