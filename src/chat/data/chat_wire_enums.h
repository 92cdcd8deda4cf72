#pragma once

#include <QString>

namespace vesk {

// The chat's enumerations of wire values. The wire value is the member's name; a reader
// lower-cases and trims the text, and an unknown or missing text gives the default.

enum class ChatRoomTypeModel
{
    direct,
    convo,
    group,
    channel,
    self
};

enum class ChatPostPolicyModel
{
    everyone,
    admins
};

enum class ChatMessageTypeModel
{
    text,
    photo,
    video,
    voice,
    file,
    poll,
    call,
    system
};

enum class ChatMessageStatusModel
{
    sending,
    sent,
    delivered,
    failed
};

enum class ChatAttachmentKindModel
{
    image,
    video,
    audio,
    voice,
    file
};

ChatRoomTypeModel chatRoomTypeFromText(const QString &text);
ChatPostPolicyModel chatPostPolicyFromText(const QString &text);
// "image" reads as photo.
ChatMessageTypeModel chatMessageTypeFromText(const QString &text);
ChatMessageStatusModel chatMessageStatusFromText(const QString &text);
// "photo" reads as image.
ChatAttachmentKindModel chatAttachmentKindFromText(const QString &text);

QString wireName(ChatRoomTypeModel value);
QString wireName(ChatPostPolicyModel value);
QString wireName(ChatMessageTypeModel value);
QString wireName(ChatMessageStatusModel value);
QString wireName(ChatAttachmentKindModel value);

} // namespace vesk
