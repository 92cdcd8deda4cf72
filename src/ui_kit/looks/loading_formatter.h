#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariant>

namespace vesk {

// The loading and file texts of loading_format.h as QML reaches them. Absent values arrive as
// undefined, so the optional inputs are variants.
class LoadingFormatter : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(LoadingFormat)
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QString formatByteSize(const QVariant &bytes) const;
    Q_INVOKABLE QString fileExtension(const QString &fileName) const;
    Q_INVOKABLE int skeletonGridColumns(double width) const;
    Q_INVOKABLE QString loadingProgressText(const QString &label, const QVariant &progress) const;
    Q_INVOKABLE QString loadingProgressBytes(qint64 receivedBytes, qint64 totalBytes) const;
};

} // namespace vesk
