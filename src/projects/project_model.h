#pragma once

#include "app_project_member.h"
#include "projects/data/project_section.h"

#include <QColor>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>

#include <memory>
#include <optional>

namespace vesk {

// The sections of a project: one shared, unchangeable list, so that two projects compare equal
// only when they hold the very same list.
using ProjectSectionList = std::shared_ptr<const QList<ProjectSection>>;

// One project of a workspace.
struct ProjectModel
{
    QString id;
    QString workspaceId;
    QString name;
    std::optional<QString> icon;
    std::optional<QColor> color;
    double progress = 0;
    qint64 membersCount = 1;
    bool isPinned = false;
    bool isFavorite = false;
    std::optional<QString> description;
    std::optional<QString> systemPrompt;
    bool sectionsAndWorkflowsEnabled = true;
    // Set only on projects the screens build themselves; never read from or written to JSON.
    std::optional<QString> currentUserRole;
    ProjectSectionList sections = emptySections();
    QList<AppProjectMember> members;
    QString status = QStringLiteral("active");
    std::optional<QString> ownerName;
    qint64 fileCount = 0;
    qint64 conversationCount = 0;
    std::optional<QString> shareToken;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;

    // Throws JsonTypeError when a key holds the wrong kind of value.
    // Translations name members the record leaves unnamed.
    static ProjectModel fromJson(const QJsonObject &json, const TranslationService &translations,
                                 const QString &fallbackWorkspaceId = {});
    QJsonObject toJson() const;

    struct Changes
    {
        std::optional<QString> name{};
        std::optional<QString> description{};
        std::optional<QString> systemPrompt{};
        std::optional<QString> icon{};
        std::optional<QColor> color{};
        std::optional<QString> status{};
        std::optional<bool> isPinned{};
        std::optional<bool> isFavorite{};
        std::optional<bool> sectionsAndWorkflowsEnabled{};
        std::optional<ProjectSectionList> sections{};
    };
    // Fields not given keep their value; none of them can be cleared through a copy.
    ProjectModel copyWith(const Changes &changes) const;

    // Anything but "active" counts as archived.
    bool isArchived() const { return status != QLatin1String("active"); }

    static ProjectSectionList emptySections();

    friend bool operator==(const ProjectModel &a, const ProjectModel &b)
    {
        return a.id == b.id && a.name == b.name && a.description == b.description &&
               a.systemPrompt == b.systemPrompt && a.currentUserRole == b.currentUserRole &&
               a.status == b.status &&
               a.sectionsAndWorkflowsEnabled == b.sectionsAndWorkflowsEnabled &&
               a.sections == b.sections;
    }
};

class LocalCacheService;

// A workspace's cached projects as records (read with the workspace as fall-back); none when the
// cache has none or the file no longer reads.
std::optional<QList<ProjectModel>> cachedProjectModels(LocalCacheService &cache,
                                                       const TranslationService &translations,
                                                       const QString &workspaceId);
void saveProjectModels(LocalCacheService &cache, const QString &workspaceId,
                       const QList<ProjectModel> &projects);

} // namespace vesk

Q_DECLARE_METATYPE(vesk::ProjectModel)
