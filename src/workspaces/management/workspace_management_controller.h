#pragma once

#include "core/locale/bidi_text.h"
#include "workspaces/data/billing_plan.h"
#include "workspaces/data/workspace_member.h"
#include "workspaces/data/workspace_model.h"
#include "workspaces/data/workspace_plan_info.h"
#include "workspaces/management/workspace_members_form.h"
#include "workspaces/management/workspace_settings_form.h"
#include "workspaces/plans/workspace_plans_controller.h"
#include "workspaces/wallet/wallet_payment_verify_form.h"
#include "workspaces/wallet/wallet_top_up_form.h"
#include "workspaces/wallet/workspace_wallet_controller.h"
#include "workspaces/workspace_screen_services.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QString>

#include <optional>

namespace vesk {

// The workspace management dialog's frame: which tab shows, the data each tab needs (loaded
// once per dialog), the header's workspace, the footer's Save and Cancel, and the operations
// the tabs call back (saving settings, the logo, inviting, removing and re-roling members,
// leaving and deleting, subscribing to a plan and topping the wallet up). The workspace shown is
// always the shell's current one, so a change the dialog hands the shell shows everywhere at once.
//
// The dialog owns it; close() marks the dialog gone, after which a late answer changes nothing
// here and shows no toast (what was already handed to the shell stays).
class WorkspaceManagementController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by WorkspaceScreens for each dialog")
    Q_PROPERTY(int currentTab READ currentTab NOTIFY changed)
    Q_PROPERTY(vesk::WorkspaceSettingsForm *settings READ settings CONSTANT)
    Q_PROPERTY(vesk::WorkspaceMembersForm *members READ members CONSTANT)
    Q_PROPERTY(vesk::WorkspacePlansController *plans READ plans CONSTANT)
    Q_PROPERTY(vesk::WorkspaceWalletController *wallet READ wallet CONSTANT)
    Q_PROPERTY(bool settingsLoading READ settingsLoading NOTIFY changed)
    Q_PROPERTY(bool membersLoading READ membersLoading NOTIFY changed)
    Q_PROPERTY(bool plansLoading READ plansLoading NOTIFY changed)
    // The plans and wallet tabs are drawn muted and answer "coming soon" while this is set.
    Q_PROPERTY(bool billingTabsComingSoon READ billingTabsComingSoon CONSTANT)
    Q_PROPERTY(QString workspaceId READ workspaceId NOTIFY changed)
    Q_PROPERTY(QString workspaceName READ workspaceName NOTIFY changed)
    Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY changed)
    // Managers see the tab bar and the logo button; everyone else sees the members only.
    Q_PROPERTY(bool isManager READ isManager NOTIFY changed)
    Q_PROPERTY(QString roleLabelKey READ roleLabelKey NOTIFY changed)
    Q_PROPERTY(int roleTone READ roleTone NOTIFY changed)
    // The entries of the loaded member list (the members tab's badge).
    Q_PROPERTY(int memberCount READ memberCount NOTIFY changed)
    // Save and Cancel show while the tab shown has unsaved edits.
    Q_PROPERTY(bool footerShown READ footerShown NOTIFY changed)
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY changed)

public:
    enum Tab
    {
        Settings,
        Members,
        Plans,
        Wallet
    };
    Q_ENUM(Tab)

    WorkspaceManagementController(WorkspaceScreenServices services, Tab initialTab,
                                  QObject *parent = nullptr);
    ~WorkspaceManagementController() override;

    // The tab the dialog opens on: the one asked for, unless a current workspace is there
    // whose user is no manager, who sees the members.
    static Tab initialTabFor(Tab asked, const std::optional<WorkspaceModel> &current);
    // The plans and wallet tabs open only with the screens' billing switch on.
    static bool isComingSoon(Tab tab, bool billingTabsAvailable)
    {
        return !billingTabsAvailable && (tab == Plans || tab == Wallet);
    }
    // The stand-in when the shell has no current workspace: a manager with every right.
    static WorkspaceModel fallbackWorkspace(const QString &name);

    int currentTab() const { return tab_; }
    WorkspaceSettingsForm *settings() const { return settings_; }
    WorkspaceMembersForm *members() const { return members_; }
    WorkspacePlansController *plans() const { return plans_; }
    WorkspaceWalletController *wallet() const { return wallet_; }
    bool settingsLoading() const { return settingsLoading_; }
    bool membersLoading() const { return membersLoading_; }
    bool plansLoading() const { return plansLoading_; }
    bool billingTabsComingSoon() const { return !services_.billingTabsAvailable; }
    QString workspaceId() const { return shownWorkspace().id; }
    const std::optional<WorkspacePlanInfo> &planInfo() const { return planInfo_; }
    const QList<BillingPlan> &billingPlans() const { return billingPlans_; }
    // Shown as the dialog's heading; the server's text, so isolated.
    QString workspaceName() const { return isolatedText(shownWorkspace().name); }
    QString avatarUrl() const { return shownWorkspace().avatarUrl.value_or(QString()); }
    bool isManager() const;
    QString roleLabelKey() const;
    int roleTone() const;
    int memberCount() const { return int(memberList_.size()); }
    bool footerShown() const;
    bool isOpen() const { return open_; }

    // The shell's current workspace, else the fallback.
    WorkspaceModel shownWorkspace() const;
    const QList<WorkspaceMember> &memberList() const { return memberList_; }
    const WorkspaceScreenServices &services() const { return services_; }

    Q_INVOKABLE void changeTab(int tab);
    Q_INVOKABLE void saveActiveTab();
    Q_INVOKABLE void discardActiveTab();
    // The cropped logo as a data address or bare Base64 text.
    Q_INVOKABLE void pickLogo(const QString &imageText);
    Q_INVOKABLE void leaveWorkspace();
    Q_INVOKABLE void deleteWorkspace();
    // The dialog has closed: nothing that answers later touches it.
    Q_INVOKABLE void close();

    // The top-up dialog's form for a workspace's wallet, opened from the wallet tab or from the
    // plans tab's low-balance notice (forPlan), owned by the top-up dialog. Once its charge
    // exists the dialog asks for the verify dialog through paymentVerifyRequested.
    Q_INVOKABLE vesk::WalletTopUpForm *newTopUp(const QString &workspaceId, bool forPlan,
                                                QObject *owner);
    // The verify dialog's form: a paid charge reloads the wallet tab, or, for a plan, the
    // workspace and its plan.
    Q_INVOKABLE vesk::WalletPaymentVerifyForm *newPaymentVerify(const QString &chargeId,
                                                                const QString &workspaceId,
                                                                bool forPlan, QObject *owner);
    // The confirmation dialog's answer to subscriptionConfirmRequested.
    Q_INVOKABLE void answerSubscription(bool confirmed);

    QCoro::Task<> loadTabData(Tab tab);
    // The members tab's offline retry: the app's full reload, then the member list read again,
    // since a list that could not be fetched came back empty rather than failing.
    QCoro::Task<> retryMembers();
    // True when the server took the change; a failure shows its toast while the dialog is open.
    QCoro::Task<bool> saveSettings(QString name, QString slug, QString description);
    QCoro::Task<bool> uploadLogo(QString imageText);
    // True only on success; each acts on the shell's current workspace at the moment of the
    // call and answers false without one.
    QCoro::Task<bool> inviteMember(QString identifier, AppWorkspaceMemberRole role);
    QCoro::Task<bool> removeMember(QString memberId);
    QCoro::Task<bool> updateMemberRole(QString memberId, AppWorkspaceMemberRole role);
    QCoro::Task<> leave();
    QCoro::Task<> remove();
    // Only the owner changes the plan: the base tier at once, the enterprise tier only with a
    // notice, the pro tier after a balance check and the user's confirmation.
    QCoro::Task<> subscribeToTier(WorkspacePlansController::Tier tier,
                                  WorkspacePlansController::BillingCycle cycle);
    // The second half of a pro subscription, once the user answered the confirmation.
    QCoro::Task<> confirmSubscription(bool confirmed);
    // Re-reads workspace, plan and catalogue after a purchase or a top-up; a failure is logged.
    QCoro::Task<> refreshWorkspaceAndPlan(QString workspaceId);

    // The decoded bytes of a cropped image: a "data:" address's content, else Base64 text.
    static QByteArray imageBytes(const QString &imageText);

Q_SIGNALS:
    void changed();
    // A successful leave or delete: the dialog closes.
    void closeRequested();
    // The pro tier costs more than the wallet holds: a notice whose action tops it up.
    void insufficientBalance(const QString &workspaceId);
    // Ask the user to confirm the pro subscription; the answer comes to answerSubscription.
    void subscriptionConfirmRequested(const QString &title, const QString &message,
                                      const QString &confirmLabel);
    // A top-up created its charge: open the dialog that waits for the payment.
    void paymentVerifyRequested(const QString &chargeId, const QString &workspaceId, bool forPlan);

private:
    bool ensureCanManageSettings(const std::optional<WorkspaceModel> &workspace) const;
    bool ensureCanManageMembers(const WorkspaceModel &workspace) const;
    // The member the dialog holds under the id, or an empty one.
    WorkspaceMember memberById(const QString &memberId) const;
    bool isOwnerId(const WorkspaceModel &workspace, const QString &memberId) const;
    // The shell changed: a workspace other than the one shown drops what was loaded for that
    // one (members, their pending changes, plans, the wallet) and loads the open tab again.
    void followShell();
    void showPlans();
    // Whether the workspace shown is still the one of that moment (workspaceEpoch_).
    bool stillShows(quint64 epoch) const { return epoch == workspaceEpoch_; }

    // A pro subscription waiting for the user's confirmation.
    struct PendingSubscription
    {
        QString workspaceId;
        QString planCode;
        QString planTitle;
    };

    WorkspaceScreenServices services_;
    Tab tab_ = Settings;
    WorkspaceSettingsForm *settings_ = nullptr;
    WorkspaceMembersForm *members_ = nullptr;
    WorkspacePlansController *plans_ = nullptr;
    WorkspaceWalletController *wallet_ = nullptr;
    QList<WorkspaceMember> memberList_;
    bool settingsLoading_ = false;
    bool settingsLoaded_ = false;
    bool membersLoading_ = false;
    bool membersLoaded_ = false;
    std::optional<WorkspacePlanInfo> planInfo_;
    QList<BillingPlan> billingPlans_;
    bool plansLoading_ = false;
    bool plansLoaded_ = false;
    std::optional<PendingSubscription> pendingSubscription_;
    bool open_ = true;
    // The id of the workspace shown, and a count of its changes that answers under way compare.
    QString shownId_;
    quint64 workspaceEpoch_ = 0;
};

} // namespace vesk
