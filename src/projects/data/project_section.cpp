/*
 * Builds project sections and converts them to and from the JSON that the local store keeps.
 * Reading is tolerant: a section without an id or name is refused as a whole, while a workflow
 * that can't be read is left out and the rest of its section kept.
 */
#include "project_section.h"

#include <QJsonArray>

namespace vesk {

ProjectSection ProjectSection::create(const QString &projectId, const QString &name,
                                      const std::optional<QString> &description, qint64 nowMs)
{
    ProjectSection s;
    // The id comes from the time alone: nowMs 1700000000000 gives "sec_1700000000000". Sections of
    // one project therefore need different nowMs values.
    s.id = QStringLiteral("sec_") + QString::number(nowMs);
    s.projectId = projectId;
    // The name must hold more than spaces, because fromJson refuses a section whose name is empty.
    s.name = name.trimmed();
    if (description && !description->trimmed().isEmpty())
        s.description = description->trimmed();
    s.icon = QStringLiteral("folder");
    return s;
}

ProjectSection ProjectSection::copyWith(const Changes &changes) const
{
    ProjectSection copy = *this;
    if (changes.name)
        copy.name = *changes.name;
    if (changes.description)
        copy.description = *changes.description;
    // The given list replaces the old workflows entirely; nothing is merged.
    if (changes.workflows)
        copy.workflows = *changes.workflows;
    return copy;
}

std::optional<ProjectSection> ProjectSection::fromJson(const QJsonObject &json)
{
    ProjectSection s;
    s.id = json.value(QStringLiteral("id")).toString();
    s.name = json.value(QStringLiteral("name")).toString();
    if (s.id.isEmpty() || s.name.isEmpty())
        return std::nullopt;
    s.projectId = json.value(QStringLiteral("project_id")).toString();
    const QJsonValue description = json.value(QStringLiteral("description"));
    // Anything but a string leaves the description unset, which matches toJson leaving the key out
    // when there is none.
    if (description.isString())
        s.description = description.toString();
    // A missing or non-string icon falls back to the one create() assigns.
    s.icon = json.value(QStringLiteral("icon")).toString(QStringLiteral("folder"));
    const QJsonArray workflows = json.value(QStringLiteral("workflows")).toArray();
    for (const QJsonValue &entry : workflows)
        if (auto workflow = ProjectWorkflow::fromJson(entry.toObject()))
            s.workflows.append(*workflow);
    return s;
}

QJsonObject ProjectSection::toJson() const
{
    QJsonArray workflowList;
    for (const ProjectWorkflow &workflow : workflows)
        workflowList.append(workflow.toJson());
    QJsonObject json{{QStringLiteral("id"), id},
                     {QStringLiteral("project_id"), projectId},
                     {QStringLiteral("name"), name},
                     {QStringLiteral("icon"), icon},
                     {QStringLiteral("workflows"), workflowList}};
    if (description)
        json.insert(QStringLiteral("description"), *description);
    return json;
}

} // namespace vesk
