#pragma once

#include "ui_kit/images/avatar_image_source.h"
#include "ui_kit/images/avatar_picture.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace vesk {

// The avatar decision (avatar_image_source) as QML reaches it. One per engine; the
// composition root hands it the resolver that completes server-relative paths.
class AvatarImages : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // AvatarImage::Kind, for QML.
    enum Kind
    {
        Fallback,
        SvgDocument,
        RasterBytes,
        SvgFile,
        RasterFile,
        SvgAsset,
        RasterAsset,
        NetworkSvg,
        NetworkRaster
    };
    Q_ENUM(Kind)

    using QObject::QObject;

    // The engine's instance, made on first use.
    static AvatarImages *forEngine(QQmlEngine *engine);

    void setMediaUrlResolver(MediaUrlResolver resolver) { resolver_ = std::move(resolver); }

    // `staged` is true only for files the user picked or cropped in this client.
    Q_INVOKABLE vesk::AvatarPicture avatarImage(const QString &source, double size,
                                                bool staged = false) const;

private:
    MediaUrlResolver resolver_;
};

} // namespace vesk
