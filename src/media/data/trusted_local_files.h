#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace vesk {

class ChatLocalFiles;

// The local files the media views may read when an address from server data names one: the
// chat's own (its uploads, its downloads folder, its staging folders) and the media caches'
// folders. Any other path or "file:" address is treated as absent, so that a record cannot
// make the client read, show or hand on an arbitrary file of the machine.
class TrustedLocalFiles
{
public:
    TrustedLocalFiles(const ChatLocalFiles *chatFiles, QStringList ownFolders);

    // Whether the address is a local path or "file:" address rather than a web address,
    // a data address or a bundled asset.
    static bool isLocalAddress(const QString &address);
    // The address as a clean local path when it names a file this client made; none
    // otherwise (also for addresses that are not local).
    std::optional<QString> trustedPath(const QString &address) const;

private:
    static QString cleanPath(const QString &address);

    const ChatLocalFiles *chatFiles_;
    QStringList ownFolders_;
};

} // namespace vesk
