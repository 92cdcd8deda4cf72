/*
 * Reads one row of a wallet's history from JSON; a missing field gets an empty text, a zero or the
 * struct's own default.
 */
#include "wallet_transaction.h"

#include "core/records/json_fields.h"

namespace vesk {

namespace F = JsonFields;

WalletTransaction WalletTransaction::fromJson(const QJsonObject &json)
{
    const auto text = [&](const char *key) { return F::anyAsText(json, QString::fromLatin1(key)); };
    WalletTransaction t;
    t.id = text("id").value_or(QString());
    t.amount = F::wholeNumber(json, QStringLiteral("amount")).value_or(0);
    // Without these keys the row reads as a "charge" in the "credit" direction, so isCredit() is
    // true for it.
    t.kind = text("kind").value_or(t.kind);
    t.direction = text("direction").value_or(t.direction);
    t.description = text("description").value_or(QString());
    t.balanceAfter = F::wholeNumber(json, QStringLiteral("balance_after")).value_or(0);
    t.factorId = text("factor_id").value_or(QString());
    if (const auto created = text("created_at"))
        t.createdAt = F::parseDateTime(*created);
    return t;
}

} // namespace vesk
