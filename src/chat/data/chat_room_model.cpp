/*
 * Builds a room from its JSON, writes it back, makes changed copies and works out who the other
 * person of a one-to-one room is. Nested users and the membership are read by their own models and
 * stay empty when their object is absent. Copies go through the two take overloads, which treat an
 * empty change as no change. The answer of directPeerId comes from the fields alone, so it follows
 * each new copy.
 */
#include "chat_room_model.h"

#include "chat_fields.h"

namespace vesk {

namespace C = ChatFields;

namespace {

// Without an object under the key there is no user at all, rather than a user with empty fields,
// so callers can test the optional.
std::optional<ChatUserModel> userOf(const QJsonObject &json, const char *key)
{
    const auto object = C::object(json, key);
    if (!object)
        return std::nullopt;
    return ChatUserModel::fromJson(*object);
}

// An absent user is written as null, so its key stays in the object.
QJsonValue writeUser(const std::optional<ChatUserModel> &user)
{
    return user ? QJsonValue(user->toJson()) : QJsonValue(QJsonValue::Null);
}

// For fields that hold a plain value. An optional field does not fit here, because T would have to
// be two types at once, so the overload below is chosen for it.
template <typename T> void take(T &field, const std::optional<T> &change)
{
    if (change)
        field = *change;
}

// For fields that may be empty. A copy can set or replace such a field but cannot clear it: a room
// with projectId "p1" keeps "p1" when the change is empty.
template <typename T> void take(std::optional<T> &field, const std::optional<T> &change)
{
    if (change)
        field = change;
}

} // namespace

ChatRoomModel ChatRoomModel::fromJson(const QJsonObject &json)
{
    ChatRoomModel r;
    r.id = C::textOr(json, {"id"});
    r.businessId = C::textOr(json, {"business_id"});
    r.projectId = C::text(json, {"project_id"});
    r.type = chatRoomTypeFromText(C::textOr(json, {"type"}));
    r.postPolicy = chatPostPolicyFromText(C::textOr(json, {"post_policy"}));
    r.title = C::textOr(json, {"title"});
    r.description = C::textOr(json, {"description"});
    r.img = C::textOr(json, {"img"});
    r.dmKey = C::text(json, {"dm_key"});
    r.dmPeerId = C::text(json, {"dm_peer_id"});
    r.autoJoin = C::booleanOr(json, {"auto_join"}, false);
    r.lastSeq = C::integerOr(json, "last_seq", 0);
    r.createdBy = C::text(json, {"created_by"});
    r.lastMessageAt = C::date(json, {"last_message_at"});
    r.lastMessagePreview = C::textOr(json, {"last_message_preview"});
    r.lastMessageSender = userOf(json, "last_message_sender");
    if (const auto status = C::text(json, {"last_message_status"}))
        r.lastMessageStatus = chatMessageStatusFromText(*status);
    r.memberCount = C::integerOr(json, "member_count", 1);
    r.archivedAt = C::date(json, {"archived_at"});
    r.peer = userOf(json, "peer");
    r.peerLastReadSeq = C::integer(json, "peer_last_read_seq");
    // Without a membership, isArchived goes by the room's own archive time alone.
    if (const auto membership = C::object(json, "membership"))
        r.membership = ChatRoomMembershipModel::fromJson(*membership);
    r.createdAt = C::dateOrNow(json, "created_at");
    r.updatedAt = C::dateOrNow(json, "updated_at");
    return r;
}

QJsonObject ChatRoomModel::toJson() const
{
    QJsonObject json{
        {QStringLiteral("id"), id},
        {QStringLiteral("business_id"), businessId},
        {QStringLiteral("project_id"), C::writeText(projectId)},
        {QStringLiteral("type"), wireName(type)},
        {QStringLiteral("post_policy"), wireName(postPolicy)},
        {QStringLiteral("title"), title},
        {QStringLiteral("description"), description},
        {QStringLiteral("img"), img},
        {QStringLiteral("dm_key"), C::writeText(dmKey)},
        {QStringLiteral("dm_peer_id"), C::writeText(dmPeerId)},
        {QStringLiteral("auto_join"), autoJoin},
        {QStringLiteral("last_seq"), lastSeq},
        {QStringLiteral("created_by"), C::writeText(createdBy)},
        {QStringLiteral("last_message_at"), C::writeDate(lastMessageAt)},
        {QStringLiteral("last_message_preview"), lastMessagePreview},
        {QStringLiteral("last_message_sender"), writeUser(lastMessageSender)},
        {QStringLiteral("member_count"), memberCount},
        {QStringLiteral("archived_at"), C::writeDate(archivedAt)},
        {QStringLiteral("peer"), writeUser(peer)},
        {QStringLiteral("peer_last_read_seq"), C::writeInteger(peerLastReadSeq)},
        {QStringLiteral("membership"),
         membership ? QJsonValue(membership->toJson()) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("created_at"), C::writeDate(createdAt)},
        {QStringLiteral("updated_at"), C::writeDate(updatedAt)},
    };
    // This key is left out when there is no status, unlike the other optional fields, whose keys
    // are written each time.
    if (lastMessageStatus)
        json.insert(QStringLiteral("last_message_status"), wireName(*lastMessageStatus));
    return json;
}

// Fields that Changes lacks, such as the description and the peer, come over from this room as
// they are.
ChatRoomModel ChatRoomModel::copyWith(const Changes &changes) const
{
    ChatRoomModel copy = *this;
    take(copy.id, changes.id);
    take(copy.projectId, changes.projectId);
    take(copy.type, changes.type);
    take(copy.title, changes.title);
    take(copy.lastSeq, changes.lastSeq);
    take(copy.lastMessageAt, changes.lastMessageAt);
    take(copy.lastMessagePreview, changes.lastMessagePreview);
    take(copy.lastMessageSender, changes.lastMessageSender);
    take(copy.lastMessageStatus, changes.lastMessageStatus);
    take(copy.peerLastReadSeq, changes.peerLastReadSeq);
    take(copy.membership, changes.membership);
    return copy;
}

std::optional<QString> ChatRoomModel::directPeerId() const
{
    if (type != ChatRoomTypeModel::direct && type != ChatRoomTypeModel::convo)
        return std::nullopt;
    // An empty project id counts as no project, just like an absent one.
    if (!projectId.value_or(QString()).isEmpty())
        return std::nullopt;
    // Trimming comes before the test, so a blank peer id falls through to the second source: a
    // peer id of two spaces with a dmPeerId of " u7 " gives "u7".
    QString id = peer ? peer->id.trimmed() : QString();
    if (id.isEmpty())
        id = dmPeerId.value_or(QString()).trimmed();
    if (id.isEmpty())
        return std::nullopt;
    return id;
}

} // namespace vesk
