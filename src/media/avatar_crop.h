#pragma once

#include "ui_kit/images/image_cropper_state.h"

#include <QByteArray>
#include <QImage>
#include <QMatrix4x4>
#include <QObject>
#include <QQmlEngine>
#include <QRect>
#include <QSize>
#include <QString>
#include <QUrl>

#include <optional>

namespace vesk {

// What is done with the cropper's frame: the square the user framed, cut from the picture at
// its own resolution, at most 512 pixels on a side, as a PNG (or a JPEG at quality 90 when the
// PNG would exceed 512,000 bytes), answered as a data address.
class AvatarCrop : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr int kOutputSize = 512;
    static constexpr qsizetype kLargestPng = 512000;
    static constexpr int kJpegQuality = 90;

    using QObject::QObject;

    // The framed square in picture pixels for the view transform of the 220 × 220 frame. The
    // picture covers the frame centred, so the square at zoom 1 without panning is the
    // centred one the frame shows. None when less than a pixel is left to cut.
    static std::optional<QRect> cropRect(QSize picture, const QMatrix4x4 &transform);
    struct Encoded
    {
        QByteArray mimeType;
        QByteArray bytes;
    };
    static Encoded encode(const QImage &crop, int outputSize = kOutputSize);
    static QString dataAddress(const Encoded &encoded);

    // Starts cutting the cropper's frame from the original picture off the GUI thread; the
    // cropper's cropFinished answers the data address, or "" when the crop failed (the dialog
    // stays).
    Q_INVOKABLE static void save(vesk::ImageCropperState *cropper, int outputSize = kOutputSize);
    // Whether a picked file can go to the cropper: a local, non-empty file that is not an SVG
    // (whatever the case of its extension). Only its size is looked at; the cropper reads it.
    Q_INVOKABLE static bool isPickableImage(const QUrl &file);
};

} // namespace vesk
