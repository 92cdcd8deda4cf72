#include "workspace_card_item.h"

#include "core/locale/bidi_text.h"
#include "workspaces/workspace_captions.h"

namespace vesk {

WorkspaceCardItem WorkspaceCardItem::of(const WorkspaceModel &workspace)
{
    WorkspaceCardItem item;
    item.id = workspace.id;
    // The name and the plan are the server's: the plan stands inside a line of the card's
    // own words, and neither may reorder what is around it.
    item.name = isolatedText(workspace.name);
    item.avatarUrl = workspace.avatarUrl.value_or(QString());
    item.planText = isolatedText(workspace.plan.trimmed());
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
