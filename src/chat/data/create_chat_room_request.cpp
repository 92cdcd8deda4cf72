#include "create_chat_room_request.h"

namespace vesk {

CreateChatRoomRequest CreateChatRoomRequest::direct(const QString &peerUserId)
{
    CreateChatRoomRequest request;
    request.type = ChatRoomTypeModel::direct;
    request.peerUserId = peerUserId;
    return request;
}

CreateChatRoomRequest CreateChatRoomRequest::convo(const QString &peerUserId, const QString &topic)
{
    CreateChatRoomRequest request = direct(peerUserId);
    request.type = ChatRoomTypeModel::convo;
    request.title = topic;
    return request;
}

CreateChatRoomRequest CreateChatRoomRequest::group(const QString &title)
{
    CreateChatRoomRequest request;
    request.type = ChatRoomTypeModel::group;
    request.title = title;
    return request;
}

CreateChatRoomRequest CreateChatRoomRequest::channel(const QString &title)
{
    CreateChatRoomRequest request = group(title);
    request.type = ChatRoomTypeModel::channel;
    request.postPolicy = ChatPostPolicyModel::admins;
    return request;
}

QJsonObject CreateChatRoomRequest::toJson() const
{
    QJsonObject json{{QStringLiteral("type"), wireName(type)},
                     {QStringLiteral("room_type"), wireName(type)},
                     {QStringLiteral("post_policy"), wireName(postPolicy)}};
    const auto put = [&json](const char *key, const std::optional<QString> &value) {
        if (value && !value->isEmpty())
            json.insert(QLatin1String(key), *value);
    };
    put("peer_user_id", peerUserId);
    put("title", title);
    put("description", description);
    put("project_id", projectId);
    return json;
}

} // namespace vesk
