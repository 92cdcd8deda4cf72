#pragma once

#include "workspaces/data/user_lookup_result.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vesk {

// Which people a member search leaves out because the caller already has them.
namespace MemberExclusion {

// Whether one entry (an identifier, handle, name or phone number) names the person: equal to
// the id, identifier, display name, full name, handle or phone once both sides are trimmed,
// lower-cased and rid of every "@" (the person's empty fields are skipped); or, for phone
// numbers, when both hold at least ten digits and their last ten agree, so that "0912…" and
// "+98912…" are one number. Digits of any script count.
bool matches(const UserLookupResult &person, const QString &entry);
bool matchesAny(const UserLookupResult &person, const QStringList &entries);
QList<UserLookupResult> without(const QList<UserLookupResult> &people, const QStringList &entries);

} // namespace MemberExclusion

} // namespace vesk
