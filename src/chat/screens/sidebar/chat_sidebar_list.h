#pragma once

#include "chat/data/chat_room_model.h"
#include "chat/screens/chat_shell_link.h"
#include "workspaces/data/workspace_member.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace vesk {

// The sidebar's filter chips, in their order.
enum class ChatFilterCategory
{
    all,
    direct,
    groups,
    channels,
    projects
};

// Ids of the rows that stand for a room the server does not have yet.
inline const QString kPendingDirectPrefix = QStringLiteral("pending-direct-");
inline const QString kPendingProjectPrefix = QStringLiteral("pending-project-");

bool isPendingDirectId(const QString &id);
bool isPendingProjectId(const QString &id);

// The person a row stands for: the direct peer, else "dm_peer_id", else the peer's id; empty
// for none.
QString chatRoomPeerKey(const ChatRoomModel &room);
// Whether the category keeps the room.
bool chatFilterKeeps(ChatFilterCategory category, const ChatRoomModel &room);

// The inbox order: pinned memberships first, then the newer last message (else creation).
QList<ChatRoomModel> sortedChatRooms(const QList<ChatRoomModel> &rooms);
// One entry per person (rooms without a direct peer stand alone), at the place of the group's
// first room: the group's most recently active room carrying the sum of the group's unread
// counts.
QList<ChatRoomModel> groupRoomsByPeer(const QList<ChatRoomModel> &rooms);
// The rooms shared with the person: direct rooms first, then the most recently active.
QList<ChatRoomModel> roomsWithPeer(const QList<ChatRoomModel> &rooms, const QString &peerId);

ChatRoomModel chatProjectPlaceholder(const ChatShellProject &project, const QString &workspaceId,
                                     const QDateTime &now);
ChatRoomModel chatPersonPlaceholder(const WorkspaceMember &member, const QString &workspaceId,
                                    const QDateTime &now);
// A direct room to come with a focused person whose rooms are all topic rooms.
ChatRoomModel chatFocusPlaceholder(const ChatRoomModel &first, const QString &peerId);

// Everything the sidebar's room list is made from.
struct ChatSidebarListInput
{
    QList<ChatRoomModel> rooms{};
    ChatFilterCategory category = ChatFilterCategory::all;
    // Trimmed.
    QString query{};
    std::optional<QString> focusedPeerId{};
    QList<ChatShellProject> projects{};
    QList<WorkspaceMember> members{};
    QString currentUserId{};
    QString workspaceId{};
    QDateTime now{};
    // The name a room is shown and searched under.
    std::function<QString(const ChatRoomModel &)> displayTitle{};
    // Whether a room's title names the project of that name (the project's own room).
    std::function<bool(const QString &title, const QString &projectName)> titleNamesProject{};
};

// The rows of the room panel: the projects view or the category, the search, one entry per
// person, then the people search's members; or, with a person in focus, that person's rooms.
QList<ChatRoomModel> buildChatSidebarList(const ChatSidebarListInput &input);
// The people rail shown during a person focus: every room once per person, in inbox order.
QList<ChatRoomModel> buildChatPeopleList(const QList<ChatRoomModel> &rooms);

// The collapse of the room panel: the user's choice, and the collapse that a narrow window
// forces without it being stored.
struct ChatSidebarCollapse
{
    static constexpr int kNarrowWidth = 700;
    static constexpr int kNavigationExpandedWidth = 224;
    static constexpr int kNavigationCollapsedWidth = 40;

    bool isCollapsed = false;
    bool changedByUser = false;
    std::optional<int> lastAvailableWidth{};

    static int availableWidth(int windowWidth, bool navigationExpanded);
    // Collapses an expanded panel when the width falls below the narrow width, unless the user
    // chose otherwise since the width last fell; never expands. Not to be stored.
    void applyWidth(int availableWidth);
    // The user's toggle; the new value is to be stored.
    bool toggle();
};

} // namespace vesk
