#pragma once

#include "project_section.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace vesk {

class LocalCacheService;
struct AppProjectMember;
struct ProjectModel;

// What the client keeps of a project because the server does not: its sections with their
// workflows, and the job titles of its members. Without it a change the user saved would be
// gone with the next read of the project list or the member list.
//
// One small file per workspace in the cache folder ("project_local_<workspace>.json", the id
// percent-encoded), keyed by project id inside. Like drafts it is the user's own data, so the
// cache's expiry and trimming leave it alone; a different user's sign-in clears it with the
// rest of the cache.
class ProjectLocalStore
{
public:
    explicit ProjectLocalStore(LocalCacheService &cache) : cache_(cache) {}

    static QString fileName(const QString &workspaceId);

    // None when the client never saved sections for the project.
    std::optional<QList<ProjectSection>> sections(const QString &workspaceId,
                                                  const QString &projectId);
    void saveSections(const QString &workspaceId, const QString &projectId,
                      const QList<ProjectSection> &sections);

    // Member id -> job title.
    QHash<QString, QString> jobTitles(const QString &workspaceId, const QString &projectId);
    // A title that is none or blank forgets the member's title.
    void saveJobTitle(const QString &workspaceId, const QString &projectId, const QString &memberId,
                      const std::optional<QString> &jobTitle);

    void forgetProject(const QString &workspaceId, const QString &projectId);

    // Gives every project of the list the sections kept for it (an empty list when none).
    void applySections(const QString &workspaceId, QList<ProjectModel> &projects);
    // Gives every member of the list the job title kept for it; the client's title wins,
    // since the server keeps none of its own.
    void applyJobTitles(const QString &workspaceId, const QString &projectId,
                        QList<AppProjectMember> &members);

private:
    QJsonObject projectEntry(const QString &workspaceId, const QString &projectId);
    void changeProjectEntry(const QString &workspaceId, const QString &projectId,
                            const std::function<void(QJsonObject &)> &change);

    LocalCacheService &cache_;
};

} // namespace vesk
