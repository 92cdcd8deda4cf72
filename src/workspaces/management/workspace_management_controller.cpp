/*
 * Runs the workspace management dialog: keeps the tab shown, loads that tab's data on demand, and
 * carries out the settings, logo, member, plan, leave and delete actions. The shell holds the
 * current workspace, the repository talks to the server, and what a tab loaded is kept here until
 * the shell moves to another workspace. Most actions are coroutines that can resume after the
 * dialog closed, the workspace changed or this object was destroyed. They therefore test a
 * QPointer to this object first, then open_, and where a list belongs to one workspace also
 * workspaceEpoch_. State changes reach the view through changed(), outcomes through toasts.
 */
#include "workspace_management_controller.h"

#include "core/i18n/translation_service.h"
#include "core/locale/bidi_text.h"
#include "core/logging/app_logger.h"
#include "workspace_members_form.h"
#include "workspace_settings_form.h"
#include "workspaces/data/shell_repository.h"
#include "workspaces/plans/plan_pricing.h"
#include "workspaces/wallet/toman_amount.h"
#include "workspaces/workspace_captions.h"
#include "workspaces/workspace_shell_access.h"

#include <QPointer>

namespace vesk {

namespace {

// Serves fallbackWorkspace(). A flag that is not in this chain keeps the default
// WorkspacePermissions gives it, so a new permission has to be added here as well.
WorkspacePermissions allPermissions()
{
    WorkspacePermissions p;
    p.canChat = p.canMail = p.canManageProjects = p.canManageMembers = p.canViewAnalytics =
        p.canManageDepartments = p.canViewOkr = p.canManageOkr = p.canManageOkrPeriods =
            p.canManageCfr = p.canViewNotes = p.canCreateNote = p.canEditNote = p.canDeleteNote =
                p.canShareNote = p.canManageNoteTags = p.canManageNoteAttachments = p.canViewCrm =
                    p.canManageCrm = p.canManage = true;
    return p;
}

} // namespace

// The services are moved into services_ before the body runs, so the body and the child forms must
// use the member and not the parameter.
WorkspaceManagementController::WorkspaceManagementController(WorkspaceScreenServices services,
                                                             Tab initialTab, QObject *parent)
    : QObject(parent), services_(std::move(services))
{
    tab_ = initialTabFor(initialTab, services_.shell.currentWorkspace());
    settings_ = new WorkspaceSettingsForm(*this);
    members_ = new WorkspaceMembersForm(*this);
    wallet_ = new WorkspaceWalletController(*this);
    // The callback holds a QPointer instead of a bare this, so a choice that arrives after this
    // controller is gone does nothing.
    plans_ = new WorkspacePlansController(
        services_,
        [self = QPointer<WorkspaceManagementController>(this)](
            WorkspacePlansController::Tier tier, WorkspacePlansController::BillingCycle cycle) {
            if (self)
                self->subscribeToTier(tier, cycle);
        },
        this);
    // Gives the plans controller the workspace at once; the plan and the catalogue are still empty
    // here and follow when the Plans tab has loaded.
    showPlans();
    settings_->resetInitialValues(shownWorkspace());
    // Set before the shell is connected: followShell() compares with this id, and a first change
    // of the same workspace must not count as a switch and clear the data.
    shownId_ = shownWorkspace().id;
    // The forms keep their own edits, so their changes are passed on as this object's changed();
    // footerShown() depends on them.
    connect(settings_, &WorkspaceSettingsForm::changed, this,
            &WorkspaceManagementController::changed);
    connect(members_, &WorkspaceMembersForm::changed, this,
            &WorkspaceManagementController::changed);
    connect(wallet_, &WorkspaceWalletController::changed, this,
            &WorkspaceManagementController::changed);
    connect(&services_.shell, &WorkspaceShellAccess::changed, this,
            &WorkspaceManagementController::followShell);
    // Started without being awaited. It runs up to its first suspension inside the constructor, so
    // a changed() emitted there comes before the creator can connect to this object; the view has
    // to read the state once by itself.
    loadTabData(tab_);
}

// QPointers to this object are cleared only when the QObject base is destroyed, so open_ goes
// false first for code that tests both.
WorkspaceManagementController::~WorkspaceManagementController()
{
    open_ = false;
}

WorkspaceManagementController::Tab
WorkspaceManagementController::initialTabFor(Tab asked,
                                             const std::optional<WorkspaceModel> &current)
{
    // A known workspace the user does not manage opens on Members whichever tab was asked for:
    // Settings or Plans both become Members. With no known workspace the asked tab stands.
    if (current && !current->isManager)
        return Members;
    return asked;
}

// Placeholder shown while the shell has no current workspace, with full rights so that nothing is
// locked in the meantime. The member, logo, leave, delete and subscribe actions read the shell's
// workspace instead and stop when there is none, so they do not send this id.
WorkspaceModel WorkspaceManagementController::fallbackWorkspace(const QString &name)
{
    WorkspaceModel w;
    w.id = QStringLiteral("ws_default");
    w.name = name;
    w.plan = QStringLiteral("پایه");
    w.isManager = true;
    w.permissions = allPermissions();
    return w;
}

// Read afresh from the shell on each call, so there is no copy here to keep in step. The result is
// a usable record even when the shell has none.
WorkspaceModel WorkspaceManagementController::shownWorkspace() const
{
    if (const auto current = services_.shell.currentWorkspace())
        return *current;
    return fallbackWorkspace(services_.text("shell.workspace_fallback"));
}

bool WorkspaceManagementController::isManager() const
{
    // True while no workspace is known, because the placeholder is a manager's record.
    return shownWorkspace().isManager;
}

QString WorkspaceManagementController::roleLabelKey() const
{
    return WorkspaceCaptions::roleLabel(shownWorkspace()).key;
}

int WorkspaceManagementController::roleTone() const
{
    return WorkspaceCaptions::roleLabel(shownWorkspace()).tone;
}

// Only Settings and Members collect edits that wait for a save; saveActiveTab() and
// discardActiveTab() handle the same two tabs.
bool WorkspaceManagementController::footerShown() const
{
    if (tab_ == Settings)
        return settings_->hasChanges();
    if (tab_ == Members)
        return members_->hasPendingChanges();
    return false;
}

// Runs on each change of the shell. With the same id only the record is handed on and the loaded
// data stays; with another id everything loaded is dropped and the tab shown is loaded again.
void WorkspaceManagementController::followShell()
{
    settings_->setWorkspace(shownWorkspace());
    const QString id = shownWorkspace().id;
    // Compares ids and not records: the equality of WorkspaceModel also looks at the pinned state,
    // and pinning a workspace must not throw its loaded data away.
    const bool another = id != shownId_;
    if (another) {
        // Nothing of the workspace before shows under this one's header, nor goes out with
        // its id (the pending member changes name the other workspace's members).
        shownId_ = id;
        // A counter catches what an id comparison would miss. Going from workspace A to B and back
        // to A takes the epoch from 0 to 2, so an answer asked for at epoch 0 is dropped although
        // the id matches again.
        ++workspaceEpoch_;
        memberList_.clear();
        members_->discardPendingChanges();
        // The loading flags must be cleared too: a dropped answer returns without touching them,
        // and a flag left true would make the load for the new workspace return at once.
        membersLoaded_ = membersLoading_ = false;
        planInfo_.reset();
        billingPlans_.clear();
        plansLoaded_ = plansLoading_ = false;
        settingsLoaded_ = settingsLoading_ = false;
        wallet_->forgetWorkspace();
    }
    // Also needed when the id is unchanged, since the record itself, its plan label for instance,
    // may be new.
    showPlans();
    Q_EMIT changed();
    // Comes after the reset and the signal, so the view first lets go of the old content and then
    // sees the new load begin.
    if (another && open_)
        loadTabData(tab_);
}

// Hands over the workspace, the plan and the catalogue together. Call it after any of the three
// changes, or the plans controller keeps working with the earlier data.
void WorkspaceManagementController::showPlans()
{
    plans_->setData(shownWorkspace(), planInfo_, billingPlans_);
}

// One-way: nothing here sets open_ back to true. Requests already sent are not cancelled; their
// coroutines find open_ false when they resume. A second call emits nothing.
void WorkspaceManagementController::close()
{
    if (!open_)
        return;
    open_ = false;
    Q_EMIT changed();
}

// ---- Tabs ----

void WorkspaceManagementController::changeTab(int tab)
{
    const auto chosen = Tab(tab);
    // A refused tab leaves tab_ as it was, so the view stays where it is and only the toast
    // appears.
    if (isComingSoon(chosen, services_.billingTabsAvailable)) {
        services_.toastKey("sidebar.coming_soon", ColorRole::Info);
        return;
    }
    const auto current = services_.shell.currentWorkspace();
    // Narrower than initialTabFor(): someone who is not a manager starts on Members but may still
    // change to the other available tabs, and only Settings is refused.
    if (chosen == Settings && current && !current->isManager) {
        services_.toastKey("workspace.permissions.settings_denied", ColorRole::Info);
        return;
    }
    tab_ = chosen;
    // Announced before loading, so the tab switches at once and the loading state follows as its
    // own change.
    Q_EMIT changed();
    loadTabData(chosen);
}

// Loads a tab once per workspace. Each tab has a loaded flag and a loading flag; a failure is only
// logged and leaves the loaded flag false, so choosing the tab again tries once more.
QCoro::Task<> WorkspaceManagementController::loadTabData(Tab tab)
{
    QPointer<WorkspaceManagementController> self(this);
    if (tab == Wallet) {
        // The wallet tab loads its own data, or shows what it kept.
        wallet_->show();
        co_return;
    }
    // An answer for a workspace no longer shown is dropped: its flags were reset at the change.
    const quint64 epoch = workspaceEpoch_;
    // The order matters: self comes first because open_ and stillShows() read this object, which
    // may be gone after a suspension.
    const auto alive = [&] { return self && open_ && self->stillShows(epoch); };
    std::optional<WorkspaceModel> workspace = services_.shell.currentWorkspace();
    // Taken now so that the first catch below can log without going through services_, which ends
    // with this object.
    AppLogger &logger = services_.logger;
    if (!workspace) {
        try {
            // Without a current workspace in the shell, the first one listed supplies the id. If
            // the list is empty or fails, nothing is loaded.
            const QList<WorkspaceModel> listed = co_await services_.repository.getWorkspaces();
            if (!listed.isEmpty())
                workspace = listed.first();
        } catch (const std::exception &error) {
            logger.debug(QStringLiteral("WorkspaceManagementDialog: error loading workspaces: ") +
                         QString::fromUtf8(error.what()));
        }
        if (!alive() || !workspace)
            co_return;
    }
    const QString id = workspace->id;
    if (tab == Settings) {
        // No suspension lies between this test and setting the flag, so two quick visits cannot
        // both send the request: the second finds settingsLoading_ true and leaves.
        if (settingsLoaded_ || settingsLoading_)
            co_return;
        settingsLoading_ = true;
        Q_EMIT changed();
        try {
            const WorkspaceModel detail =
                co_await services_.repository.getWorkspaceDetail(id, false);
            // Leaves settingsLoading_ alone on purpose: after a switch it may already belong to
            // the load of the next workspace, and clearing it would let a further request start
            // beside that one.
            if (!alive())
                co_return;
            // Must come before the reset below, because shownWorkspace() reads the record back
            // from the shell.
            services_.shell.updateWorkspace(detail);
            // The tab starts from the loaded record, the stored instructions included.
            settings_->resetInitialValues(shownWorkspace());
            settingsLoaded_ = true;
        } catch (const std::exception &error) {
            if (!alive())
                co_return;
            logger.debug(QStringLiteral("WorkspaceManagementDialog: error loading settings: ") +
                         QString::fromUtf8(error.what()));
        }
        // Reached after success and after a failure alike, so a failed load does not leave the tab
        // in its loading state.
        settingsLoading_ = false;
        Q_EMIT changed();
    } else if (tab == Members) {
        if (membersLoaded_ || membersLoading_)
            co_return;
        membersLoading_ = true;
        Q_EMIT changed();
        try {
            // Received in a local first: writing the awaited result straight into memberList_
            // would touch this object before it is known to exist and to show the same workspace.
            const QList<WorkspaceMember> loaded =
                co_await services_.repository.getWorkspaceMembers(id);
            if (!alive())
                co_return;
            memberList_ = loaded;
            membersLoaded_ = true;
        } catch (const std::exception &error) {
            if (!alive())
                co_return;
            logger.debug(QStringLiteral("WorkspaceManagementDialog: error loading members: ") +
                         QString::fromUtf8(error.what()));
        }
        membersLoading_ = false;
        Q_EMIT changed();
    } else if (tab == Plans) {
        if (plansLoaded_ || plansLoading_)
            co_return;
        plansLoading_ = true;
        Q_EMIT changed();
        try {
            const WorkspacePlanInfo plan =
                co_await services_.repository.getWorkspaceMyPlan(id, false);
            if (!alive())
                co_return;
            // The plan is held back until the catalogue has arrived too. If this second request
            // fails, planInfo_ and billingPlans_ both keep their earlier values and plansLoaded_
            // stays false.
            const QList<BillingPlan> catalogue = co_await services_.repository.getBillingPlans();
            if (!alive())
                co_return;
            planInfo_ = plan;
            billingPlans_ = catalogue;
            plansLoaded_ = true;
            showPlans();
        } catch (const std::exception &error) {
            if (!alive())
                co_return;
            logger.debug(QStringLiteral("WorkspaceManagementDialog: error loading plans: ") +
                         QString::fromUtf8(error.what()));
        }
        plansLoading_ = false;
        Q_EMIT changed();
    }
}

QCoro::Task<> WorkspaceManagementController::retryMembers()
{
    QPointer<WorkspaceManagementController> self(this);
    // The result is ignored: the members are asked for again even when the refresh reports no
    // success.
    [[maybe_unused]] const bool refreshed = co_await services_.shell.refreshAllAppData();
    // A load may have begun during the refresh, for instance through followShell() after a switch;
    // it is left to finish.
    if (!self || !open_ || membersLoading_)
        co_return;
    // loadTabData() returns early while this flag is set. The old list stays in place until the
    // new answer arrives.
    membersLoaded_ = false;
    co_await loadTabData(Members);
}

// ---- Footer ----

void WorkspaceManagementController::saveActiveTab()
{
    if (tab_ == Settings)
        settings_->save();
    else if (tab_ == Members)
        members_->applyPendingChanges();
}

void WorkspaceManagementController::discardActiveTab()
{
    if (tab_ == Settings)
        settings_->discardChanges();
    else if (tab_ == Members)
        members_->discardPendingChanges();
}

// ---- Guards ----

bool WorkspaceManagementController::ensureCanManageSettings(
    const std::optional<WorkspaceModel> &workspace) const
{
    // No workspace counts as permitted, so callers that need one must test for it themselves, as
    // saveSettings(), uploadLogo() and remove() do.
    if (!workspace || workspace->isManager)
        return true;
    services_.toastKey("workspace.permissions.settings_denied", ColorRole::Info);
    return false;
}

bool WorkspaceManagementController::ensureCanManageMembers(const WorkspaceModel &workspace) const
{
    // Looks at the single permission and not at isManager: a manager without canManageMembers is
    // refused as well.
    if (workspace.permissions.canManageMembers)
        return true;
    services_.toastKey("workspace.permissions.manage_members_denied", ColorRole::Info);
    return false;
}

// ---- Settings and logo ----

QCoro::Task<bool> WorkspaceManagementController::saveSettings(QString name, QString slug,
                                                              QString description)
{
    Q_UNUSED(slug) // The server keeps no address slug yet.
    QPointer<WorkspaceManagementController> self(this);
    // A copy, so the id sent and the workspace meant stay the same even if the shell moves on
    // while the request runs.
    const auto workspace = services_.shell.currentWorkspace();
    if (!workspace || !ensureCanManageSettings(workspace))
        co_return false;
    try {
        const WorkspaceModel saved =
            co_await services_.repository.updateWorkspace(workspace->id, name, description);
        // The server has saved by now, so the answer is still true; only the update of the shell
        // is skipped. A closed dialog does not skip it, since the shell's record has to follow
        // either way.
        if (!self)
            co_return true;
        services_.shell.updateWorkspace(saved);
        co_return true;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (self && open_)
            services_.toast(services_.failureText(error, "errors.update_workspace_failed"),
                            ColorRole::Error);
    }
    co_return false;
}

// Takes a data URL or bare base64 text. "data:image/png;base64,AAEC" is cut at the comma and gives
// the bytes 00 01 02; "data:text/plain,a%20b" has no base64 mark and is percent-decoded to "a b".
// A data URL without a comma gives no bytes, which uploadLogo() treats as a failure.
QByteArray WorkspaceManagementController::imageBytes(const QString &imageText)
{
    QString text = imageText.trimmed();
    if (text.startsWith(QLatin1String("data:"))) {
        const qsizetype comma = text.indexOf(QLatin1Char(','));
        if (comma < 0)
            return {};
        const QString header = text.left(comma);
        const QByteArray content = text.mid(comma + 1).toLatin1();
        if (header.endsWith(QLatin1String(";base64")))
            return QByteArray::fromBase64(content);
        return QByteArray::fromPercentEncoding(content);
    }
    return QByteArray::fromBase64(text.toLatin1());
}

void WorkspaceManagementController::pickLogo(const QString &imageText)
{
    // Not awaited and its result is dropped; the view learns the outcome from the toast.
    uploadLogo(imageText);
}

// Takes the text by value: the coroutine can outlive the call that started it, and a reference to
// the caller's string would not.
QCoro::Task<bool> WorkspaceManagementController::uploadLogo(QString imageText)
{
    QPointer<WorkspaceManagementController> self(this);
    if (imageText.trimmed().isEmpty() || !open_)
        co_return false;
    const auto workspace = services_.shell.currentWorkspace();
    if (!workspace || !ensureCanManageSettings(workspace))
        co_return false;
    try {
        const QByteArray bytes = imageBytes(imageText);
        // Thrown only to reach the catch below, so an unreadable image is reported the same way as
        // a failed upload.
        if (bytes.isEmpty())
            throw std::runtime_error("");
        const QString address =
            co_await services_.repository.uploadWorkspaceAvatar(workspace->id, bytes);
        if (!self || !open_)
            co_return false;
        // Re-read: the shell may have changed the record while the upload ran.
        WorkspaceModel changed = services_.shell.currentWorkspace().value_or(*workspace);
        // When the user has moved to another workspace during the upload, the logo goes onto the
        // record taken before it, not onto the workspace now current.
        if (changed.id != workspace->id)
            changed = *workspace;
        WorkspaceModel::Changes logo;
        // The outer optional says that the logo changes, the inner one holds the new address. An
        // empty address becomes an inner optional without a value, meaning no logo, and not an
        // empty text.
        logo.avatarUrl = address.isEmpty() ? std::optional<QString>() : address;
        services_.shell.updateWorkspace(changed.copyWith(logo));
        services_.toastKey("workspace.management.logo_updated_success", ColorRole::Success);
        co_return true;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (self && open_)
            services_.toast(services_.failureText(error, "errors.upload_logo_failed"),
                            ColorRole::Error);
    }
    co_return false;
}

// ---- Members ----

WorkspaceMember WorkspaceManagementController::memberById(const QString &memberId) const
{
    // Returns a copy. An unknown id gives a blank member whose isOwner is false, so callers need
    // no separate case for it.
    for (const WorkspaceMember &m : memberList_)
        if (m.id == memberId)
            return m;
    WorkspaceMember none;
    none.status = QStringLiteral("active");
    return none;
}

bool WorkspaceManagementController::isOwnerId(const WorkspaceModel &workspace,
                                              const QString &memberId) const
{
    const QString ownerId = workspace.ownerId.value_or(QString());
    // The row's own flag or the workspace's owner id is enough; the second still works while the
    // member list is not loaded. The test for an empty owner id keeps a blank memberId from
    // matching a workspace whose owner is unknown.
    return memberById(memberId).isOwner || (!ownerId.isEmpty() && ownerId == memberId);
}

// The result tells whether the server accepted the invitation, not whether the list shown changed:
// it is true even if the dialog closed or moved to another workspace meanwhile. removeMember() and
// updateMemberRole() answer in the same way.
QCoro::Task<bool> WorkspaceManagementController::inviteMember(QString identifier,
                                                              AppWorkspaceMemberRole role)
{
    QPointer<WorkspaceManagementController> self(this);
    const auto workspace = services_.shell.currentWorkspace();
    if (!workspace || !ensureCanManageMembers(*workspace))
        co_return false;
    // Taken before the request, so that stillShows() can tell afterwards whether memberList_ still
    // belongs to this workspace.
    const quint64 epoch = workspaceEpoch_;
    try {
        const WorkspaceMember invited =
            co_await services_.repository.inviteWorkspaceMember(workspace->id, identifier, role);
        if (self && open_) {
            // The list shown is another workspace's now: the invitation is not its member.
            if (stillShows(epoch)) {
                bool replaced = false;
                // Inviting someone already listed replaces the row with the same id instead of
                // adding a second one.
                for (WorkspaceMember &m : memberList_) {
                    if (m.id == invited.id) {
                        m = invited;
                        replaced = true;
                        break;
                    }
                }
                if (!replaced)
                    memberList_.append(invited);
                Q_EMIT changed();
            }
            // The toast names the person by the best text there is: the name, else the contact
            // line, else what was typed. The trim lets a name made of spaces fall through to the
            // next.
            QString shown = invited.name.trimmed();
            if (shown.isEmpty())
                shown = invited.identifier;
            if (shown.isEmpty())
                shown = identifier;
            services_.toast(
                services_.text("workspace.members_tab.invite_success", {isolatedText(shown)}),
                ColorRole::Success);
        }
        co_return true;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (self && open_)
            services_.toast(services_.failureText(error, "workspace.members_tab.invite_failed"),
                            ColorRole::Error);
    }
    co_return false;
}

QCoro::Task<bool> WorkspaceManagementController::removeMember(QString memberId)
{
    QPointer<WorkspaceManagementController> self(this);
    const auto workspace = services_.shell.currentWorkspace();
    if (!workspace || !ensureCanManageMembers(*workspace))
        co_return false;
    // Tested before the request, so a known owner is refused here without asking the server.
    if (isOwnerId(*workspace, memberId)) {
        services_.toastKey("workspace.members_tab.cannot_remove_owner", ColorRole::Error);
        co_return false;
    }
    const quint64 epoch = workspaceEpoch_;
    try {
        co_await services_.repository.removeWorkspaceMember(workspace->id, memberId);
        if (self && open_) {
            if (stillShows(epoch)) {
                // The row is taken out locally instead of loading the list again. The toast below
                // stands outside the epoch test because the removal happened whichever workspace
                // is shown now.
                memberList_.removeIf([&](const WorkspaceMember &m) { return m.id == memberId; });
                Q_EMIT changed();
            }
            services_.toastKey("workspace.members_tab.member_removed", ColorRole::Warning);
        }
        co_return true;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (self && open_)
            services_.toast(
                services_.failureText(error, "workspace.members_tab.remove_member_failed"),
                ColorRole::Error);
    }
    co_return false;
}

QCoro::Task<bool> WorkspaceManagementController::updateMemberRole(QString memberId,
                                                                  AppWorkspaceMemberRole role)
{
    QPointer<WorkspaceManagementController> self(this);
    const auto workspace = services_.shell.currentWorkspace();
    if (!workspace || !ensureCanManageMembers(*workspace))
        co_return false;
    if (isOwnerId(*workspace, memberId)) {
        services_.toastKey("workspace.members_tab.role_cannot_change_owner", ColorRole::Error);
        co_return false;
    }
    const quint64 epoch = workspaceEpoch_;
    try {
        co_await services_.repository.updateWorkspaceMemberRole(workspace->id, memberId, role);
        if (self && open_) {
            if (stillShows(epoch)) {
                for (WorkspaceMember &m : memberList_) {
                    if (m.id == memberId) {
                        // The request's result is not used here, so the row is rebuilt with the
                        // role that was asked for.
                        m = m.copyWith(role);
                        break;
                    }
                }
                Q_EMIT changed();
            }
            services_.toastKey("workspace.members_tab.role_updated", ColorRole::Success);
        }
        co_return true;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (self && open_)
            services_.toast(
                services_.failureText(error, "workspace.members_tab.update_role_failed"),
                ColorRole::Error);
    }
    co_return false;
}

// ---- Leaving and deleting ----

void WorkspaceManagementController::leaveWorkspace()
{
    leave();
}

void WorkspaceManagementController::deleteWorkspace()
{
    remove();
}

// Unlike remove(), this runs no permission guard first; a refusal arrives as an exception and is
// shown as a toast.
QCoro::Task<> WorkspaceManagementController::leave()
{
    QPointer<WorkspaceManagementController> self(this);
    const auto workspace = services_.shell.currentWorkspace();
    if (!workspace)
        co_return;
    try {
        co_await services_.shell.leaveWorkspace(workspace->id);
        if (self && open_) {
            // Only asks the view to close; open_ stays true until close() is called.
            Q_EMIT closeRequested();
            services_.toastKey("workspace.settings_tab.leave_success", ColorRole::Success);
        }
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (self && open_)
            services_.toast(services_.failureText(error, "errors.leave_workspace_failed"),
                            ColorRole::Error);
    }
}

QCoro::Task<> WorkspaceManagementController::remove()
{
    QPointer<WorkspaceManagementController> self(this);
    const auto workspace = services_.shell.currentWorkspace();
    // Deleting needs the same right as changing the settings, so a member who is not a manager
    // gets the settings toast and no request is sent.
    if (!workspace || !ensureCanManageSettings(workspace))
        co_return;
    try {
        co_await services_.shell.deleteWorkspace(workspace->id);
        if (self && open_) {
            Q_EMIT closeRequested();
            services_.toastKey("workspace.management.delete_success", ColorRole::Success);
        }
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (self && open_)
            services_.toast(services_.failureText(error, "errors.delete_workspace_failed"),
                            ColorRole::Error);
    }
}

// ---- Plans and wallet ----

QCoro::Task<> WorkspaceManagementController::refreshWorkspaceAndPlan(QString workspaceId)
{
    // The window's shell, repository and logger are reached through services_ after each
    // answer: the dialog, and with the window they belong to, may have gone meanwhile.
    QPointer<WorkspaceManagementController> self(this);
    // Collects all three answers in locals before applying any of them. If one request fails, the
    // shell and the dialog both keep what they had.
    try {
        const WorkspaceModel detail =
            co_await services_.repository.getWorkspaceDetail(workspaceId, true);
        if (!self)
            co_return;
        const WorkspacePlanInfo plan =
            co_await services_.repository.getWorkspaceMyPlan(workspaceId, true);
        if (!self)
            co_return;
        const QList<BillingPlan> catalogue = co_await services_.repository.getBillingPlans(true);
        if (!self)
            co_return;
        // The shell takes the new plan label whether or not the dialog is still open.
        services_.shell.updateWorkspace(detail);
        // Compares the id and not the epoch: the data belongs to workspaceId, so it is still right
        // after switching away and back.
        if (!open_ || shownId_ != workspaceId)
            co_return;
        planInfo_ = plan;
        billingPlans_ = catalogue;
        // Marks the tab as loaded, so opening Plans later does not ask for the same data again.
        plansLoaded_ = true;
        // What the wallet tab kept was read before the payment or charge that led here.
        wallet_->markStale();
        showPlans();
        Q_EMIT changed();
    } catch (const std::exception &error) {
        // Only logged: callers use this after a subscription or charge has gone through, and a
        // failed re-read does not undo that.
        if (self)
            services_.logger.debug(
                QStringLiteral("WorkspaceManagementDialog: _refreshWorkspaceAndPlan error: ") +
                QString::fromUtf8(error.what()));
    }
}

// Enterprise only shows a toast, Base subscribes at once, and the remaining tier compares its
// price with the wallet. That last path ends in insufficientBalance() or in a confirmation; the
// subscription itself is then sent by confirmSubscription().
QCoro::Task<>
WorkspaceManagementController::subscribeToTier(WorkspacePlansController::Tier tier,
                                               WorkspacePlansController::BillingCycle cycle)
{
    QPointer<WorkspaceManagementController> self(this);
    const auto alive = [&] { return self && open_; };
    const auto workspace = services_.shell.currentWorkspace();
    if (!workspace)
        co_return;
    // Stricter than the settings guard: being a manager is not enough, the user must be the owner.
    if (!workspace->isOwner()) {
        services_.toastKey("workspace.plans_tab.only_owner_can_upgrade", ColorRole::Warning);
        co_return;
    }
    const QString id = workspace->id;
    if (tier == WorkspacePlansController::Enterprise) {
        services_.toastKey("workspace.plans_tab.contact_sales_button", ColorRole::Info);
        co_return;
    }
    if (tier == WorkspacePlansController::Base) {
        try {
            co_await services_.repository.subscribeToPlan(id, QStringLiteral("free"));
            // Stops only when this object is gone. With the dialog merely closed the refresh still
            // runs, because the shell needs the new plan label.
            if (!self)
                co_return;
            co_await refreshWorkspaceAndPlan(id);
            if (alive())
                services_.toast(
                    services_.text("workspace.management.plan_updated_success",
                                   {services_.text("workspace.plans_tab.base_tier_title")}),
                    ColorRole::Success);
        } catch (...) {
            const std::exception_ptr error = std::current_exception();
            if (alive())
                services_.toast(services_.failureText(error, "errors.server_connection_error"),
                                ColorRole::Error);
        }
        co_return;
    }

    const bool yearly = cycle == WorkspacePlansController::Yearly;
    // The catalogue may be empty if the Plans data has not loaded. The code then falls back to
    // "pro" and the title to a translated text that depends on the billing cycle.
    const std::optional<BillingPlan> entry = PlanPricing::proEntry(billingPlans_);
    const QString code = entry ? entry->code : QStringLiteral("pro");
    const qint64 price = PlanPricing::proPrice(entry, yearly);
    QString title = entry ? entry->name : QString();
    if (title.isEmpty())
        title = services_.text(yearly ? "workspace.management.pro_yearly_title"
                                      : "workspace.management.pro_monthly_title");
    std::optional<WalletBalance> balance;
    try {
        // A balance read earlier in the session is good enough to decide on.
        balance = co_await services_.repository.getWalletBalance(id, false);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        // Without a balance nothing can be said about it being too low.
        if (alive()) {
            QString message = services_.failureText(error, "errors.server_connection_error");
            // The text is placed inside another message, so the prefix is cut out: "Exception:
            // timeout" is shown as "timeout".
            message.remove(QStringLiteral("Exception: "));
            services_.toast(services_.text("workspace.wallet_tab.load_error", {message}),
                            ColorRole::Error);
        }
        co_return;
    }
    if (!alive())
        co_return;
    // A balance equal to the price is enough: at a price of 500000, a balance of 500000 goes on to
    // the confirmation and 499999 does not.
    if (balance->balance < price) {
        Q_EMIT insufficientBalance(id);
        co_return;
    }
    const QString language = services_.translations.language();
    // Stored before the signal, so a handler that answers at once finds it. There is one slot: a
    // newer request replaces an unanswered one.
    pendingSubscription_ = PendingSubscription{id, code, title};
    Q_EMIT subscriptionConfirmRequested(
        services_.text("workspace.management.subscription_confirm_title", {isolatedText(title)}),
        services_.text(
            "workspace.management.subscription_confirm_message",
            {TomanAmount::shown(price, language), TomanAmount::shown(balance->balance, language)}),
        services_.text("workspace.management.confirm_and_pay_wallet"));
}

void WorkspaceManagementController::answerSubscription(bool confirmed)
{
    confirmSubscription(confirmed);
}

QCoro::Task<> WorkspaceManagementController::confirmSubscription(bool confirmed)
{
    QPointer<WorkspaceManagementController> self(this);
    const std::optional<PendingSubscription> pending = pendingSubscription_;
    // Copied and cleared before anything else, so a second answer to the same question finds
    // nothing and cannot subscribe twice. Declining clears it as well.
    pendingSubscription_.reset();
    if (!confirmed || !pending || !open_)
        co_return;
    try {
        // Uses the id stored with the question, so the plan goes to the workspace the user was
        // asked about even if the shell has moved on since.
        co_await services_.repository.subscribeToPlan(pending->workspaceId, pending->planCode);
        if (!self)
            co_return;
        co_await refreshWorkspaceAndPlan(pending->workspaceId);
        if (self && open_)
            services_.toast(services_.text("workspace.management.plan_updated_success",
                                           {isolatedText(pending->planTitle)}),
                            ColorRole::Success);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (self && open_)
            services_.toast(services_.failureText(error, "errors.server_connection_error"),
                            ColorRole::Error);
    }
}

WalletTopUpForm *WorkspaceManagementController::newTopUp(const QString &workspaceId, bool forPlan,
                                                         QObject *owner)
{
    QPointer<WorkspaceManagementController> self(this);
    auto *form = new WalletTopUpForm(
        services_, workspaceId, [self] { return self && self->open_; }, owner);
    // Without this the QML engine could take over an object without a parent that is returned to
    // it, and collect it while C++ code still uses it.
    QQmlEngine::setObjectOwnership(form, QQmlEngine::CppOwnership);
    // With this as the context object, the connection ends with the controller, so the bare this
    // in the lambda is not used after that. The id and forPlan are captured by value because they
    // are needed long after this call has returned.
    connect(form, &WalletTopUpForm::verifyRequested, this,
            [this, workspaceId, forPlan](const QString &chargeId) {
                if (open_)
                    Q_EMIT paymentVerifyRequested(chargeId, workspaceId, forPlan);
            });
    return form;
}

WalletPaymentVerifyForm *WorkspaceManagementController::newPaymentVerify(const QString &chargeId,
                                                                         const QString &workspaceId,
                                                                         bool forPlan,
                                                                         QObject *owner)
{
    QPointer<WorkspaceManagementController> self(this);
    // Runs once the form reports the charge, perhaps after the dialog is gone, hence the test
    // first. A charge made for a plan reloads the workspace, plan and catalogue; it does not
    // subscribe by itself. Another charge only refreshes the wallet.
    auto onCharged = [self, workspaceId, forPlan] {
        if (!self || !self->open_)
            return;
        if (forPlan)
            self->refreshWorkspaceAndPlan(workspaceId);
        else
            self->wallet_->refresh();
    };
    auto *form = new WalletPaymentVerifyForm(services_, chargeId, workspaceId, onCharged, owner);
    QQmlEngine::setObjectOwnership(form, QQmlEngine::CppOwnership);
    return form;
}

} // namespace vesk
