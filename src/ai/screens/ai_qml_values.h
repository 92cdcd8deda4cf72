#pragma once

#include "ai/data/ai_records.h"
#include "projects/project_model.h"

#include <QVariantList>
#include <QVariantMap>

#include <optional>

namespace vesk {

// The AI records as the views read them: plain maps with the records' own field names (a
// colour as "#rrggbb", a time as its ISO text), absent values as undefined. The titles that
// others wrote come isolated (isolatedText), as they are only shown; a hit's preview is
// isolated by AiPageRules.previewLine once its marks are gone.

// The conversation's fields with "isDraft"; its messages are the view model's list model,
// so that a streamed token does not hand every message over again.
QVariantMap aiConversationValue(const std::optional<AiConversation> &conversation);
// With "displayName" and the provider family as "providerName".
QVariantMap aiModelValue(const AiModel &model);
QVariantList aiModelValues(const QList<AiModel> &models);
QVariantMap aiSearchHitValue(const AiConversationSearchHit &hit);
QVariantList aiSearchHitValues(const QList<AiConversationSearchHit> &hits);
QVariantList aiAttachmentValues(const QList<AiPromptAttachment> &attachments);
// id, name, icon and colour; an empty map for none.
QVariantMap aiProjectValue(const std::optional<ProjectModel> &project);

} // namespace vesk
