#include "ai_qml_values.h"

#include "ai_chat_view_model.h"

namespace vesk {

namespace {

template <typename T> void put(QVariantMap &map, const char *key, const std::optional<T> &value)
{
    if (value)
        map.insert(QString::fromLatin1(key), QVariant::fromValue(*value));
}

void putColor(QVariantMap &map, const char *key, const std::optional<QColor> &color)
{
    if (color && color->isValid())
        map.insert(QString::fromLatin1(key), color->name(QColor::HexRgb));
}

} // namespace

QVariantMap aiMessageValue(const AiMessage &message)
{
    QVariantMap map{{QStringLiteral("id"), message.id},
                    {QStringLiteral("role"), aiMessageRoleName(message.role)},
                    {QStringLiteral("content"), message.content},
                    {QStringLiteral("createdAt"), message.createdAt.toIsoString()},
                    {QStringLiteral("formattedTime"), message.formattedTime},
                    {QStringLiteral("isStreaming"), message.isStreaming},
                    {QStringLiteral("isError"), message.isError},
                    {QStringLiteral("attachments"), aiAttachmentValues(message.attachments)}};
    put(map, "modelId", message.modelId);
    put(map, "modelName", message.modelName);
    put(map, "errorMessage", message.errorMessage);
    put(map, "thought", message.thought);
    put(map, "isLiked", message.isLiked);
    put(map, "isDisliked", message.isDisliked);
    put(map, "senderId", message.senderId);
    put(map, "senderName", message.senderName);
    put(map, "senderAvatar", message.senderAvatar);
    return map;
}

QVariantMap aiConversationValue(const std::optional<AiConversation> &conversation)
{
    if (!conversation)
        return {};
    const AiConversation &c = *conversation;
    QVariantList messages;
    messages.reserve(c.messages.size());
    for (const AiMessage &message : c.messages)
        messages.append(aiMessageValue(message));
    QVariantMap map{{QStringLiteral("id"), c.id},
                    {QStringLiteral("isDraft"), AiChatViewModel::isDraftConversationId(c.id)},
                    {QStringLiteral("projectId"), c.projectId},
                    {QStringLiteral("title"), c.title},
                    {QStringLiteral("selectedModelId"), c.selectedModelId},
                    {QStringLiteral("isPinned"), c.isPinned},
                    {QStringLiteral("createdAt"), c.createdAt.toIsoString()},
                    {QStringLiteral("updatedAt"), c.updatedAt.toIsoString()},
                    {QStringLiteral("formattedDate"), c.formattedDate},
                    {QStringLiteral("messages"), messages}};
    put(map, "projectName", c.projectName);
    putColor(map, "projectColor", c.projectColor);
    put(map, "projectIcon", c.projectIcon);
    put(map, "createdById", c.createdById);
    put(map, "createdByName", c.createdByName);
    put(map, "createdByAvatar", c.createdByAvatar);
    put(map, "hasMoreBefore", c.hasMoreBefore);
    return map;
}

QVariantMap aiModelValue(const AiModel &model)
{
    QVariantMap map{
        {QStringLiteral("id"), model.id},
        {QStringLiteral("name"), model.name},
        {QStringLiteral("displayName"), model.displayName()},
        {QStringLiteral("provider"), model.provider},
        {QStringLiteral("providerName"), aiProviderDisplayName(model.provider, model.id)},
        {QStringLiteral("isDisabled"), model.isDisabled},
        {QStringLiteral("isPinned"), model.isPinned},
        {QStringLiteral("isPremium"), model.isPremium}};
    put(map, "version", model.version);
    put(map, "tag", model.tag);
    return map;
}

QVariantList aiModelValues(const QList<AiModel> &models)
{
    QVariantList list;
    list.reserve(models.size());
    for (const AiModel &model : models)
        list.append(aiModelValue(model));
    return list;
}

QVariantMap aiSearchHitValue(const AiConversationSearchHit &hit)
{
    QVariantMap map{{QStringLiteral("id"), hit.id},
                    {QStringLiteral("projectId"), hit.projectId},
                    {QStringLiteral("title"), hit.title},
                    {QStringLiteral("snippet"), hit.snippet},
                    {QStringLiteral("formattedDate"), hit.formattedDate},
                    {QStringLiteral("createdAt"), hit.createdAt.toIsoString()}};
    put(map, "projectName", hit.projectName);
    put(map, "projectIcon", hit.projectIcon);
    putColor(map, "projectColor", hit.projectColor);
    return map;
}

QVariantList aiSearchHitValues(const QList<AiConversationSearchHit> &hits)
{
    QVariantList list;
    list.reserve(hits.size());
    for (const AiConversationSearchHit &hit : hits)
        list.append(aiSearchHitValue(hit));
    return list;
}

QVariantList aiAttachmentValues(const QList<AiPromptAttachment> &attachments)
{
    QVariantList list;
    list.reserve(attachments.size());
    for (const AiPromptAttachment &attachment : attachments) {
        QVariantMap map{{QStringLiteral("id"), attachment.id},
                        {QStringLiteral("name"), attachment.name},
                        {QStringLiteral("type"), attachment.type}};
        put(map, "url", attachment.url);
        put(map, "sizeText", attachment.sizeText);
        put(map, "projectId", attachment.projectId);
        put(map, "projectIcon", attachment.projectIcon);
        put(map, "projectColor", attachment.projectColor);
        list.append(map);
    }
    return list;
}

QVariantMap aiProjectValue(const std::optional<ProjectModel> &project)
{
    if (!project)
        return {};
    QVariantMap map{{QStringLiteral("id"), project->id}, {QStringLiteral("name"), project->name}};
    put(map, "icon", project->icon);
    putColor(map, "color", project->color);
    return map;
}

} // namespace vesk
