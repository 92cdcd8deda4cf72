#pragma once

#include "chat_attachment_model.h"
#include "chat_draft_model.h"
#include "chat_invite_link_model.h"
#include "chat_join_request_model.h"
#include "chat_member_model.h"
#include "chat_message_model.h"
#include "chat_pinned_message_model.h"
#include "chat_room_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace vesk {

class CancelToken;

// Everything inside one room: the room, messages, read position, pins, the server draft,
// members, join requests, invite links and attachment uploads. The workspace is the last
// active one unless an operation takes one. Failures reach callers as ApiException with the
// text a user is shown; a call made without a workspace throws ChatWorkspaceRequired.
class ChatMessagesRepository
{
public:
    using SendProgress = std::function<void(qint64 sent, qint64 total)>;

    virtual ~ChatMessagesRepository() = default;

    // On any failure: the cached room, else the failure.
    virtual QCoro::Task<ChatRoomModel> getRoom(QString roomId,
                                               std::optional<QString> businessId = {}) = 0;
    // Fifty messages in the server's order. The newest page (no cursor) falls back on the
    // cached messages; a page with a cursor always fails.
    virtual QCoro::Task<QList<ChatMessageModel>>
    getMessages(QString roomId, std::optional<qint64> afterSeq = {},
                std::optional<qint64> beforeSeq = {}) = 0;
    virtual QCoro::Task<ChatMessageModel>
    sendMessage(QString roomId, QString body, std::optional<QString> forwardOfId = {},
                std::optional<QString> replyToId = {}, std::optional<QString> businessId = {},
                QString messageType = QStringLiteral("text"),
                std::optional<QStringList> attachmentDriveFileIds = {}) = 0;
    virtual QCoro::Task<bool> deleteMessage(QString roomId, QString messageId) = 0;
    // The read position the server kept, else the one sent.
    virtual QCoro::Task<qint64> markRead(QString roomId, qint64 seq) = 0;
    // Sends the local file as multipart form data, reporting progress; `cancel` stops it.
    // The answer's drive identifier is what a message send refers to.
    virtual QCoro::Task<ChatAttachmentModel>
    uploadAttachment(QString filePath, std::optional<QString> businessId = {},
                     std::shared_ptr<CancelToken> cancel = {}, SendProgress onProgress = {}) = 0;
    virtual QCoro::Task<QList<ChatPinnedMessageModel>> getPins(QString roomId) = 0;
    virtual QCoro::Task<std::optional<ChatDraftModel>> getDraft(QString roomId) = 0;
    virtual QCoro::Task<std::optional<ChatDraftModel>>
    saveDraft(QString roomId, QString text, std::optional<QString> businessId = {}) = 0;
    virtual QCoro::Task<QList<ChatMemberModel>> getMembers(QString roomId) = 0;
    virtual QCoro::Task<ChatMemberModel> addMember(QString roomId, QString userId) = 0;
    // memberId is the member record's id.
    virtual QCoro::Task<ChatMemberModel> updateMember(QString roomId, QString memberId,
                                                      std::optional<QString> role = {},
                                                      std::optional<bool> canPost = {}) = 0;
    virtual QCoro::Task<bool> removeMember(QString roomId, QString memberId) = 0;
    virtual QCoro::Task<QList<ChatJoinRequestModel>> getJoinRequests(QString roomId) = 0;
    virtual QCoro::Task<ChatJoinRequestModel> reviewJoinRequest(QString roomId, QString requestId,
                                                                bool approve) = 0;
    virtual QCoro::Task<QList<ChatInviteLinkModel>> getInviteLinks(QString roomId) = 0;
    virtual QCoro::Task<ChatInviteLinkModel> createInviteLink(QString roomId) = 0;
    virtual QCoro::Task<bool> revokeInviteLink(QString roomId, QString linkId) = 0;
};

} // namespace vesk
