/*
 * Gathers a workspace's plan, subscription, dates and usage from one JSON answer, which may be
 * nested or partly flat. Each field asks its candidate maps and keys in a fixed order and then
 * takes a default. Limits are kept twice, as the optional the server sent and as a plain number
 * with the default filled in.
 */
#include "workspace_plan_info.h"

#include "core/records/json_fields.h"

namespace vesk {

namespace F = JsonFields;

namespace {

// A value that is missing or not a map gives the fallback, without an error.
QJsonObject mapOr(const QJsonObject &json, const char *key, const QJsonObject &fallback)
{
    const QJsonValue value = json.value(QLatin1String(key));
    return value.isObject() ? value.toObject() : fallback;
}

// The first of the maps holding the key present wins; only a non-blank text is a date.
std::optional<QDateTime> dateOf(std::initializer_list<const QJsonObject *> maps, const char *key)
{
    const QString name = QString::fromLatin1(key);
    for (const QJsonObject *map : maps) {
        if (!F::present(*map, name))
            continue;
        const QJsonValue value = map->value(name);
        // A blank or non-text value ends the search as well: an empty "trial_ends_at" in the
        // subscription hides a date at the top level.
        if (!value.isString() || value.toString().trimmed().isEmpty())
            return std::nullopt;
        return F::parseDateTime(value.toString().trimmed());
    }
    return std::nullopt;
}

std::optional<QString>
firstText(std::initializer_list<std::pair<const QJsonObject *, const char *>> sources)
{
    // The first present key decides, and its value goes through the text reader; later sources are
    // not looked at.
    for (const auto &[map, key] : sources) {
        const QString name = QString::fromLatin1(key);
        if (F::present(*map, name))
            return F::text(*map, name);
    }
    return std::nullopt;
}

} // namespace

WorkspacePlanInfo WorkspacePlanInfo::fromJson(const QJsonObject &json, const QString &baseTierTitle)
{
    // A missing plan or subscription becomes an empty map in which no key is found. Missing usage
    // falls back on the whole answer, so flat usage figures are read as well.
    const QJsonObject P = mapOr(json, "plan", {});
    const QJsonObject S = mapOr(json, "subscription", {});
    const QJsonObject U = mapOr(json, "usage", json);
    const QJsonObject &T = json;

    WorkspacePlanInfo i;
    i.planCode =
        firstText({{&P, "code"}, {&P, "plan_code"}, {&T, "plan_code"}}).value_or(i.planCode);
    const QString name =
        firstText({{&P, "name"}, {&P, "title"}, {&T, "plan_name"}}).value_or(QString()).trimmed();
    // These generic names give way to the caller's title for the base tier. The comparison is
    // case-sensitive, so "Base" is kept as a name of its own.
    const bool generic = name == QStringLiteral("پایه") || name == QLatin1String("base") ||
                         name == QLatin1String("Base Plan");
    i.planName = !name.isEmpty() && !generic ? name : baseTierTitle;
    // The price is kept as text, whichever kind was sent. With neither key present the field keeps
    // its initial value.
    if (F::present(P, QStringLiteral("monthly_price")))
        i.monthlyPrice = *F::anyAsText(P, QStringLiteral("monthly_price"));
    else if (F::present(P, QStringLiteral("price")))
        i.monthlyPrice = *F::anyAsText(P, QStringLiteral("price"));
    i.status = firstText({{&S, "status"}, {&T, "status"}}).value_or(i.status);

    i.trialEndsAt = dateOf({&S, &U, &T}, "trial_ends_at");
    i.currentPeriodEnd = dateOf({&S, &T}, "current_period_end");
    i.periodStart = dateOf({&U, &S, &T}, "period_start");
    // Having a trial end date is enough, even one in the past; the flag matters only without a
    // date.
    i.isTrial =
        i.trialEndsAt.has_value() || F::boolean(T, QStringLiteral("is_trial")).value_or(false);
    i.cancelAtPeriodEnd = F::boolean(S, QStringLiteral("cancel_at_period_end")).value_or(false);

    i.projectCount = F::firstOf(U, {"project_count", "used_projects"}, F::wholeNumber).value_or(0);
    // maxProjects stays unset when no limit was sent, while projectLimit then becomes 5. The
    // member fields work the same way with 3.
    i.maxProjects = F::firstOf(U, {"max_projects", "total_projects"}, F::wholeNumber);
    i.projectLimit = i.maxProjects.value_or(5);
    i.memberCount = F::firstOf(U, {"member_count", "used_members"}, F::wholeNumber).value_or(1);
    i.maxMembers = F::firstOf(U, {"max_users", "max_members", "total_members"}, F::wholeNumber);
    i.memberLimit = i.maxMembers.value_or(3);

    i.storageMb = F::realNumber(U, QStringLiteral("storage_mb")).value_or(0);
    i.maxStorageMb = F::realNumber(U, QStringLiteral("max_storage_mb"));
    i.storagePercent = F::realNumber(U, QStringLiteral("storage_pct"));
    // Megabytes win when above zero: 2048 gives 2 GB. Zero or missing megabytes fall back on the
    // gigabyte keys.
    i.usedStorageGb =
        i.storageMb > 0
            ? i.storageMb / 1024
            : F::firstOf(U, {"used_storage_gb", "storage_used_gb"}, F::realNumber).value_or(0);
    // Here presence decides, not size: a maximum of 0 MB gives 0 GB, and only a missing one leads
    // to the gigabyte keys and then to 5.
    i.totalStorageGb =
        i.maxStorageMb
            ? *i.maxStorageMb / 1024
            : F::firstOf(U, {"total_storage_gb", "storage_quota_gb"}, F::realNumber).value_or(5);

    i.tokenUsage =
        F::firstOf(U, {"token_usage", "used_tokens", "used_ai_tokens"}, F::wholeNumber).value_or(0);
    i.maxTokens = F::firstOf(U, {"token_limit", "total_tokens", "total_ai_tokens"}, F::wholeNumber);
    // A tokenLimit of 0 can mean a limit of zero or none sent; only maxTokens tells them apart.
    i.tokenLimit = i.maxTokens.value_or(0);
    i.tokenPercent = F::realNumber(U, QStringLiteral("token_pct"));
    i.dailyTokenUsage = F::wholeNumber(U, QStringLiteral("daily_token_usage")).value_or(0);
    i.dailyTokenGrant = F::wholeNumber(U, QStringLiteral("daily_token_grant")).value_or(0);
    // Percentages are taken as sent and stay unset otherwise; they are not worked out from usage
    // and limit.
    i.dailyTokenPercent = F::realNumber(U, QStringLiteral("daily_token_pct"));
    return i;
}

} // namespace vesk
