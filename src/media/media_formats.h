#pragma once

#include "media/data/download_item.h"

#include <QByteArray>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QUrl>

namespace vesk {

// The texts of the media views, written once: byte sizes, download progress, a file name set
// left to right inside right-to-left text, playback times, and the suggested name of a saved
// picture.
class MediaFormats : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // "0 B" below 1; bytes below 1024; then KB with one decimal up to 1,048,575; then MB.
    Q_INVOKABLE static QString formatFileSize(qint64 bytes);
    // "512 B / 2.0 KB (25%)", or only the received size while the total is unknown.
    Q_INVOKABLE static QString formatDownloadProgress(const vesk::DownloadItem &item);
    // The display name (and the size in brackets) isolated left to right; "" without a name.
    Q_INVOKABLE static QString formatIsolatedFileLabel(const QString &fileName,
                                                       const QString &sizeText);
    // Whole minutes (never hours) and two-digit seconds: 0:00, 1:15, 75:00.
    Q_INVOKABLE static QString formatPlaybackTime(qint64 milliseconds);
    // "1.0×", "0.25×".
    Q_INVOKABLE static QString formatPlaybackRate(double rate);

    // A file name that came from outside (a title, the last segment of a path or address),
    // made safe to suggest in a save dialog: only its last segment, without control, bidi or
    // reserved characters, not hidden, not "." or "..", no reserved device name, at most
    // kLongestSuggestedName characters with its extension kept; `fallback` when nothing is left.
    static constexpr int kLongestSuggestedName = 120;
    Q_INVOKABLE static QString safeFileName(const QString &name,
                                            const QString &fallback = QStringLiteral("file"));
    // The save dialog's suggested file: the safe form of the path's last segment in the
    // dialogs' start folder.
    Q_INVOKABLE static QUrl suggestedSaveFile(const QString &name);

    // "jpg", "png", "webp" or "gif" by the leading bytes; "png" otherwise.
    static QString imageExtensionOf(const QByteArray &bytes);
    // The title when it has a dot, else the title with the picture's extension; without a
    // title "image_<milliseconds since 1970>.<extension>".
    static QString defaultImageFileName(const QString &title, const QByteArray &bytes,
                                        qint64 nowMs);
};

} // namespace vesk
