// What the plans tab derives from a plan's usage: fractions and their warning tone, limit and
// storage texts, days left and the period's elapsed share.

#include "workspaces/plans/plan_usage.h"

#include <gtest/gtest.h>

using namespace vesk;

namespace {

// The caller supplies the word for a missing limit, and the label functions return it as it is.
const QString kUnlimited = QStringLiteral("unlimited");

TEST(PlanUsageTest, TheWarningToneStartsAboveEightyFivePercent)
{
    // With a limit of 100 the counts read as percentages: 85 gives 0.85, which is not yet a
    // warning, and 86 gives 0.86, which is. 250 would be 2.5 and is held at 1.0, and a percentage
    // of -5 is held at 0.
    struct Case
    {
        qint64 used;
        std::optional<double> percent;
        double fraction;
        bool warning;
    } cases[] = {
        {85, std::nullopt, 0.85, false},
        {86, std::nullopt, 0.86, true},
        // The server's percentage wins over the counts.
        {10, 86.0, 0.86, true},
        {10, 85.0, 0.85, false},
        // Over the limit is a full bar, not more.
        {250, std::nullopt, 1.0, true},
        {0, -5.0, 0.0, false},
    };
    for (const Case &c : cases) {
        WorkspacePlanInfo plan;
        plan.tokenUsage = c.used;
        plan.maxTokens = 100;
        plan.tokenPercent = c.percent;
        EXPECT_DOUBLE_EQ(PlanUsage::tokensFraction(plan), c.fraction) << c.used;
        EXPECT_EQ(PlanUsage::isWarning(PlanUsage::tokensFraction(plan)), c.warning) << c.used;
    }
    // Without a limit there is nothing to measure 500 tokens against, so the bar stays empty.
    WorkspacePlanInfo noLimit;
    noLimit.tokenUsage = 500;
    EXPECT_EQ(PlanUsage::tokensFraction(noLimit), 0.0);
}

TEST(PlanUsageTest, MissingLimitsReadAsUnlimitedWhenPaidAndAsTheBasePlansOtherwise)
{
    WorkspacePlanInfo plan;
    plan.memberCount = 2;
    plan.projectCount = 4;
    plan.dailyTokenUsage = 30;
    EXPECT_EQ(PlanUsage::seatsLimitLabel(plan, true, kUnlimited), kUnlimited);
    EXPECT_EQ(PlanUsage::seatsLimitLabel(plan, false, kUnlimited), "3");
    // The fraction is not told whether the plan is paid, so a missing limit counts as the base
    // plan's 3 seats: 2 of 3. Projects work the same way with 5: 4 of 5 is 0.8.
    EXPECT_DOUBLE_EQ(PlanUsage::seatsFraction(plan), 2.0 / 3.0);
    EXPECT_EQ(PlanUsage::projectsLimitLabel(plan, false, kUnlimited), "5");
    EXPECT_DOUBLE_EQ(PlanUsage::projectsFraction(plan), 0.8);
    EXPECT_EQ(PlanUsage::tokensLimitLabel(plan, false, kUnlimited), "0");
    // A daily grant of 0 on the base plan: "0" and an empty bar.
    EXPECT_EQ(PlanUsage::dailyTokensLimitLabel(plan, false, kUnlimited), "0");
    EXPECT_EQ(PlanUsage::dailyTokensLimitLabel(plan, true, kUnlimited), kUnlimited);
    EXPECT_EQ(PlanUsage::dailyTokensFraction(plan), 0.0);
    plan.maxMembers = 10;
    plan.dailyTokenGrant = 20000;
    // A limit that is set is shown as it is, even on a paid plan.
    EXPECT_EQ(PlanUsage::seatsLimitLabel(plan, true, kUnlimited), "10");
    EXPECT_EQ(PlanUsage::dailyTokensLimitLabel(plan, true, kUnlimited), "20000");
    // A limit of 0 is no limit to divide by.
    plan.maxMembers = 0;
    EXPECT_EQ(PlanUsage::seatsFraction(plan), 0.0);
}

TEST(PlanUsageTest, StorageTextsSwitchToGigabytesAt1024Megabytes)
{
    // The unit is chosen before rounding: 1023.96 is below 1024, so it stays in megabytes and
    // reads "1024.0 MB". Limits in megabytes have no decimals. A missing limit reads as 5.0 GB on
    // the base plan, and as unlimited with an empty bar on a paid one.
    struct Case
    {
        double used;
        std::optional<double> limit;
        bool paid;
        const char *usedText;
        const char *limitText;
        double fraction;
    } cases[] = {
        {512, 1024, false, "512.0 MB", "1.0 GB", 0.5},
        {1023.96, 1000, false, "1024.0 MB", "1000 MB", 1.0},
        {2048, 10240, true, "2.0 GB", "10.0 GB", 0.2},
        {0, std::nullopt, false, "0.0 MB", "5.0 GB", 0.0},
        {300, std::nullopt, true, "300.0 MB", "unlimited", 0.0},
    };
    for (const Case &c : cases) {
        WorkspacePlanInfo plan;
        plan.storageMb = c.used;
        plan.maxStorageMb = c.limit;
        EXPECT_EQ(PlanUsage::storageUsedLabel(plan), c.usedText);
        EXPECT_EQ(PlanUsage::storageLimitLabel(plan, c.paid, kUnlimited), c.limitText);
        EXPECT_DOUBLE_EQ(PlanUsage::storageFraction(plan), c.fraction);
    }
}

TEST(PlanUsageTest, DaysLeftCountWholeDaysAndThePeriodItsElapsedShare)
{
    const QDateTime now(QDate(2024, 5, 10), QTime(12, 0), Qt::UTC);
    WorkspacePlanInfo plan;
    // Without an end date there is no count at all, which differs from 0 days left.
    EXPECT_EQ(PlanUsage::daysLeft(plan, now), std::nullopt);
    // Part days are dropped: 3 days and 23 hours count as 3, and one hour as 0. An end already
    // past gives 0, not a negative count.
    struct Case
    {
        qint64 secondsAhead;
        qint64 days;
    } cases[] = {
        {3 * 86400 + 23 * 3600, 3},
        {4 * 86400, 4},
        {3600, 0},
        {-5 * 86400, 0},
    };
    for (const Case &c : cases) {
        plan.currentPeriodEnd = now.addSecs(c.secondsAhead);
        EXPECT_EQ(PlanUsage::daysLeft(plan, now), c.days) << c.secondsAhead;
    }

    plan.currentPeriodEnd = now.addDays(20);
    // The end alone does not tell how long the period is, so the share is 0 until a start is
    // known.
    EXPECT_EQ(PlanUsage::periodElapsedFraction(plan, now), 0.0);
    plan.periodStart = now.addDays(-10);
    // Ten days have passed and twenty remain, so 10 of 30.
    EXPECT_DOUBLE_EQ(PlanUsage::periodElapsedFraction(plan, now), 1.0 / 3.0);
    // A period that starts when it ends has no length to divide by, and the share is 0.
    plan.periodStart = plan.currentPeriodEnd;
    EXPECT_EQ(PlanUsage::periodElapsedFraction(plan, now), 0.0);
    // Rounded to the nearest whole percent; without a percentage the text is empty rather than
    // "0%".
    EXPECT_EQ(PlanUsage::percentText(74.6), "75%");
    EXPECT_EQ(PlanUsage::percentText(std::nullopt), "");
}

} // namespace
