#pragma once

#include "ai_records.h"

#include "core/network/request_flight.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>

namespace vesk {

// What the AI repositories keep for the life of the process, shared by every instance: one
// per process, made by the composition root (tests make their own).
struct AiRepositoryMaps
{
    // Conversation id -> the snippet of its history row; the newest answer's text replaces it.
    QHash<QString, QString> conversationPreviews;
    // Workspace key ("default" without one) -> the models the conversation repository read.
    QHash<QString, QList<AiModel>> conversationModels;
    // Workspace key -> the models the list repository read.
    QHash<QString, QList<AiModel>> listModels;
    // "<workspace>:<scope>" -> the running history list request.
    QHash<QString, std::shared_ptr<RequestFlight<QList<AiConversationSearchHit>>>> listFlights;
    // Workspace key -> the running model request of the list repository.
    QHash<QString, std::shared_ptr<RequestFlight<QList<AiModel>>>> modelFlights;

    // After an answer: the trimmed text of the conversation's last message becomes its row's
    // snippet, when both are non-empty.
    void rememberConversationPreview(const QString &conversationId, const QString &lastText);
};

// Address pieces both repositories share.
namespace AiApiPaths {
// A query value as a URI query component, a blank as "+".
QString queryValue(const QString &value);
// "conversations/<id>/" with "?limit=..&before_id=..&business_id=.." when any is given; a
// limit outside 1..50 throws std::invalid_argument before anything is sent.
QString conversationPath(const QString &conversationId, std::optional<int> limit = {},
                         const QString &beforeId = {}, const QString &workspaceId = {});
QString modelsPath(const QString &workspaceId);
} // namespace AiApiPaths

} // namespace vesk
