/*
 * Turns the JSON of one page of letters into a LetterListResponse: the letters come from the top
 * level, the paging values from the nested "pagination" object, and the MailFields helpers do the
 * reading.
 */
#include "letter_list_response.h"

#include "mail_fields.h"

namespace vesk {

LetterListResponse LetterListResponse::fromJson(const QJsonObject &json)
{
    namespace F = MailFields;
    LetterListResponse response;
    response.letters =
        F::records<LetterSummary>(json.value(QLatin1String("letters")), &LetterSummary::fromJson);
    const QJsonObject pagination = F::object(json, QStringLiteral("pagination"));
    response.page = F::whole(pagination, QStringLiteral("page"), 1);
    response.total = F::whole(pagination, QStringLiteral("total_count"));
    response.hasMore = F::flag(pagination, QStringLiteral("has_next"));
    return response;
}

} // namespace vesk
