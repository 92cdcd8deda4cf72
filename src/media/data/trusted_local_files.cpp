/*
 * Decides whether an address names a file the client may read, by comparing its cleaned path with
 * the chat's own files and a fixed list of folders. The constructor and the lookup use the same
 * cleaning, so both sides of the comparison have one form. An address that cannot be cleaned
 * yields no path.
 */
#include "trusted_local_files.h"

#include "chat/data/chat_local_files.h"

#include <QDir>
#include <QUrl>

namespace vesk {

namespace {

#ifdef Q_OS_WIN
constexpr Qt::CaseSensitivity kPathCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity kPathCase = Qt::CaseSensitive;
#endif

} // namespace

TrustedLocalFiles::TrustedLocalFiles(const ChatLocalFiles *chatFiles, QStringList ownFolders)
    : chatFiles_(chatFiles)
{
    for (const QString &folder : ownFolders) {
        const QString clean = cleanPath(folder);
        if (!clean.isEmpty())
            ownFolders_.append(clean);
    }
}

bool TrustedLocalFiles::isLocalAddress(const QString &address)
{
    return ChatLocalFiles::isLocalAddress(address);
}

QString TrustedLocalFiles::cleanPath(const QString &address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return {};
    QString path = trimmed.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)
                       ? QUrl(trimmed).toLocalFile()
                       : trimmed;
    path = QDir::fromNativeSeparators(path);
    // UNC paths are never probed: touching one can hand the user's credentials to its host.
    if (path.isEmpty() || QDir::isRelativePath(path) || path.startsWith(QLatin1String("//")))
        return {};
    // Folding ".." here, before trustedPath compares, turns "/cache/../etc/x" into "/etc/x", which
    // no longer matches the folder "/cache".
    return QDir::cleanPath(path);
}

std::optional<QString> TrustedLocalFiles::trustedPath(const QString &address) const
{
    if (!isLocalAddress(address))
        return std::nullopt;
    const QString path = cleanPath(address);
    if (path.isEmpty())
        return std::nullopt;
    if (chatFiles_ && chatFiles_->isOwnFile(path))
        return path;
    for (const QString &folder : ownFolders_) {
        // The closing slash keeps "/cache-old/a" from matching "/cache"; the folder itself fails
        // the size test.
        const QString prefix =
            folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
        if (path.size() > prefix.size() && path.startsWith(prefix, kPathCase))
            return path;
    }
    return std::nullopt;
}

} // namespace vesk
