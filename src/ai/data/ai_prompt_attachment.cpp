/*
 * Turns a prompt attachment into JSON and back, and finds its picture bytes. Reading accepts two
 * spellings for some keys while writing uses the snake_case one, and a url takes the place of
 * stored bytes when written. imageBytes then gets the picture from whichever of the two is there.
 */
#include "ai_prompt_attachment.h"

#include "ui_kit/images/data_image_cache.h"

#include <QJsonValue>

#include <initializer_list>

namespace vesk {

namespace {

std::optional<QString> textOf(const QJsonObject &json, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const QJsonValue value = json.value(QLatin1String(key));
        // A value of another kind is passed over, so {"size_text": 5, "sizeText": "1 KB"} still
        // gives "1 KB".
        if (value.isString())
            return value.toString();
    }
    return std::nullopt;
}

void putWhenSet(QJsonObject &json, const char *key, const std::optional<QString> &value)
{
    if (value)
        json.insert(QLatin1String(key), *value);
}

} // namespace

AiPromptAttachment AiPromptAttachment::fromJson(const QJsonObject &json)
{
    AiPromptAttachment attachment;
    attachment.id = textOf(json, {"id"}).value_or(QString()).trimmed();
    attachment.name = textOf(json, {"name"}).value_or(QString()).trimmed();
    // The default covers an absent type only; a blank string stays blank.
    attachment.type = textOf(json, {"type"}).value_or(QStringLiteral("file")).trimmed();
    attachment.url = textOf(json, {"url"});
    if (const std::optional<QString> encoded = textOf(json, {"bytes"})) {
        const auto decoded = QByteArray::fromBase64Encoding(
            encoded->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (decoded && encoded->isSimpleText())
            attachment.bytes = *decoded;
    }
    attachment.sizeText = textOf(json, {"size_text", "sizeText"});
    attachment.projectId = textOf(json, {"project_id", "projectId"});
    attachment.projectIcon = textOf(json, {"project_icon", "projectIcon"});
    attachment.projectColor = textOf(json, {"project_color", "projectColor"});
    return attachment;
}

QJsonObject AiPromptAttachment::toJson() const
{
    QJsonObject json{
        {QStringLiteral("id"), id}, {QStringLiteral("name"), name}, {QStringLiteral("type"), type}};
    putWhenSet(json, "url", url);
    // Bytes are left out beside a url, so a record written with both comes back with the url
    // alone.
    if (!url && bytes)
        json.insert(QStringLiteral("bytes"), QString::fromLatin1(bytes->toBase64()));
    putWhenSet(json, "size_text", sizeText);
    putWhenSet(json, "project_id", projectId);
    putWhenSet(json, "project_icon", projectIcon);
    putWhenSet(json, "project_color", projectColor);
    return json;
}

std::optional<QByteArray> AiPromptAttachment::imageBytes() const
{
    // The type is not looked at: stored bytes are returned whatever they hold, and they win over
    // the url.
    if (bytes)
        return bytes;
    if (url && url->startsWith(QLatin1String("data:image")))
        return decodeDataImageUri(url);
    return std::nullopt;
}

} // namespace vesk
