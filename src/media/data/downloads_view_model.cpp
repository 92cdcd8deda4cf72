#include "downloads_view_model.h"

#include "byte_fetch_flight.h"
#include "chat/data/chat_local_files.h"
#include "chat_attachment_bytes_manager.h"
#include "core/app/app_paths.h"
#include "core/locale/bidi_text.h"
#include "core/logging/app_logger.h"
#include "core/network/api_client.h"
#include "core/network/api_error.h"
#include "core/network/cancel_token.h"
#include "core/storage/cache_writer.h"
#include "core/storage/json_file.h"
#include "core/storage/off_thread.h"
#include "file_opener.h"

#include <QCoro/QCoroSignal>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>

namespace vesk {

namespace {

// An extension is the short tail after the last dot; a long one is part of the name.
QString extensionOf(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 && name.size() - dot <= 16 ? name.mid(dot) : QString();
}

const QString kMissingFile = QStringLiteral("Downloaded file is missing");

// Thrown inside the flow for its own failures; its text becomes the item's error.
struct DownloadFailure : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

QString localPathOf(const QString &address)
{
    const QString trimmed = address.trimmed();
    return trimmed.startsWith(QLatin1String("file://"), Qt::CaseInsensitive)
               ? QUrl(trimmed).toLocalFile()
               : trimmed;
}

} // namespace

DownloadFolders DownloadFolders::standard(const QString &cacheFolder)
{
    DownloadFolders folders;
    for (const auto location :
         {QStandardPaths::DownloadLocation, QStandardPaths::DocumentsLocation})
        folders.baseFolders.append(QStandardPaths::writableLocation(location));
    folders.indexPath = QDir(cacheFolder).filePath(QStringLiteral("downloads_index.json"));
    // The application's data folder only where it lies inside the home folder: the environment
    // may put it anywhere (XDG_DATA_HOME in a shared temporary folder), and the last resort must
    // stay the user's own.
    const QString home = QDir(QDir::homePath()).absolutePath();
    const QString data = QDir::cleanPath(
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).absolutePath());
    const bool dataInHome = !data.isEmpty() && data.startsWith(home + QLatin1Char('/'));
    folders.privateFolder = QDir(dataInHome ? data : QDir(home).filePath(QStringLiteral(".vesk")))
                                .filePath(QLatin1String(DownloadsViewModel::kFolderName));
    return folders;
}

DownloadsViewModel::DownloadsViewModel(ApiClient &client, ChatAttachmentBytesManager &bytes,
                                       const ChatLocalFiles *localFiles, FileOpener &opener,
                                       DownloadFolders folders, QObject *parent,
                                       CacheWriter *indexWriter)
    : QObject(parent), client_(client), bytes_(bytes), localFiles_(localFiles), opener_(opener),
      folders_(std::move(folders)),
      ownWriter_(indexWriter ? nullptr : std::make_unique<CacheWriter>(AppLogger::instance())),
      indexWriter_(indexWriter ? indexWriter : ownWriter_.get())
{
    // The writer replaces the file inside its folder; it does not make the folder.
    if (!folders_.indexPath.isEmpty())
        QDir().mkpath(QFileInfo(folders_.indexPath).absolutePath());
    loadIndex();
}

DownloadsViewModel::~DownloadsViewModel()
{
    liveness_.end();
    for (const auto &token : std::as_const(tokens_))
        token->cancel();
    // An own writer writes what is pending as it goes; a shared one is flushed at quit.
}

QString DownloadsViewModel::safeDownloadFileName(const QString &name)
{
    static const QRegularExpression reserved(QStringLiteral("[:*?\"<>|]"));
    static const QRegularExpression control(
        QStringLiteral("[\\x{0}-\\x{8}\\x{e}-\\x{1f}\\x{7f}-\\x{9f}]"));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
    // "../../.bashrc" names ".bashrc": only the last part of a path is a name.
    const QStringList parts = name.split(separators, Qt::SkipEmptyParts);
    QString safe = withoutBidiControls(parts.isEmpty() ? QString() : parts.constLast());
    safe.replace(reserved, QStringLiteral("_"));
    safe.remove(control);
    safe.replace(blanks, QStringLiteral(" "));
    // A leading dot would hide the file; trailing dots and blanks are dropped by Windows.
    qsizetype from = 0;
    while (from < safe.size() && (safe.at(from) == u'.' || safe.at(from) == u' '))
        ++from;
    qsizetype to = safe.size();
    while (to > from && (safe.at(to - 1) == u'.' || safe.at(to - 1) == u' '))
        --to;
    return shortenedFileName(safe.mid(from, to - from), kMaxNameBytes);
}

QString DownloadsViewModel::shortenedFileName(const QString &name, qsizetype maxBytes)
{
    if (name.toUtf8().size() <= maxBytes)
        return name;
    const QString extension = extensionOf(name);
    const qsizetype room = maxBytes - extension.toUtf8().size();
    const QString stem = name.left(name.size() - extension.size());
    qsizetype bytes = 0;
    qsizetype end = 0;
    while (end < stem.size()) {
        const qsizetype width = stem.at(end).isHighSurrogate() && end + 1 < stem.size() ? 2 : 1;
        const qsizetype size = QStringView(stem).mid(end, width).toUtf8().size();
        if (bytes + size > room)
            break;
        bytes += size;
        end += width;
    }
    return stem.left(end).trimmed() + extension;
}

QString DownloadsViewModel::downloadFileName(const ChatAttachmentModel &attachment)
{
    const QString safe = safeDownloadFileName(displayFileName(attachment.fileName));
    if (safe.isEmpty())
        return QStringLiteral("file_") + safeDownloadFileName(attachment.id);
    // Windows opens a device, not a file, under these names whatever follows the first dot
    // ("NUL.pdf", "com1.tar.gz"): the bytes would go nowhere. COM and LPT take the
    // superscripts one to three as digits too.
    static const QRegularExpression device(
        QStringLiteral("^(CON|PRN|AUX|NUL|(COM|LPT)[0-9\\x{b2}\\x{b3}\\x{b9}]) *(\\.|$)"),
        QRegularExpression::CaseInsensitiveOption);
    if (device.match(safe).hasMatch())
        return shortenedFileName(QLatin1Char('_') + safe, kMaxNameBytes);
    return safe;
}

DownloadItem DownloadsViewModel::item(const QString &id) const
{
    DownloadItem item = state_.value(id);
    item.id = id;
    return item;
}

void DownloadsViewModel::setItem(const DownloadItem &item)
{
    if (!liveness_.alive())
        return;
    state_.insert(item.id, item);
    emit itemChanged(item.id);
}

void DownloadsViewModel::setIdle(const QString &id)
{
    DownloadItem idle;
    idle.id = id;
    setItem(idle);
}

QCoro::Task<> DownloadsViewModel::startDownload(ChatAttachmentModel attachment)
{
    const QString id = attachment.id;
    if (const std::shared_ptr<ByteFetchFlight> running = running_.value(id)) {
        if (!running->done)
            co_await qCoro(running.get(), &ByteFetchFlight::finished);
        co_return;
    }
    const auto flight = std::make_shared<ByteFetchFlight>();
    running_.insert(id, flight);
    const Liveness::Guard alive = liveness_.guard();
    co_await download(std::move(attachment));
    flight->done = true;
    if (alive && running_.value(id) == flight)
        running_.remove(id);
    emit flight->finished();
}

void DownloadsViewModel::cancel(const QString &id)
{
    const DownloadItem current = item(id);
    // Every byte is in: the file is being put in place and cannot be taken back.
    if (current.status == DownloadStatus::downloading && current.progress >= 1)
        return;
    if (const auto token = tokens_.value(id); token && !token->isCancelled())
        token->cancel();
    setIdle(id);
}

void DownloadsViewModel::endSession()
{
    // Even a download whose bytes are all in: its coroutine, once resumed, finds its token
    // cancelled and neither puts the file in place nor records it.
    for (const std::shared_ptr<CancelToken> &token : std::as_const(tokens_))
        if (token && !token->isCancelled())
            token->cancel();
    owned_.clear();
    indexRead_.reset();
    ++session_;
    const QList<QString> ids = state_.keys();
    state_.clear();
    for (const QString &id : ids)
        emit itemChanged(id);
}

QCoro::Task<> DownloadsViewModel::download(ChatAttachmentModel attachment)
{
    const Liveness::Guard alive = liveness_.guard();
    const QString id = attachment.id;
    auto token = std::make_shared<CancelToken>();
    tokens_.insert(id, token);

    QString address = attachment.originalUrl(localFiles_);
    if (address.isEmpty())
        address = attachment.previewUrl(localFiles_);
    if (address.isEmpty()) {
        DownloadItem failed;
        failed.id = id;
        failed.status = DownloadStatus::failed;
        failed.error = QStringLiteral("Empty download URL");
        setItem(failed);
        tokens_.remove(id);
        co_return;
    }

    DownloadItem running;
    running.id = id;
    running.status = DownloadStatus::downloading;
    running.totalBytes = attachment.fileSize;
    setItem(running);

    std::optional<QString> partPath;
    const auto tooLarge = std::make_shared<bool>(false);
    bool cancelled = false;
    std::optional<QString> failure;
    try {
        const std::optional<QString> existing = co_await findExistingDownload(attachment);
        if (!alive)
            co_return;
        if (token->isCancelled())
            throw ApiError(ApiErrorType::cancelled, {}, {});
        if (existing) {
            tokens_.remove(id);
            co_return;
        }
        bool isPrivate = false;
        const std::optional<QString> folder = downloadsDirectory(&isPrivate);
        if (!folder)
            throw DownloadFailure("No folder for downloads");
        if (token->isCancelled())
            throw ApiError(ApiErrorType::cancelled, {}, {});
        QString target = targetFor(*folder, attachment);
        partPath = target + QLatin1String(kPartSuffix);
        setItem(running);

        ApiRequest request = ApiRequest::get(address);
        request.responseKind = ResponseKind::Bytes;
        request.saveTo = *partPath;
        request.cancelToken = token;
        // A large file may take long; the receive time-out still ends a stalled one.
        request.totalTimeout = std::chrono::milliseconds(0);
        const qint64 knownSize = attachment.fileSize;
        request.onReceiveProgress = [this, alive, token, id, knownSize, tooLarge](qint64 received,
                                                                                  qint64 total) {
            if (!alive || token->isCancelled())
                return;
            // A body longer than its message announced is not what the sender sent: it is
            // stopped instead of filling the disk, and the user is told.
            if (knownSize >= 1 && (received > knownSize || total > knownSize)) {
                *tooLarge = true;
                token->cancel();
                return;
            }
            qint64 expected = total >= 1 ? total : knownSize;
            if (expected < received)
                expected = 0;
            DownloadItem progress;
            progress.id = id;
            progress.status = DownloadStatus::downloading;
            progress.progress =
                expected < 1 ? 0 : std::clamp(double(received) / double(expected), 0.0, 1.0);
            progress.receivedBytes = received;
            progress.totalBytes = expected;
            setItem(progress);
        };
        const ApiResponse response = co_await client_.send(request);
        Q_UNUSED(response);
        if (!alive)
            co_return;
        if (*tooLarge)
            throw DownloadFailure(kTooLargeKey);
        if (token->isCancelled())
            throw ApiError(ApiErrorType::cancelled, {}, {});

        DownloadItem placing = item(id);
        placing.progress = 1;
        setItem(placing);
        if (!QFileInfo(*partPath).isFile())
            throw DownloadFailure(kMissingFile.toStdString());
        // The target is this attachment's own file (or a free name), never another's: a file
        // put under the name meanwhile (another attachment of the same name, downloaded here or
        // in another window while this one was on its way) stays, and this one takes a free name.
        if (QFileInfo::exists(target) && owned_.value(id) != target)
            target = targetFor(*folder, attachment);
        if (QFileInfo::exists(target))
            QFile::remove(target);
        if (!QFile::rename(*partPath, target))
            throw DownloadFailure("The downloaded file could not be put in place");
        partPath.reset();
        if (isPrivate)
            QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        remember(id, target);
        const qint64 length = QFileInfo(target).size();
        storeImageBytes(attachment, target, address);
        DownloadItem done;
        done.id = id;
        done.status = DownloadStatus::completed;
        done.progress = 1;
        done.receivedBytes = length;
        done.totalBytes = length;
        done.filePath = target;
        setItem(done);
    } catch (const ApiError &error) {
        cancelled = error.type() == ApiErrorType::cancelled || token->isCancelled();
        failure = error.message();
    } catch (const std::exception &error) {
        cancelled = token->isCancelled();
        failure = QString::fromUtf8(error.what());
    }
    if (*tooLarge) {
        cancelled = false;
        failure = QString::fromLatin1(kTooLargeKey);
    }
    if (partPath)
        deletePartialFile(*partPath);
    if (!alive)
        co_return;
    if (failure) {
        if (cancelled) {
            setIdle(id);
        } else {
            DownloadItem failed;
            failed.id = id;
            failed.status = DownloadStatus::failed;
            failed.error = *failure;
            setItem(failed);
        }
    }
    if (tokens_.value(id) == token)
        tokens_.remove(id);
}

void DownloadsViewModel::storeImageBytes(const ChatAttachmentModel &attachment, const QString &path,
                                         const QString &address)
{
    // Only pictures are worth keeping in memory; a video would only push them out. The file is
    // read on the file pool, and not at all when it is large.
    if (!attachment.isImage())
        return;
    bytes_.storeFullImageFromFile(attachment.id, path,
                                  {path, ChatAttachmentBytesManager::fullImageUrl(address),
                                   attachment.previewUrl(localFiles_)});
}

QCoro::Task<std::optional<QString>>
DownloadsViewModel::findExistingDownload(ChatAttachmentModel attachment)
{
    const Liveness::Guard alive = liveness_.guard();
    if (const std::shared_ptr<ByteFetchFlight> reading = indexRead_; reading && !reading->done) {
        const quint64 session = session_;
        co_await qCoro(reading.get(), &ByteFetchFlight::finished);
        // A sign-out meanwhile: nothing of the user who left is marked again.
        if (!alive || session != session_)
            co_return std::nullopt;
    }
    const QString id = attachment.id;
    const auto complete = [this, &id](const QString &path, qint64 length) {
        DownloadItem done;
        done.id = id;
        done.status = DownloadStatus::completed;
        done.progress = 1;
        done.receivedBytes = length;
        done.totalBytes = length;
        done.filePath = path;
        setItem(done);
        return path;
    };
    const QString fileAddress = attachment.fileUrl.trimmed();
    if (!fileAddress.isEmpty() && ChatLocalFiles::isLocalAddress(fileAddress) && localFiles_ &&
        localFiles_->isOwnFile(fileAddress)) {
        const QFileInfo info(localPathOf(fileAddress));
        if (info.isFile())
            co_return complete(info.absoluteFilePath(), info.size());
    }
    const QString own = owned_.value(id);
    if (own.isEmpty())
        co_return std::nullopt;
    const QFileInfo info(own);
    if (!info.isFile())
        co_return std::nullopt;
    if (attachment.fileSize >= 1 && !(info.size() > 0 && info.size() == attachment.fileSize))
        co_return std::nullopt;
    storeImageBytes(attachment, own, attachment.originalUrl(localFiles_));
    co_return complete(own, info.size());
}

void DownloadsViewModel::markCompleted(const QString &id, qint64 size, const QString &path)
{
    // The sent file's bytes reach the byte cache from the send itself (read once, off the GUI
    // thread); reading it here again would hold a second copy.
    DownloadItem done;
    done.id = id;
    done.status = DownloadStatus::completed;
    done.progress = 1;
    done.receivedBytes = size;
    done.totalBytes = size;
    done.filePath = path;
    setItem(done);
}

std::optional<QString> DownloadsViewModel::downloadsDirectory(bool *isPrivate) const
{
    if (isPrivate)
        *isPrivate = false;
    for (const QString &base : folders_.baseFolders) {
        if (base.isEmpty() || !QFileInfo(base).isDir())
            continue;
        const QString folder = QDir(base).filePath(QLatin1String(kFolderName));
        if (QDir().mkpath(folder))
            return folder;
    }
    if (folders_.privateFolder.isEmpty() ||
        !AppPaths::ensurePrivateFolder(folders_.privateFolder, *AppLogger::instance()))
        return std::nullopt;
    if (isPrivate)
        *isPrivate = true;
    return folders_.privateFolder;
}

void DownloadsViewModel::deletePartialFile(const QString &path)
{
    if (QFileInfo::exists(path))
        QFile::remove(path);
}

bool DownloadsViewModel::openFile(const QString &path)
{
    return QFileInfo(path).isFile() && opener_.open(path);
}

bool DownloadsViewModel::revealInFolder(const QString &path)
{
    return QFileInfo(path).isFile() && opener_.reveal(path);
}

bool DownloadsViewModel::ownedByAnother(const QString &path, const QString &id) const
{
    for (auto it = owned_.cbegin(); it != owned_.cend(); ++it)
        if (it.key() != id && it.value() == path)
            return true;
    return false;
}

QString DownloadsViewModel::targetFor(const QString &folder,
                                      const ChatAttachmentModel &attachment) const
{
    const QDir dir(folder);
    const QString own = owned_.value(attachment.id);
    if (!own.isEmpty() &&
        QFileInfo(own).absolutePath() == QFileInfo(dir.absolutePath()).absoluteFilePath())
        return own;
    const QString name = downloadFileName(attachment);
    const QString extension = extensionOf(name);
    const QString stem = name.left(name.size() - extension.size());
    // Room for ".part" beside the longest name.
    const qsizetype room = kMaxNameBytes - qsizetype(qstrlen(kPartSuffix));
    for (int n = 1;; ++n) {
        // A taken name's number goes before the extension, and the stem is shortened to make
        // room for both: shortening the numbered name would cut the number off a long one, and
        // every try would be the first name again.
        const QString tail = QStringLiteral(" (%1)").arg(n) + extension;
        const QString candidate = n == 1
                                      ? shortenedFileName(name, room)
                                      : shortenedFileName(stem, room - tail.toUtf8().size()) + tail;
        const QString path = dir.filePath(candidate);
        if (!QFileInfo::exists(path) && !QFileInfo::exists(path + QLatin1String(kPartSuffix)) &&
            !ownedByAnother(path, attachment.id))
            return path;
    }
}

void DownloadsViewModel::remember(const QString &id, const QString &path)
{
    owned_.insert(id, path);
    saveIndex();
}

// The index is read and parsed on the file pool; what this window records meanwhile is newer
// and stays. A look for an existing download waits for it.
void DownloadsViewModel::loadIndex()
{
    if (folders_.indexPath.isEmpty())
        return;
    // Another window's index not yet written is what the file will hold; its bytes are made
    // on the pool too.
    std::optional<CacheWriter::Produce> pending = indexWriter_->pendingProduce(folders_.indexPath);
    indexRead_ = std::make_shared<ByteFetchFlight>();
    readIndex(indexRead_, std::move(pending));
}

QCoro::Task<> DownloadsViewModel::readIndex(std::shared_ptr<ByteFetchFlight> flight,
                                            std::optional<CacheWriter::Produce> pending)
{
    const Liveness::Guard alive = liveness_.guard();
    auto reading = runOffThread([path = folders_.indexPath, pending = std::move(pending)] {
        const std::optional<QByteArray> bytes =
            pending ? std::optional((*pending)()) : JsonFile::readBytes(path);
        QHash<QString, QString> owned;
        if (!bytes)
            return owned;
        const QJsonObject index = QJsonDocument::fromJson(*bytes).object();
        for (auto it = index.begin(); it != index.end(); ++it)
            if (it.value().isString())
                owned.insert(it.key(), it.value().toString());
        return owned;
    });
    const QHash<QString, QString> read = co_await std::move(reading);
    // A sign-out meanwhile dropped the read with the rest of the user's mappings.
    if (alive && indexRead_ == flight) {
        for (auto it = read.cbegin(); it != read.cend(); ++it)
            if (!owned_.contains(it.key()))
                owned_.insert(it.key(), it.value());
        indexRead_.reset();
    }
    flight->done = true;
    emit flight->finished();
}

void DownloadsViewModel::saveIndex()
{
    if (folders_.indexPath.isEmpty())
        return;
    // Made into JSON on the writer's thread from a copy of the map; a run of downloads that
    // finish together is written once.
    const QHash<QString, QString> owned = owned_;
    indexWriter_->write(folders_.indexPath, [owned] {
        QJsonObject index;
        for (auto it = owned.cbegin(); it != owned.cend(); ++it)
            index.insert(it.key(), it.value());
        return QJsonDocument(index).toJson(QJsonDocument::Compact);
    });
}

} // namespace vesk
