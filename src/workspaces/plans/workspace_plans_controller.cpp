/*
 * Works out what the plans tab shows from the workspace, plan info and catalogue that setData()
 * last stored, plus the chosen billing cycle and the clock. Nothing derived is kept: the getters
 * compute their texts and lists when read, and the single changed() signal makes the views read
 * them again. PlanUsage supplies the fractions and limits, PlanPricing picks the catalogue entries
 * and their price labels. Choices flow the other way: setBillingCycle() switches the cycle the
 * prices are built for, and requestTier() hands tier and cycle to the callback given at
 * construction.
 */
#include "workspace_plans_controller.h"

#include "core/i18n/translation_service.h"
#include "core/locale/bidi_text.h"
#include "core/locale/date_formatting.h"
#include "core/locale/persian_digits.h"
#include "plan_pricing.h"
#include "plan_usage.h"
#include "ui_kit/theme/app_colors.h"

namespace vesk {

namespace {

// The warning follows from the fraction here, so a row cannot have a fill above 0.85 without it.
// This holds for the renewal row too: 26 of 30 days passed is about 0.867 and warns, 25 of 30 is
// about 0.833 and does not.
PlanUsageRow usageRow(QString label, QString value, double fraction, QString badge = {})
{
    PlanUsageRow row;
    row.label = std::move(label);
    row.valueText = std::move(value);
    row.fraction = fraction;
    row.badgeText = std::move(badge);
    row.warning = PlanUsage::isWarning(fraction);
    return row;
}

} // namespace

WorkspacePlansController::WorkspacePlansController(WorkspaceScreenServices services,
                                                   Subscribe onSubscribe, QObject *parent)
    : QObject(parent), services_(std::move(services)), onSubscribe_(std::move(onSubscribe))
{}

// Replaces all three together before the one signal, so no listener sees a new plan beside an old
// workspace. The chosen billing cycle stays as it was.
void WorkspacePlansController::setData(const WorkspaceModel &workspace,
                                       const std::optional<WorkspacePlanInfo> &plan,
                                       const QList<BillingPlan> &catalogue)
{
    workspace_ = workspace;
    plan_ = plan;
    catalogue_ = catalogue;
    Q_EMIT changed();
}

QString WorkspacePlansController::shown(const QString &text) const
{
    return localDigits(text, services_.translations.language());
}

QString WorkspacePlansController::dateText(const QDateTime &date) const
{
    AppDateFormat format;
    format.language = services_.translations.language();
    // Both the date and the reference day go over in local time; mixing time zones could put them
    // a day apart around midnight.
    return formatAppDate(date.toLocalTime(), format, now().toLocalTime().date());
}

// Known plan codes come first, since they have translated titles; then the plan's own name, and
// last the paid flag. A plan with an unknown code and no name therefore still gets a title, as
// does a workspace whose plan is not loaded.
QString WorkspacePlansController::planTitle() const
{
    if (plan_) {
        const QString code = plan_->planCode;
        if (code == QLatin1String("base"))
            return services_.text("workspace.plans_tab.base_tier_title");
        if (code == QLatin1String("pro_monthly") || code == QLatin1String("pro_yearly"))
            return services_.text("workspace.plans_tab.pro_tier_title");
        if (code == QLatin1String("enterprise"))
            return services_.text("workspace.plans_tab.enterprise_tier_title");
        // The server's own name for the plan, which also stands inside a sentence.
        if (!plan_->planName.isEmpty())
            return isolatedText(plan_->planName);
    }
    return services_.text(paid() ? "workspace.plans_tab.pro_tier_title"
                                 : "workspace.plans_tab.base_tier_title");
}

QString WorkspacePlansController::activePlanText() const
{
    return services_.text("workspace.plans_tab.active_plan_info", {planTitle()});
}

QString WorkspacePlansController::periodText() const
{
    if (!plan_)
        return {};
    QString period;
    // A start without an end is not enough for a range, so it leaves the period empty and the
    // label is dropped with it.
    if (plan_->periodStart && plan_->currentPeriodEnd)
        period =
            services_.text("workspace.plans_tab.period_range",
                           {dateText(*plan_->periodStart), dateText(*plan_->currentPeriodEnd)});
    else if (plan_->currentPeriodEnd)
        period = services_.text("workspace.plans_tab.renewal_date_label",
                                {dateText(*plan_->currentPeriodEnd)});
    if (period.isEmpty())
        return {};
    return services_.text("workspace.plans_tab.period_label") + QLatin1Char(' ') + period;
}

QString WorkspacePlansController::daysLeftText() const
{
    if (!plan_)
        return {};
    const auto days = PlanUsage::daysLeft(*plan_, now());
    // Here only a missing period end leaves the text empty; a period that is over still gives 0
    // days.
    if (!days)
        return {};
    return services_.text("workspace.plans_tab.days_left", {shown(QString::number(*days))});
}

int WorkspacePlansController::daysLeftTone() const
{
    // No plan or no period end falls to Warning as well, but daysLeftText() is empty then.
    const auto days = plan_ ? PlanUsage::daysLeft(*plan_, now()) : std::nullopt;
    // Three days left already warns.
    return days && *days > 3 ? ColorRole::Info : ColorRole::Warning;
}

// Both branches give the same six rows in the same order, so the card keeps its shape when the
// plan arrives.
QList<PlanUsageRow> WorkspacePlansController::usageRowList() const
{
    const QString tokens = services_.text("workspace.plans_tab.total_tokens_usage");
    const QString daily = services_.text("workspace.plans_tab.daily_tokens_usage");
    const QString seats = services_.text("workspace.plans_tab.seats_usage");
    const QString projects = services_.text("workspace.plans_tab.projects_usage");
    const QString storage = services_.text("workspace.plans_tab.storage_usage");
    const QString renewal = services_.text("workspace.plans_tab.renewal_status_label");
    // Digits are turned once, on the joined text, so a limit such as "5.0 GB" needs no conversion
    // of its own.
    const auto of = [this](const QString &used, const QString &limit) {
        return shown(used + QStringLiteral(" / ") + limit);
    };
    // The fractions below are written out by hand and must match the texts beside them, such as
    // 0.745 for 7450 of 10000 and 0.24 for 1.2 of 5.0. The highest is 0.8, so no sample row warns.
    if (!plan_) {
        // A sample of what the card holds, until the plan is known.
        return {usageRow(tokens, of(QStringLiteral("7450"), QStringLiteral("10000")), 0.745),
                usageRow(daily, of(QStringLiteral("0"), QStringLiteral("0")), 0),
                usageRow(seats, of(QStringLiteral("3"), QStringLiteral("5")), 0.6),
                usageRow(projects, of(QStringLiteral("4"), QStringLiteral("5")), 0.8),
                usageRow(storage, of(QStringLiteral("1.2 GB"), QStringLiteral("5.0 GB")), 0.24),
                usageRow(renewal, QStringLiteral("—"), 0)};
    }
    const WorkspacePlanInfo &p = *plan_;
    const bool isPaid = paid();
    const QString unlimited = services_.text("workspace.plans_tab.unlimited");
    QString status;
    // Days left win over the status, so the status counts only when the plan has no period end. A
    // status other than "active" is shown as it came, untranslated. The digits are not turned here
    // because the renewal row passes the whole status through shown().
    if (const auto days = PlanUsage::daysLeft(p, now()))
        status = services_.text("workspace.plans_tab.days_left", {QString::number(*days)});
    else if (p.status == QLatin1String("active"))
        status = services_.text("workspace.plans_tab.subscription_status_active");
    else
        status = p.status;
    // Serves as both fill and badge: 0.4 fills the bar to 0.4 and reads "40%". A fraction of 0,
    // which also stands for a missing or empty period, gets no badge.
    const double elapsed = PlanUsage::periodElapsedFraction(p, now());
    return {usageRow(tokens,
                     of(QString::number(p.tokenUsage),
                        PlanUsage::tokensLimitLabel(p, isPaid, unlimited)),
                     PlanUsage::tokensFraction(p), shown(PlanUsage::percentText(p.tokenPercent))),
            usageRow(daily,
                     of(QString::number(p.dailyTokenUsage),
                        PlanUsage::dailyTokensLimitLabel(p, isPaid, unlimited)),
                     PlanUsage::dailyTokensFraction(p),
                     shown(PlanUsage::percentText(p.dailyTokenPercent))),
            usageRow(seats,
                     of(QString::number(p.memberCount),
                        PlanUsage::seatsLimitLabel(p, isPaid, unlimited)),
                     PlanUsage::seatsFraction(p)),
            usageRow(projects,
                     of(QString::number(p.projectCount),
                        PlanUsage::projectsLimitLabel(p, isPaid, unlimited)),
                     PlanUsage::projectsFraction(p)),
            usageRow(storage,
                     of(PlanUsage::storageUsedLabel(p),
                        PlanUsage::storageLimitLabel(p, isPaid, unlimited)),
                     PlanUsage::storageFraction(p),
                     shown(PlanUsage::percentText(p.storagePercent))),
            usageRow(renewal, shown(status), elapsed,
                     elapsed > 0 ? shown(PlanUsage::percentText(elapsed * 100)) : QString())};
}

// Each card prefers its catalogue entry field by field: an entry with a name but no features keeps
// the name and takes the built-in feature list. The price is different, as its label comes from
// the entry as soon as the entry exists.
QList<PlanTierCard> WorkspacePlansController::tierCardList() const
{
    const bool isPaid = paid();
    const bool yearly = cycle_ == Yearly;
    const auto named = [](const std::optional<BillingPlan> &entry, const QString &fallback) {
        return entry && !entry->name.isEmpty() ? entry->name : fallback;
    };
    const auto described = [](const std::optional<BillingPlan> &entry, const QString &fallback) {
        return entry && !entry->description.isEmpty() ? entry->description : fallback;
    };
    const auto featuresOf = [](const std::optional<BillingPlan> &entry, QStringList fallback) {
        return entry && !entry->features.isEmpty() ? entry->features : fallback;
    };

    PlanTierCard base;
    const auto baseEntry = PlanPricing::baseEntry(catalogue_);
    base.tier = Base;
    base.title = named(baseEntry, services_.text("workspace.plans_tab.base_tier_title"));
    base.description = described(baseEntry, services_.text("workspace.plans_tab.base_tier_desc"));
    base.price = baseEntry ? PlanPricing::priceLabel(*baseEntry, yearly, services_)
                           : services_.text("workspace.plans_tab.base_tier_price");
    base.features =
        featuresOf(baseEntry, {services_.text("workspace.plans_tab.features_base_projects"),
                               services_.text("workspace.plans_tab.features_base_members"),
                               services_.text("workspace.plans_tab.features_base_storage"),
                               services_.text("workspace.plans_tab.features_base_ai")});
    base.buttonLabel = services_.text(isPaid ? "workspace.plans_tab.select_plan_button"
                                             : "workspace.plans_tab.current_active_button");
    // Base and pro mirror each other: the paid flag marks exactly one of them as current, and the
    // current one's button is disabled.
    base.buttonEnabled = isPaid;
    base.isCurrent = !isPaid;

    PlanTierCard pro;
    const auto proEntry = PlanPricing::proEntry(catalogue_);
    const QString unlimited = services_.text("workspace.plans_tab.feature_unlimited");
    pro.tier = Pro;
    pro.title = named(proEntry, services_.text("workspace.plans_tab.pro_tier_title"));
    pro.description = described(proEntry, services_.text("workspace.plans_tab.pro_tier_desc"));
    // Pro is the one card whose built-in price text depends on the billing cycle.
    pro.price = proEntry ? PlanPricing::priceLabel(*proEntry, yearly, services_)
                         : services_.text(yearly ? "workspace.plans_tab.pro_tier_price_yearly"
                                                 : "workspace.plans_tab.pro_tier_price_monthly");
    pro.features = featuresOf(
        proEntry,
        {unlimited + QLatin1Char(' ') + services_.text("workspace.plans_tab.feature_projects"),
         unlimited + QLatin1Char(' ') + services_.text("workspace.plans_tab.feature_members"),
         services_.text("workspace.plans_tab.features_pro_storage"),
         services_.text("workspace.plans_tab.feature_ai_models"),
         services_.text("workspace.plans_tab.feature_support")});
    pro.buttonLabel = services_.text(isPaid ? "workspace.plans_tab.current_active_button"
                                            : "workspace.plans_tab.upgrade_button");
    pro.buttonEnabled = !isPaid;
    pro.highlighted = true;
    pro.isCurrent = isPaid;
    pro.badge = services_.text("workspace.plans_tab.pro_tier_badge");

    PlanTierCard enterprise;
    const auto enterpriseEntry = PlanPricing::enterpriseEntry(catalogue_);
    enterprise.tier = Enterprise;
    enterprise.title =
        named(enterpriseEntry, services_.text("workspace.plans_tab.enterprise_tier_title"));
    enterprise.description =
        described(enterpriseEntry, services_.text("workspace.plans_tab.enterprise_tier_desc"));
    enterprise.price = enterpriseEntry
                           ? PlanPricing::priceLabel(*enterpriseEntry, yearly, services_)
                           : services_.text("workspace.plans_tab.enterprise_tier_price");
    enterprise.features = featuresOf(
        enterpriseEntry, {services_.text("workspace.plans_tab.features_enterprise_members"),
                          services_.text("workspace.plans_tab.features_enterprise_cloud"),
                          services_.text("workspace.plans_tab.features_enterprise_sso"),
                          services_.text("workspace.plans_tab.features_enterprise_support")});
    // buttonEnabled keeps its default of true, so this button can be pressed whatever the current
    // plan.
    enterprise.buttonLabel = services_.text("workspace.plans_tab.contact_sales_button");
    return {base, pro, enterprise};
}

// Wraps each row in a QVariant so that QML can read its properties; C++ callers can use the typed
// usageRowList().
QVariantList WorkspacePlansController::usageRows() const
{
    QVariantList list;
    for (const PlanUsageRow &row : usageRowList())
        list.append(QVariant::fromValue(row));
    return list;
}

QVariantList WorkspacePlansController::tierCards() const
{
    QVariantList list;
    for (const PlanTierCard &card : tierCardList())
        list.append(QVariant::fromValue(card));
    return list;
}

void WorkspacePlansController::setBillingCycle(int cycle)
{
    // Anything but Monthly counts as Yearly, so a 7 from QML gives Yearly.
    const auto chosen = cycle == Monthly ? Monthly : Yearly;
    // Choosing the active cycle again sends no signal, which spares the views a rebuild of both
    // lists.
    if (chosen == cycle_)
        return;
    cycle_ = chosen;
    Q_EMIT changed();
}

void WorkspacePlansController::requestTier(int tier)
{
    if (!workspace_.isOwner()) {
        services_.toastKey("workspace.plans_tab.only_owner_can_upgrade", ColorRole::Warning);
        return;
    }
    // An empty callback would throw when called, so it is skipped. The bound keeps the cast inside
    // the enum: -1 becomes Base and 9 becomes Enterprise.
    if (onSubscribe_)
        onSubscribe_(Tier(qBound(int(Base), tier, int(Enterprise))), cycle_);
}

} // namespace vesk
