/*
 * Decides whether an attachment address names a file this client made. The two folders, the
 * remembered uploads and the address under test all pass through cleanLocalPath, so absolute paths
 * in one form are compared. isOwnFile tries the uploads, then the downloads folder, then the
 * staging folders.
 */
#include "chat_local_files.h"

#include <QDir>
#include <QRegularExpression>
#include <QUrl>

namespace vesk {

namespace {

#ifdef Q_OS_WIN
constexpr Qt::CaseSensitivity kPathCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity kPathCase = Qt::CaseSensitive;
#endif

bool isFileScheme(const QString &address)
{
    return address.startsWith(QLatin1String("file:"), Qt::CaseInsensitive);
}

} // namespace

// A relative or blank folder is stored as an empty path, and inside() then matches nothing in it.
ChatLocalFiles::ChatLocalFiles(QString downloadsFolder, QString temporaryFolder)
    : downloadsFolder_(cleanLocalPath(downloadsFolder)),
      temporaryFolder_(cleanLocalPath(temporaryFolder))
{}

QString ChatLocalFiles::cleanLocalPath(const QString &address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return {};
    QString path = isFileScheme(trimmed) ? QUrl(trimmed).toLocalFile() : trimmed;
    path = QDir::fromNativeSeparators(path);
    // Only absolute paths are compared; ".." steps are resolved away first, so that a path
    // that starts inside a folder and walks out of it is judged by where it ends.
    if (path.isEmpty() || QDir::isRelativePath(path))
        return {};
    return QDir::cleanPath(path);
}

bool ChatLocalFiles::inside(const QString &path, const QString &folder)
{
    if (folder.isEmpty() || path.isEmpty())
        return false;
    // The closing slash keeps "/data/files2/a" from counting as inside "/data/files". The size
    // test leaves out the folder itself.
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    return path.size() > prefix.size() && path.startsWith(prefix, kPathCase);
}

void ChatLocalFiles::rememberUpload(const QString &path)
{
    const QString clean = cleanLocalPath(path);
    if (!clean.isEmpty())
        uploads_.insert(clean);
}

bool ChatLocalFiles::isLocalAddress(const QString &address)
{
    static const QRegularExpression drivePath(QStringLiteral("^[a-zA-Z]:"));
    const QString text = address.trimmed();
    return isFileScheme(text) || text.startsWith(QLatin1Char('/')) ||
           text.contains(QLatin1Char('\\')) || text.contains(drivePath);
}

bool ChatLocalFiles::isOwnFile(const QString &address) const
{
    const QString path = cleanLocalPath(address);
    if (path.isEmpty())
        return false;
    // Compared one by one because a QSet lookup is case-sensitive, while kPathCase may not be.
    for (const QString &upload : uploads_) {
        if (path.compare(upload, kPathCase) == 0)
            return true;
    }
    if (inside(path, downloadsFolder_))
        return true;
    if (!inside(path, temporaryFolder_))
        return false;
    // A staging folder directly under the temporary folder, and a file inside it.
    const QString rest = path.mid(temporaryFolder_.size() + 1);
    // With "/tmp" as temporary folder, "/tmp/vesk_upload_1/a.png" leaves "vesk_upload_1/a.png":
    // the slash is at 13 and a name follows it. A file directly in the temporary folder has no
    // slash and is refused, whatever its name.
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    return slash > 0 && slash + 1 < rest.size() &&
           rest.startsWith(QLatin1String(kStagingPrefix), kPathCase);
}

} // namespace vesk
