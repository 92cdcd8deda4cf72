#pragma once

#include "ui_kit/theme/app_colors.h"
#include "workspaces/data/workspace_model.h"

#include <QString>

#include <optional>

namespace vesk {

// A caption as a translation key with the badge tone it is shown in.
struct WorkspaceCaption
{
    QString key;
    ColorRole::Role tone = ColorRole::Neutral;

    friend bool operator==(const WorkspaceCaption &, const WorkspaceCaption &) = default;
};

// The captions every workspace screen derives from a workspace record.
namespace WorkspaceCaptions {

// The current user's role: owner, guest, manager or member, in that order of precedence.
WorkspaceCaption roleLabel(const WorkspaceModel &workspace);
// "workspace.plan_pro" for the pro plan in any of its spellings, else "workspace.plan_base".
QString planLabelKey(const std::optional<QString> &plan);
// Info for enterprise plans, warning for pro plans (codes such as "pro_monthly" included),
// neutral otherwise.
ColorRole::Role planTierTone(const std::optional<QString> &plan);
// The tone of a plan badge beside a menu or an invitation: warning for the pro and advanced
// plans (in either language, letter case and surrounding blanks aside), info otherwise.
ColorRole::Role planBadgeTone(const std::optional<QString> &plan);
// Whether a workspace row shows its plan: the plan is set and is not the base plan.
bool showsPlanBadge(const std::optional<QString> &plan);

} // namespace WorkspaceCaptions

} // namespace vesk
