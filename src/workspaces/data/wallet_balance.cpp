/*
 * Reads a whole-number balance from a flat or nested reply, giving 0 when no known key holds one.
 */
#include "wallet_balance.h"

#include "core/records/json_fields.h"

namespace vesk {

namespace F = JsonFields;

WalletBalance WalletBalance::fromJson(const QJsonObject &json)
{
    const QJsonValue inner = json.value(QStringLiteral("balance"));
    // Both {"balance": 500} and {"balance": {"amount": 500}} give 500.
    const QJsonObject source = inner.isObject() ? inner.toObject() : json;
    for (const char *key : {"currency", "business_id", "businessId"})
        F::text(source, QString::fromLatin1(key));
    WalletBalance b;
    b.balance =
        F::firstOf(source, {"balance", "amount", "wallet_balance"}, F::wholeNumber).value_or(0);
    return b;
}

} // namespace vesk
