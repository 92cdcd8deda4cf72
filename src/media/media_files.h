#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QUrl>

namespace vesk {

// File steps of the media views that QML cannot take itself.
class MediaFiles : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Copies a downloaded file to the place the user chose in a save dialog (which asked
    // before replacing a file there); false when the copy failed.
    Q_INVOKABLE static bool copyFile(const QString &source, const QUrl &target);
};

} // namespace vesk
