#include "loading_formatter.h"

#include "ui_kit/looks/loading_format.h"

namespace vesk {

QString LoadingFormatter::formatByteSize(const QVariant &bytes) const
{
    if (!bytes.isValid() || bytes.isNull())
        return vesk::formatByteSize(std::nullopt);
    return vesk::formatByteSize(bytes.toLongLong());
}

QString LoadingFormatter::fileExtension(const QString &fileName) const
{
    return vesk::fileExtension(fileName);
}

int LoadingFormatter::skeletonGridColumns(double width) const
{
    return vesk::skeletonGridColumns(width);
}

QString LoadingFormatter::loadingProgressText(const QString &label, const QVariant &progress) const
{
    if (!progress.isValid() || progress.isNull())
        return vesk::loadingProgressText(label, std::nullopt);
    return vesk::loadingProgressText(label, progress.toDouble());
}

QString LoadingFormatter::loadingProgressBytes(qint64 receivedBytes, qint64 totalBytes) const
{
    return vesk::loadingProgressBytes(receivedBytes, totalBytes);
}

} // namespace vesk
