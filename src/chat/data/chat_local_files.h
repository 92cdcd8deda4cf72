#pragma once

#include <QSet>
#include <QString>

namespace vesk {

// Which local files an attachment may point at. Attachment addresses come from the server
// (and from the caches, which hold the server's records); a local path or "file:" address in
// them is honoured only for a file this client made itself: an upload it sent in this
// process, a file in its downloads folder, or a file in one of its upload staging folders.
// Anything else would let the server make the client read, show or hand on any file of the
// machine.
class ChatLocalFiles
{
public:
    // Upload staging folders are "<temporary folder>/vesk_upload_<…>/".
    static constexpr auto kStagingPrefix = "vesk_upload_";

    ChatLocalFiles(QString downloadsFolder, QString temporaryFolder);

    // A file this client sends; its path is honoured from now on.
    void rememberUpload(const QString &path);

    // Whether the address names a local file (a "file:" address, an absolute or drive path, a
    // UNC or backslash path) rather than something loaded over the network or bundled.
    static bool isLocalAddress(const QString &address);
    // Whether the local path or "file:" address names a file this client made.
    bool isOwnFile(const QString &address) const;

private:
    static QString cleanLocalPath(const QString &address);
    static bool inside(const QString &path, const QString &folder);

    QString downloadsFolder_;
    QString temporaryFolder_;
    QSet<QString> uploads_;
};

} // namespace vesk
