/*
 * Makes, edits and stores workflows as plain values. A new one comes from create, later edits go
 * through copyWith, and fromJson and toJson carry it from and to its file form. Text is trimmed
 * only in create; the other paths keep it exactly as given.
 */
#include "project_workflow.h"

namespace vesk {

namespace {

std::optional<QString> trimmedOrNone(const std::optional<QString> &text)
{
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    return text->trimmed();
}

} // namespace

ProjectWorkflow ProjectWorkflow::create(const QString &projectId, const QString &sectionId,
                                        const QString &name,
                                        const std::optional<QString> &description, qint64 nowMs)
{
    ProjectWorkflow w;
    // The id rests on the time alone, so nowMs 1500 gives "wf_1500". Callers need a different time
    // for each workflow, since operator== and qHash go by the id.
    w.id = QStringLiteral("wf_") + QString::number(nowMs);
    w.sectionId = sectionId;
    w.projectId = projectId;
    w.name = name.trimmed();
    w.description = trimmedOrNone(description);
    w.icon = QStringLiteral("widget");
    return w;
}

ProjectWorkflow ProjectWorkflow::copyWith(const Changes &changes) const
{
    ProjectWorkflow copy = *this;
    if (changes.name)
        copy.name = *changes.name;
    // The outer optional says whether to change the description and the inner one holds the new
    // value, so this one dereference can also copy in std::nullopt and clear it.
    if (changes.description)
        copy.description = *changes.description;
    if (changes.sectionId)
        copy.sectionId = *changes.sectionId;
    return copy;
}

std::optional<ProjectWorkflow> ProjectWorkflow::fromJson(const QJsonObject &json)
{
    ProjectWorkflow w;
    // A missing or non-text value reads as empty text, so the check below turns those records away
    // too.
    w.id = json.value(QStringLiteral("id")).toString();
    w.name = json.value(QStringLiteral("name")).toString();
    if (w.id.isEmpty() || w.name.isEmpty())
        return std::nullopt;
    w.sectionId = json.value(QStringLiteral("section_id")).toString();
    w.projectId = json.value(QStringLiteral("project_id")).toString();
    const QJsonValue description = json.value(QStringLiteral("description"));
    if (description.isString())
        w.description = description.toString();
    // The fallback covers a missing or non-text icon; an empty text is kept.
    w.icon = json.value(QStringLiteral("icon")).toString(QStringLiteral("widget"));
    return w;
}

QJsonObject ProjectWorkflow::toJson() const
{
    QJsonObject json{{QStringLiteral("id"), id},
                     {QStringLiteral("section_id"), sectionId},
                     {QStringLiteral("project_id"), projectId},
                     {QStringLiteral("name"), name},
                     {QStringLiteral("icon"), icon}};
    if (description)
        json.insert(QStringLiteral("description"), *description);
    return json;
}

} // namespace vesk
