#pragma once

#include "core/records/workspace_permissions.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

namespace vesk {

// One workspace as the current user sees it. Read tolerantly from server answers and cached
// copies (snake_case, camelCase, synonyms); written in one form for the caches.
struct WorkspaceModel
{
    QString id;
    QString name;
    std::optional<QString> avatarUrl;
    QString plan = QStringLiteral("پایه");
    std::optional<qint64> membersCount;
    std::optional<QString> userRole;
    bool isManager = false;
    bool isDefault = false;
    bool isPinned = false;
    std::optional<QString> ownerId;
    std::optional<QString> role;
    WorkspacePermissions permissions;
    bool isActivated = true;
    QString status = QStringLiteral("active");
    std::optional<qint64> conversationCount;
    std::optional<QString> instructions;
    std::optional<QString> systemPrompt;
    std::optional<QDateTime> createdAt;

    // Throws JsonTypeError when a key holds the wrong kind of value.
    static WorkspaceModel fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    struct Changes
    {
        std::optional<std::optional<QString>> avatarUrl{};
        std::optional<QString> plan{};
        std::optional<bool> isDefault{};
        std::optional<bool> isPinned{};
    };
    WorkspaceModel copyWith(const Changes &changes) const;

    bool isOwner() const;
    bool isBasePlan() const;

    // The same workspace in the same pinned state; a rename does not make it another one.
    friend bool operator==(const WorkspaceModel &a, const WorkspaceModel &b)
    {
        return a.id == b.id && a.isPinned == b.isPinned;
    }
    friend size_t qHash(const WorkspaceModel &w, size_t seed = 0)
    {
        return qHashMulti(seed, w.id, w.isPinned);
    }
};

class LocalCacheService;

// A workspace object counts as the default one only when "is_default" is the JSON value true.
bool isDefaultWorkspaceJson(const QJsonObject &workspace);
// The user's workspace list as read from the server: when no object of it is the default one,
// the first workspace becomes the default; otherwise every workspace keeps its own flag.
QList<WorkspaceModel> workspacesWithDefault(const QList<QJsonObject> &objects);

// The cached workspace list as records; entries that no longer read are skipped.
std::optional<QList<WorkspaceModel>> cachedWorkspaceModels(LocalCacheService &cache);
void saveWorkspaceModels(LocalCacheService &cache, const QList<WorkspaceModel> &workspaces);

} // namespace vesk

Q_DECLARE_METATYPE(vesk::WorkspaceModel)
