#include "workspace_card_item.h"

#include "workspaces/workspace_captions.h"

namespace vesk {

WorkspaceCardItem WorkspaceCardItem::of(const WorkspaceModel &workspace)
{
    WorkspaceCardItem item;
    item.id = workspace.id;
    item.name = workspace.name;
    item.avatarUrl = workspace.avatarUrl.value_or(QString());
    item.planText = workspace.plan.trimmed();
    item.membersCount = workspace.membersCount ? int(*workspace.membersCount) : 1;
    const WorkspaceCaption role = WorkspaceCaptions::roleLabel(workspace);
    item.roleLabelKey = role.key;
    item.roleTone = role.tone;
    item.isPinned = workspace.isPinned;
    return item;
}

WorkspaceCardItem WorkspaceCards::fromJson(const QJsonObject &record) const
{
    try {
        return WorkspaceCardItem::of(WorkspaceModel::fromJson(record));
    } catch (const std::exception &) {
        return {};
    }
}

} // namespace vesk
