#pragma once

#include "project_workflow.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace vesk {

// A section of a project with its workflows in display order. Like workflows, sections live
// only with the client.
struct ProjectSection
{
    QString id{};
    QString projectId{};
    QString name{};
    std::optional<QString> description{};
    QString icon{};
    QList<ProjectWorkflow> workflows{};

    // A new section: id "sec_" and the creation time in milliseconds, the name and description
    // trimmed (a blank description is none), icon "folder", no workflows.
    static ProjectSection create(const QString &projectId, const QString &name,
                                 const std::optional<QString> &description, qint64 nowMs);

    struct Changes
    {
        std::optional<QString> name{};
        // Given as std::nullopt removes the description.
        std::optional<std::optional<QString>> description{};
        std::optional<QList<ProjectWorkflow>> workflows{};
    };
    ProjectSection copyWith(const Changes &changes) const;

    // The client's own file form; a record without an id or name reads as none, and so do its
    // workflows of that kind.
    static std::optional<ProjectSection> fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    friend bool operator==(const ProjectSection &a, const ProjectSection &b)
    {
        return a.id == b.id;
    }
};

inline size_t qHash(const ProjectSection &section, size_t seed = 0)
{
    return qHash(section.id, seed);
}

} // namespace vesk
