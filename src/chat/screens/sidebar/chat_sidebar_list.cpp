#include "chat_sidebar_list.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace vesk {

namespace {

QDateTime activityTime(const ChatRoomModel &room)
{
    return room.lastMessageAt.value_or(room.updatedAt);
}

bool containsFolded(const QString &text, const QString &query)
{
    return text.toLower().contains(query.toLower());
}

bool hasMessages(const ChatRoomModel &room)
{
    return room.lastSeq > 0 || !room.lastMessagePreview.isEmpty();
}

// The id a workspace member is talked to under: the user id, else the member id.
QString memberKey(const WorkspaceMember &member)
{
    const QString user = member.userId.value_or(QString()).trimmed();
    return user.isEmpty() ? member.id : user;
}

bool isSignedInUser(const WorkspaceMember &member, const QString &userId)
{
    if (member.isCurrentUser)
        return true;
    if (userId.isEmpty())
        return false;
    return member.id == userId || member.userId.value_or(QString()) == userId;
}

bool memberMatches(const WorkspaceMember &member, const QString &query)
{
    return containsFolded(member.name, query) || containsFolded(member.identifier, query) ||
           containsFolded(member.roleTitle.value_or(QString()), query);
}

QList<ChatRoomModel> projectsView(const ChatSidebarListInput &input)
{
    QList<ChatRoomModel> list;
    QSet<QString> projectIds;
    for (const ChatShellProject &project : input.projects) {
        projectIds.insert(project.id);
        std::optional<ChatRoomModel> found;
        for (const ChatRoomModel &room : input.rooms) {
            const bool matches =
                room.projectId.value_or(QString()) == project.id ||
                (input.titleNamesProject && input.titleNamesProject(room.title, project.name));
            if (!matches)
                continue;
            if (!found)
                found = room;
            if (hasMessages(room)) {
                found = room;
                break;
            }
        }
        if (found)
            list.append(found->copyWith({.projectId = project.id, .title = project.name}));
        else
            list.append(chatProjectPlaceholder(project, input.workspaceId, input.now));
    }
    for (const ChatRoomModel &room : input.rooms) {
        const QString project = room.projectId.value_or(QString());
        if (!project.isEmpty() && !projectIds.contains(project))
            list.append(room);
    }
    return list;
}

} // namespace

bool isPendingDirectId(const QString &id)
{
    return id.startsWith(kPendingDirectPrefix);
}

bool isPendingProjectId(const QString &id)
{
    return id.startsWith(kPendingProjectPrefix);
}

QString chatRoomPeerKey(const ChatRoomModel &room)
{
    if (const auto direct = room.directPeerId())
        return *direct;
    const QString dm = room.dmPeerId.value_or(QString()).trimmed();
    if (!dm.isEmpty())
        return dm;
    return room.peer ? room.peer->id.trimmed() : QString();
}

bool chatFilterKeeps(ChatFilterCategory category, const ChatRoomModel &room)
{
    switch (category) {
    case ChatFilterCategory::all:
        return true;
    case ChatFilterCategory::direct:
        return room.type == ChatRoomTypeModel::direct || room.type == ChatRoomTypeModel::convo;
    case ChatFilterCategory::groups:
        return room.type == ChatRoomTypeModel::group;
    case ChatFilterCategory::channels:
        return room.type == ChatRoomTypeModel::channel;
    case ChatFilterCategory::projects:
        return !room.projectId.value_or(QString()).isEmpty();
    }
    return true;
}

QList<ChatRoomModel> sortedChatRooms(const QList<ChatRoomModel> &rooms)
{
    QList<ChatRoomModel> sorted = rooms;
    const auto pinned = [](const ChatRoomModel &room) {
        return room.membership && room.membership->isPinned;
    };
    std::stable_sort(
        sorted.begin(), sorted.end(), [&pinned](const ChatRoomModel &a, const ChatRoomModel &b) {
            if (pinned(a) != pinned(b))
                return pinned(a);
            return a.lastMessageAt.value_or(a.createdAt) > b.lastMessageAt.value_or(b.createdAt);
        });
    return sorted;
}

QList<ChatRoomModel> groupRoomsByPeer(const QList<ChatRoomModel> &rooms)
{
    struct Group
    {
        qsizetype chosen;
        qint64 unread;
    };
    QList<QString> order;
    QHash<QString, Group> groups;
    for (qsizetype i = 0; i < rooms.size(); ++i) {
        const ChatRoomModel &room = rooms.at(i);
        const auto peer = room.directPeerId();
        const QString key = peer ? *peer : QStringLiteral("room:") + room.id;
        const qint64 unread = room.membership ? room.membership->unreadCount : 0;
        auto group = groups.find(key);
        if (group == groups.end()) {
            order.append(key);
            groups.insert(key, {i, unread});
            continue;
        }
        group->unread += unread;
        // Of two equal times the later room wins.
        if (activityTime(room) >= activityTime(rooms.at(group->chosen)))
            group->chosen = i;
    }
    QList<ChatRoomModel> grouped;
    grouped.reserve(order.size());
    for (const QString &key : std::as_const(order)) {
        const Group &group = groups.value(key);
        ChatRoomModel entry = rooms.at(group.chosen);
        ChatRoomMembershipModel membership = entry.membership.value_or(ChatRoomMembershipModel{});
        membership.unreadCount = group.unread;
        entry.membership = membership;
        grouped.append(entry);
    }
    return grouped;
}

QList<ChatRoomModel> roomsWithPeer(const QList<ChatRoomModel> &rooms, const QString &peerId)
{
    QList<ChatRoomModel> shared;
    for (const ChatRoomModel &room : rooms)
        if (room.directPeerId() == peerId)
            shared.append(room);
    std::stable_sort(shared.begin(), shared.end(),
                     [](const ChatRoomModel &a, const ChatRoomModel &b) {
                         const bool aDirect = a.type == ChatRoomTypeModel::direct;
                         const bool bDirect = b.type == ChatRoomTypeModel::direct;
                         if (aDirect != bDirect)
                             return aDirect;
                         return activityTime(a) > activityTime(b);
                     });
    return shared;
}

ChatRoomModel chatProjectPlaceholder(const ChatShellProject &project, const QString &workspaceId,
                                     const QDateTime &now)
{
    ChatRoomModel room;
    room.id = kPendingProjectPrefix + project.id;
    room.businessId = workspaceId;
    room.projectId = project.id;
    room.type = ChatRoomTypeModel::group;
    room.postPolicy = ChatPostPolicyModel::everyone;
    room.title = project.name;
    room.description = project.description;
    room.memberCount = 1;
    room.createdAt = project.createdAt.value_or(now);
    room.updatedAt = project.updatedAt.value_or(now);
    return room;
}

ChatRoomModel chatPersonPlaceholder(const WorkspaceMember &member, const QString &workspaceId,
                                    const QDateTime &now)
{
    const QString key = memberKey(member);
    ChatRoomModel room;
    room.id = kPendingDirectPrefix + key;
    room.businessId = workspaceId;
    room.type = ChatRoomTypeModel::direct;
    room.postPolicy = ChatPostPolicyModel::everyone;
    room.title = member.name;
    const QString roleTitle = member.roleTitle.value_or(QString());
    room.description = roleTitle.isEmpty() ? member.identifier : roleTitle;
    room.lastMessagePreview = room.description;
    room.memberCount = 1;
    room.peer = ChatUserModel{
        key,       member.name, member.name, QString(), member.avatarUrl.value_or(QString()),
        QString(), false,       {}};
    room.createdAt = now;
    room.updatedAt = now;
    return room;
}

ChatRoomModel chatFocusPlaceholder(const ChatRoomModel &first, const QString &peerId)
{
    ChatRoomModel room = first;
    room.id = kPendingDirectPrefix + peerId;
    room.type = ChatRoomTypeModel::direct;
    room.title.clear();
    room.lastMessagePreview.clear();
    return room;
}

QList<ChatRoomModel> buildChatSidebarList(const ChatSidebarListInput &input)
{
    const QString &query = input.query;
    if (input.focusedPeerId) {
        QList<ChatRoomModel> live;
        for (const ChatRoomModel &room : input.rooms)
            if (!room.isArchived())
                live.append(room);
        QList<ChatRoomModel> focus = roomsWithPeer(live, *input.focusedPeerId);
        const bool hasDirect =
            std::any_of(focus.cbegin(), focus.cend(), [](const ChatRoomModel &room) {
                return room.type == ChatRoomTypeModel::direct;
            });
        if (!focus.isEmpty() && !hasDirect)
            focus.prepend(chatFocusPlaceholder(focus.first(), *input.focusedPeerId));
        if (!query.isEmpty())
            focus.removeIf([&query](const ChatRoomModel &room) {
                return room.type != ChatRoomTypeModel::direct && !containsFolded(room.title, query);
            });
        return focus;
    }

    QList<ChatRoomModel> list;
    if (input.category == ChatFilterCategory::projects && !input.projects.isEmpty()) {
        list = projectsView(input);
    } else {
        for (const ChatRoomModel &room : sortedChatRooms(input.rooms))
            if (chatFilterKeeps(input.category, room))
                list.append(room);
    }
    if (!query.isEmpty())
        list.removeIf([&input, &query](const ChatRoomModel &room) {
            const QString title = input.displayTitle ? input.displayTitle(room) : room.title;
            return !containsFolded(title, query) && !containsFolded(room.lastMessagePreview, query);
        });
    list = groupRoomsByPeer(list);
    if (query.isEmpty())
        return list;

    // People of the workspace who match and have no row yet.
    QSet<QString> offered;
    for (const ChatRoomModel &entry : std::as_const(list)) {
        const QString key = chatRoomPeerKey(entry);
        if (!key.isEmpty())
            offered.insert(key);
    }
    for (const WorkspaceMember &member : input.members) {
        if (isSignedInUser(member, input.currentUserId) || !memberMatches(member, query))
            continue;
        const QString key = memberKey(member);
        if (offered.contains(key) || offered.contains(member.id))
            continue;
        const auto shared =
            std::find_if(input.rooms.cbegin(), input.rooms.cend(), [&](const ChatRoomModel &room) {
                const QString peer = chatRoomPeerKey(room);
                return !peer.isEmpty() && (peer == key || peer == member.id);
            });
        if (shared != input.rooms.cend())
            list.append(*shared);
        else
            list.append(chatPersonPlaceholder(member, input.workspaceId, input.now));
        offered.insert(key);
        offered.insert(member.id);
    }
    return list;
}

QList<ChatRoomModel> buildChatPeopleList(const QList<ChatRoomModel> &rooms)
{
    return groupRoomsByPeer(sortedChatRooms(rooms));
}

int ChatSidebarCollapse::availableWidth(int windowWidth, bool navigationExpanded)
{
    return windowWidth -
           (navigationExpanded ? kNavigationExpandedWidth : kNavigationCollapsedWidth);
}

void ChatSidebarCollapse::applyWidth(int available)
{
    if (lastAvailableWidth && *lastAvailableWidth >= kNarrowWidth && available < kNarrowWidth)
        changedByUser = false;
    lastAvailableWidth = available;
    if (available < kNarrowWidth && !isCollapsed && !changedByUser)
        isCollapsed = true;
}

bool ChatSidebarCollapse::toggle()
{
    isCollapsed = !isCollapsed;
    changedByUser = true;
    return isCollapsed;
}

} // namespace vesk
