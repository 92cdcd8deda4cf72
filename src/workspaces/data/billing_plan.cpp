/*
 * Turns a plan record from JSON into a BillingPlan and back, and sorts plans into the free,
 * enterprise and pro tiers. Reading starts from the struct's defaults and replaces what the JSON
 * gives. It brings code and planType to lower case, which the tier tests rely on, since they
 * compare with lower-case literals. A missing price reads as 0 and a price of 0 alone makes a plan
 * free, so the reader and the tier tests have to change together.
 */
#include "billing_plan.h"

#include "core/records/json_fields.h"

#include <QJsonArray>

namespace vesk {

namespace F = JsonFields;

BillingPlan BillingPlan::fromJson(const QJsonObject &json)
{
    const auto text = [&](const char *key) { return F::text(json, QString::fromLatin1(key)); };
    const auto whole = [&](const char *key, qint64 fallback) {
        return F::wholeNumber(json, QString::fromLatin1(key)).value_or(fallback);
    };
    BillingPlan p;
    p.id = text("id").value_or(QString());
    p.code = text("code").value_or(p.code).toLower();
    p.name = text("name").value_or(QString());
    p.description = text("description").value_or(QString());
    p.monthlyPrice = F::realNumber(json, QStringLiteral("monthly_price")).value_or(0);
    p.currency = text("currency").value_or(p.currency);
    p.monthlyTokenLimit = whole("monthly_token_limit", 0);
    p.dailyTokenGrant = whole("daily_token_grant", 0);
    p.maxUsers = whole("max_users", 1);
    p.maxProjects = whole("max_projects", 2);
    p.maxFileStorageMb = whole("max_file_storage_mb", 256);
    p.multiUserEnabled = F::boolean(json, QStringLiteral("multi_user_enabled")).value_or(false);
    const QJsonValue features = json.value(QStringLiteral("features"));
    if (features.isArray()) {
        const QJsonArray list = features.toArray();
        for (const QJsonValue &feature : list) {
            if (feature.isNull() || feature.isUndefined())
                continue;
            // The field reader looks values up by key, so the bare list entry is put under a
            // throwaway key to be read as text. Entries that come out blank after trimming are
            // left out.
            const QString value =
                F::anyAsText(QJsonObject{{QStringLiteral("v"), feature}}, QStringLiteral("v"))
                    .value_or(QString())
                    .trimmed();
            if (!value.isEmpty())
                p.features.append(value);
        }
    }
    p.planType = text("plan_type").value_or(p.planType).toLower();
    return p;
}

QJsonObject BillingPlan::toJson() const
{
    // The price goes out as text with two decimals, so 9.5 is written "9.50", while the limits go
    // out as numbers.
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("code"), code},
        {QStringLiteral("name"), name},
        {QStringLiteral("description"), description},
        {QStringLiteral("monthly_price"), QString::number(monthlyPrice, 'f', 2)},
        {QStringLiteral("currency"), currency},
        {QStringLiteral("monthly_token_limit"), monthlyTokenLimit},
        {QStringLiteral("daily_token_grant"), dailyTokenGrant},
        {QStringLiteral("max_users"), maxUsers},
        {QStringLiteral("max_projects"), maxProjects},
        {QStringLiteral("max_file_storage_mb"), maxFileStorageMb},
        {QStringLiteral("multi_user_enabled"), multiUserEnabled},
        {QStringLiteral("features"), QJsonArray::fromStringList(features)},
        {QStringLiteral("plan_type"), planType},
    };
}

bool BillingPlan::isFree() const
{
    return code == QLatin1String("free") || planType == QLatin1String("free") || monthlyPrice == 0;
}

bool BillingPlan::isEnterprise() const
{
    return code == QLatin1String("enterprise") || planType == QLatin1String("enterprise");
}

bool BillingPlan::isPro() const
{
    if (code == QLatin1String("pro"))
        return true;
    // A "standard" plan with the code "team" and a price of 20 is pro; at a price of 0 isFree()
    // holds and it is not.
    return planType == QLatin1String("standard") && !isFree() && !isEnterprise();
}

} // namespace vesk
