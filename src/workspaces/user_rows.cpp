/*
 * Reads a person from JSON, turning a JsonTypeError into a default-constructed result; other
 * exceptions pass through.
 */
#include "workspaces/user_rows.h"

#include "core/records/json_fields.h"

namespace vesk {

UserLookupResult UserRows::person(const QJsonObject &record) const
{
    try {
        return UserLookupResult::fromJson(record);
    } catch (const JsonTypeError &) {
        return {};
    }
}

} // namespace vesk
