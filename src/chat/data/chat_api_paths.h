#pragma once

#include <QString>

#include <optional>
#include <stdexcept>

namespace vesk {

// An identifier that cannot name a chat resource (blank): the request would reach another
// endpoint ("rooms//" is the room list), so it is never sent.
class ChatPathError : public std::invalid_argument
{
public:
    using std::invalid_argument::invalid_argument;
};

// Paths of the chat's REST calls, relative to the API base. Every identifier goes in as one
// percent-encoded segment (ApiPath::segment), so that "/", "?", "#" or ".." inside an
// identifier from the server or a link never changes which resource is asked for; a blank
// identifier throws ChatPathError.
namespace ChatApiPaths {

// Messages are read fifty at a time.
inline constexpr int kMessagePageSize = 50;

QString rooms(const QString &businessId, bool archivedOnly = false);
QString room(const QString &businessId, const QString &roomId);
QString roomMessages(const QString &businessId, const QString &roomId,
                     std::optional<int> limit = {}, std::optional<qint64> beforeSeq = {},
                     std::optional<qint64> afterSeq = {});
QString roomMessage(const QString &businessId, const QString &roomId, const QString &messageId);
QString roomRead(const QString &businessId, const QString &roomId);
QString roomPins(const QString &businessId, const QString &roomId);
QString roomDraft(const QString &businessId, const QString &roomId);
QString roomMembers(const QString &businessId, const QString &roomId);
QString roomMember(const QString &businessId, const QString &roomId, const QString &memberId);
QString joinRequests(const QString &businessId, const QString &roomId);
QString joinRequestReview(const QString &businessId, const QString &roomId,
                          const QString &requestId);
QString roomInviteLinks(const QString &businessId, const QString &roomId);
QString inviteLinkRevoke(const QString &businessId, const QString &roomId, const QString &linkId);
QString folders(const QString &businessId);
QString attachmentUpload(const QString &businessId);

} // namespace ChatApiPaths

} // namespace vesk
