#pragma once

#include <QColor>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QUrl>

namespace vesk {

// The icons of the kit. Screens name an icon by its design asset path
// ("assets/icons/common/close_remove_outline.svg"); this one table maps those paths to the
// files we ship (an open icon set, compiled into the kit's resources), so a change of icon
// set touches nothing else.
class AppIcons : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    // Also installs the engine's icon image provider.
    static AppIcons *create(QQmlEngine *engine, QJSEngine *);

    // The shipped picture of a design asset path, or an empty URL for an unknown one.
    Q_INVOKABLE QUrl url(const QString &assetPath) const { return urlFor(assetPath); }
    // The picture drawn by the icon provider: tinted with `color` (none when transparent or
    // invalid), cut to a circle or to `radius` at `width` logical pixels, covering its box
    // when `cover` (flags), else contained.
    Q_INVOKABLE QUrl image(const QString &assetPath, const QColor &color = QColor(),
                           bool circle = false, double radius = 0, double width = 0,
                           bool cover = false) const;
    // Any icon name or path reduced to one of the known names ("folder" when nothing fits).
    Q_INVOKABLE QString normalize(const QString &name) const { return normalizeIconName(name); }
    // The design asset of an icon name chosen on the server or by a user.
    Q_INVOKABLE QString assetForName(const QString &name) const { return iconAssetForName(name); }

    // A project's icon: a project without an icon of its own shows the outline folder in the
    // default colour and the bold folder in any other.
    Q_INVOKABLE QString projectIconAsset(const QString &iconName, bool defaultColor) const
    {
        return itemIconAsset(iconName, defaultColor);
    }

    // The icon of an attachment file by what is known of it (video, audio), else by the
    // extension after the last "." of the lower-cased name (the whole name without a ".").
    Q_INVOKABLE QString fileTypeIcon(const QString &fileName, bool isVideo, bool isAudio) const
    {
        return fileTypeIconAsset(fileName, isVideo, isAudio);
    }

    static QString itemIconAsset(const QString &iconName, bool defaultColor);
    static QString fileTypeIconAsset(const QString &fileName, bool isVideo, bool isAudio);
    static QUrl urlFor(const QString &assetPath);
    static QString normalizeIconName(const QString &name);
    static QString iconAssetForName(const QString &name);
};

} // namespace vesk
