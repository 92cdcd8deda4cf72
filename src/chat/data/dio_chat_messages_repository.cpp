#include "dio_chat_messages_repository.h"

#include "chat_answer.h"
#include "chat_api_paths.h"
#include "chat_cache_service.h"
#include "chat_local_files.h"
#include "chat_workspace.h"
#include "core/logging/app_logger.h"
#include "core/network/api_client.h"
#include "core/network/cancel_token.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace vesk {

namespace Paths = ChatApiPaths;
namespace A = ChatAnswer;

DioChatMessagesRepository::DioChatMessagesRepository(ApiClient &client,
                                                     SecureStorageService &storage,
                                                     ChatCacheService &cache,
                                                     std::shared_ptr<ChatLocalFiles> localFiles,
                                                     const TranslationService &translations,
                                                     std::shared_ptr<AppLogger> logger)
    : client_(client), storage_(storage), cache_(cache), localFiles_(std::move(localFiles)),
      translations_(translations), logger_(std::move(logger))
{}

void DioChatMessagesRepository::note(const QString &line) const
{
    logger_->debug(QStringLiteral("DioChatMessagesRepository: ") + line);
}

void DioChatMessagesRepository::fail(const char *operation, std::exception_ptr failure) const
{
    note(QLatin1String(operation) + QStringLiteral(" error: ") + A::describe(failure));
    A::rethrowForCaller(failure, translations_);
}

QCoro::Task<QString> DioChatMessagesRepository::workspace(std::optional<QString> businessId)
{
    QString id = co_await chatWorkspaceId(storage_, std::move(businessId));
    co_return id;
}

QString DioChatMessagesRepository::uploadFileName(const QString &filePath)
{
    static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
    return displayFileName(filePath.split(separators).last());
}

// ---- The room and its messages ----

QCoro::Task<ChatRoomModel> DioChatMessagesRepository::getRoom(QString roomId,
                                                              std::optional<QString> businessId)
{
    std::exception_ptr failure;
    try {
        const QString w = co_await workspace(businessId);
        const ApiResponse response = co_await client_.get(Paths::room(w, roomId));
        ChatRoomModel room = ChatRoomModel::fromJson(A::wrapped(A::objectOf(response), "room"));
        cache_.saveRoom(room);
        co_return room;
    } catch (...) {
        failure = std::current_exception();
    }
    if (const auto cached = cache_.loadRoom(roomId)) {
        note(QStringLiteral("getRoom fallback: ") + A::describe(failure));
        co_return *cached;
    }
    fail("getRoom", failure);
}

QCoro::Task<QList<ChatMessageModel>>
DioChatMessagesRepository::getMessages(QString roomId, std::optional<qint64> afterSeq,
                                       std::optional<qint64> beforeSeq)
{
    const bool newest = !afterSeq && !beforeSeq;
    std::exception_ptr failure;
    try {
        const QString w = co_await workspace();
        const ApiResponse response = co_await client_.get(
            Paths::roomMessages(w, roomId, Paths::kMessagePageSize, beforeSeq, afterSeq));
        QList<ChatMessageModel> messages = A::listOf<ChatMessageModel>(response, "messages");
        if (newest)
            cache_.saveMessages(roomId, messages);
        co_return messages;
    } catch (...) {
        failure = std::current_exception();
    }
    if (newest) {
        // The room's newest page as cached, read off the GUI thread (it can be megabytes).
        const auto cached = co_await cache_.loadMessagesAsync(roomId);
        if (cached && !cached->isEmpty()) {
            note(QStringLiteral("getMessages fallback: ") + A::describe(failure));
            co_return *cached;
        }
    }
    fail("getMessages", failure);
}

QCoro::Task<ChatMessageModel> DioChatMessagesRepository::sendMessage(
    QString roomId, QString body, std::optional<QString> forwardOfId,
    std::optional<QString> replyToId, std::optional<QString> businessId, QString messageType,
    std::optional<QStringList> attachmentDriveFileIds)
{
    const QString w = co_await workspace(businessId);
    const bool withAttachments = attachmentDriveFileIds && !attachmentDriveFileIds->isEmpty();
    QJsonObject payload{{QStringLiteral("body"), body}};
    if (!withAttachments)
        payload.insert(QStringLiteral("message_type"),
                       wireName(chatMessageTypeFromText(messageType)));
    if (replyToId && !replyToId->isEmpty())
        payload.insert(QStringLiteral("reply_to_id"), *replyToId);
    if (forwardOfId && !forwardOfId->isEmpty())
        payload.insert(QStringLiteral("forward_of_id"), *forwardOfId);
    if (withAttachments)
        payload.insert(QStringLiteral("attachment_drive_file_ids"),
                       QJsonArray::fromStringList(*attachmentDriveFileIds));
    try {
        const ApiResponse response = co_await client_.post(Paths::roomMessages(w, roomId), payload);
        co_return ChatMessageModel::fromJson(A::wrapped(A::objectOf(response), "message"));
    } catch (...) {
        fail("sendMessage", std::current_exception());
    }
}

QCoro::Task<bool> DioChatMessagesRepository::deleteMessage(QString roomId, QString messageId)
{
    const QString w = co_await workspace();
    try {
        const QJsonObject payload{{QStringLiteral("for_all"), true}};
        const ApiResponse response =
            co_await client_.del(Paths::roomMessage(w, roomId, messageId), payload);
        co_return A::flag(A::objectOf(response), "deleted", true);
    } catch (...) {
        fail("deleteMessage", std::current_exception());
    }
}

QCoro::Task<qint64> DioChatMessagesRepository::markRead(QString roomId, qint64 seq)
{
    const QString w = co_await workspace();
    try {
        const QJsonObject payload{{QStringLiteral("seq"), seq}};
        const ApiResponse response = co_await client_.post(Paths::roomRead(w, roomId), payload);
        co_return ChatFields::integerOr(A::objectOf(response), "last_read_seq", seq);
    } catch (...) {
        fail("markRead", std::current_exception());
    }
}

QCoro::Task<ChatAttachmentModel>
DioChatMessagesRepository::uploadAttachment(QString filePath, std::optional<QString> businessId,
                                            std::shared_ptr<CancelToken> cancel,
                                            SendProgress onProgress)
{
    const QString w = co_await workspace(businessId);
    ApiRequest request;
    request.method = "POST";
    request.path = Paths::attachmentUpload(w);
    MultipartField file{QStringLiteral("file"), {}, uploadFileName(filePath), {}};
    file.filePath = filePath;
    request.multipart = QList<MultipartField>{file};
    request.cancelToken = std::move(cancel);
    request.onSendProgress = std::move(onProgress);
    // Uploads may take long; the receive time-out still catches a stalled one.
    request.totalTimeout = std::chrono::milliseconds(0);
    if (localFiles_)
        localFiles_->rememberUpload(filePath);
    try {
        const ApiResponse response = co_await client_.send(request);
        const QJsonObject object = A::wrapped(A::objectOf(response), "file");
        ChatAttachmentModel attachment = ChatAttachmentModel::fromJson(object);
        const auto driveId = ChatFields::text(object, {"drive_file_id", "id"});
        if (driveId)
            attachment = attachment.copyWith(*driveId, std::nullopt);
        co_return attachment;
    } catch (...) {
        fail("uploadAttachment", std::current_exception());
    }
}

QCoro::Task<QList<ChatPinnedMessageModel>> DioChatMessagesRepository::getPins(QString roomId)
{
    const QString w = co_await workspace();
    try {
        const ApiResponse response = co_await client_.get(Paths::roomPins(w, roomId));
        co_return A::listOf<ChatPinnedMessageModel>(response, "pins");
    } catch (...) {
        fail("getPins", std::current_exception());
    }
}

namespace {

std::optional<ChatDraftModel> draftOf(const ApiResponse &response)
{
    const auto draft = ChatFields::object(A::objectOf(response), "draft");
    if (!draft)
        return std::nullopt;
    return ChatDraftModel::fromJson(*draft);
}

} // namespace

QCoro::Task<std::optional<ChatDraftModel>> DioChatMessagesRepository::getDraft(QString roomId)
{
    const QString w = co_await workspace();
    try {
        const ApiResponse response = co_await client_.get(Paths::roomDraft(w, roomId));
        co_return draftOf(response);
    } catch (...) {
        fail("getDraft", std::current_exception());
    }
}

QCoro::Task<std::optional<ChatDraftModel>>
DioChatMessagesRepository::saveDraft(QString roomId, QString text,
                                     std::optional<QString> businessId)
{
    const QString w = co_await workspace(businessId);
    try {
        const QJsonObject payload{{QStringLiteral("body"), text}};
        ApiRequest request = ApiRequest::withJson("PUT", Paths::roomDraft(w, roomId), payload);
        const ApiResponse response = co_await client_.send(request);
        co_return draftOf(response);
    } catch (...) {
        fail("saveDraft", std::current_exception());
    }
}

// ---- Members, join requests and invite links ----

QCoro::Task<QList<ChatMemberModel>> DioChatMessagesRepository::getMembers(QString roomId)
{
    const QString w = co_await workspace();
    try {
        const ApiResponse response = co_await client_.get(Paths::roomMembers(w, roomId));
        co_return A::listOf<ChatMemberModel>(response, "members");
    } catch (...) {
        fail("getMembers", std::current_exception());
    }
}

QCoro::Task<ChatMemberModel> DioChatMessagesRepository::addMember(QString roomId, QString userId)
{
    const QString w = co_await workspace();
    try {
        const QJsonObject payload{{QStringLiteral("user_id"), userId},
                                  {QStringLiteral("role"), QStringLiteral("member")}};
        const ApiResponse response = co_await client_.post(Paths::roomMembers(w, roomId), payload);
        co_return ChatMemberModel::fromJson(A::wrapped(A::objectOf(response), "member"));
    } catch (...) {
        fail("addMember", std::current_exception());
    }
}

QCoro::Task<ChatMemberModel> DioChatMessagesRepository::updateMember(QString roomId,
                                                                     QString memberId,
                                                                     std::optional<QString> role,
                                                                     std::optional<bool> canPost)
{
    const QString w = co_await workspace();
    QJsonObject payload;
    if (role)
        payload.insert(QStringLiteral("role"), *role);
    if (canPost)
        payload.insert(QStringLiteral("can_post"), *canPost);
    try {
        const ApiResponse response =
            co_await client_.patch(Paths::roomMember(w, roomId, memberId), payload);
        co_return ChatMemberModel::fromJson(A::wrapped(A::objectOf(response), "member"));
    } catch (...) {
        fail("updateMember", std::current_exception());
    }
}

QCoro::Task<bool> DioChatMessagesRepository::removeMember(QString roomId, QString memberId)
{
    const QString w = co_await workspace();
    try {
        const ApiResponse response = co_await client_.del(Paths::roomMember(w, roomId, memberId));
        co_return A::flag(A::objectOf(response), "removed", true);
    } catch (...) {
        fail("removeMember", std::current_exception());
    }
}

QCoro::Task<QList<ChatJoinRequestModel>> DioChatMessagesRepository::getJoinRequests(QString roomId)
{
    const QString w = co_await workspace();
    try {
        const ApiResponse response = co_await client_.get(Paths::joinRequests(w, roomId));
        co_return A::listOf<ChatJoinRequestModel>(response, "requests");
    } catch (...) {
        fail("getJoinRequests", std::current_exception());
    }
}

QCoro::Task<ChatJoinRequestModel>
DioChatMessagesRepository::reviewJoinRequest(QString roomId, QString requestId, bool approve)
{
    const QString w = co_await workspace();
    try {
        const QJsonObject payload{{QStringLiteral("action"),
                                   approve ? QStringLiteral("approve") : QStringLiteral("reject")}};
        const ApiResponse response =
            co_await client_.post(Paths::joinRequestReview(w, roomId, requestId), payload);
        co_return ChatJoinRequestModel::fromJson(A::wrapped(A::objectOf(response), "request"));
    } catch (...) {
        fail("reviewJoinRequest", std::current_exception());
    }
}

QCoro::Task<QList<ChatInviteLinkModel>> DioChatMessagesRepository::getInviteLinks(QString roomId)
{
    const QString w = co_await workspace();
    try {
        const ApiResponse response = co_await client_.get(Paths::roomInviteLinks(w, roomId));
        co_return A::listOf<ChatInviteLinkModel>(response, "links");
    } catch (...) {
        fail("getInviteLinks", std::current_exception());
    }
}

QCoro::Task<ChatInviteLinkModel> DioChatMessagesRepository::createInviteLink(QString roomId)
{
    const QString w = co_await workspace();
    try {
        const QJsonObject payload;
        const ApiResponse response =
            co_await client_.post(Paths::roomInviteLinks(w, roomId), payload);
        co_return ChatInviteLinkModel::fromJson(A::wrapped(A::objectOf(response), "link"));
    } catch (...) {
        fail("createInviteLink", std::current_exception());
    }
}

QCoro::Task<bool> DioChatMessagesRepository::revokeInviteLink(QString roomId, QString linkId)
{
    const QString w = co_await workspace();
    try {
        const ApiResponse response =
            co_await client_.post(Paths::inviteLinkRevoke(w, roomId, linkId), QJsonValue());
        co_return A::flag(A::objectOf(response), "revoked", true);
    } catch (...) {
        fail("revokeInviteLink", std::current_exception());
    }
}

} // namespace vesk
