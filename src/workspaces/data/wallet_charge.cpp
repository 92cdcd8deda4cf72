#include "wallet_charge.h"

#include "core/records/json_fields.h"

namespace vesk {

namespace F = JsonFields;

WalletCharge WalletCharge::fromJson(const QJsonObject &json)
{
    const QJsonObject charge = F::object(json, QStringLiteral("charge")).value_or(json);
    // Not kept, but a wrong kind here means the answer is not a charge at all.
    for (const char *key : {"callback_url", "callbackUrl", "error_message", "errorMessage",
                            "provider_ref", "providerRef", "factor_id", "factorId"})
        F::text(charge, QString::fromLatin1(key));

    WalletCharge c;
    c.id = F::anyAsText(charge, QStringLiteral("id")).value_or(QString());
    c.status = F::anyAsText(charge, QStringLiteral("status")).value_or(c.status);
    c.paymentUrl = F::firstOf(charge, {"payment_url", "paymentUrl"}, F::text).value_or(QString());
    if (const auto created = F::anyAsText(charge, QStringLiteral("created_at")))
        c.createdAt = F::parseDateTime(*created);
    return c;
}

} // namespace vesk
