/*
 * Sorts a message's attachments into picture tiles and a plain list for QML. arrange() asks
 * isPicture() about each entry, then deals the picture indices in order into rows of the sizes
 * pictureRowSizes() gives. Nothing is stored between calls, and the result holds positions in the
 * caller's list, so it is outdated once that list changes.
 */
#include "app_attachment_layout.h"

#include <algorithm>

namespace vesk {

bool AppAttachmentLayout::isPicture(const QVariantMap &attachment)
{
    // A caller that knows its records says so; the rest is judged from the fields, named as
    // the app's records or as the wire names them.
    const QVariant told = attachment.value(QStringLiteral("isImage"));
    if (told.isValid())
        return told.toBool();
    // The wire name is read only when the first key is absent; a present but empty string stays
    // empty. Lower case makes the checks below ignore case.
    const auto field = [&attachment](const char *name, const char *wireName) {
        const QVariant value = attachment.value(QLatin1String(name));
        return (value.isValid() ? value : attachment.value(QLatin1String(wireName)))
            .toString()
            .toLower();
    };
    const QString kind = attachment.value(QStringLiteral("kind")).toString().toLower();
    const QString mime = field("mimeType", "mime_type");
    const QString name = field("fileName", "file_name");
    // Must come before the next test, since "image/svg+xml" also starts with "image/".
    if (mime.contains(QLatin1String("svg")) || name.endsWith(QLatin1String(".svg")))
        return false;
    if (kind == QLatin1String("image") || mime.startsWith(QLatin1String("image/")))
        return true;
    static const QStringList extensions{".png", ".jpg", ".jpeg", ".webp", ".gif", ".heic"};
    return std::any_of(extensions.begin(), extensions.end(),
                       [&name](const QString &ext) { return name.endsWith(ext); });
}

QList<int> AppAttachmentLayout::pictureRowSizes(int pictures)
{
    QList<int> rows;
    if (pictures < 2)
        return rows;
    int left = pictures;
    for (int size : {1, 2}) {
        if (left <= 0)
            break;
        rows << std::min(size, left);
        left -= rows.last();
    }
    // Seven pictures give 1, 2, 3, 1; two give 1, 1.
    while (left > 0) {
        rows << std::min(3, left);
        left -= rows.last();
    }
    return rows;
}

QVariantMap AppAttachmentLayout::arrange(const QVariantList &attachments) const
{
    QList<int> pictures;
    QVariantList others;
    for (int i = 0; i < attachments.size(); ++i) {
        if (isPicture(attachments.at(i).toMap()))
            pictures << i;
        else
            others << i;
    }
    QVariantList rows;
    // Runs on across rows; the sizes add up to the picture count, so at() stays in range.
    int next = 0;
    for (int size : pictureRowSizes(int(pictures.size()))) {
        QVariantList row;
        for (int k = 0; k < size; ++k)
            row << pictures.at(next++);
        rows << QVariant(row);
    }
    return {{QStringLiteral("single"), pictures.size() == 1 ? pictures.first() : -1},
            {QStringLiteral("rows"), rows},
            {QStringLiteral("others"), others}};
}

} // namespace vesk
