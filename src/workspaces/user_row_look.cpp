/*
 * Picks the texts of a person row from a lookup result, falling back from one field to the next
 * where a field is blank.
 */
#include "workspaces/user_row_look.h"

namespace vesk {

namespace {

// Makes the two details comparable: "@555" and "555" come out equal, while "+555" still differs.
QString withoutAt(QString text)
{
    return text.remove(QLatin1Char('@')).trimmed();
}

} // namespace

QString UserRowLook::avatarName() const
{
    return name.startsWith(QLatin1Char('@')) ? name.mid(1) : name;
}

UserRowLook UserRowLook::of(const UserLookupResult &person)
{
    UserRowLook look;
    // Blank counts as missing: a name made of spaces falls through to the next source.
    if (!person.rawDisplayName.trimmed().isEmpty())
        look.name = person.rawDisplayName.trimmed();
    else if (!person.fullName.trimmed().isEmpty())
        look.name = person.fullName.trimmed();
    else
        look.name = person.displayName().trimmed();
    look.firstDetail = person.handle();
    if (look.firstDetail.isEmpty())
        look.firstDetail = person.identifier.trimmed();
    const QString phone = person.phone.trimmed();
    // People whose identifier is their phone number would otherwise show it twice, once
    // behind an "@".
    if (!phone.isEmpty() && withoutAt(look.firstDetail) != withoutAt(phone))
        look.secondDetail = phone;
    look.avatar = person.avatar;
    return look;
}

} // namespace vesk
