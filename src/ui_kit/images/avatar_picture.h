#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QUrl>

namespace vesk {

// How an avatar view draws its source: `kind` is one of AvatarImages' kinds and `source` the
// image provider's address of the picture (empty for the letter). The picture is drawn at
// `drawSize` (centred; contained for SVGs, covering for rasters) from a picture of
// `pixelSize` pixels, fading in over `fadeInMs`. `svg` holds an inline document, `location`
// the address, path or asset it came from; network rasters decode at `decodeSize`.
struct AvatarPicture
{
    Q_GADGET
    QML_VALUE_TYPE(avatarPicture)
    Q_PROPERTY(int kind MEMBER kind CONSTANT)
    Q_PROPERTY(QUrl source MEMBER source CONSTANT)
    Q_PROPERTY(QString svg MEMBER svg CONSTANT)
    Q_PROPERTY(QString location MEMBER location CONSTANT)
    Q_PROPERTY(double drawSize MEMBER drawSize CONSTANT)
    Q_PROPERTY(int pixelSize MEMBER pixelSize CONSTANT)
    Q_PROPERTY(int decodeSize MEMBER decodeSize CONSTANT)
    Q_PROPERTY(bool tinted MEMBER tinted CONSTANT)
    Q_PROPERTY(bool vector MEMBER vector CONSTANT)
    Q_PROPERTY(int fadeInMs MEMBER fadeInMs CONSTANT)

public:
    int kind = 0;
    QUrl source;
    QString svg;
    QString location;
    double drawSize = 0;
    int pixelSize = 0;
    int decodeSize = 0;
    bool tinted = false;
    bool vector = false;
    int fadeInMs = 0;

    friend bool operator==(const AvatarPicture &, const AvatarPicture &) = default;
};

} // namespace vesk
