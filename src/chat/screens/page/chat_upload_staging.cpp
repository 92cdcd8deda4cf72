/*
 * Finds or makes a file on disk for each attachment of a send. An existing local file is used as
 * it is; otherwise the bytes go into a folder that ensureFolder makes once and later calls share.
 * An empty folder_ means there is none yet, and release returns to that state, so staging can
 * start again.
 */
#include "chat_upload_staging.h"

#include "chat/data/chat_local_files.h"
#include "chat/screens/room/chat_room_rules.h"
#include "media/data/downloads_view_model.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vesk {

namespace {

constexpr int kFolderAttempts = 100;
constexpr int kNameAttempts = 1000;

// "shot.png", "shot_2.png", "shot_3.png"...
QString numberedName(const QString &name, int number)
{
    if (number == 1)
        return name;
    // The number goes before the last dot: "a.tar.gz" becomes "a.tar_2.gz". A leading dot is no
    // extension, so ".env" becomes ".env_2".
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString suffix = QLatin1Char('_') + QString::number(number);
    return dot > 0 ? name.left(dot) + suffix + name.mid(dot) : name + suffix;
}

} // namespace

ChatUploadStaging::ChatUploadStaging(QString temporaryFolder)
    : temporaryFolder_(std::move(temporaryFolder))
{}

ChatUploadStaging::~ChatUploadStaging()
{
    release();
}

QString ChatUploadStaging::stagedFileName(const QString &name)
{
    const QString safe =
        DownloadsViewModel::safeDownloadFileName(ChatRoomRules::lastPathSegment(name));
    if (safe.isEmpty() || safe == QLatin1String(".") || safe == QLatin1String(".."))
        return QStringLiteral("file");
    return safe;
}

bool ChatUploadStaging::ensureFolder()
{
    if (!folder_.isEmpty())
        return true;
    const QDir parent(temporaryFolder_);
    // Milliseconds times 1000, so sends within the same millisecond share the stem and differ only
    // by attempt: "_0", then "_1".
    const QString stem = QString::fromLatin1(ChatLocalFiles::kStagingPrefix) +
                         QString::number(QDateTime::currentMSecsSinceEpoch() * 1000) +
                         QLatin1Char('_');
    for (int attempt = 0; attempt < kFolderAttempts; ++attempt) {
        const QString candidate = parent.filePath(stem + QString::number(attempt));
        // mkdir fails on a folder that exists already: another send's, or one planted there.
        if (QDir().mkdir(candidate, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ExeOwner)) {
            folder_ = candidate;
            return true;
        }
        // A missing parent would fail every attempt, so the loop stops early.
        if (!parent.exists())
            return false;
    }
    return false;
}

std::optional<QString> ChatUploadStaging::fileFor(const AiPromptAttachment &attachment)
{
    if (attachment.url && !attachment.url->startsWith(QLatin1String("data:")) &&
        QFileInfo(*attachment.url).isFile())
        return *attachment.url;
    const QByteArray bytes = attachment.imageBytes().value_or(QByteArray());
    // Bytes are checked first, so an attachment without any makes no folder.
    if (bytes.isEmpty() || !ensureFolder())
        return std::nullopt;
    const QString name = stagedFileName(attachment.name);
    for (int number = 1; number <= kNameAttempts; ++number) {
        const QString path = QDir(folder_).filePath(numberedName(name, number));
        // The file must be a direct child of its folder, whatever the name held.
        if (QFileInfo(path).absolutePath() != QFileInfo(folder_).absoluteFilePath())
            return std::nullopt;
        QFile out(path);
        // NewOnly refuses an existing file: a second "shot.png" moves on to "shot_2.png", while
        // any other failure ends the search.
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (QFileInfo::exists(path))
                continue;
            return std::nullopt;
        }
        // Writes are buffered, so a full disk may show only at the flush; the partial file is then
        // removed.
        if (out.write(bytes) != bytes.size() || !out.flush()) {
            out.remove();
            return std::nullopt;
        }
        out.close();
        return path;
    }
    return std::nullopt;
}

void ChatUploadStaging::release()
{
    // An empty path would mean the current directory to QDir, and its contents would be deleted.
    if (!folder_.isEmpty())
        QDir(folder_).removeRecursively();
    folder_.clear();
}

} // namespace vesk
