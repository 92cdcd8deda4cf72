/*
 * Turns a workspace's plan counters into bar fills and short texts, holding no state: each result
 * depends on the arguments alone. Fractions take the plan's ready-made percentage where it carries
 * one and otherwise divide use by limit, with the result kept between 0 and 1. Limit texts share
 * one order of choice: a set limit, then the unlimited text for a paid workspace, then the base
 * plan's number.
 */
#include "plan_usage.h"

#include <algorithm>

namespace vesk {

namespace {

double clamped(double fraction)
{
    return std::clamp(fraction, 0.0, 1.0);
}

double share(qint64 used, qint64 limit)
{
    // The casts come before the division, since 7450 / 10000 in whole numbers would be 0 instead
    // of 0.745. A zero or negative limit gives an empty bar, not a division by zero.
    return limit > 0 ? clamped(double(used) / double(limit)) : 0.0;
}

QString limitText(std::optional<qint64> limit, bool paid, const QString &unlimited,
                  const QString &baseLimit)
{
    // A limit of 0 is still a limit and reads as "0"; paid matters only when none is set.
    if (limit)
        return QString::number(*limit);
    return paid ? unlimited : baseLimit;
}

} // namespace

double PlanUsage::tokensFraction(const WorkspacePlanInfo &plan)
{
    // The percentage wins over the counters even when they disagree: 74.5 gives 0.745, and 120
    // stops at 1.
    if (plan.tokenPercent)
        return clamped(*plan.tokenPercent / 100.0);
    if (!plan.maxTokens || *plan.maxTokens < 1)
        return 0.0;
    return share(plan.tokenUsage, *plan.maxTokens);
}

QString PlanUsage::tokensLimitLabel(const WorkspacePlanInfo &plan, bool paid,
                                    const QString &unlimited)
{
    return limitText(plan.maxTokens, paid, unlimited, QStringLiteral("0"));
}

double PlanUsage::dailyTokensFraction(const WorkspacePlanInfo &plan)
{
    if (plan.dailyTokenPercent)
        return clamped(*plan.dailyTokenPercent / 100.0);
    return share(plan.dailyTokenUsage, plan.dailyTokenGrant);
}

QString PlanUsage::dailyTokensLimitLabel(const WorkspacePlanInfo &plan, bool paid,
                                         const QString &unlimited)
{
    if (plan.dailyTokenGrant > 0)
        return QString::number(plan.dailyTokenGrant);
    return paid ? unlimited : QStringLiteral("0");
}

double PlanUsage::seatsFraction(const WorkspacePlanInfo &plan)
{
    return share(plan.memberCount, plan.maxMembers.value_or(3));
}

QString PlanUsage::seatsLimitLabel(const WorkspacePlanInfo &plan, bool paid,
                                   const QString &unlimited)
{
    return limitText(plan.maxMembers, paid, unlimited, QStringLiteral("3"));
}

double PlanUsage::projectsFraction(const WorkspacePlanInfo &plan)
{
    return share(plan.projectCount, plan.maxProjects.value_or(5));
}

QString PlanUsage::projectsLimitLabel(const WorkspacePlanInfo &plan, bool paid,
                                      const QString &unlimited)
{
    return limitText(plan.maxProjects, paid, unlimited, QStringLiteral("5"));
}

double PlanUsage::storageFraction(const WorkspacePlanInfo &plan)
{
    if (plan.storagePercent)
        return clamped(*plan.storagePercent / 100.0);
    if (!plan.maxStorageMb || *plan.maxStorageMb <= 0)
        return 0.0;
    return clamped(plan.storageMb / *plan.maxStorageMb);
}

QString PlanUsage::storageUsedLabel(const WorkspacePlanInfo &plan)
{
    // 1024 MB already switches to GB and reads "1.0 GB", while 512 reads "512.0 MB".
    if (plan.storageMb >= 1024)
        return QString::number(plan.storageMb / 1024, 'f', 1) + QStringLiteral(" GB");
    return QString::number(plan.storageMb, 'f', 1) + QStringLiteral(" MB");
}

QString PlanUsage::storageLimitLabel(const WorkspacePlanInfo &plan, bool paid,
                                     const QString &unlimited)
{
    if (!plan.maxStorageMb)
        return paid ? unlimited : QStringLiteral("5.0 GB");
    if (*plan.maxStorageMb >= 1024)
        return QString::number(*plan.maxStorageMb / 1024, 'f', 1) + QStringLiteral(" GB");
    return QString::number(*plan.maxStorageMb, 'f', 0) + QStringLiteral(" MB");
}

std::optional<qint64> PlanUsage::daysLeft(const WorkspacePlanInfo &plan, const QDateTime &now)
{
    if (!plan.currentPeriodEnd)
        return std::nullopt;
    constexpr qint64 kDayMs = 24 * 60 * 60 * 1000;
    // 36 hours left divide to 1 day; once the end has passed, the quotient is zero or negative and
    // the result stays at 0.
    return std::max<qint64>(0, now.msecsTo(*plan.currentPeriodEnd) / kDayMs);
}

double PlanUsage::periodElapsedFraction(const WorkspacePlanInfo &plan, const QDateTime &now)
{
    if (!plan.periodStart || !plan.currentPeriodEnd)
        return 0.0;
    const qint64 period = plan.periodStart->secsTo(*plan.currentPeriodEnd);
    // An end at or before the start would divide by zero or turn the sign around.
    if (period <= 0)
        return 0.0;
    // 12 days into a 30-day period give 0.4; a clock before the start gives 0, one after the end
    // gives 1.
    return clamped(double(plan.periodStart->secsTo(now)) / double(period));
}

QString PlanUsage::percentText(std::optional<double> percent)
{
    if (!percent)
        return {};
    // Not clamped, so 120 reads "120%" while its bar stops at full.
    return QString::number(*percent, 'f', 0) + QLatin1Char('%');
}

} // namespace vesk
