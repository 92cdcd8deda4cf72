#pragma once

#include "chat_messages_repository.h"

#include <memory>

namespace vesk {

class ApiClient;
class AppLogger;
class ChatCacheService;
class ChatLocalFiles;
class SecureStorageService;
class TranslationService;

// ChatMessagesRepository over the shared client; it keeps no state of its own between calls.
// Uploaded files are remembered in `localFiles`, so that the messages that show them may
// load them from the disk.
class DioChatMessagesRepository : public ChatMessagesRepository
{
public:
    DioChatMessagesRepository(ApiClient &client, SecureStorageService &storage,
                              ChatCacheService &cache, std::shared_ptr<ChatLocalFiles> localFiles,
                              const TranslationService &translations,
                              std::shared_ptr<AppLogger> logger);

    QCoro::Task<ChatRoomModel> getRoom(QString roomId,
                                       std::optional<QString> businessId = {}) override;
    QCoro::Task<QList<ChatMessageModel>> getMessages(QString roomId,
                                                     std::optional<qint64> afterSeq = {},
                                                     std::optional<qint64> beforeSeq = {}) override;
    QCoro::Task<ChatMessageModel>
    sendMessage(QString roomId, QString body, std::optional<QString> forwardOfId = {},
                std::optional<QString> replyToId = {}, std::optional<QString> businessId = {},
                QString messageType = QStringLiteral("text"),
                std::optional<QStringList> attachmentDriveFileIds = {}) override;
    QCoro::Task<bool> deleteMessage(QString roomId, QString messageId) override;
    QCoro::Task<qint64> markRead(QString roomId, qint64 seq) override;
    QCoro::Task<ChatAttachmentModel> uploadAttachment(QString filePath,
                                                      std::optional<QString> businessId = {},
                                                      std::shared_ptr<CancelToken> cancel = {},
                                                      SendProgress onProgress = {}) override;
    QCoro::Task<QList<ChatPinnedMessageModel>> getPins(QString roomId) override;
    QCoro::Task<std::optional<ChatDraftModel>> getDraft(QString roomId) override;
    QCoro::Task<std::optional<ChatDraftModel>>
    saveDraft(QString roomId, QString text, std::optional<QString> businessId = {}) override;
    QCoro::Task<QList<ChatMemberModel>> getMembers(QString roomId) override;
    QCoro::Task<ChatMemberModel> addMember(QString roomId, QString userId) override;
    QCoro::Task<ChatMemberModel> updateMember(QString roomId, QString memberId,
                                              std::optional<QString> role = {},
                                              std::optional<bool> canPost = {}) override;
    QCoro::Task<bool> removeMember(QString roomId, QString memberId) override;
    QCoro::Task<QList<ChatJoinRequestModel>> getJoinRequests(QString roomId) override;
    QCoro::Task<ChatJoinRequestModel> reviewJoinRequest(QString roomId, QString requestId,
                                                        bool approve) override;
    QCoro::Task<QList<ChatInviteLinkModel>> getInviteLinks(QString roomId) override;
    QCoro::Task<ChatInviteLinkModel> createInviteLink(QString roomId) override;
    QCoro::Task<bool> revokeInviteLink(QString roomId, QString linkId) override;

    // The file name an upload is sent under: the last piece of the path (split at "/" and
    // "\"), without the server's stored-name prefix.
    static QString uploadFileName(const QString &filePath);

private:
    QCoro::Task<QString> workspace(std::optional<QString> businessId = {});
    // Logs the failure and rethrows it as callers receive it.
    [[noreturn]] void fail(const char *operation, std::exception_ptr failure) const;
    void note(const QString &line) const;

    ApiClient &client_;
    SecureStorageService &storage_;
    ChatCacheService &cache_;
    std::shared_ptr<ChatLocalFiles> localFiles_;
    const TranslationService &translations_;
    std::shared_ptr<AppLogger> logger_;
};

} // namespace vesk
