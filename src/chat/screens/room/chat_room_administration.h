#pragma once

#include "chat/data/chat_invite_link_model.h"
#include "chat/data/chat_join_request_model.h"
#include "chat/data/chat_member_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace vesk {

class ChatRoomViewModel;

// The open room's administration: deleting a message for everyone, reviewing join requests,
// invite links and the member list. Each sends one request for the room loaded when it
// started; an answer that comes back after the user switched rooms is dropped, so it never
// lands in another room's member list. Only a failed deletion is reported in the state; the
// others answer false or none and leave the wording to the panel.
class ChatRoomAdministration
{
public:
    explicit ChatRoomAdministration(ChatRoomViewModel &room);

    // True once the server agreed; an answer that does not confirm it is a failure.
    QCoro::Task<bool> deleteMessage(QString messageId);
    // After an approval the member list is read again (its failure is ignored).
    QCoro::Task<bool> reviewJoinRequest(QString requestId, bool approve);
    QCoro::Task<std::optional<ChatInviteLinkModel>> createInviteLink();
    QCoro::Task<bool> revokeInviteLink(QString linkId);
    // The server's answer; the list loses the member only when it is true.
    QCoro::Task<bool> removeMember(QString memberId);
    QCoro::Task<bool> setMemberPosting(QString memberId, bool canPost);
    QCoro::Task<bool> updateMemberRole(QString memberId, QString role);
    // Replaces the entry of the same member or user, else appends.
    QCoro::Task<bool> addMember(QString userId);
    QCoro::Task<> reloadMembers();
    // Empty without a loaded room or on failure.
    QCoro::Task<QList<ChatJoinRequestModel>> fetchJoinRequests();
    QCoro::Task<QList<ChatInviteLinkModel>> fetchInviteLinks();

private:
    // The loaded room's id, or none.
    std::optional<QString> loadedRoom() const;
    // Applies the change to the member list the state holds now, when it is still that room's.
    bool changeMembers(const QString &roomId,
                       const std::function<void(QList<ChatMemberModel> &)> &change);
    QCoro::Task<bool> updateMember(QString memberId, std::optional<QString> role,
                                   std::optional<bool> canPost);

    ChatRoomViewModel &room_;
};

} // namespace vesk
