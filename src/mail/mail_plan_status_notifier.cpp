/*
 * Records each workspace's plan flag and signals real changes only; a first entry counts as one,
 * even when false.
 */
#include "mail_plan_status_notifier.h"

namespace vesk {

void MailPlanStatusNotifier::setInactive(const QString &workspaceId, bool inactive)
{
    const auto known = state_.constFind(workspaceId);
    if (known != state_.constEnd() && *known == inactive)
        return;
    QMap<QString, bool> next = state_;
    next.insert(workspaceId, inactive);
    state_ = std::move(next);
    Q_EMIT stateChanged();
}

} // namespace vesk
