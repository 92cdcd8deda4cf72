#pragma once

#include "workspaces/data/billing_plan.h"
#include "workspaces/data/workspace_model.h"
#include "workspaces/data/workspace_plan_info.h"
#include "workspaces/plans/plan_tier_card.h"
#include "workspaces/plans/plan_usage_row.h"
#include "workspaces/workspace_screen_services.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

namespace vesk {

// The plans tab: the current plan with its period and usage, the billing-cycle switch and the
// three tier cards, all decided from what the management dialog loaded. Choosing a tier goes
// to the dialog's subscribe operation, for the workspace's owner only.
class WorkspacePlansController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the management dialog")
    Q_PROPERTY(int billingCycle READ billingCycle NOTIFY changed)
    Q_PROPERTY(QString planTitle READ planTitle NOTIFY changed)
    Q_PROPERTY(QString activePlanText READ activePlanText NOTIFY changed)
    Q_PROPERTY(bool showsTrialBadge READ showsTrialBadge NOTIFY changed)
    Q_PROPERTY(bool showsCancelledBadge READ showsCancelledBadge NOTIFY changed)
    Q_PROPERTY(bool showsPeriodStrip READ showsPeriodStrip NOTIFY changed)
    Q_PROPERTY(QString periodText READ periodText NOTIFY changed)
    Q_PROPERTY(QString daysLeftText READ daysLeftText NOTIFY changed)
    Q_PROPERTY(int daysLeftTone READ daysLeftTone NOTIFY changed)
    Q_PROPERTY(QVariantList usageRows READ usageRows NOTIFY changed)
    Q_PROPERTY(QVariantList tierCards READ tierCards NOTIFY changed)

public:
    enum Tier
    {
        Base,
        Pro,
        Enterprise
    };
    Q_ENUM(Tier)
    enum BillingCycle
    {
        Monthly,
        Yearly
    };
    Q_ENUM(BillingCycle)

    using Subscribe = std::function<void(Tier tier, BillingCycle cycle)>;

    WorkspacePlansController(WorkspaceScreenServices services, Subscribe onSubscribe,
                             QObject *parent = nullptr);

    // The dialog's workspace, plan info and catalogue.
    void setData(const WorkspaceModel &workspace, const std::optional<WorkspacePlanInfo> &plan,
                 const QList<BillingPlan> &catalogue);
    // The clock the period texts read; the current time unless a test sets one.
    void setNow(const QDateTime &now) { now_ = now; }

    int billingCycle() const { return cycle_; }
    bool paid() const { return !workspace_.isBasePlan(); }
    QString planTitle() const;
    QString activePlanText() const;
    bool showsTrialBadge() const { return plan_ && plan_->isTrial; }
    bool showsCancelledBadge() const { return plan_ && plan_->cancelAtPeriodEnd; }
    bool showsPeriodStrip() const
    {
        return plan_ && (plan_->periodStart || plan_->currentPeriodEnd);
    }
    QString periodText() const;
    QString daysLeftText() const;
    int daysLeftTone() const;
    QVariantList usageRows() const;
    QVariantList tierCards() const;
    QList<PlanUsageRow> usageRowList() const;
    QList<PlanTierCard> tierCardList() const;

    Q_INVOKABLE void setBillingCycle(int cycle);
    // A tier card's button: the owner's choice goes to the dialog, anyone else is told.
    Q_INVOKABLE void requestTier(int tier);

Q_SIGNALS:
    void changed();

private:
    QDateTime now() const { return now_.isValid() ? now_ : QDateTime::currentDateTime(); }
    QString shown(const QString &text) const;
    QString dateText(const QDateTime &date) const;

    WorkspaceScreenServices services_;
    Subscribe onSubscribe_;
    WorkspaceModel workspace_;
    std::optional<WorkspacePlanInfo> plan_;
    QList<BillingPlan> catalogue_;
    BillingCycle cycle_ = Yearly;
    QDateTime now_;
};

} // namespace vesk
