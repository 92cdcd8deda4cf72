/*
 * Turns project records from JSON into ProjectModel values and back, and reads and writes a
 * workspace's list of them in the local cache. Reading accepts several spellings for some keys and
 * fills gaps with defaults; writing uses spellings that fromJson accepts. Sections stay outside
 * the JSON: cachedProjectModels adds them through ProjectLocalStore once the records have parsed.
 * A value of the wrong kind comes out of fromJson as JsonTypeError, which cachedProjectModels
 * answers as if nothing were cached.
 */
#include "project_model.h"

#include "core/records/color_hex.h"
#include "core/records/json_fields.h"
#include "core/records/record_read_hooks.h"
#include "core/storage/local_cache_service.h"
#include "projects/data/project_local_store.h"

#include <QJsonArray>

namespace vesk {

namespace F = JsonFields;

ProjectSectionList ProjectModel::emptySections()
{
    // One list for every caller. Equality compares the section pointers, so two projects without
    // sections are equal only because they share this very object; a new empty list per call would
    // make them differ.
    static const ProjectSectionList empty = std::make_shared<const QList<ProjectSection>>();
    return empty;
}

ProjectModel ProjectModel::fromJson(const QJsonObject &json, const TranslationService &translations,
                                    const QString &fallbackWorkspaceId)
{
    ProjectModel p;
    p.id = F::firstOf(json, {"id", "sub_project_id"}, F::anyAsText).value_or(QString());
    p.name = F::firstOf(json, {"name", "title"}, F::text).value_or(QString());
    p.description = F::text(json, QStringLiteral("description"));
    p.systemPrompt = F::firstOf(json, {"system_prompt", "systemPrompt"}, F::text);
    // A status text beats the flag, and without one only an explicit false archives. {"is_active":
    // false} gives "archived", a record with neither key gives "active", and {"status": "active",
    // "is_active": false} stays "active".
    if (auto status = F::text(json, QStringLiteral("status")))
        p.status = *status;
    else
        p.status = F::boolean(json, QStringLiteral("is_active")) == std::optional(false)
                       ? QStringLiteral("archived")
                       : QStringLiteral("active");
    p.ownerName = F::text(json, QStringLiteral("owner_name"));
    p.fileCount = F::integer(json, QStringLiteral("file_count")).value_or(0);
    p.conversationCount = F::integer(json, QStringLiteral("conversation_count")).value_or(0);
    p.shareToken = F::text(json, QStringLiteral("share_token"));
    p.workspaceId = F::text(json, QStringLiteral("workspace_id")).value_or(fallbackWorkspaceId);
    const QString icon = F::text(json, QStringLiteral("icon")).value_or(QString());
    // An empty icon text counts as no icon, so the field stays unset and toJson leaves the key
    // out.
    if (!icon.isEmpty())
        p.icon = recordReadHooks().iconName(icon);
    if (F::present(json, QStringLiteral("color")))
        p.color = recordReadHooks().color(json.value(QStringLiteral("color")));
    p.isPinned = F::boolean(json, QStringLiteral("is_pinned")).value_or(false);
    p.isFavorite = F::boolean(json, QStringLiteral("is_favorite")).value_or(false);
    // Missing means enabled. The second key is the one toJson writes, so dropping it here would
    // turn a stored false back into true.
    p.sectionsAndWorkflowsEnabled =
        F::firstOf(json, {"is_sections_enabled", "is_sections_and_workflows_enabled"}, F::boolean)
            .value_or(true);
    if (auto members = F::array(json, QStringLiteral("members"))) {
        for (const QJsonValue &member : *members) {
            // One entry that is not an object fails the whole project, not just that member.
            if (!member.isObject())
                throw JsonTypeError(QStringLiteral("members"));
            p.members.append(AppProjectMember::fromJson(member.toObject(), translations));
        }
    }
    p.progress = F::number(json, QStringLiteral("progress")).value_or(0);
    // Has to follow the member loop, whose result is the fall-back. A count below 1 is ignored: 0
    // with three members listed gives 3, and 0 with none listed gives 1, so the result is at least
    // 1.
    const auto count = F::firstOf(json, {"members_count", "member_count"}, F::integer);
    if (count && *count >= 1)
        p.membersCount = *count;
    else
        p.membersCount = p.members.isEmpty() ? 1 : p.members.size();
    if (auto created = F::text(json, QStringLiteral("created_at")))
        p.createdAt = F::parseDateTime(*created);
    if (auto updated = F::text(json, QStringLiteral("updated_at")))
        p.updatedAt = F::parseDateTime(*updated);
    return p;
}

QJsonObject ProjectModel::toJson() const
{
    QJsonObject json{{QStringLiteral("id"), id},
                     {QStringLiteral("workspace_id"), workspaceId},
                     {QStringLiteral("title"), name},
                     {QStringLiteral("name"), name}};
    // An unset value leaves its key out instead of writing null, so that reading the record back
    // finds it missing and unset again.
    const auto optional = [&json](const char *key, const std::optional<QString> &value) {
        if (value)
            json.insert(QLatin1String(key), *value);
    };
    optional("description", description);
    optional("system_prompt", systemPrompt);
    optional("icon", icon);
    optional("color", colorToHex(color));
    json.insert(QStringLiteral("status"), status);
    optional("owner_name", ownerName);
    json.insert(QStringLiteral("file_count"), fileCount);
    json.insert(QStringLiteral("conversation_count"), conversationCount);
    optional("share_token", shareToken);
    json.insert(QStringLiteral("progress"), progress);
    json.insert(QStringLiteral("members_count"), membersCount);
    json.insert(QStringLiteral("is_pinned"), isPinned);
    json.insert(QStringLiteral("is_favorite"), isFavorite);
    json.insert(QStringLiteral("is_sections_and_workflows_enabled"), sectionsAndWorkflowsEnabled);
    // The count was written on its own above, so a project with membersCount 5 and no member rows
    // still reads back as 5.
    if (!members.isEmpty()) {
        QJsonArray list;
        for (const AppProjectMember &member : members)
            list.append(member.toJson());
        json.insert(QStringLiteral("members"), list);
    }
    if (createdAt)
        json.insert(QStringLiteral("created_at"), createdAt->toString(Qt::ISODateWithMs));
    if (updatedAt)
        json.insert(QStringLiteral("updated_at"), updatedAt->toString(Qt::ISODateWithMs));
    return json;
}

ProjectModel ProjectModel::copyWith(const Changes &c) const
{
    ProjectModel copy = *this;
    if (c.name)
        copy.name = *c.name;
    // Here the target is an optional too and takes the wrapper whole: a given empty text is stored
    // as an empty text, not as unset.
    if (c.description)
        copy.description = c.description;
    if (c.systemPrompt)
        copy.systemPrompt = c.systemPrompt;
    if (c.icon)
        copy.icon = c.icon;
    if (c.color)
        copy.color = c.color;
    if (c.status)
        copy.status = *c.status;
    if (c.isPinned)
        copy.isPinned = *c.isPinned;
    if (c.isFavorite)
        copy.isFavorite = *c.isFavorite;
    if (c.sectionsAndWorkflowsEnabled)
        copy.sectionsAndWorkflowsEnabled = *c.sectionsAndWorkflowsEnabled;
    // Two tests: the change is given, and its pointer is not null. A null list is skipped, so a
    // copy cannot gain null sections this way; emptySections() is the value that empties them.
    if (c.sections && *c.sections)
        copy.sections = *c.sections;
    return copy;
}

std::optional<QList<ProjectModel>> cachedProjectModels(LocalCacheService &cache,
                                                       const TranslationService &translations,
                                                       const QString &workspaceId)
{
    const auto objects = cache.getCachedProjects(workspaceId);
    // No cache and an empty cache differ: a cached list of no projects goes on and returns an
    // empty list.
    if (!objects)
        return std::nullopt;
    QList<ProjectModel> list;
    try {
        for (const QJsonObject &object : *objects)
            list.append(ProjectModel::fromJson(object, translations, workspaceId.trimmed()));
    } catch (const JsonTypeError &) {
        // One unreadable record discards the whole list, with those already parsed. Other
        // exceptions pass through to the caller.
        return std::nullopt;
    }
    // fromJson leaves each project with emptySections(), so the sections are put on here, after
    // the whole list has parsed.
    ProjectLocalStore(cache).applySections(workspaceId.trimmed(), list);
    return list;
}

void saveProjectModels(LocalCacheService &cache, const QString &workspaceId,
                       const QList<ProjectModel> &projects)
{
    QList<QJsonObject> objects;
    for (const ProjectModel &project : projects)
        objects.append(project.toJson());
    cache.saveProjects(workspaceId, objects);
}

} // namespace vesk
