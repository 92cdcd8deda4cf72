/*
 * Turns the AI chat's C++ records into the variant maps and lists that QML views read. Each record
 * is copied field by field under fixed string keys, and the list functions call the single-record
 * ones or build the map in their loop, keeping the input order. The results are snapshots, so a
 * later change to a record shows only after a new conversion. Optional fields pass through two
 * helpers that leave the key out when there is no value.
 */
#include "ai_qml_values.h"

#include "ai_chat_view_model.h"
#include "core/locale/bidi_text.h"

namespace vesk {

namespace {

// Only an unset optional is skipped: a set but empty string or a false flag is still inserted, so
// a view can tell "absent" from "empty".
template <typename T> void put(QVariantMap &map, const char *key, const std::optional<T> &value)
{
    if (value)
        map.insert(QString::fromLatin1(key), QVariant::fromValue(*value));
}

// Colors travel as "#rrggbb" text without alpha, so half-transparent red becomes "#ff0000". The
// validity check matters because an invalid QColor would also yield a name, that of black.
void putColor(QVariantMap &map, const char *key, const std::optional<QColor> &color)
{
    if (color && color->isValid())
        map.insert(QString::fromLatin1(key), color->name(QColor::HexRgb));
}

} // namespace

QVariantMap aiConversationValue(const std::optional<AiConversation> &conversation)
{
    if (!conversation)
        return {};
    const AiConversation &c = *conversation;
    // The title goes through isolatedText, so this is text for display and not the raw title to
    // compare or save.
    QVariantMap map{{QStringLiteral("id"), c.id},
                    {QStringLiteral("isDraft"), AiChatViewModel::isDraftConversationId(c.id)},
                    {QStringLiteral("projectId"), c.projectId},
                    {QStringLiteral("title"), isolatedText(c.title)},
                    {QStringLiteral("selectedModelId"), c.selectedModelId},
                    {QStringLiteral("isPinned"), c.isPinned},
                    {QStringLiteral("createdAt"), c.createdAt.toIsoString()},
                    {QStringLiteral("updatedAt"), c.updatedAt.toIsoString()},
                    {QStringLiteral("formattedDate"), c.formattedDate}};
    put(map, "projectName", c.projectName);
    putColor(map, "projectColor", c.projectColor);
    put(map, "projectIcon", c.projectIcon);
    put(map, "createdById", c.createdById);
    put(map, "createdByName", c.createdByName);
    put(map, "createdByAvatar", c.createdByAvatar);
    // When unset, the key is missing and QML reads undefined, which is distinct from a set false.
    put(map, "hasMoreBefore", c.hasMoreBefore);
    return map;
}

QVariantMap aiModelValue(const AiModel &model)
{
    // The provider's display name is worked out from the provider and the model id together, so
    // both must be filled in.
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
                    {QStringLiteral("title"), isolatedText(hit.title)},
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
        // Unlike the other colors here, this one is stored in the type the attachment holds, with
        // no conversion to hex text.
        put(map, "projectColor", attachment.projectColor);
        list.append(map);
    }
    return list;
}

// An unset project gives an empty map, so views test for a key such as "id". The keys match those
// that AiChatViewModel::tagProjectValue takes.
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
