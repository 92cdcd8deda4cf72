/*
 * Works out plan prices from catalogue entries and finds the entry of a tier. The functions are
 * static and keep no state; proPrice() and priceLabel() both build on monthlyPrice() and
 * yearlyPrice(), so a price to pay and a price on a card come from the same rounding.
 */
#include "plan_pricing.h"

#include "core/i18n/translation_service.h"
#include "core/records/json_fields.h"
#include "workspaces/wallet/toman_amount.h"
#include "workspaces/workspace_screen_services.h"

#include <cmath>

namespace vesk {

namespace {

// Returns a copy, so the result does not depend on the list's lifetime. With several matches the
// list's order decides.
template <typename Predicate>
std::optional<BillingPlan> firstOf(const QList<BillingPlan> &plans, Predicate matches)
{
    for (const BillingPlan &plan : plans)
        if (matches(plan))
            return plan;
    return std::nullopt;
}

} // namespace

// The price comes from the server: one past the 64-bit range is held at its end rather than
// cast, which would be undefined.
qint64 PlanPricing::monthlyPrice(const BillingPlan &plan)
{
    return JsonFields::saturatedInteger(plan.monthlyPrice);
}

qint64 PlanPricing::yearlyPrice(const BillingPlan &plan)
{
    // Rounds once, at the end: a monthly 10.5 gives 100.8 and so 101, while starting from the
    // whole 10 would give 96.
    return JsonFields::saturatedInteger(std::round(plan.monthlyPrice * 12 * 0.8));
}

qint64 PlanPricing::proPrice(const std::optional<BillingPlan> &entry, bool yearly)
{
    // Without an entry there is nothing to calculate from, so the fixed price for the chosen cycle
    // stands in.
    if (!entry)
        return yearly ? kFallbackProYearly : kFallbackProMonthly;
    return yearly ? yearlyPrice(*entry) : monthlyPrice(*entry);
}

QString PlanPricing::priceLabel(const BillingPlan &plan, bool yearly,
                                const WorkspaceScreenServices &services)
{
    // Tested before any amount is formatted, so a free plan shows its own text whichever cycle is
    // chosen.
    if (plan.isFree())
        return services.text("workspace.plans_tab.base_tier_price");
    const QString amount = TomanAmount::shown(yearly ? yearlyPrice(plan) : monthlyPrice(plan),
                                              services.translations.language());
    return services.text(yearly ? "workspace.plans_tab.price_per_year"
                                : "workspace.plans_tab.price_per_month",
                         {amount});
}

std::optional<BillingPlan> PlanPricing::baseEntry(const QList<BillingPlan> &plans)
{
    return firstOf(plans, [](const BillingPlan &p) { return p.isFree(); });
}

std::optional<BillingPlan> PlanPricing::proEntry(const QList<BillingPlan> &plans)
{
    return firstOf(plans, [](const BillingPlan &p) { return p.isPro(); });
}

std::optional<BillingPlan> PlanPricing::enterpriseEntry(const QList<BillingPlan> &plans)
{
    return firstOf(plans, [](const BillingPlan &p) { return p.isEnterprise(); });
}

} // namespace vesk
