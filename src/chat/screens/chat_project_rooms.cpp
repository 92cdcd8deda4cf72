/*
 * Reduces a room list to one room per project and judges which of the losing duplicates may be
 * deleted on the server. Each room is tied to a project by its own project id or, failing that, by
 * its title. The first room of a project takes a slot in the result, and a later one takes over
 * that slot only if it is preferred. Losers without messages go to the caller along with how they
 * were matched, because a title match is too weak a ground for deletion.
 */
#include "chat_project_rooms.h"

#include <QHash>
#include <QSet>

namespace vesk {

namespace {

// "Conversation" is written both with and without a zero-width non-joiner.
const QString kJoinedConversation = QStringLiteral("گفت\u200cوگو");
const QString kConversation = QStringLiteral("گفتگو");
const QString kPersianProjectTitle = QStringLiteral("گفتگوی پروژه: ");

} // namespace

ChatProjectRooms::ChatProjectRooms(QList<ChatShellProject> projects,
                                   std::function<QString(const QString &)> translatedTitle)
    : projects_(std::move(projects)), translatedTitle_(std::move(translatedTitle))
{}

bool ChatProjectRooms::titleNamesProject(const QString &title, const QString &name) const
{
    // Without this, an empty title would match a nameless project.
    if (name.isEmpty())
        return false;
    if (title == name)
        return true;
    QString normalised = title;
    normalised.replace(kJoinedConversation, kConversation);
    if (normalised == kPersianProjectTitle + name)
        return true;
    // Calling an empty std::function throws, so it is tested first.
    return translatedTitle_ && title == translatedTitle_(name);
}

std::optional<ChatProjectRooms::Match> ChatProjectRooms::projectOf(const ChatRoomModel &room) const
{
    // A project id of only spaces counts as none and falls through to the title search, where the
    // first matching project wins.
    const QString own = room.projectId.value_or(QString()).trimmed();
    if (!own.isEmpty())
        return Match{own, true};
    for (const ChatShellProject &project : projects_)
        if (titleNamesProject(room.title, project.name))
            return Match{project.id, false};
    return std::nullopt;
}

QList<ChatRoomModel> ChatProjectRooms::dedupe(const QList<ChatRoomModel> &rooms,
                                              QList<ChatDroppedRoom> *dropped) const
{
    struct Holder
    {
        qsizetype index;
        bool explicitly;
    };
    QList<ChatRoomModel> kept;
    QSet<QString> taken;
    QHash<QString, Holder> byProject;
    const auto drop = [dropped](const ChatRoomModel &room, bool explicitly) {
        // A loser that has messages still disappears from the result, but is not reported.
        if (dropped && !hasMessages(room))
            dropped->append({room, explicitly});
    };
    for (const ChatRoomModel &room : rooms) {
        if (taken.contains(room.id))
            continue;
        const std::optional<Match> match = projectOf(room);
        if (!match) {
            taken.insert(room.id);
            kept.append(room);
            continue;
        }
        const auto holder = byProject.find(match->projectId);
        if (holder == byProject.end()) {
            byProject.insert(match->projectId, {kept.size(), match->explicitly});
            taken.insert(room.id);
            kept.append(room);
            continue;
        }
        const ChatRoomModel current = kept.at(holder->index);
        if (isPreferredProjectRoom(room, current)) {
            // Must run before the holder's flag is overwritten, as it reports how the old room was
            // matched.
            drop(current, holder->explicitly);
            // Reusing the slot keeps the other stored indexes valid: A (project P, no messages), B
            // (no project), C (P, lastSeq 4) become C, B.
            kept[holder->index] = room;
            holder->explicitly = match->explicitly;
            taken.insert(room.id);
        } else {
            drop(room, match->explicitly);
        }
    }
    return kept;
}

bool ChatProjectRooms::hasMessages(const ChatRoomModel &room)
{
    return room.lastSeq > 0 || !room.lastMessagePreview.isEmpty();
}

bool ChatProjectRooms::isPreferredProjectRoom(const ChatRoomModel &a, const ChatRoomModel &b)
{
    const bool aHas = hasMessages(a);
    const bool bHas = hasMessages(b);
    if (aHas != bHas)
        return aHas;
    if (a.lastSeq != b.lastSeq)
        return a.lastSeq > b.lastSeq;
    // Equal times give false, so the room already held stays.
    if (a.lastMessageAt && b.lastMessageAt)
        return *a.lastMessageAt > *b.lastMessageAt;
    if (a.lastMessageAt || b.lastMessageAt)
        return a.lastMessageAt.has_value();
    return a.createdAt < b.createdAt;
}

bool ChatProjectRooms::mayDeleteOnServer(const ChatDroppedRoom &dropped, const QString &userId)
{
    // A missing creator reads as an empty string, which would equal an empty user id; hence the
    // isEmpty check.
    return dropped.projectSetExplicitly && !hasMessages(dropped.room) && !userId.isEmpty() &&
           dropped.room.createdBy.value_or(QString()) == userId;
}

} // namespace vesk
