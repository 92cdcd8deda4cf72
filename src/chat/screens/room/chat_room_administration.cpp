/*
 * Runs the moderation requests of the open room (deleting messages, join requests, invite links,
 * members) against the messages repository and folds the answers into the room view model's state.
 * Each action reads the room's id before it suspends, because the user may switch rooms while the
 * request is under way. Member answers then pass through changeMembers, which drops them when
 * another room is shown, while a deletion also reaches a room the user has left. Repository
 * exceptions do not leave these coroutines: they become false, no value, an empty list or, for a
 * deletion, an error text in the state.
 */
#include "chat_room_administration.h"

#include "chat/data/chat_messages_repository.h"
#include "chat_room_view_model.h"
#include "core/network/error_mapping.h"

#include <QPointer>

namespace vesk {

ChatRoomAdministration::ChatRoomAdministration(ChatRoomViewModel &room) : room_(room) {}

// Needs the room record itself, not just the state's roomId, so it gives none while the id is set
// but the record is absent. The id is returned by value and stays usable across a co_await,
// whatever the state does meanwhile.
std::optional<QString> ChatRoomAdministration::loadedRoom() const
{
    const std::optional<ChatRoomModel> &room = room_.state().room;
    if (room_.isDisposed() || !room || room->id.isEmpty())
        return std::nullopt;
    return room->id;
}

// Edits a copy of the list and publishes it whole, so the state changes only through publish.
// False means the room is disposed or no longer shown, and `change` was not called.
bool ChatRoomAdministration::changeMembers(
    const QString &roomId, const std::function<void(QList<ChatMemberModel> &)> &change)
{
    if (room_.isDisposed() || room_.state().roomId != roomId)
        return false;
    QList<ChatMemberModel> members = room_.state().members;
    change(members);
    room_.publish({.members = members});
    return true;
}

// Works from the state's roomId and so does not need the room record to be loaded, unlike the
// other actions here.
QCoro::Task<bool> ChatRoomAdministration::deleteMessage(QString messageId)
{
    const QString roomId = room_.state().roomId;
    if (roomId.isEmpty() || room_.isDisposed())
        co_return false;
    const QString workspace = room_.currentWorkspace();
    QPointer<ChatRoomViewModel> self(&room_);
    // The exception is kept rather than handled in the catch, so that a throw and a plain false go
    // through the same checks below before anything is shown.
    std::exception_ptr failure;
    bool deleted = false;
    try {
        deleted = co_await room_.services().messages.deleteMessage(roomId, messageId);
    } catch (...) {
        failure = std::current_exception();
    }
    // `self` is tested first: once the view model is destroyed, room_ must not be touched.
    if (!self || room_.isDisposed())
        co_return deleted;
    if (room_.state().roomId != roomId) {
        // The user moved on: the room's remembered messages lose it, so that coming back does
        // not show it again; a refusal is not shown in the room the user is in now.
        if (deleted && room_.currentWorkspace() == workspace)
            room_.removeMessage(roomId, messageId);
        co_return deleted;
    }
    // A plain refusal shows only the translated sentence; an exception adds ": " and its mapped
    // message.
    if (!deleted) {
        QString text = room_.translate("chat.errors.delete_message_failed");
        if (failure)
            text +=
                QStringLiteral(": ") + mapErrorToMessage(failure, room_.services().translations);
        room_.publish({.error = text});
        co_return false;
    }
    room_.removeMessage(roomId, messageId);
    co_return true;
}

QCoro::Task<bool> ChatRoomAdministration::reviewJoinRequest(QString requestId, bool approve)
{
    const std::optional<QString> roomId = loadedRoom();
    if (!roomId)
        co_return false;
    QPointer<ChatRoomViewModel> self(&room_);
    try {
        co_await room_.services().messages.reviewJoinRequest(*roomId, requestId, approve);
    } catch (...) {
        co_return false;
    }
    // Only an approval can add a member, so a rejection leaves the list alone. The result stays
    // true even if the reload fails, since reloadMembers swallows its own errors.
    if (approve && self)
        co_await reloadMembers();
    co_return true;
}

QCoro::Task<std::optional<ChatInviteLinkModel>> ChatRoomAdministration::createInviteLink()
{
    const std::optional<QString> roomId = loadedRoom();
    if (!roomId)
        co_return std::nullopt;
    try {
        auto link = co_await room_.services().messages.createInviteLink(*roomId);
        co_return link;
    } catch (...) {
        co_return std::nullopt;
    }
}

QCoro::Task<bool> ChatRoomAdministration::revokeInviteLink(QString linkId)
{
    const std::optional<QString> roomId = loadedRoom();
    if (!roomId)
        co_return false;
    try {
        auto revoked = co_await room_.services().messages.revokeInviteLink(*roomId, linkId);
        co_return revoked;
    } catch (...) {
        co_return false;
    }
}

QCoro::Task<bool> ChatRoomAdministration::removeMember(QString memberId)
{
    const std::optional<QString> roomId = loadedRoom();
    if (!roomId)
        co_return false;
    QPointer<ChatRoomViewModel> self(&room_);
    try {
        auto removed = co_await room_.services().messages.removeMember(*roomId, memberId);
        // The result reports the repository's answer even when changeMembers skips the list
        // because another room is shown.
        if (removed && self)
            changeMembers(*roomId, [&memberId](QList<ChatMemberModel> &members) {
                members.removeIf(
                    [&memberId](const ChatMemberModel &m) { return m.id == memberId; });
            });
        co_return removed;
    } catch (...) {
        co_return false;
    }
}

QCoro::Task<bool> ChatRoomAdministration::updateMember(QString memberId,
                                                       std::optional<QString> role,
                                                       std::optional<bool> canPost)
{
    const std::optional<QString> roomId = loadedRoom();
    if (!roomId)
        co_return false;
    QPointer<ChatRoomViewModel> self(&room_);
    try {
        auto updated =
            co_await room_.services().messages.updateMember(*roomId, memberId, role, canPost);
        // The returned record replaces the listed one entirely. A member who is not in the list is
        // not added, and the result is still true.
        if (self)
            changeMembers(*roomId, [&](QList<ChatMemberModel> &members) {
                for (ChatMemberModel &member : members) {
                    if (member.id == memberId) {
                        member = updated;
                        break;
                    }
                }
            });
        co_return true;
    } catch (...) {
        co_return false;
    }
}

QCoro::Task<bool> ChatRoomAdministration::setMemberPosting(QString memberId, bool canPost)
{
    return updateMember(std::move(memberId), std::nullopt, canPost);
}

QCoro::Task<bool> ChatRoomAdministration::updateMemberRole(QString memberId, QString role)
{
    return updateMember(std::move(memberId), std::move(role), std::nullopt);
}

QCoro::Task<bool> ChatRoomAdministration::addMember(QString userId)
{
    const std::optional<QString> roomId = loadedRoom();
    if (!roomId)
        co_return false;
    QPointer<ChatRoomViewModel> self(&room_);
    try {
        auto added = co_await room_.services().messages.addMember(*roomId, userId);
        if (self)
            changeMembers(*roomId, [&](QList<ChatMemberModel> &members) {
                // Matches by record id or by user id, so an older record of the same user counts
                // as the same member.
                const auto same = [&](const ChatMemberModel &member) {
                    return member.id == added.id || member.user.id == userId;
                };
                const auto first = std::find_if(members.begin(), members.end(), same);
                if (first == members.end()) {
                    members.append(added);
                    return;
                }
                // The socket's "member.added" may have listed the new record already.
                const qsizetype at = first - members.begin();
                members[at] = added;
                // Walks backwards so that a removal does not shift entries still to be checked.
                // With matches at 1 and 3 of four entries, index 1 takes the new record, 3 is
                // removed, 2 stays, and three remain.
                for (qsizetype i = members.size() - 1; i > at; --i)
                    if (same(members.at(i)))
                        members.removeAt(i);
            });
        co_return true;
    } catch (...) {
        co_return false;
    }
}

QCoro::Task<> ChatRoomAdministration::reloadMembers()
{
    const std::optional<QString> roomId = loadedRoom();
    if (!roomId)
        co_return;
    QPointer<ChatRoomViewModel> self(&room_);
    try {
        auto members = co_await room_.services().messages.getMembers(*roomId);
        if (self)
            changeMembers(*roomId, [&members](QList<ChatMemberModel> &list) { list = members; });
    } catch (...) {
        // The list stays as it was.
    }
}

// An empty list can mean no requests, no loaded room or a failed call; the caller cannot tell them
// apart.
QCoro::Task<QList<ChatJoinRequestModel>> ChatRoomAdministration::fetchJoinRequests()
{
    const std::optional<QString> roomId = loadedRoom();
    if (!roomId)
        co_return QList<ChatJoinRequestModel>();
    try {
        auto requests = co_await room_.services().messages.getJoinRequests(*roomId);
        co_return requests;
    } catch (...) {
        co_return QList<ChatJoinRequestModel>();
    }
}

QCoro::Task<QList<ChatInviteLinkModel>> ChatRoomAdministration::fetchInviteLinks()
{
    const std::optional<QString> roomId = loadedRoom();
    if (!roomId)
        co_return QList<ChatInviteLinkModel>();
    try {
        auto links = co_await room_.services().messages.getInviteLinks(*roomId);
        co_return links;
    } catch (...) {
        co_return QList<ChatInviteLinkModel>();
    }
}

} // namespace vesk
