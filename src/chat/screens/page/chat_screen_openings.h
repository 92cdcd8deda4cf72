#pragma once

#include "chat/data/chat_invite_link_model.h"
#include "chat/data/chat_join_request_model.h"
#include "workspaces/data/workspace_member.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

namespace vesk {

class ChatRoomViewModel;
class ShellRepository;

// What the chat's dialogs and panels load when they open.
namespace ChatScreenOpenings {

// The people a message can be forwarded to: the workspace's members but the current user
// (neither their user id nor their member id). No workspace: nobody, and nothing is asked; a
// failure: nobody.
QCoro::Task<QList<WorkspaceMember>> forwardTargets(ShellRepository &repository,
                                                   std::optional<QString> workspaceId,
                                                   QString currentUserId);
// The people of the new-chat dialog: the members but the current user (flagged as such, or
// with their id as user or member id); the suggested peer (by member or user id) first.
QList<WorkspaceMember> newChatPeople(const QList<WorkspaceMember> &members,
                                     const QString &currentUserId, const QString &suggestedPeerId);
// The id that names a colleague to the rooms: their user id, else their member id.
QString colleagueKey(const WorkspaceMember &member);
// The colleagues whose name, identifier or role title holds the query, in any case; a blank
// query keeps them all.
QList<WorkspaceMember> colleaguesMatching(const QList<WorkspaceMember> &members,
                                          const QString &query);

struct RoomInfoLists
{
    QList<ChatInviteLinkModel> inviteLinks;
    QList<ChatJoinRequestModel> joinRequests;
};
// The room information panel: the members read again, and for a group or channel its invite
// links, then its join requests (direct and convo rooms have neither).
QCoro::Task<RoomInfoLists> openRoomInfoPanel(ChatRoomViewModel &room);

} // namespace ChatScreenOpenings

} // namespace vesk
