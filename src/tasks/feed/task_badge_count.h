#pragma once

#include "core/providers/provider_container.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <optional>

namespace vesk {

class LocalCacheService;
class TaskFeedShellAccess;
class TaskRepository;

// The tasks module's badge: the number of the signed-in user's own tasks in the current
// workspace, counted by the server. Each count is also stored as the "tasks" module badge of
// "<user id>:<workspace id>", where the sidebar reads it. A new count starts when the
// workspace or the user changes and whenever someone marks the value stale (a refresh, a
// deletion, a new task); only the newest count is kept and stored.
class TaskBadgeCount : public QObject
{
    Q_OBJECT

public:
    struct Services
    {
        TaskRepository &repository;
        LocalCacheService &cache;
        TaskFeedShellAccess &shell;
    };

    static inline const QString kModuleId = QStringLiteral("tasks");
    // "<user id>:<workspace id>".
    static QString badgeKey(const QString &userId, const QString &workspaceId);

    explicit TaskBadgeCount(Services services, QObject *parent = nullptr);
    ~TaskBadgeCount() override;

    // Follows the shell and starts the first count.
    void start();

    // None while there is no workspace, before the first count and after a failed one.
    std::optional<qint64> value() const { return value_; }
    bool isLoading() const { return loading_; }
    // The text of the last count's failure.
    std::optional<QString> error() const { return error_; }

    // Marks the value stale: a new count starts and the one under way is ignored.
    void invalidate();
    // Completes when the count under way (if any) has been applied or dropped.
    QCoro::Task<> settled();

Q_SIGNALS:
    void changed();
    // Internal: the count of that generation ended.
    void computed(quint64 generation);

private:
    QCoro::Task<> compute(quint64 generation);
    void onShellChanged();

    Services services_;
    quint64 generation_ = 0;
    bool loading_ = false;
    std::optional<qint64> value_{};
    std::optional<QString> error_{};
    std::optional<QString> seenWorkspaceId_{};
    std::optional<QString> seenUserId_{};
};

} // namespace vesk
