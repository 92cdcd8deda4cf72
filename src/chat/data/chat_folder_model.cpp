/*
 * Converts a room folder to and from JSON, accepting room ids as texts or numbers and writing them
 * back as texts.
 */
#include "chat_folder_model.h"

#include "chat_fields.h"

#include <QJsonArray>

namespace vesk {

namespace C = ChatFields;

ChatFolderModel ChatFolderModel::fromJson(const QJsonObject &json)
{
    ChatFolderModel f;
    f.id = C::textOr(json, {"id"});
    f.name = C::textOr(json, {"name"});
    f.position = C::integerOr(json, "position", 0);
    if (const auto ids = JsonFields::array(json, QStringLiteral("room_ids"))) {
        // Each id is wrapped in a one-key object so that textOr can convert it: 12 becomes "12",
        // and a null entry becomes an empty id that keeps its place.
        for (const QJsonValue &id : *ids)
            f.roomIds.append(C::textOr(QJsonObject{{QStringLiteral("v"), id}}, {"v"}));
    }
    return f;
}

QJsonObject ChatFolderModel::toJson() const
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("position"), position},
            {QStringLiteral("room_ids"), QJsonArray::fromStringList(roomIds)}};
}

} // namespace vesk
