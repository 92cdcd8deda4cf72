#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace vesk {

// A workflow inside a project section. The server keeps none: the client holds workflows in
// its project records and in its own project file (ProjectLocalStore).
struct ProjectWorkflow
{
    QString id{};
    QString sectionId{};
    QString projectId{};
    QString name{};
    std::optional<QString> description{};
    QString icon{};

    // A new workflow: id "wf_" and the creation time in milliseconds, the name and description
    // trimmed (a blank description is none), icon "widget".
    static ProjectWorkflow create(const QString &projectId, const QString &sectionId,
                                  const QString &name, const std::optional<QString> &description,
                                  qint64 nowMs);

    struct Changes
    {
        std::optional<QString> name{};
        // Given as std::nullopt removes the description.
        std::optional<std::optional<QString>> description{};
        std::optional<QString> sectionId{};
    };
    ProjectWorkflow copyWith(const Changes &changes) const;

    // The client's own file form; a record without an id or name reads as none.
    static std::optional<ProjectWorkflow> fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    friend bool operator==(const ProjectWorkflow &a, const ProjectWorkflow &b)
    {
        return a.id == b.id;
    }
};

inline size_t qHash(const ProjectWorkflow &workflow, size_t seed = 0)
{
    return qHash(workflow.id, seed);
}

} // namespace vesk
