/*
 * Keeps sections and job titles in one JSON document per workspace, shaped as projects, then
 * project id, then a sections array and a job_titles object keyed by member id. Changes all pass
 * through changeProjectEntry, which reads the document, lets the caller edit one project's entry
 * and writes the whole document back. The save methods store data, and the apply methods lay it
 * over lists that came from elsewhere. Nothing is held in memory between calls, so each read goes
 * to the cache service.
 */
#include "project_local_store.h"

#include "core/storage/local_cache_service.h"
#include "projects/app_project_member.h"
#include "projects/project_model.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <functional>
#include <memory>

namespace vesk {

namespace {

// These keys are the stored format: renaming one makes entries already on disk unreachable.
const QString kProjects = QStringLiteral("projects");
const QString kSections = QStringLiteral("sections");
const QString kJobTitles = QStringLiteral("job_titles");

} // namespace

QString ProjectLocalStore::fileName(const QString &workspaceId)
{
    // The id is encoded because it becomes part of a file name, where characters such as a slash
    // would change the path.
    return QStringLiteral("project_local_") + LocalCacheService::encodeFileComponent(workspaceId) +
           QStringLiteral(".json");
}

// A missing document, one that is not an object and an unknown project all give an empty object,
// so callers need no separate error path.
QJsonObject ProjectLocalStore::projectEntry(const QString &workspaceId, const QString &projectId)
{
    if (workspaceId.isEmpty() || projectId.isEmpty())
        return {};
    const auto document = cache_.readCacheDocument(fileName(workspaceId));
    if (!document || !document->isObject())
        return {};
    return document->object().value(kProjects).toObject().value(projectId).toObject();
}

void ProjectLocalStore::changeProjectEntry(const QString &workspaceId, const QString &projectId,
                                           const std::function<void(QJsonObject &)> &change)
{
    if (workspaceId.isEmpty() || projectId.isEmpty())
        return;
    const auto document = cache_.readCacheDocument(fileName(workspaceId));
    // A missing or malformed document is replaced by a new one. From a valid one the other
    // projects and root keys are carried over, since the whole document is rewritten.
    QJsonObject root = document && document->isObject() ? document->object() : QJsonObject();
    QJsonObject projects = root.value(kProjects).toObject();
    QJsonObject entry = projects.value(projectId).toObject();
    change(entry);
    // An entry left without keys is removed, so projects with nothing to remember don't pile up in
    // the file. forgetProject works by emptying the entry and relying on this.
    if (entry.isEmpty())
        projects.remove(projectId);
    else
        projects.insert(projectId, entry);
    root.insert(kProjects, projects);
    cache_.writeCacheDocument(fileName(workspaceId), QJsonDocument(root));
}

std::optional<QList<ProjectSection>> ProjectLocalStore::sections(const QString &workspaceId,
                                                                 const QString &projectId)
{
    const QJsonObject entry = projectEntry(workspaceId, projectId);
    // Tells "never saved" from "saved as empty": no array gives none, while a stored empty array
    // gives an empty list.
    if (!entry.value(kSections).isArray())
        return std::nullopt;
    QList<ProjectSection> list;
    const QJsonArray array = entry.value(kSections).toArray();
    // An element that is not an object turns into an empty one, which fromJson refuses for lack of
    // an id, so a bad element costs only itself.
    for (const QJsonValue &value : array)
        if (auto section = ProjectSection::fromJson(value.toObject()))
            list.append(*section);
    return list;
}

void ProjectLocalStore::saveSections(const QString &workspaceId, const QString &projectId,
                                     const QList<ProjectSection> &sections)
{
    QJsonArray array;
    for (const ProjectSection &section : sections)
        array.append(section.toJson());
    // Capturing by reference is fine here because changeProjectEntry calls the function before it
    // returns and does not keep it.
    changeProjectEntry(workspaceId, projectId,
                       [&](QJsonObject &entry) { entry.insert(kSections, array); });
}

QHash<QString, QString> ProjectLocalStore::jobTitles(const QString &workspaceId,
                                                     const QString &projectId)
{
    QHash<QString, QString> titles;
    const QJsonObject stored = projectEntry(workspaceId, projectId).value(kJobTitles).toObject();
    // Empty and non-string values are left out, so a title in the result is never empty and
    // applyJobTitles can't blank a member's title.
    for (auto it = stored.begin(); it != stored.end(); ++it)
        if (it.value().isString() && !it.value().toString().isEmpty())
            titles.insert(it.key(), it.value().toString());
    return titles;
}

void ProjectLocalStore::saveJobTitle(const QString &workspaceId, const QString &projectId,
                                     const QString &memberId,
                                     const std::optional<QString> &jobTitle)
{
    if (memberId.isEmpty())
        return;
    const QString title = jobTitle.value_or(QString()).trimmed();
    changeProjectEntry(workspaceId, projectId, [&](QJsonObject &entry) {
        QJsonObject titles = entry.value(kJobTitles).toObject();
        if (title.isEmpty())
            titles.remove(memberId);
        else
            titles.insert(memberId, title);
        // Removing the last title also removes the job_titles key. If the project has no saved
        // sections either, its entry is then empty and changeProjectEntry drops the project.
        if (titles.isEmpty())
            entry.remove(kJobTitles);
        else
            entry.insert(kJobTitles, titles);
    });
}

void ProjectLocalStore::forgetProject(const QString &workspaceId, const QString &projectId)
{
    changeProjectEntry(workspaceId, projectId, [](QJsonObject &entry) { entry = QJsonObject(); });
}

void ProjectLocalStore::applySections(const QString &workspaceId, QList<ProjectModel> &projects)
{
    if (projects.isEmpty() || workspaceId.isEmpty())
        return;
    // Read once for the whole list; calling sections() per project would read the same file again
    // for each.
    const auto document = cache_.readCacheDocument(fileName(workspaceId));
    if (!document || !document->isObject())
        return;
    const QJsonObject kept = document->object().value(kProjects).toObject();
    for (ProjectModel &project : projects) {
        const QJsonValue list = kept.value(project.id).toObject().value(kSections);
        // A project without a stored array keeps the sections it came with, while a stored empty
        // array replaces them with an empty list.
        if (!list.isArray())
            continue;
        QList<ProjectSection> sections;
        const QJsonArray array = list.toArray();
        for (const QJsonValue &value : array)
            if (auto section = ProjectSection::fromJson(value.toObject()))
                sections.append(*section);
        project.sections = std::make_shared<const QList<ProjectSection>>(sections);
    }
}

void ProjectLocalStore::applyJobTitles(const QString &workspaceId, const QString &projectId,
                                       QList<AppProjectMember> &members)
{
    if (members.isEmpty())
        return;
    const QHash<QString, QString> titles = jobTitles(workspaceId, projectId);
    // Titles are matched by the member's id, not userId, so saveJobTitle must be given that same
    // id. Members without a stored title keep the one they have.
    for (AppProjectMember &member : members)
        if (titles.contains(member.id))
            member.jobTitle = titles.value(member.id);
}

} // namespace vesk
