/*
 * Remembers the newest snippet text for a conversation's history row, and builds the relative
 * request addresses for conversations and models. The address builders hold no state and send
 * nothing, so a bad limit shows up as an exception before any request exists.
 */
#include "ai_repository_maps.h"

#include "core/network/api_path.h"

#include <QStringList>

#include <stdexcept>

namespace vesk {

void AiRepositoryMaps::rememberConversationPreview(const QString &conversationId,
                                                   const QString &lastText)
{
    const QString text = lastText.trimmed();
    // A blank answer keeps the earlier snippet: after "Hello", a text of spaces trims to nothing
    // and "Hello" stays.
    if (conversationId.isEmpty() || text.isEmpty())
        return;
    conversationPreviews.insert(conversationId, text);
}

namespace AiApiPaths {

QString queryValue(const QString &value)
{
    // The blank is replaced after encoding, since a "+" put in earlier would itself go through the
    // encoder.
    return ApiPath::queryComponent(value).replace(QStringLiteral("%20"), QStringLiteral("+"));
}

QString conversationPath(const QString &conversationId, std::optional<int> limit,
                         const QString &beforeId, const QString &workspaceId)
{
    if (limit && (*limit < 1 || *limit > 50))
        throw std::invalid_argument("limit: Expected 1..50");
    QStringList query;
    if (limit)
        query.append(QStringLiteral("limit=%1").arg(*limit));
    if (!beforeId.isEmpty())
        query.append(QStringLiteral("before_id=") + queryValue(beforeId));
    if (!workspaceId.isEmpty())
        query.append(QStringLiteral("business_id=") + queryValue(workspaceId));
    QString path =
        QStringLiteral("conversations/") + ApiPath::segment(conversationId) + QLatin1Char('/');
    if (!query.isEmpty())
        path += QLatin1Char('?') + query.join(QLatin1Char('&'));
    return path;
}

QString modelsPath(const QString &workspaceId)
{
    if (workspaceId.isEmpty())
        return QStringLiteral("models/");
    return QStringLiteral("models/?business_id=") + ApiPath::queryComponent(workspaceId);
}

} // namespace AiApiPaths

} // namespace vesk
