// The plans tab and subscribing against the stand-in: price labels by billing cycle, the tier
// cards of a base and a paid workspace, and every way a subscription goes: not the owner, the
// enterprise notice, the base plan at once, and the pro plan after a balance check and the
// user's confirmation (with and without a catalogue entry, and with an unreadable balance), and
// the window closing while the plan is read again after a change.

#include "../screens_fixture.h"

#include "core/locale/bidi_text.h"
#include "core/locale/persian_digits.h"
#include "support/scribbled.h"
#include "workspaces/management/workspace_management_controller.h"
#include "workspaces/plans/plan_pricing.h"
#include "workspaces/wallet/toman_amount.h"

#include <QSignalSpy>

#include <limits>

using namespace vesk;
using namespace vesk::test;

namespace {

using Tab = WorkspaceManagementController::Tab;
using Plans = WorkspacePlansController;

class PlansTest : public ScreensTest
{
protected:
    // The texts compared below are the Persian ones, with their arguments filled in.
    void SetUp() override
    {
        ScreensTest::SetUp();
        translations.initialize(QStringLiteral("fa"));
        // Both sides of the comparisons come from translate(), so without the Persian catalogue
        // they could agree on the same wrong text. A fatal failure here keeps the test body from
        // running at all.
        ASSERT_TRUE(translations.hasKey(QStringLiteral("workspace.wallet_tab.toman_amount")));
    }

    // services() returns a new value on each call, so the flag set here reaches only the window
    // that is given this copy.
    WorkspaceScreenServices billing()
    {
        WorkspaceScreenServices s = services();
        s.billingTabsAvailable = true;
        return s;
    }

    // Returns after the first load has ended, so later holds and failures meet the subscribe's
    // requests and not the opening ones. A reply meant for the opening itself must be scripted
    // before this call. A timeout is recorded as a failure, but the window is still returned.
    std::unique_ptr<WorkspaceManagementController> openPlans(const QString &workspaceId)
    {
        shell.setCurrent(serverWorkspace(workspaceId));
        auto dialog = std::make_unique<WorkspaceManagementController>(billing(), Tab::Plans);
        EXPECT_TRUE(waitFor([&] { return !dialog->plansLoading(); }));
        return dialog;
    }

    // Searches the log from its end by method alone, whatever the path, so a caller relies on the
    // subscribe being the latest POST. No match, or a body that is not a JSON object, gives an
    // empty object, and the plan code then reads as an empty string.
    QJsonObject lastBodyOf(const QString &method) const
    {
        const QList<dev::LoggedRequest> requests = server->requests();
        for (auto it = requests.crbegin(); it != requests.crend(); ++it)
            if (it->method == method)
                return QJsonDocument::fromJson(it->body).object();
        return {};
    }

    // Uses the current language, so the digits and grouping of the expected amount follow the same
    // rules as the label under test.
    QString shown(qint64 amount) const
    {
        return TomanAmount::shown(amount, translations.language());
    }

    int subscribeCalls(const QString &workspaceId) const
    {
        return server->callCount(
            QStringLiteral("businesses/%1/billing/subscribe/").arg(workspaceId));
    }

    // A slip in the JSON is not reported here: it parses to a null document, and the plan is then
    // built from an empty object.
    static BillingPlan entry(const char *json)
    {
        return BillingPlan::fromJson(QJsonDocument::fromJson(json).object());
    }
};

TEST_F(PlansTest, PricesFollowTheCycleAndAFreeEntryReadsAsFree)
{
    struct Case
    {
        const char *json;
        const char *monthlyKey;
        // A negative amount marks a label without a price argument; the free case uses -1 for both
        // cycles.
        qint64 monthly;
        const char *yearlyKey;
        // For the first case this is 299000 × 12 × 0.8 = 2870400. For 299000.6 it is 2870405.76,
        // rounded to 2870406; starting from the already cut month would give 2870400 again, so the
        // case tells the two orders apart.
        qint64 yearly;
    } cases[] = {
        {R"({"code": "pro", "monthly_price": 299000})", "workspace.plans_tab.price_per_month",
         299000, "workspace.plans_tab.price_per_year", 2870400},
        // The month drops its fraction; the year is the unrounded month × 12 × 0.8, rounded.
        {R"({"code": "pro", "monthly_price": "299000.6"})", "workspace.plans_tab.price_per_month",
         299000, "workspace.plans_tab.price_per_year", 2870406},
        // A price past the 64-bit range shows as the largest amount, not a cast's negative.
        {R"({"code": "pro", "monthly_price": 1e300})", "workspace.plans_tab.price_per_month",
         std::numeric_limits<qint64>::max(), "workspace.plans_tab.price_per_year",
         std::numeric_limits<qint64>::max()},
        // A free code is free whatever its price says.
        {R"({"code": "free", "monthly_price": 250000})", "workspace.plans_tab.base_tier_price", -1,
         "workspace.plans_tab.base_tier_price", -1},
    };
    for (const Case &c : cases) {
        const BillingPlan plan = entry(c.json);
        // Picks between the plain text and the text with a formatted amount, so one loop serves
        // free and priced entries alike.
        const auto expected = [&](const char *key, qint64 amount) {
            return amount < 0 ? translations.translate(QString::fromLatin1(key))
                              : translations.translate(QString::fromLatin1(key), {shown(amount)});
        };
        EXPECT_EQ(PlanPricing::priceLabel(plan, false, services()),
                  expected(c.monthlyKey, c.monthly))
            << c.json;
        EXPECT_EQ(PlanPricing::priceLabel(plan, true, services()), expected(c.yearlyKey, c.yearly))
            << c.json;
    }
    // Without a pro entry the yearly fallback is its own figure, not 299000 × 12 × 0.8.
    EXPECT_EQ(PlanPricing::proPrice(std::nullopt, true), 2784000);
    // The monthly fallback equals the catalogue's month, so only the yearly figure can show which
    // of the two sources a price came from.
    EXPECT_EQ(PlanPricing::proPrice(std::nullopt, false), 299000);
    // A standard entry with another code is the pro tier.
    const auto team = PlanPricing::proEntry(
        {entry(R"({"code": "free"})"), entry(R"({"code": "team", "monthly_price": 5})")});
    // Must be fatal, because the next line dereferences the optional.
    ASSERT_TRUE(team);
    EXPECT_EQ(team->code, "team");
}

// The plan info and the catalogue are left empty, so the cards can depend only on the plan text of
// the workspace itself.
TEST_F(PlansTest, TierCardsFollowWhetherTheWorkspaceIsPaid)
{
    Plans plans(services(), {});
    WorkspaceModel workspace = serverWorkspace(own());
    // The Latin name, the Persian name and an empty plan all have to count as the base tier.
    for (const char *basePlan : {"basic", "پایه", ""}) {
        workspace.plan = QString::fromUtf8(basePlan);
        plans.setData(workspace, std::nullopt, {});
        const QList<PlanTierCard> cards = plans.tierCardList();
        // The base tier is at index 0 and the pro tier at index 1; the other tests index the list
        // the same way.
        EXPECT_TRUE(cards[0].isCurrent);
        EXPECT_FALSE(cards[0].buttonEnabled);
        EXPECT_EQ(cards[0].buttonLabel,
                  translations.translate("workspace.plans_tab.current_active_button"));
        EXPECT_EQ(cards[1].buttonLabel,
                  translations.translate("workspace.plans_tab.upgrade_button"));
        EXPECT_TRUE(cards[1].buttonEnabled);
        EXPECT_EQ(plans.planTitle(), translations.translate("workspace.plans_tab.base_tier_title"));
    }
    workspace.plan = QStringLiteral("pro");
    // The same controller is given new data, so this also checks that nothing of the base state
    // stays behind in the cards.
    plans.setData(workspace, std::nullopt, {});
    QList<PlanTierCard> cards = plans.tierCardList();
    EXPECT_TRUE(cards[1].isCurrent);
    EXPECT_FALSE(cards[1].buttonEnabled);
    EXPECT_TRUE(cards[0].buttonEnabled);
    // No cycle has been chosen yet, so this also fixes yearly as the starting cycle. Without a
    // catalogue the price is a fixed text, not a computed amount.
    EXPECT_EQ(cards[1].price, translations.translate("workspace.plans_tab.pro_tier_price_yearly"));
    plans.setBillingCycle(Plans::Monthly);
    EXPECT_EQ(plans.tierCardList()[1].price,
              translations.translate("workspace.plans_tab.pro_tier_price_monthly"));
    // Without plan info the rows show the sample, without badges.
    const QList<PlanUsageRow> rows = plans.usageRowList();
    ASSERT_EQ(rows.size(), 6);
    EXPECT_DOUBLE_EQ(rows[0].fraction, 0.745);
    EXPECT_TRUE(rows[0].badgeText.isEmpty());
}

TEST_F(PlansTest, TheCurrentPlanCardReadsTheLoadedPlan)
{
    auto dialog = openPlans(own());
    EXPECT_EQ(dialog->currentTab(), Tab::Plans);
    Plans &plans = *dialog->plans();
    // Without plan info the tab falls back to sample rows, so the checks below would be judging
    // the wrong data.
    ASSERT_TRUE(dialog->planInfo());
    // isolatedText() is applied to the expected title too, since the comparison is exact and
    // includes the direction marks around it.
    EXPECT_EQ(plans.planTitle(), isolatedText(QStringLiteral("حرفه‌ای")));
    EXPECT_TRUE(plans.showsPeriodStrip());
    // Sets the clock by hand so the result does not depend on the day the test runs. The two dates
    // lie on either side of the point where the tone changes: 28 December warns, 20 December only
    // informs.
    plans.setNow(QDateTime(QDate(2029, 12, 28), QTime(12, 0), Qt::UTC));
    EXPECT_EQ(plans.daysLeftTone(), ColorRole::Warning);
    plans.setNow(QDateTime(QDate(2029, 12, 20), QTime(12, 0), Qt::UTC));
    EXPECT_EQ(plans.daysLeftTone(), ColorRole::Info);
    const QList<PlanUsageRow> rows = plans.usageRowList();
    // 512 MB of the pro plan's 10 GB.
    EXPECT_EQ(rows[4].valueText,
              localDigits(QStringLiteral("512.0 MB / 10.0 GB"), translations.language()));
    // With a catalogue loaded the card shows the computed yearly price, 299000 × 12 × 0.8, in
    // place of the fixed text used without one.
    EXPECT_EQ(plans.tierCardList()[1].price,
              translations.translate("workspace.plans_tab.price_per_year", {shown(2870400)}));
}

TEST_F(PlansTest, OnlyTheOwnerChangesThePlan)
{
    auto dialog = openPlans(memberOf());
    toasts.clear();
    // The tab's own request and the window's subscribe are tried one after the other. Each has to
    // refuse by itself, which is why the same toast is expected twice.
    dialog->plans()->requestTier(Plans::Pro);
    runTask(dialog->subscribeToTier(Plans::Base, Plans::Monthly));
    const QString refused = toast(ColorRole::Warning, "workspace.plans_tab.only_owner_can_upgrade");
    EXPECT_EQ(toasts, QStringList({refused, refused}));
    // The refusal has to come before any request, not as an answer from the server.
    EXPECT_EQ(subscribeCalls(memberOf()), 0);
}

TEST_F(PlansTest, EnterpriseOnlyAnswersWithTheSalesNotice)
{
    auto dialog = openPlans(own());
    toasts.clear();
    runTask(dialog->subscribeToTier(Plans::Enterprise, Plans::Yearly));
    // Comparing the whole list also proves that no second toast, such as a success message,
    // follows the notice.
    EXPECT_EQ(toasts,
              QStringList({toast(ColorRole::Info, "workspace.plans_tab.contact_sales_button")}));
    EXPECT_EQ(subscribeCalls(own()), 0);
}

TEST_F(PlansTest, TheBasePlanIsTakenAtOnceWithoutABalanceCheck)
{
    auto dialog = openPlans(own());
    QSignalSpy confirm(dialog.get(), &WorkspaceManagementController::subscriptionConfirmRequested);
    // Drops the calls made while the window opened, so the zero balance reads checked below speak
    // for the subscribe alone.
    server->resetCounters();
    toasts.clear();
    runTask(dialog->subscribeToTier(Plans::Base, Plans::Yearly));
    EXPECT_EQ(lastBodyOf("POST").value("plan_code").toString(), "free");
    // Looks at what the server stored, which shows the request was accepted and not merely sent.
    EXPECT_EQ(store().subscriptions.value(own()), "free");
    EXPECT_EQ(confirm.size(), 0);
    EXPECT_EQ(server->callCount(QStringLiteral("businesses/%1/ledgora/wallet/balance/").arg(own())),
              0);
    // The plan was read again and the shell got the workspace.
    EXPECT_EQ(dialog->planInfo()->planCode, "free");
    // The fake shell logs its calls as text, and the entry must carry both the id and the name of
    // the workspace.
    EXPECT_TRUE(
        shell.calls.contains(QStringLiteral("update %1 %2").arg(own(), shell.current->name)));
    EXPECT_EQ(toasts,
              QStringList({QString::number(ColorRole::Success) + QLatin1Char(' ') +
                           translations.translate(
                               "workspace.management.plan_updated_success",
                               {translations.translate("workspace.plans_tab.base_tier_title")})}));
}

TEST_F(PlansTest, ProChecksTheBalanceAndPaysOnlyAfterConfirmation)
{
    auto dialog = openPlans(own());
    QSignalSpy confirm(dialog.get(), &WorkspaceManagementController::subscriptionConfirmRequested);
    // Both outcomes are watched from the start, so each attempt can be shown to raise one signal
    // and not the other.
    QSignalSpy low(dialog.get(), &WorkspaceManagementController::insufficientBalance);

    // One toman short of the year: the top-up notice, nothing sent.
    store().balances[own()] = 2870399;
    runTask(dialog->subscribeToTier(Plans::Pro, Plans::Yearly));
    ASSERT_EQ(low.size(), 1);
    EXPECT_EQ(low.first().at(0).toString(), own());
    EXPECT_EQ(confirm.size(), 0);

    // Exactly the price passes.
    store().balances[own()] = 2870400;
    // The first attempt has already read 2870399 through this repository. Reading again after the
    // store changed makes sure the next attempt is judged by 2870400.
    runTask(repository->getWalletBalance(own(), true));
    // A new spy starts empty, so its first entry belongs to the second attempt.
    QSignalSpy asked(dialog.get(), &WorkspaceManagementController::subscriptionConfirmRequested);
    runTask(dialog->subscribeToTier(Plans::Pro, Plans::Yearly));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().at(0).toString(),
              translations.translate("workspace.management.subscription_confirm_title",
                                     {isolatedText(QStringLiteral("حرفه‌ای"))}));
    EXPECT_EQ(asked.first().at(1).toString(),
              translations.translate("workspace.management.subscription_confirm_message",
                                     {shown(2870400), shown(2870400)}));
    // Not confirmed: nothing is sent.
    runTask(dialog->confirmSubscription(false));
    // The count covers the whole test up to here: the attempt with too little money, the one that
    // was asked about and the refused confirmation.
    EXPECT_EQ(subscribeCalls(own()), 0);
    // Confirmed: the catalogue entry's code goes, and the plan is read again.
    runTask(dialog->subscribeToTier(Plans::Pro, Plans::Yearly));
    // Refusing dropped the pending subscription, so the tier had to be requested again above.
    // Clearing now leaves only the toast of the confirmed change.
    toasts.clear();
    runTask(dialog->confirmSubscription(true));
    EXPECT_EQ(subscribeCalls(own()), 1);
    EXPECT_EQ(lastBodyOf("POST").value("plan_code").toString(), "pro");
    EXPECT_EQ(
        toasts,
        QStringList({QString::number(ColorRole::Success) + QLatin1Char(' ') +
                     translations.translate("workspace.management.plan_updated_success",
                                            {isolatedText(QStringLiteral("حرفه‌ای"))})}));
    // A second answer has nothing left to confirm.
    runTask(dialog->confirmSubscription(true));
    // The first confirmation used up the pending subscription, so a repeated answer, as from a
    // double click, cannot pay twice.
    EXPECT_EQ(subscribeCalls(own()), 1);
}

TEST_F(PlansTest, ProWithoutACatalogueEntryUsesTheFallbackPriceAndTitle)
{
    // Scripted before the window opens, because the catalogue is read during that load. It lists
    // only a free entry, so no pro entry can be found.
    server->script("billing/plans/",
                   {200, R"({"plans": [{"code": "free", "plan_type": "free"}]})"});
    // Exactly the yearly fallback price and less than the catalogue's 2870400, so getting as far
    // as the question proves that the fallback was the price compared.
    store().balances[own()] = 2784000;
    auto dialog = openPlans(own());
    QSignalSpy asked(dialog.get(), &WorkspaceManagementController::subscriptionConfirmRequested);
    runTask(dialog->subscribeToTier(Plans::Pro, Plans::Yearly));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().at(0).toString(),
              translations.translate(
                  "workspace.management.subscription_confirm_title",
                  {isolatedText(translations.translate("workspace.management.pro_yearly_title"))}));
    runTask(dialog->confirmSubscription(true));
    // No entry supplies a code here, so "pro" has to come from the fallback as well.
    EXPECT_EQ(lastBodyOf("POST").value("plan_code").toString(), "pro");
}

TEST_F(PlansTest, AnUnreadableBalanceIsNotCalledInsufficient)
{
    auto dialog = openPlans(own());
    QSignalSpy low(dialog.get(), &WorkspaceManagementController::insufficientBalance);
    QSignalSpy asked(dialog.get(), &WorkspaceManagementController::subscriptionConfirmRequested);
    // Set after the window has opened, so the failure is kept for the balance read that the
    // subscribe makes.
    failNext(QStringLiteral("businesses/%1/ledgora/wallet/balance/").arg(own()), 500,
             R"({"error": "ledger down"})");
    toasts.clear();
    runTask(dialog->subscribeToTier(Plans::Pro, Plans::Monthly));
    // An unknown balance is neither too low nor sufficient: both signals stay silent and the flow
    // ends with the error toast, which carries the server's own text.
    EXPECT_EQ(low.size(), 0);
    EXPECT_EQ(asked.size(), 0);
    EXPECT_EQ(toasts, QStringList({QString::number(ColorRole::Error) + QLatin1Char(' ') +
                                   translations.translate("workspace.wallet_tab.load_error",
                                                          {QStringLiteral("ledger down")})}));
    EXPECT_EQ(subscribeCalls(own()), 0);
}

// The window closes (its dialog, then its shell) while the plan is read again after a change:
// the late answers reach neither, and nothing is shown.
TEST_F(PlansTest, APlanReadAgainAfterTheWindowClosedLeavesItsShellAlone)
{
    // This window gets a shell apart from the fixture's, so that it can be destroyed in the middle
    // of the test while the repository and the server live on.
    Scribbled<FakeWorkspaceShell> windowShell;
    windowShell->setCurrent(serverWorkspace(own()));
    // Built by hand because services() is tied to the fixture's shell. The toast callback captures
    // the fixture, which outlives the window, so a late toast would still be recorded and fail the
    // last check.
    WorkspaceScreenServices s{*windowShell, *repository, translations, *logger,
                              [this](const QString &text, int tone) {
                                  toasts.append(QString::number(tone) + QLatin1Char(' ') + text);
                              }};
    s.billingTabsAvailable = true;
    auto dialog = std::make_unique<WorkspaceManagementController>(s, Tab::Plans);
    ASSERT_TRUE(waitFor([&] { return !dialog->plansLoading(); }));
    toasts.clear();

    // Set only after the first load, which reads the plan too and would otherwise never finish.
    server->holds().hold(QStringLiteral("businesses/*/billing/my-plan/"));
    // Started but not awaited: the task runs until it first suspends, and its handle is kept so
    // that it can be finished after the window is gone.
    QCoro::Task<> running = dialog->subscribeToTier(Plans::Base, Plans::Yearly);
    // A held request means the change has been posted and the flow now waits for the second read,
    // the moment at which the window must close.
    ASSERT_TRUE(waitFor([&] { return !server->holds().heldRequests().isEmpty(); }));
    // The window goes first because its services refer to the shell.
    dialog.reset();
    windowShell.reset();
    // Holding stops before the release, so a further matching request would not be caught and
    // block the task below.
    server->holds().stopHolding();
    server->holds().releaseAll();
    // Runs the rest of the coroutine after both objects are destroyed; a use of either one would
    // happen here.
    runTask(std::move(running));

    // Closing the window does not undo the change: the server has it, and only its announcement is
    // left out.
    EXPECT_EQ(store().subscriptions.value(own()), "free");
    EXPECT_TRUE(toasts.isEmpty());
}

} // namespace
