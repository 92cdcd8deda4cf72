/*
 * Turns the task list's filter into ordered name and value pairs for a request, leaving out empty
 * ids and blank searches.
 */
#include "task_feed_filter.h"

namespace vesk {

QList<QPair<QString, QString>> TaskFeedFilter::toQueryParameters() const
{
    QList<QPair<QString, QString>> query{{QStringLiteral("tab"), TaskWire::feedTabWord(tab)},
                                         {QStringLiteral("sort"), TaskWire::sortWord(sort)}};
    if (!businessId.isEmpty())
        query.append({QStringLiteral("business_id"), businessId});
    if (!projectId.isEmpty())
        query.append({QStringLiteral("project_id"), projectId});
    // isSearching() has made sure that the optional holds a text before it is dereferenced.
    if (isSearching())
        query.append({QStringLiteral("q"), searchText->trimmed()});
    return query;
}

bool TaskFeedFilter::isSearching() const
{
    return searchText && !searchText->trimmed().isEmpty();
}

} // namespace vesk
