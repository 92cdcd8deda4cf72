/*
 * Turns picked, dropped, copied or pasted content into prompt attachments, and later turns an
 * attachment into the multipart field for upload. The extension of the file name decides the
 * route: pictures are read into memory and get a data address, audio and other files keep a path
 * and a size text, and JSON is refused with a notice. Paths attached this way enter a process-wide
 * set, and toUploadFile takes a file from disk only if its path is in that set. Staging must
 * therefore come before an upload by path. Failures to read a file are caught here and lead to a
 * fallback or a shorter list.
 */
#include "ai_attachment_service.h"

#include "core/logging/app_logger.h"
#include "ui_kit/images/data_image_cache.h"
#include "ui_kit/looks/loading_format.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <chrono>
#include <exception>
#include <stdexcept>

namespace vesk::AiAttachmentService {

namespace {

const QString kJsonRefused = QStringLiteral("ai.attachments.json_not_allowed");

// A wall-clock stamp for ids. Microseconds make it unlikely that two files converted in the same
// loop share one, where milliseconds often would.
qint64 microsecondsNow()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Rethrowing is how the content of an exception_ptr is reached. The pointer must not be null,
// which a call from inside a catch block ensures; anything not derived from std::exception gets
// the fixed text.
QString failureText(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("unknown failure");
    }
}

// Throws when the file cannot be opened, so that callers can tell it from an empty file, which
// returns empty bytes. What to do then is left to their catch blocks.
QByteArray readWholeFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

// No value means a missing path or a folder; zero means a file that exists but is empty.
std::optional<qint64> fileLength(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return std::nullopt;
    return info.size();
}

// The raw bytes are kept beside the data address, so toUploadFile can send them without decoding
// the address again.
AiPromptAttachment picture(const QString &id, const QString &name, const QString &extension,
                           const QByteArray &bytes)
{
    AiPromptAttachment attachment;
    attachment.id = id;
    attachment.name = name;
    attachment.type = QStringLiteral("image");
    attachment.url = pictureDataAddress(extension, bytes);
    attachment.bytes = bytes;
    attachment.sizeText = formatByteSize(bytes.size());
    return attachment;
}

// Builds an attachment that refers to a file without holding its content. Staging the address here
// is what later lets toUploadFile read that path. An unknown length is shown as zero bytes.
AiPromptAttachment byPath(const QString &prefix, const QString &type, const QString &stamp,
                          const QString &name, const std::optional<QString> &url,
                          std::optional<qint64> length)
{
    AiPromptAttachment attachment;
    attachment.id = prefix + stamp;
    attachment.name = name;
    attachment.type = type;
    attachment.url = url;
    attachment.sizeText = formatByteSize(length.value_or(0));
    if (url)
        rememberStagedFile(*url);
    return attachment;
}

// split() keeps empty pieces and returns at least one, so constLast() is valid even for an empty
// text. A text that ends with the separator gives an empty piece.
QString lastPiece(const QString &text, QChar separator)
{
    return text.split(separator).constLast();
}

// Returns no value for a refused, empty or unreadable file. Exceptions end here, so one bad file
// does not stop the loop in pickFiles.
std::optional<AiPromptAttachment> convertPicked(AiAttachmentContext &context,
                                                const AiPickedFile &file)
{
    const QString extension = fileExtension(file.name);
    const QString stamp = QString::number(microsecondsNow());
    try {
        switch (fileKindOf(file.name)) {
        case FileKind::refused:
            if (context.isShown())
                context.showErrorNotice(kJsonRefused);
            return std::nullopt;
        case FileKind::picture: {
            const QByteArray bytes = readPickedFileBytes(file);
            if (bytes.isEmpty())
                return std::nullopt;
            return picture(QStringLiteral("img_") + stamp, file.name, extension, bytes);
        }
        case FileKind::audio:
        case FileKind::other: {
            const std::optional<QString> local = pickedFileLocalPath(file);
            // Bytes the dialog already holds give the length without touching the disk; otherwise
            // it stays unknown unless the path names a regular file.
            std::optional<qint64> length;
            if (file.bytes)
                length = file.bytes->size();
            else if (local)
                length = fileLength(*local);
            const bool audio = fileKindOf(file.name) == FileKind::audio;
            return byPath(audio ? QStringLiteral("audio_") : QStringLiteral("file_"),
                          audio ? QStringLiteral("audio") : QStringLiteral("file"), stamp,
                          file.name, local, length);
        }
        }
    } catch (...) {
    }
    return std::nullopt;
}

} // namespace

// Judges by the extension alone, not by the content. The comparisons are case-sensitive and expect
// lower case without the dot. A type on neither list, such as "gif", is handled as an ordinary
// file.
FileKind fileKindOf(const QString &name)
{
    const QString extension = fileExtension(name);
    if (extension == QLatin1String("json"))
        return FileKind::refused;
    static const QStringList pictures{QStringLiteral("png"), QStringLiteral("jpg"),
                                      QStringLiteral("jpeg"), QStringLiteral("webp")};
    static const QStringList audio{
        QStringLiteral("mp3"), QStringLiteral("wav"),  QStringLiteral("m4a"), QStringLiteral("ogg"),
        QStringLiteral("aac"), QStringLiteral("flac"), QStringLiteral("wma")};
    if (pictures.contains(extension))
        return FileKind::picture;
    if (audio.contains(extension))
        return FileKind::audio;
    return FileKind::other;
}

// Every extension other than "webp" and "png" is labelled as JPEG, which covers both "jpg" and
// "jpeg". The raw bytes are also put in the shared image cache, with the finished address as their
// key.
QString pictureDataAddress(const QString &extension, const QByteArray &bytes)
{
    QString type = QStringLiteral("image/jpeg");
    if (extension == QLatin1String("webp"))
        type = QStringLiteral("image/webp");
    else if (extension == QLatin1String("png"))
        type = QStringLiteral("image/png");
    const QString address = QStringLiteral("data:") + type + QStringLiteral(";base64,") +
                            QString::fromLatin1(bytes.toBase64());
    DataImageCache::shared().put(address, bytes);
    return address;
}

// Bytes from the dialog win over the disk. Without them, an address that is not local or a file
// that cannot be opened throws, which convertPicked turns into a skipped file.
QByteArray readPickedFileBytes(const AiPickedFile &file)
{
    if (file.bytes)
        return *file.bytes;
    const std::optional<QString> local = pickedFileLocalPath(file);
    if (!local)
        throw std::runtime_error("the picked file is not local");
    return readWholeFile(*local);
}

std::optional<QString> pickedFileLocalPath(const AiPickedFile &file)
{
    if (file.address.scheme() != QLatin1String("file"))
        return std::nullopt;
    return file.address.toLocalFile();
}

// The context, dialog and logger are held by reference while the dialog is awaited, so they must
// outlive the task. A dialog that throws is logged and gives an empty list instead of a failed
// task.
QCoro::Task<QList<AiPromptAttachment>> pickFiles(AiAttachmentContext &context, AiFileDialog &dialog,
                                                 AppLogger &logger, bool imagesOnly)
{
    QList<AiPromptAttachment> result;
    try {
        QStringList extensions;
        if (imagesOnly)
            extensions = {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                          QStringLiteral("webp")};
        const QList<AiPickedFile> picked = co_await dialog.openFiles(extensions);
        for (const AiPickedFile &file : picked) {
            // The view may have gone while the dialog was open. Checking before each file stops
            // further reading but keeps what was already converted.
            if (!context.isShown())
                break;
            if (std::optional<AiPromptAttachment> converted = convertPicked(context, file))
                result.append(*converted);
        }
    } catch (...) {
        const QString failure = failureText(std::current_exception());
        logger.warning(QStringLiteral("AiAttachmentService.pickFiles failed: ") + failure, failure);
    }
    co_return result;
}

// Tries each file as its own kind first and as an ordinary file second. A picture that is empty or
// unreadable, or audio that fails, thus still becomes a "file" attachment as long as its length
// can be found; otherwise it is left out. Input order is kept.
QCoro::Task<QList<AiPromptAttachment>> fromDroppedFiles(AiAttachmentContext &context,
                                                        QList<AiDroppedFile> files)
{
    QList<AiPromptAttachment> result;
    if (files.isEmpty())
        co_return result;
    int refused = 0;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const AiDroppedFile &file = files.at(i);
        const QString &path = file.path;
        // Handles both separators, even mixed in one path. "C:\docs/a.txt" is first cut to
        // "docs/a.txt" and then to "a.txt"; "/home/a.txt" has no backslash, passes the first cut
        // whole and is cut at its last slash.
        const QString backslashLast = lastPiece(path, u'\\');
        const QString tail = backslashLast.isEmpty() ? path : backslashLast;
        const QString name = tail.contains(u'/') ? lastPiece(tail, u'/') : lastPiece(tail, u'\\');
        const FileKind kind = fileKindOf(name);
        if (kind == FileKind::refused) {
            ++refused;
            continue;
        }
        // Adding the index keeps ids apart within one drop: two files handled in millisecond 1000
        // get 1000 and 1001.
        const QString stamp = QString::number(QDateTime::currentMSecsSinceEpoch() + i);
        // Uses the length given with the drop, then the size of the bytes, and asks the disk last.
        // The throw for a path that is no regular file, such as a folder, moves the file on to the
        // next fallback or out of the result.
        const auto length = [&file, &path]() -> std::optional<qint64> {
            if (file.length)
                return file.length;
            if (file.bytes)
                return file.bytes->size();
            const std::optional<qint64> onDisk = fileLength(path);
            if (!onDisk)
                throw std::runtime_error("no length");
            return onDisk;
        };
        if (kind == FileKind::picture) {
            try {
                const QByteArray bytes = file.bytes ? *file.bytes : readWholeFile(path);
                if (!bytes.isEmpty()) {
                    result.append(
                        picture(QStringLiteral("img_") + stamp, name, fileExtension(name), bytes));
                    continue;
                }
            } catch (...) {
            }
        }
        if (kind == FileKind::audio) {
            try {
                result.append(byPath(QStringLiteral("audio_"), QStringLiteral("audio"), stamp, name,
                                     path, length()));
                continue;
            } catch (...) {
            }
        }
        try {
            result.append(byPath(QStringLiteral("file_"), QStringLiteral("file"), stamp, name, path,
                                 length()));
        } catch (...) {
        }
    }
    // One notice covers the whole drop, however many files were refused, whereas convertPicked
    // shows one for each file.
    if (refused > 0 && context.isShown())
        context.showErrorNotice(kJsonRefused);
    co_return result;
}

// Copied files come first, then a copied picture. An empty result means that neither gave an
// attachment; plain text is not read here.
ClipboardAttachmentsResult readClipboardAttachments(AiAttachmentContext &context,
                                                    AiClipboardSource &clipboard)
{
    try {
        const QStringList paths = clipboard.filePaths();
        if (!paths.isEmpty()) {
            QList<AiPromptAttachment> found;
            for (const QString &path : paths) {
                // A path can outlive its file on the clipboard, so missing ones are passed over
                // without giving up the rest.
                if (!QFileInfo::exists(path))
                    continue;
                const QString name =
                    path.contains(u'/') ? lastPiece(path, u'/') : lastPiece(path, u'\\');
                const QString stamp = QString::number(microsecondsNow());
                switch (fileKindOf(name)) {
                case FileKind::refused:
                    if (context.isShown())
                        context.showErrorNotice(kJsonRefused);
                    break;
                case FileKind::picture: {
                    const QByteArray bytes = readWholeFile(path);
                    if (!bytes.isEmpty())
                        found.append(picture(QStringLiteral("img_") + stamp, name,
                                             fileExtension(name), bytes));
                    break;
                }
                case FileKind::audio: {
                    const std::optional<qint64> length = fileLength(path);
                    if (!length)
                        throw std::runtime_error("no length");
                    found.append(byPath(QStringLiteral("audio_"), QStringLiteral("audio"), stamp,
                                        name, path, length));
                    break;
                }
                case FileKind::other: {
                    // A folder passes the exists() check but has no file length. The throw then
                    // discards what was already found and moves on to the picture stage.
                    const std::optional<qint64> length = fileLength(path);
                    if (!length)
                        throw std::runtime_error("no length");
                    found.append(byPath(QStringLiteral("file_"), QStringLiteral("file"), stamp,
                                        name, path, length));
                    break;
                }
                }
            }
            // Returned even when nothing was added, so copied files that were all missing, refused
            // or empty pictures do not lead on to the picture stage.
            return {found};
        }
    } catch (...) {
        // The whole file stage is given up; the picture, then the text, are tried instead.
    }
    try {
        const QByteArray png = clipboard.pngImage();
        if (!png.isEmpty()) {
            // Taken once, so that the id and the made-up file name carry the same number.
            const QString ms = QString::number(microsecondsNow() / 1000);
            AiPromptAttachment attachment;
            attachment.id = QStringLiteral("img_") + ms;
            attachment.name = QStringLiteral("clipboard_image_") + ms + QStringLiteral(".png");
            attachment.type = QStringLiteral("image");
            attachment.url = pictureDataAddress(QStringLiteral("png"), png);
            attachment.bytes = png;
            attachment.sizeText = formatByteSize(png.size());
            return {QList<AiPromptAttachment>{attachment}};
        }
    } catch (...) {
    }
    return {};
}

// The text travels as UTF-8 bytes in memory, with no address and nothing to stage. The size counts
// those bytes, not characters, and is given in KB even when small: 1536 bytes show as "1.5 KB".
AiPromptAttachment createPastedTextAttachment(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    AiPromptAttachment attachment;
    attachment.id = QStringLiteral("pasted-text-") + QString::number(microsecondsNow());
    attachment.name = QStringLiteral("pasted-text.txt");
    attachment.type = QStringLiteral("file");
    attachment.bytes = utf8;
    attachment.sizeText =
        QString::number(double(utf8.size()) / 1024.0, 'f', 1) + QStringLiteral(" KB");
    return attachment;
}

bool isLongPastedText(const QString &text)
{
    // Only texts longer than the bound in UTF-16 units can be longer in code points.
    if (text.size() <= kLongPastedTextCodePoints)
        return false;
    // A surrogate pair counts as one and so does a lone surrogate. A text made only of pairs can
    // therefore have twice the bound in UTF-16 units and still not be long. Counting stops as soon
    // as the bound is passed.
    qsizetype codePoints = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        if (++codePoints > kLongPastedTextCodePoints)
            return true;
    }
    return false;
}

namespace {
// The one set behind rememberStagedFile and isStagedFile, built on first use. Entries are not
// removed, so a path stays staged until the process ends.
QSet<QString> &stagedFiles()
{
    static QSet<QString> files;
    return files;
}

// The text after the last "." of an address, cut at its query, lower-cased.
QString addressExtension(const std::optional<QString> &url)
{
    if (!url || !url->contains(QLatin1Char('.')))
        return {};
    QString extension = url->mid(url->lastIndexOf(QLatin1Char('.')) + 1);
    // The query is cut off so that "song.MP3?x=1" gives "mp3".
    const qsizetype query = extension.indexOf(QLatin1Char('?'));
    if (query >= 0)
        extension.truncate(query);
    return extension.toLower();
}
} // namespace

// Addresses are compared later as exact strings, with no path clean-up. The address stored here
// must be spelled just as in the attachment's url, or the upload will not find it.
void rememberStagedFile(const QString &address)
{
    stagedFiles().insert(address);
}

bool isStagedFile(const QString &address)
{
    return stagedFiles().contains(address);
}

// Looks for the content in a fixed order: bytes in memory, a data address, a staged file, and last
// whatever imageBytes() yields. No value comes back for a "project" attachment or when none of
// these has content, so callers must expect attachments that give no upload part.
std::optional<MultipartField> toUploadFile(const AiPromptAttachment &attachment)
{
    if (attachment.type == QLatin1String("project"))
        return std::nullopt;
    QString name = attachment.name.trimmed();
    if (name.isEmpty())
        name = QStringLiteral("attachment");
    const QString fromAddress = addressExtension(attachment.url);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // The ending counts as an extension only with one to five characters. In "report.final
    // version" the part after the dot has 13, so an address ending in ".pdf" makes the name
    // "report.final version.pdf". If the address has no extension either, only audio and images
    // get a default one.
    const qsizetype ownLength = dot >= 0 ? name.mid(dot + 1).trimmed().size() : 0;
    if (ownLength < 1 || ownLength > 5) {
        if (!fromAddress.isEmpty())
            name += QLatin1Char('.') + fromAddress;
        else if (attachment.type == QLatin1String("audio"))
            name += QStringLiteral(".m4a");
        else if (attachment.type == QLatin1String("image"))
            name += QStringLiteral(".jpg");
    }
    QByteArray contentType;
    if (attachment.type == QLatin1String("audio")) {
        QString sub = fromAddress.isEmpty() ? QStringLiteral("m4a") : fromAddress;
        // The extension and the media type differ here: m4a files are labelled audio/mp4.
        if (sub == QLatin1String("m4a"))
            sub = QStringLiteral("mp4");
        contentType = "audio/" + sub.toUtf8();
    } else if (attachment.type == QLatin1String("image")) {
        QString sub = fromAddress.isEmpty() ? QStringLiteral("jpeg") : fromAddress;
        if (sub == QLatin1String("jpg"))
            sub = QStringLiteral("jpeg");
        contentType = "image/" + sub.toUtf8();
    }
    MultipartField field{QStringLiteral("files"), {}, name, contentType};
    if (attachment.bytes && !attachment.bytes->isEmpty()) {
        field.value = *attachment.bytes;
        return field;
    }
    const QString url = attachment.url.value_or(QString());
    if (url.startsWith(QLatin1String("data:"))) {
        if (const auto bytes = attachment.imageBytes()) {
            field.value = *bytes;
            return field;
        }
    }
    // Only a file this client staged is read: a path that came from the server or a peer
    // must not make the client upload whatever lies there.
    if (!url.isEmpty() && !url.startsWith(QLatin1String("http://")) &&
        !url.startsWith(QLatin1String("https://")) && isStagedFile(url)) {
        // Checked again at upload time, because the file may have been moved, deleted or emptied
        // since it was staged.
        const QFileInfo info(url);
        if (info.isFile() && info.size() > 0) {
            // Hands on the path instead of the content, so a large file is not loaded into memory
            // here.
            field.filePath = info.absoluteFilePath();
            return field;
        }
    }
    if (const auto bytes = attachment.imageBytes()) {
        field.value = *bytes;
        return field;
    }
    return std::nullopt;
}

} // namespace vesk::AiAttachmentService
