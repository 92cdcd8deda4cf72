/*
 * Drops people from lookup results when one of the given entries names them. An entry may be an
 * id, handle, name or phone number: normalised text is compared first, then the phone's last
 * digits.
 */
#include "workspaces/member_exclusion.h"

namespace vesk::MemberExclusion {

namespace {

QString comparable(const QString &text)
{
    // "@Ann " and "ann" compare equal; an "@" inside an address goes too, on both sides alike.
    return text.trimmed().toLower().remove(QLatin1Char('@'));
}

QString digitsOf(const QString &text)
{
    QString digits;
    for (const QChar c : text) {
        // digitValue also reads digits of other scripts, which are rewritten as 0 to 9.
        const int value = c.digitValue();
        if (value >= 0)
            digits += QLatin1Char(char('0' + value));
    }
    return digits;
}

bool sameNumber(const QString &entry, const QString &phone)
{
    const QString a = digitsOf(entry);
    const QString b = digitsOf(phone);
    // "+1 555 010 1234" and "(555) 010-1234" agree in their last ten digits; shorter numbers never
    // match.
    return a.size() >= 10 && b.size() >= 10 && a.right(10) == b.right(10);
}

} // namespace

bool matches(const UserLookupResult &person, const QString &entry)
{
    const QString wanted = comparable(entry);
    if (wanted.isEmpty())
        return false;
    for (const QString &field : {person.id, person.identifier, person.displayName(),
                                 person.fullName, person.usernameHandle, person.phone}) {
        const QString value = comparable(field);
        if (!value.isEmpty() && value == wanted)
            return true;
    }
    return !person.phone.trimmed().isEmpty() && sameNumber(entry, person.phone);
}

bool matchesAny(const UserLookupResult &person, const QStringList &entries)
{
    for (const QString &entry : entries)
        if (matches(person, entry))
            return true;
    return false;
}

QList<UserLookupResult> without(const QList<UserLookupResult> &people, const QStringList &entries)
{
    QList<UserLookupResult> kept;
    for (const UserLookupResult &person : people)
        if (!matchesAny(person, entries))
            kept.append(person);
    return kept;
}

} // namespace vesk::MemberExclusion
