/*
 * Checks how the wallet, billing, connection and plan records are built from JSON answers, with
 * the emphasis on odd or missing values. Each test turns a literal into an object through the json
 * helper, hands it to a record's fromJson and compares the resulting fields. Two policies are
 * pinned side by side: numbers that cannot be read fall back to a default, while certain texts,
 * flags and nested objects of the wrong kind throw JsonTypeError. The tests share no state, so
 * they can run in any order.
 */
#include "workspaces/data/billing_plan.h"
#include "workspaces/data/ledgora_connection.h"
#include "workspaces/data/wallet_balance.h"
#include "workspaces/data/wallet_charge.h"
#include "workspaces/data/wallet_transaction.h"
#include "workspaces/data/workspace_plan_info.h"

#include "core/records/json_fields.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace vesk;

namespace {

QJsonObject json(const char *text)
{
    // Text that does not parse yields an empty object here, not an error, so a typo in a literal
    // would quietly test the defaults.
    return QJsonDocument::fromJson(text).object();
}

// Money and counters take any kind and never fail; out-of-range numbers and texts are not
// numbers at all rather than wrapped-around ones.
TEST(WalletRecordsTest, WholeNumbersFromAnyKindWithOverflowChecks)
{
    // Fractions are cut toward zero, so -20.7 gives -20 and not -21. Text must be a plain whole
    // number, which is why "1.5e3" gives 0. The largest qint64 is given as text because it must
    // survive exactly: a double would round it up to 9223372036854775808, the first value out of
    // range.
    struct Case
    {
        const char *json;
        qint64 amount;
    } cases[] = {
        {R"({"amount": 150000.9})", 150000},
        {R"({"amount": -20.7})", -20},
        {R"({"amount": "150000"})", 150000},
        {R"({"amount": " 42 "})", 42},
        {R"({"amount": "1.5e3"})", 0},
        {R"({"amount": "9223372036854775807"})", 9223372036854775807LL},
        {R"({"amount": "9223372036854775808"})", 0},
        {R"({"amount": 1e300})", 0},
        {R"({"amount": 9223372036854775808})", 0},
        {R"({"amount": true})", 0},
        {R"({"amount": null})", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WalletTransaction::fromJson(json(c.json)).amount, c.amount) << c.json;

    // A numeric id or kind becomes text, and an entry without a direction counts as a credit.
    const WalletTransaction bare = WalletTransaction::fromJson(json(R"({"id": 12, "kind": 3})"));
    EXPECT_EQ(bare.id, "12");
    EXPECT_EQ(bare.kind, "3");
    EXPECT_TRUE(bare.isCredit());
    EXPECT_TRUE(WalletTransaction::fromJson(json(R"({"direction": "Credit"})")).isCredit());
    EXPECT_FALSE(WalletTransaction::fromJson(json(R"({"direction": "debit"})")).isCredit());
}

TEST(WalletRecordsTest, ChargesBalancesAndConnections)
{
    // The nested charge is read in place of the outer object. The outer "paid" is therefore
    // ignored, and the inner charge, having no status, stays "pending".
    const WalletCharge inner = WalletCharge::fromJson(
        json(R"({"charge": {"id": 9, "payment_url": "https://pay/x"}, "status": "paid"})"));
    EXPECT_EQ(inner.id, "9");
    EXPECT_EQ(inner.status, "pending");
    EXPECT_EQ(inner.paymentUrl, "https://pay/x");
    EXPECT_TRUE(WalletCharge::fromJson(json(R"({"status": "CANCELLED"})")).isFailed());
    EXPECT_TRUE(WalletCharge::fromJson(json(R"({"status": "Paid"})")).isPaid());
    // A numeric id is accepted above, but a numeric factorId or paymentUrl throws, as does a
    // charge that is not an object.
    for (const char *text : {R"({"charge": []})", R"({"factorId": 5})", R"({"paymentUrl": 1})"})
        EXPECT_THROW(WalletCharge::fromJson(json(text)), JsonTypeError) << text;

    // A balance may be a number, text or an object wrapping an amount. When both keys are present,
    // amount wins over wallet_balance, so 5 is kept and 7 ignored.
    struct Case
    {
        const char *json;
        qint64 balance;
    } balances[] = {
        {R"({"balance": {"amount": 20}})", 20},
        {R"({"balance": "20"})", 20},
        {R"({"amount": 5, "wallet_balance": 7})", 5},
        {R"({"currency": "IRT"})", 0},
    };
    for (const Case &c : balances)
        EXPECT_EQ(WalletBalance::fromJson(json(c.json)).balance, c.balance) << c.json;
    EXPECT_THROW(WalletBalance::fromJson(json(R"({"currency": 1})")), JsonTypeError);

    // Unlike the charge status, the connection status is case-sensitive here. A textual "true"
    // neither counts as a connected flag nor throws.
    struct Connection
    {
        const char *json;
        bool connected;
    } connections[] = {
        {R"({"status": "Connected"})", false},
        {R"({"status": "active"})", true},
        {R"({"connection": {"connected": true}})", true},
        {R"({"is_active": "true"})", false},
    };
    for (const Connection &c : connections)
        EXPECT_EQ(LedgoraConnection::fromJson(json(c.json)).isConnected, c.connected) << c.json;
    EXPECT_THROW(LedgoraConnection::fromJson(json(R"({"base_url": 2})")), JsonTypeError);
}

TEST(WalletRecordsTest, PlanInfoReadsThreeMapsWithTheirFallbacks)
{
    // The caller supplies the title of the base plan, which is used when the answer names no plan.
    const QString base = QStringLiteral("BASE_TITLE");
    const auto plan = [&](const char *text) {
        return WorkspacePlanInfo::fromJson(json(text), base);
    };

    const WorkspacePlanInfo empty = plan("{}");
    EXPECT_EQ(empty.planCode, "base");
    EXPECT_EQ(empty.planName, base);
    EXPECT_EQ(empty.projectLimit, 5);
    EXPECT_EQ(empty.memberCount, 1);
    EXPECT_EQ(empty.memberLimit, 3);
    EXPECT_EQ(empty.totalStorageGb, 5);

    // Megabytes are divided by 1024: 2048 gives 2 and 10240 gives 10. Usage without a maximum
    // leaves the total at its default of 5.
    EXPECT_DOUBLE_EQ(plan(R"({"usage": {"storage_mb": 2048}})").usedStorageGb, 2);
    EXPECT_DOUBLE_EQ(plan(R"({"usage": {"storage_mb": 2048}})").totalStorageGb, 5);
    EXPECT_DOUBLE_EQ(plan(R"({"usage": {"max_storage_mb": 10240}})").totalStorageGb, 10);
    // Without a "usage" map the answer's own top level carries the counters.
    EXPECT_EQ(plan(R"({"project_count": 4, "max_projects": "12"})").projectLimit, 12);

    // Exactly "Base Plan" is swapped for the caller's title, while "Base" is kept as it came.
    // Other names are trimmed.
    EXPECT_EQ(plan(R"({"plan": {"name": "Base Plan"}})").planName, base);
    EXPECT_EQ(plan(R"({"plan": {"name": " Team "}})").planName, "Team");
    EXPECT_EQ(plan(R"({"plan": {"name": "Base"}})").planName, "Base");
    EXPECT_EQ(plan(R"({"plan": {"price": 299000}})").monthlyPrice, "299000");

    // A trial end date outweighs an explicit false in is_trial.
    const WorkspacePlanInfo trial =
        plan(R"({"is_trial": false, "subscription": {"trial_ends_at": "2030-01-01T00:00:00Z"}})");
    EXPECT_TRUE(trial.isTrial);
    // The first map holding the key decides, even when its value is not a date.
    EXPECT_EQ(plan(R"({"subscription": {"trial_ends_at": 5}, "trial_ends_at": "2030-01-01"})")
                  .trialEndsAt,
              std::nullopt);

    // An unreadable maximum leaves maxMembers unset, so callers can tell it from a real number,
    // while memberLimit still falls back to 3.
    const WorkspacePlanInfo wrong = plan(R"({"usage": {"max_users": "many", "member_count": []}})");
    EXPECT_EQ(wrong.maxMembers, std::nullopt);
    EXPECT_EQ(wrong.memberLimit, 3);
    EXPECT_EQ(wrong.memberCount, 1);
    EXPECT_THROW(plan(R"({"plan": {"code": 5}})"), JsonTypeError);
    EXPECT_THROW(plan(R"({"is_trial": "yes"})"), JsonTypeError);
}

TEST(WalletRecordsTest, CatalogueEntriesAndTheirTiers)
{
    // The code is lowercased, a numeric feature becomes text and a blank one is dropped.
    const BillingPlan pro = BillingPlan::fromJson(
        json(R"({"code": "PRO_MONTHLY", "monthly_price": "299000", "features": [5, "  ", "AI"]})"));
    EXPECT_EQ(pro.code, "pro_monthly");
    EXPECT_DOUBLE_EQ(pro.monthlyPrice, 299000);
    EXPECT_EQ(pro.features, QStringList({"5", "AI"}));
    // Prices are written as text with two decimals, and fromJson must read that form back to an
    // equal plan.
    EXPECT_EQ(pro.toJson().value("monthly_price"), "299000.00");
    EXPECT_EQ(BillingPlan::fromJson(pro.toJson()), pro);

    // Exactly one tier holds in each row. A zero price makes "starter" free, plan_type makes
    // "team" enterprise despite its code, and "growth" counts as pro although its code does not
    // say so.
    struct Case
    {
        const char *json;
        bool free;
        bool proTier;
        bool enterprise;
    } cases[] = {
        // Every entry reads as "standard" unless it says otherwise: a free entry must not be
        // offered as the pro tier.
        {R"({"code": "free"})", true, false, false},
        {R"({"code": "starter", "monthly_price": 0})", true, false, false},
        {R"({"code": "enterprise", "monthly_price": 990000})", false, false, true},
        {R"({"code": "team", "plan_type": "Enterprise", "monthly_price": 5})", false, false, true},
        {R"({"code": "pro", "monthly_price": 299000})", false, true, false},
        {R"({"code": "growth", "monthly_price": 199000})", false, true, false},
    };
    for (const Case &c : cases) {
        // Names the entry in a failure of any of the three checks below.
        SCOPED_TRACE(c.json);
        const BillingPlan entry = BillingPlan::fromJson(json(c.json));
        EXPECT_EQ(entry.isFree(), c.free);
        EXPECT_EQ(entry.isPro(), c.proTier);
        EXPECT_EQ(entry.isEnterprise(), c.enterprise);
    }
    // The flag must be a real boolean; 1 is not taken as true.
    EXPECT_THROW(BillingPlan::fromJson(json(R"({"multi_user_enabled": 1})")), JsonTypeError);
}

} // namespace
