#pragma once

#include "workspaces/data/billing_plan.h"

#include <QList>
#include <QString>

#include <optional>

namespace vesk {

struct WorkspaceScreenServices;

// Prices of the plan catalogue in whole toman. A year costs twelve months less 20 %.
struct PlanPricing
{
    // What the pro tier costs when the catalogue has no pro entry.
    static constexpr qint64 kFallbackProMonthly = 299000;
    static constexpr qint64 kFallbackProYearly = 2784000;

    // The monthly price without its fraction.
    static qint64 monthlyPrice(const BillingPlan &plan);
    // The unrounded monthly price × 12 × 0.8, rounded to the nearest whole toman.
    static qint64 yearlyPrice(const BillingPlan &plan);
    // What subscribing to the pro tier for the cycle costs, with or without its entry.
    static qint64 proPrice(const std::optional<BillingPlan> &entry, bool yearly);
    // The card's price: the base tier's free text for a free entry, else the grouped amount
    // per month or per year in the language's digits.
    static QString priceLabel(const BillingPlan &plan, bool yearly,
                              const WorkspaceScreenServices &services);

    // The first entry of each tier, or none.
    static std::optional<BillingPlan> baseEntry(const QList<BillingPlan> &plans);
    static std::optional<BillingPlan> proEntry(const QList<BillingPlan> &plans);
    static std::optional<BillingPlan> enterpriseEntry(const QList<BillingPlan> &plans);
};

} // namespace vesk
