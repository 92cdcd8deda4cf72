/*
 * Reads one JSON person into a value record through the MailFields readers, which give defaults
 * and report no error.
 */
#include "letter_person.h"

#include "mail_fields.h"

namespace vesk {

LetterPerson LetterPerson::fromJson(const QJsonObject &json)
{
    namespace F = MailFields;
    LetterPerson person;
    person.id = F::text(json, QStringLiteral("id"));
    person.displayName = F::text(json, QStringLiteral("display_name"));
    // Without this guard an absent key would replace the "؟" default with the empty text; an empty
    // string that is present still does.
    if (F::present(json, QStringLiteral("initial")))
        person.initial = F::text(json, QStringLiteral("initial"));
    person.avatar = F::text(json, QStringLiteral("avatar"));
    person.role = F::text(json, QStringLiteral("role"));
    person.online = F::flag(json, QStringLiteral("online"));
    return person;
}

} // namespace vesk
