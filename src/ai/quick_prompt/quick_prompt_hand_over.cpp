#include "ai/quick_prompt/quick_prompt_hand_over.h"

#include "ai/data/ai_attachment_service.h"
#include "core/app/app_paths.h"
#include "core/logging/app_logger.h"
#include "core/storage/json_file.h"
#include "core/storage/off_thread.h"
#include "ui_kit/images/data_image_cache.h"
#include "ui_kit/looks/loading_format.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace vesk::QuickPromptHandOver {

namespace {

bool isInside(const QString &path, const QString &folder)
{
    const QString parent = QFileInfo(path).absolutePath();
    return !folder.isEmpty() && QDir::cleanPath(parent) == QDir::cleanPath(folder);
}

bool isLocalPath(const QString &address)
{
    return QDir::isAbsolutePath(address) && !address.startsWith(QLatin1String("//"));
}

} // namespace

QString folder()
{
    return QDir(AppPaths::programFolder()).filePath(QStringLiteral("quick_prompt"));
}

std::optional<QList<AiPromptAttachment>> send(const QList<AiPromptAttachment> &attachments,
                                              const QString &into, AppLogger &logger)
{
    QList<AiPromptAttachment> sent;
    bool folderReady = false;
    for (AiPromptAttachment attachment : attachments) {
        std::optional<QByteArray> content = attachment.bytes;
        if (!content && attachment.url && attachment.url->startsWith(QLatin1String("data:")))
            content = decodeDataImageUri(attachment.url);
        if (!content) {
            sent.append(attachment);
            continue;
        }
        if (!folderReady)
            folderReady = AppPaths::ensurePrivateFolder(into, logger);
        const QString extension = fileExtension(attachment.name);
        const QString path =
            QDir(into).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) +
                                (extension.isEmpty() ? QString() : QLatin1Char('.') + extension));
        if (!folderReady || !JsonFile::writeBytes(path, *content, logger)) {
            logger.warning(QStringLiteral("QuickPromptHandOver: could not hand over ") +
                           attachment.name);
            discard(sent, into);
            return std::nullopt;
        }
        attachment.url = path;
        attachment.bytes.reset();
        sent.append(attachment);
    }
    return sent;
}

namespace {

// The files of `from` read back and deleted; other attachments as they came.
QList<AiPromptAttachment> readBack(const QList<AiPromptAttachment> &attachments,
                                   const QString &from)
{
    QList<AiPromptAttachment> received;
    for (AiPromptAttachment attachment : attachments) {
        const std::optional<QString> url = attachment.url;
        if (!url || !isLocalPath(*url)) {
            received.append(attachment);
            continue;
        }
        if (!isInside(*url, from)) {
            received.append(attachment);
            continue;
        }
        QFile file(*url);
        if (QFileInfo(*url).isSymLink() || !file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray content = file.readAll();
        file.close();
        QFile::remove(*url);
        if (attachment.type == QLatin1String("image")) {
            attachment.url =
                AiAttachmentService::pictureDataAddress(fileExtension(attachment.name), content);
        } else {
            attachment.url.reset();
        }
        attachment.bytes = content;
        received.append(attachment);
    }
    return received;
}

} // namespace

QCoro::Task<QList<AiPromptAttachment>> receive(QList<AiPromptAttachment> attachments, QString from)
{
    auto reading = runOffThread([attachments, from] { return readBack(attachments, from); });
    QList<AiPromptAttachment> received = co_await std::move(reading);
    // The registry of staged files belongs to this thread.
    for (const AiPromptAttachment &attachment : std::as_const(received))
        if (attachment.url && isLocalPath(*attachment.url) && !isInside(*attachment.url, from))
            AiAttachmentService::rememberStagedFile(*attachment.url);
    co_return received;
}

void discard(const QList<AiPromptAttachment> &sent, const QString &folder)
{
    for (const AiPromptAttachment &attachment : sent) {
        if (attachment.url && isInside(*attachment.url, folder))
            QFile::remove(*attachment.url);
    }
}

} // namespace vesk::QuickPromptHandOver
