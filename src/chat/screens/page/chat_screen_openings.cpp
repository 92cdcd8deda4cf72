/*
 * Prepares what the chat's dialogs and info panel show: lists of people, filtered and ordered, and
 * a room's invite links and join requests. The two coroutines fetch through the repository or the
 * room view model; the other functions work on their arguments alone.
 */
#include "chat_screen_openings.h"

#include "chat/screens/room/chat_room_view_model.h"
#include "workspaces/data/shell_repository.h"

#include <QPointer>

namespace vesk::ChatScreenOpenings {

QCoro::Task<QList<WorkspaceMember>> forwardTargets(ShellRepository &repository,
                                                   std::optional<QString> workspaceId,
                                                   QString currentUserId)
{
    QList<WorkspaceMember> kept;
    if (!workspaceId || workspaceId->isEmpty())
        co_return kept;
    try {
        auto members = co_await repository.getWorkspaceMembers(*workspaceId);
        // Both ids are compared, so the user is left out whichever of them currentUserId holds.
        for (const WorkspaceMember &member : std::as_const(members))
            if (member.userId.value_or(QString()) != currentUserId && member.id != currentUserId)
                kept.append(member);
    } catch (...) {
        // A failed fetch ends as an empty list, which the caller cannot tell from a workspace
        // without colleagues.
        kept.clear();
    }
    co_return kept;
}

QList<WorkspaceMember> newChatPeople(const QList<WorkspaceMember> &members,
                                     const QString &currentUserId, const QString &suggestedPeerId)
{
    QList<WorkspaceMember> people;
    for (const WorkspaceMember &member : members) {
        if (member.isCurrentUser)
            continue;
        // The empty check matters: a member without a user id compares as an empty string and
        // would otherwise be dropped as the current user.
        if (!currentUserId.isEmpty() &&
            (member.userId.value_or(QString()) == currentUserId || member.id == currentUserId))
            continue;
        people.append(member);
    }
    if (!suggestedPeerId.isEmpty()) {
        // Starts at 1 because a peer already in front needs no move. The others keep their order:
        // A, B, C with C suggested becomes C, A, B.
        for (qsizetype i = 1; i < people.size(); ++i) {
            if (people.at(i).id == suggestedPeerId ||
                people.at(i).userId.value_or(QString()) == suggestedPeerId) {
                people.move(i, 0);
                break;
            }
        }
    }
    return people;
}

QString colleagueKey(const WorkspaceMember &member)
{
    const QString user = member.userId.value_or(QString());
    return user.isEmpty() ? member.id : user;
}

QList<WorkspaceMember> colleaguesMatching(const QList<WorkspaceMember> &members,
                                          const QString &query)
{
    // A blank query returns everyone; " AN " becomes "an" and finds both "Anna" and "Joanna".
    const QString needle = query.trimmed().toLower();
    if (needle.isEmpty())
        return members;
    QList<WorkspaceMember> found;
    for (const WorkspaceMember &member : members)
        if (member.name.toLower().contains(needle) ||
            member.identifier.toLower().contains(needle) ||
            member.roleTitle.value_or(QString()).toLower().contains(needle))
            found.append(member);
    return found;
}

QCoro::Task<RoomInfoLists> openRoomInfoPanel(ChatRoomViewModel &room)
{
    QPointer<ChatRoomViewModel> self(&room);
    co_await room.reloadMembers();
    RoomInfoLists lists;
    // The view model may have gone, or its room closed, while the members were reloading; the
    // lists then stay empty.
    if (!self || !room.state().room)
        co_return lists;
    const ChatRoomTypeModel type = room.state().room->type;
    if (type != ChatRoomTypeModel::group && type != ChatRoomTypeModel::channel)
        co_return lists;
    auto links = co_await room.fetchInviteLinks();
    lists.inviteLinks = links;
    // Checked again before the next request uses `room`; the links fetched so far are still
    // returned.
    if (!self)
        co_return lists;
    auto requests = co_await room.fetchJoinRequests();
    lists.joinRequests = requests;
    co_return lists;
}

} // namespace vesk::ChatScreenOpenings
