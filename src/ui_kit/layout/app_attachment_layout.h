#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QVariantList>
#include <QVariantMap>

namespace vesk {

// How a message bubble lays out its attachments: one picture alone; two or more in rows of
// one, then two, then threes, sharing each row; everything else listed after them in order.
class AppAttachmentLayout : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    static AppAttachmentLayout *create(QQmlEngine *, QJSEngine *)
    {
        return new AppAttachmentLayout();
    }

    // A picture is shown as a tile: as the caller's "isImage" says, else kind "image", a MIME
    // type "image/...", or a picture file name; SVG never counts (it is listed as a file).
    static bool isPicture(const QVariantMap &attachment);
    // Sizes of the picture rows for a number of pictures: 1, 2, 3, 3, ... (the last may be
    // shorter); a single picture is not a grid.
    static QList<int> pictureRowSizes(int pictures);

    // {single: index or -1, rows: [[index, ...], ...], others: [index, ...]}, indices into
    // the given list.
    Q_INVOKABLE QVariantMap arrange(const QVariantList &attachments) const;
};

} // namespace vesk
