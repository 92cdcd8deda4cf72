/*
 * Composes the relative address of each chat call from a few nested prefixes. The business prefix
 * is extended to a room prefix, and the room's collections extend that in turn, so a change to a
 * prefix reaches every path built on it. Identifiers pass through one helper that refuses blank
 * ones and encodes the rest, which means any of these functions can throw before a request exists.
 */
#include "chat_api_paths.h"

#include "core/network/api_path.h"

#include <QStringList>

namespace vesk::ChatApiPaths {

namespace {

QString id(const QString &identifier)
{
    // Trimming serves the blank test alone: an identifier with spaces around it is accepted and
    // encoded with those spaces, not shortened.
    if (identifier.trimmed().isEmpty())
        throw ChatPathError("a chat identifier is blank");
    return ApiPath::segment(identifier);
}

QString base(const QString &businessId)
{
    // Ends with a slash, as the room prefix does, so callers append the next part without one.
    return QStringLiteral("businesses/") + id(businessId) + QStringLiteral("/zozizoro/");
}

QString roomBase(const QString &businessId, const QString &roomId)
{
    return base(businessId) + QStringLiteral("rooms/") + id(roomId) + QLatin1Char('/');
}

} // namespace

QString rooms(const QString &businessId, bool archivedOnly)
{
    // The query is left out entirely for the normal list, giving "rooms/" rather than
    // "archived_only=false".
    return base(businessId) + QStringLiteral("rooms/") +
           (archivedOnly ? QStringLiteral("?archived_only=true") : QString());
}

QString room(const QString &businessId, const QString &roomId)
{
    return roomBase(businessId, roomId);
}

QString roomMessages(const QString &businessId, const QString &roomId, std::optional<int> limit,
                     std::optional<qint64> beforeSeq, std::optional<qint64> afterSeq)
{
    // Only the bounds that were given are sent, in a fixed order. A limit of 50 with beforeSeq 120
    // gives "messages/?limit=50&before_seq=120"; with none given the path ends at "messages/".
    QStringList query;
    if (limit)
        query.append(QStringLiteral("limit=") + QString::number(*limit));
    if (beforeSeq)
        query.append(QStringLiteral("before_seq=") + QString::number(*beforeSeq));
    if (afterSeq)
        query.append(QStringLiteral("after_seq=") + QString::number(*afterSeq));
    return roomBase(businessId, roomId) + QStringLiteral("messages/") +
           (query.isEmpty() ? QString() : QLatin1Char('?') + query.join(QLatin1Char('&')));
}

QString roomMessage(const QString &businessId, const QString &roomId, const QString &messageId)
{
    return roomBase(businessId, roomId) + QStringLiteral("messages/") + id(messageId) +
           QLatin1Char('/');
}

QString roomRead(const QString &businessId, const QString &roomId)
{
    return roomBase(businessId, roomId) + QStringLiteral("read/");
}

QString roomPins(const QString &businessId, const QString &roomId)
{
    return roomBase(businessId, roomId) + QStringLiteral("pins/");
}

QString roomDraft(const QString &businessId, const QString &roomId)
{
    return roomBase(businessId, roomId) + QStringLiteral("draft/");
}

QString roomMembers(const QString &businessId, const QString &roomId)
{
    return roomBase(businessId, roomId) + QStringLiteral("members/");
}

QString roomMember(const QString &businessId, const QString &roomId, const QString &memberId)
{
    // Extends the member list's path, which already ends in a slash; the blank check therefore
    // covers all three identifiers.
    return roomMembers(businessId, roomId) + id(memberId) + QLatin1Char('/');
}

QString joinRequests(const QString &businessId, const QString &roomId)
{
    return roomBase(businessId, roomId) + QStringLiteral("join-requests/");
}

QString joinRequestReview(const QString &businessId, const QString &roomId,
                          const QString &requestId)
{
    // The action follows the request's identifier, as in "join-requests/7/review/" for request 7.
    return joinRequests(businessId, roomId) + id(requestId) + QStringLiteral("/review/");
}

QString roomInviteLinks(const QString &businessId, const QString &roomId)
{
    return roomBase(businessId, roomId) + QStringLiteral("invite-links/");
}

QString inviteLinkRevoke(const QString &businessId, const QString &roomId, const QString &linkId)
{
    return roomInviteLinks(businessId, roomId) + id(linkId) + QStringLiteral("/revoke/");
}

QString folders(const QString &businessId)
{
    return base(businessId) + QStringLiteral("folders/");
}

QString attachmentUpload(const QString &businessId)
{
    return base(businessId) + QStringLiteral("attachments/upload/");
}

} // namespace vesk::ChatApiPaths
