#include "loading_format.h"

#include <algorithm>
#include <cmath>

namespace vesk {

QString formatByteSize(std::optional<qint64> bytes)
{
    if (!bytes || *bytes <= 0)
        return QStringLiteral("0 B");
    const qint64 count = *bytes;
    if (count < 1024)
        return QString::number(count) + QStringLiteral(" B");
    if (count < 1048576)
        return QString::number(double(count) / 1024.0, 'f', 1) + QStringLiteral(" KB");
    return QString::number(double(count) / 1048576.0, 'f', 1) + QStringLiteral(" MB");
}

QString fileExtension(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0 || dot == fileName.size() - 1)
        return {};
    return fileName.mid(dot + 1).toLower();
}

int skeletonGridColumns(double width)
{
    if (width >= 1416)
        return 4;
    if (width >= 1056)
        return 3;
    if (width >= 676)
        return 2;
    return 1;
}

QString loadingProgressText(const QString &label, std::optional<double> progress)
{
    if (!progress || std::isnan(*progress))
        return label;
    const double p = std::clamp(*progress, 0.0, 1.0);
    if (p >= 1)
        return label;
    return label + QStringLiteral(" · ") + QString::number(int(std::floor(p * 100))) + u'%';
}

QString loadingProgressBytes(qint64 receivedBytes, qint64 totalBytes)
{
    if (totalBytes < 1)
        return formatByteSize(receivedBytes);
    return formatByteSize(receivedBytes) + QStringLiteral(" / ") + formatByteSize(totalBytes);
}

} // namespace vesk
