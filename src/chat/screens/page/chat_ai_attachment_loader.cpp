/*
 * Fetches a message's attachments over the network one after another and hands them to the AI chat
 * as bytes with a name, a kind and a readable size. load does the downloading and the checks;
 * loadForPrompt awaits it and copies the result into the prompt's own type. The result is all or
 * nothing: the first failure leaves as an exception, and the files read before it are dropped.
 */
#include "chat_ai_attachment_loader.h"

#include "core/network/api_client.h"
#include "core/network/cancel_token.h"
#include "ui_kit/images/media_url.h"
#include "ui_kit/looks/loading_format.h"

#include <memory>
#include <stdexcept>

namespace vesk {

ChatAiAttachmentLoader::ChatAiAttachmentLoader(ApiClient &client, QString backendAddress,
                                               qint64 maxBytes)
    : client_(client), backendAddress_(std::move(backendAddress)), maxBytes_(maxBytes)
{}

QCoro::Task<QList<ChatAiAttachment>>
ChatAiAttachmentLoader::load(QList<ChatAttachmentModel> attachments)
{
    // The loader is the window's; the files are read on only while it is there.
    const Liveness::Guard alive = liveness_.guard();
    QList<ChatAiAttachment> loaded;
    for (const ChatAttachmentModel &attachment : std::as_const(attachments)) {
        const QString extension = fileExtension(attachment.fileName);
        // Skipped before any request is made, so a message with nothing but such files gives an
        // empty list and not an error.
        if (extension == QLatin1String("json"))
            continue;
        // The first address that is not empty is used; a failed download does not move on to the
        // next one.
        const QString source = !attachment.downloadUrl.isEmpty() ? attachment.downloadUrl
                               : !attachment.fileUrl.isEmpty()   ? attachment.fileUrl
                                                                 : attachment.previewUrlText;
        const QString url = resolveMediaUrl(backendAddress_, source);

        ApiRequest request = ApiRequest::get(url);
        request.responseKind = ResponseKind::Bytes;
        request.cancelToken = std::make_shared<CancelToken>();
        // Shared with the progress callback, because a cancelled request ends in an exception like
        // a network failure does, and only this flag tells the two apart.
        const auto tooLarge = std::make_shared<bool>(false);
        const std::weak_ptr<CancelToken> token = request.cancelToken;
        const qint64 limit = maxBytes_;
        request.onReceiveProgress = [token, tooLarge, limit](qint64 received, qint64 total) {
            // `total` stops a file whose announced size is over the limit early; `received` stops
            // one that grows past it unannounced. With the default of 26214400 bytes, a total of
            // 30000000 cancels at the first report.
            if (received > limit || total > limit) {
                *tooLarge = true;
                if (const auto held = token.lock())
                    held->cancel();
            }
        };
        QByteArray bytes;
        try {
            auto response = co_await client_.send(std::move(request));
            bytes = response.body;
        } catch (...) {
            if (*tooLarge)
                throw std::runtime_error("Attachment too large");
            throw;
        }
        // Must come before maxBytes_ is read, since the loader may have gone during the wait.
        alive.ensure();
        // Catches a body that no progress report flagged. A file of exactly maxBytes_ passes.
        if (bytes.size() > maxBytes_)
            throw std::runtime_error("Attachment too large");
        if (bytes.isEmpty())
            throw std::runtime_error("Empty attachment");

        static const QStringList images{QStringLiteral("png"), QStringLiteral("jpg"),
                                        QStringLiteral("jpeg"), QStringLiteral("webp")};
        static const QStringList audio{QStringLiteral("mp3"), QStringLiteral("wav"),
                                       QStringLiteral("m4a"), QStringLiteral("ogg"),
                                       QStringLiteral("aac"), QStringLiteral("flac"),
                                       QStringLiteral("wma")};
        // The kind comes from the file name alone, not from the content: "png" gives image, while
        // "gif" is in neither list and gives file.
        const QString type = images.contains(extension)  ? QStringLiteral("image")
                             : audio.contains(extension) ? QStringLiteral("audio")
                                                         : QStringLiteral("file");
        loaded.append(
            {attachment.id, attachment.fileName, type, url, bytes, formatByteSize(bytes.size())});
    }
    co_return loaded;
}

QCoro::Task<QList<AiPromptAttachment>>
ChatAiAttachmentLoader::loadForPrompt(QList<ChatAttachmentModel> attachments)
{
    const QList<ChatAiAttachment> loaded = co_await load(std::move(attachments));
    QList<AiPromptAttachment> staged;
    for (const ChatAiAttachment &file : loaded) {
        AiPromptAttachment attachment;
        attachment.id = file.id;
        attachment.name = file.name;
        attachment.type = file.type;
        attachment.url = file.url;
        attachment.bytes = file.bytes;
        attachment.sizeText = file.sizeText;
        staged.append(attachment);
    }
    co_return staged;
}

} // namespace vesk
