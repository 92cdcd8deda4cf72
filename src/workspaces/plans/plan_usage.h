#pragma once

#include "workspaces/data/workspace_plan_info.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace vesk {

// What the plans tab derives from a workspace's plan info: how full each limit is (always
// between 0 and 1), the limit texts, the storage texts, the days left and how much of the
// period has passed. "paid" is the workspace's own flag; a missing limit of a paid workspace
// reads as the unlimited text, of a base one as the base plan's limit. Whole numbers are plain
// Latin digits without grouping; the view's language turns the digits.
struct PlanUsage
{
    // Above this a bar and its badge warn; exactly this much does not yet.
    static constexpr double kWarningFraction = 0.85;

    static double tokensFraction(const WorkspacePlanInfo &plan);
    static QString tokensLimitLabel(const WorkspacePlanInfo &plan, bool paid,
                                    const QString &unlimited);
    static double dailyTokensFraction(const WorkspacePlanInfo &plan);
    static QString dailyTokensLimitLabel(const WorkspacePlanInfo &plan, bool paid,
                                         const QString &unlimited);
    static double seatsFraction(const WorkspacePlanInfo &plan);
    static QString seatsLimitLabel(const WorkspacePlanInfo &plan, bool paid,
                                   const QString &unlimited);
    static double projectsFraction(const WorkspacePlanInfo &plan);
    static QString projectsLimitLabel(const WorkspacePlanInfo &plan, bool paid,
                                      const QString &unlimited);
    static double storageFraction(const WorkspacePlanInfo &plan);
    static QString storageUsedLabel(const WorkspacePlanInfo &plan);
    static QString storageLimitLabel(const WorkspacePlanInfo &plan, bool paid,
                                     const QString &unlimited);
    // Whole days until the period ends (a part of a day does not count), never below 0; none
    // without a period end.
    static std::optional<qint64> daysLeft(const WorkspacePlanInfo &plan, const QDateTime &now);
    static double periodElapsedFraction(const WorkspacePlanInfo &plan, const QDateTime &now);

    static bool isWarning(double fraction) { return fraction > kWarningFraction; }
    // A percentage with no decimals and "%"; empty without one.
    static QString percentText(std::optional<double> percent);
};

} // namespace vesk
