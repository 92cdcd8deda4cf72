#pragma once

#include "ui_kit/images/avatar_image_source.h"
#include "ui_kit/images/avatar_picture.h"
#include "ui_kit/images/avatar_preview.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QString>

#include <memory>

namespace vesk {

class NetworkImageCache;

// The avatar decision (avatar_image_source) as QML reaches it. One per engine; the
// composition root installs the resolver that completes server-relative paths and the
// shared network picture cache (`install`). Until then data, inline and asset pictures are
// drawn and network ones show the letter.
class AvatarImages : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The picture preview a person's avatar opens (an AppDialog taking `imageUrl`, `title`
    // and `subtitle`), given by the module that owns it; none means a tap opens nothing.
    Q_PROPERTY(QQmlComponent *previewDialog READ previewDialog WRITE setPreviewDialog NOTIFY
                   previewDialogChanged)
    // How many network addresses the server has said have no picture; a binding that calls
    // avatarImage reads it, so that a view of such an address turns to its letter.
    Q_PROPERTY(int missingPictures READ missingPictures NOTIFY missingPicturesChanged)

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

    static constexpr int kNetworkFadeInMs = 120;

    using QObject::QObject;
    // Also gives the engine an avatar provider without network.
    static AvatarImages *create(QQmlEngine *engine, QJSEngine *);

    // The engine's instance, made on first use.
    static AvatarImages *forEngine(QQmlEngine *engine);
    // Gives the engine's avatar views the resolver and the network picture cache.
    static void install(QQmlEngine *engine, MediaUrlResolver resolver,
                        std::shared_ptr<NetworkImageCache> network);

    void setMediaUrlResolver(MediaUrlResolver resolver) { resolver_ = std::move(resolver); }
    // The network picture cache whose missing addresses the decision turns into the letter.
    void setNetwork(std::shared_ptr<NetworkImageCache> network);

    // `staged` is true only for files the user picked or cropped in this client; SVG assets
    // are tinted with `tint` (the theme's text colour). A network picture the server has
    // said is missing is the letter fallback.
    // `missingPictures` is what a binding passes of the property of that name, so that it
    // is decided again when the count changes; the decision reads the cache itself.
    Q_INVOKABLE vesk::AvatarPicture avatarImage(const QString &source, double size,
                                                bool staged = false, const QColor &tint = QColor(),
                                                int missingPictures = 0) const;

    // What a tap on a person's avatar does (see AvatarPreview).
    Q_INVOKABLE vesk::AvatarPreview previewFor(const QString &imageUrl, bool preview,
                                               bool hasTapAction, const QString &previewTitle,
                                               const QString &name, const QString &tooltip) const;

    QQmlComponent *previewDialog() const;
    void setPreviewDialog(QQmlComponent *dialog);
    // The preview by its file: compiled in `engine` on the first read, so that a window whose
    // avatars never open it does not build it at start. A component set directly wins.
    void setPreviewDialogSource(QQmlEngine *engine, const QUrl &source);

    int missingPictures() const { return missingPictures_; }

signals:
    void previewDialogChanged();
    void missingPicturesChanged();

private:
    MediaUrlResolver resolver_;
    std::shared_ptr<NetworkImageCache> network_;
    QMetaObject::Connection missingConnection_;
    int missingPictures_ = 0;
    // Made from previewSource_ on the first read when nothing was set.
    mutable QPointer<QQmlComponent> previewDialog_;
    QPointer<QQmlEngine> previewEngine_;
    QUrl previewSource_;
};

} // namespace vesk
