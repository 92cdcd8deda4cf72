/*
 * Finds a path the clip can be opened from, trying ordinary files before it unpacks the
 * compiled-in resource. resolve() drives the rest: it walks candidateFiles() in order and, if none
 * exists, gives cacheCopyPath() to copyToCache(). Nothing is remembered between calls, so each one
 * looks at the disk again.
 */
#include "media/ambient_video_source.h"

#include "core/app/app_paths.h"
#include "core/logging/app_logger.h"
#include "core/storage/json_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace vesk {

QStringList AmbientVideoSource::candidateFiles()
{
    const QString asset = QString::fromLatin1(kAssetPath);
    const QDir program(QCoreApplication::applicationDirPath());
    const QDir current = QDir::current();
    // The last two depend on the process's working directory, the first two only on where the
    // program lies.
    return {program.filePath(QStringLiteral("data/") + asset),
            program.filePath(QStringLiteral("../bundle/data/") + asset),
            current.filePath(QStringLiteral("build/") + asset), current.filePath(asset)};
}

QString AmbientVideoSource::cacheCopyPath()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    // QDir takes an empty path as the working directory, so without this test the copy would land
    // there.
    if (cache.isEmpty())
        return {};
    return QDir(cache).filePath(QStringLiteral("vesk/ambient_gradient_animation.mp4"));
}

QString AmbientVideoSource::copyToCache(const QString &bundled, const QString &copyPath,
                                        AppLogger &logger)
{
    QFile source(bundled);
    if (copyPath.isEmpty() || !source.open(QIODevice::ReadOnly))
        return {};
    // The user's own folder, never a name any other user could have planted.
    if (!AppPaths::ensurePrivateFolder(QFileInfo(copyPath).absolutePath(), logger))
        return {};
    const QFileInfo existing(copyPath);
    // Length stands in for content, which spares reading both files. isFile() follows a link to
    // its target, hence the separate link test: a link is not reused.
    if (existing.isFile() && !existing.isSymLink() && existing.size() == source.size())
        return copyPath;
    if (!JsonFile::writeBytes(copyPath, source.readAll(), logger))
        return {};
    return copyPath;
}

QString AmbientVideoSource::resolve(AppLogger &logger)
{
    for (const QString &candidate : candidateFiles())
        if (QFileInfo(candidate).isFile())
            return QFileInfo(candidate).absoluteFilePath();
    const QString copy = copyToCache(QString::fromLatin1(kBundledVideo), cacheCopyPath(), logger);
    if (copy.isEmpty())
        logger.debug(QStringLiteral("Falling back to default asset URI scheme: no copy of the "
                                    "ambient video could be made"));
    return copy;
}

} // namespace vesk
