#include "create_chat_room_request.h"

namespace vesk {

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
