#pragma once

#include "chat/data/chat_attachment_model.h"
#include "core/app/liveness.h"
#include "core/storage/cache_writer.h"
#include "download_item.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace vesk {

class ApiClient;
class ByteFetchFlight;
class CancelToken;
class ChatAttachmentBytesManager;
class ChatLocalFiles;
class FileOpener;

// Where downloads go: "Vesk Downloads" inside the first base folder that works, and the file
// that remembers which file was made for which attachment.
struct DownloadFolders
{
    // In order of preference: Downloads, Documents, then the private folder.
    QStringList baseFolders;
    QString indexPath;
    // The last resort, under the user's home (never the shared temporary folder, where another
    // local user could create "Vesk Downloads" first or read what lands there): created for
    // the user alone (0700), its files readable by the user alone (0600). Empty: none.
    QString privateFolder;

    static DownloadFolders standard(const QString &cacheFolder);
};

// The downloads of attachments, one DownloadItem per attachment identifier, with opening and
// revealing of finished files. One per window's provider container.
//
// Each attachment gets a file of its own: the display name made safe, numbered (" (2)") when
// that name is taken by a file that was not made for this attachment, so that two attachments
// called "report.pdf" never overwrite each other and no file the user put there is replaced or
// deleted. Which file belongs to which attachment is remembered in an index beside the cache,
// written behind the event loop through a cache writer (a run of downloads is written once,
// atomically, and the writer's flush at quit writes what is still pending).
class DownloadsViewModel : public QObject
{
    Q_OBJECT

public:
    static constexpr auto kFolderName = "Vesk Downloads";
    static constexpr auto kPartSuffix = ".part";
    // The longest file name the file systems take, in bytes of UTF-8.
    static constexpr qsizetype kMaxNameBytes = 255;
    // The failure of a body that grew past the size its message announced; a translation key.
    static constexpr auto kTooLargeKey = "chat.download_too_large";

    // `indexWriter` writes the index (the cache's writer, which the quit flushes); none: one of
    // its own, flushed when this goes.
    DownloadsViewModel(ApiClient &client, ChatAttachmentBytesManager &bytes,
                       const ChatLocalFiles *localFiles, FileOpener &opener,
                       DownloadFolders folders, QObject *parent = nullptr,
                       CacheWriter *indexWriter = nullptr);
    ~DownloadsViewModel() override;

    const QHash<QString, DownloadItem> &state() const { return state_; }
    // The attachment's item; idle when there is none.
    DownloadItem item(const QString &id) const;

    // The attachment's running download, else a new one; ends when the download ends.
    QCoro::Task<> startDownload(ChatAttachmentModel attachment);
    void cancel(const QString &id);
    // The user signed out: every download on its way is stopped and every item and file
    // mapping of theirs is forgotten (their index goes with the cache folder).
    void endSession();
    // A usable local copy (the attachment's own local file, or the file downloaded for it
    // before); marks the item completed when one is found.
    // Waits for the index when it is still being read.
    QCoro::Task<std::optional<QString>> findExistingDownload(ChatAttachmentModel attachment);
    // A file the user has just sent.
    void markCompleted(const QString &id, qint64 size, const QString &path);
    // The downloads folder, created when missing; whether it is the private one.
    std::optional<QString> downloadsDirectory(bool *isPrivate = nullptr) const;
    static void deletePartialFile(const QString &path);
    bool openFile(const QString &path);
    bool revealInFolder(const QString &path);

    // The last part of a path only (the name may come from anyone); \ : * ? " < > | become
    // "_"; control characters and direction controls are dropped; runs of white space become
    // one blank; leading dots (a hidden file) and the blanks and dots at either end are
    // removed; and the whole is shortened to kMaxNameBytes, keeping its extension.
    static QString safeDownloadFileName(const QString &name);
    // The name cut (at a character's edge) so that its UTF-8 takes at most maxBytes, its
    // extension kept.
    static QString shortenedFileName(const QString &name, qsizetype maxBytes);
    // The attachment's file name in the downloads folder: its display name made safe, or
    // "file_<id>" when that leaves nothing usable ("", "." or ".."); a name Windows opens as a
    // device ("NUL.pdf") gets a leading "_".
    static QString downloadFileName(const ChatAttachmentModel &attachment);

Q_SIGNALS:
    void itemChanged(const QString &id);

private:
    QCoro::Task<> download(ChatAttachmentModel attachment);
    void setItem(const DownloadItem &item);
    void setIdle(const QString &id);
    QString targetFor(const QString &folder, const ChatAttachmentModel &attachment) const;
    bool ownedByAnother(const QString &path, const QString &id) const;
    void remember(const QString &id, const QString &path);
    void loadIndex();
    QCoro::Task<> readIndex(std::shared_ptr<ByteFetchFlight> flight,
                            std::optional<CacheWriter::Produce> pending);
    void saveIndex();
    void storeImageBytes(const ChatAttachmentModel &attachment, const QString &path,
                         const QString &address);

    ApiClient &client_;
    ChatAttachmentBytesManager &bytes_;
    const ChatLocalFiles *localFiles_;
    FileOpener &opener_;
    DownloadFolders folders_;
    std::unique_ptr<CacheWriter> ownWriter_;
    CacheWriter *indexWriter_;
    QHash<QString, DownloadItem> state_;
    QHash<QString, std::shared_ptr<CancelToken>> tokens_;
    QHash<QString, std::shared_ptr<ByteFetchFlight>> running_;
    // Attachment identifier → the file made for it.
    QHash<QString, QString> owned_;
    // The index read still out, if any.
    std::shared_ptr<ByteFetchFlight> indexRead_;
    // Moves at each sign-out.
    quint64 session_ = 0;
    Liveness liveness_;
};

} // namespace vesk
