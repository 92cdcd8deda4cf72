#include "chat_wire_enums.h"

#include <array>
#include <utility>

namespace vesk {

namespace {

template <typename Enum, std::size_t N>
Enum fromText(const std::array<std::pair<Enum, const char *>, N> &names, const QString &text,
              Enum fallback)
{
    const QString wanted = text.trimmed().toLower();
    for (const auto &[value, name] : names) {
        if (wanted == QLatin1String(name))
            return value;
    }
    return fallback;
}

template <typename Enum, std::size_t N>
QString nameOf(const std::array<std::pair<Enum, const char *>, N> &names, Enum value)
{
    for (const auto &[member, name] : names) {
        if (member == value)
            return QString::fromLatin1(name);
    }
    return {};
}

using RoomType = ChatRoomTypeModel;
constexpr std::array<std::pair<RoomType, const char *>, 5> kRoomTypes{{
    {RoomType::direct, "direct"},
    {RoomType::convo, "convo"},
    {RoomType::group, "group"},
    {RoomType::channel, "channel"},
    {RoomType::self, "self"},
}};

using Policy = ChatPostPolicyModel;
constexpr std::array<std::pair<Policy, const char *>, 2> kPolicies{{
    {Policy::everyone, "everyone"},
    {Policy::admins, "admins"},
}};

using MessageType = ChatMessageTypeModel;
constexpr std::array<std::pair<MessageType, const char *>, 8> kMessageTypes{{
    {MessageType::text, "text"},
    {MessageType::photo, "photo"},
    {MessageType::video, "video"},
    {MessageType::voice, "voice"},
    {MessageType::file, "file"},
    {MessageType::poll, "poll"},
    {MessageType::call, "call"},
    {MessageType::system, "system"},
}};

using Status = ChatMessageStatusModel;
constexpr std::array<std::pair<Status, const char *>, 4> kStatuses{{
    {Status::sending, "sending"},
    {Status::sent, "sent"},
    {Status::delivered, "delivered"},
    {Status::failed, "failed"},
}};

using Kind = ChatAttachmentKindModel;
constexpr std::array<std::pair<Kind, const char *>, 5> kKinds{{
    {Kind::image, "image"},
    {Kind::video, "video"},
    {Kind::audio, "audio"},
    {Kind::voice, "voice"},
    {Kind::file, "file"},
}};

} // namespace

ChatRoomTypeModel chatRoomTypeFromText(const QString &text)
{
    return fromText(kRoomTypes, text, RoomType::group);
}

ChatPostPolicyModel chatPostPolicyFromText(const QString &text)
{
    return fromText(kPolicies, text, Policy::everyone);
}

ChatMessageTypeModel chatMessageTypeFromText(const QString &text)
{
    if (text.trimmed().toLower() == QLatin1String("image"))
        return MessageType::photo;
    return fromText(kMessageTypes, text, MessageType::text);
}

ChatMessageStatusModel chatMessageStatusFromText(const QString &text)
{
    return fromText(kStatuses, text, Status::sent);
}

ChatAttachmentKindModel chatAttachmentKindFromText(const QString &text)
{
    if (text.trimmed().toLower() == QLatin1String("photo"))
        return Kind::image;
    return fromText(kKinds, text, Kind::file);
}

QString wireName(ChatRoomTypeModel value)
{
    return nameOf(kRoomTypes, value);
}

QString wireName(ChatPostPolicyModel value)
{
    return nameOf(kPolicies, value);
}

QString wireName(ChatMessageTypeModel value)
{
    return nameOf(kMessageTypes, value);
}

QString wireName(ChatMessageStatusModel value)
{
    return nameOf(kStatuses, value);
}

QString wireName(ChatAttachmentKindModel value)
{
    return nameOf(kKinds, value);
}

} // namespace vesk
