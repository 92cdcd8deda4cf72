/*
 * Backs the onboarding screen by reading invitations straight from the shell and keeping just the
 * screen's own flags. One changed() signal serves the view's properties, and the shell's changed
 * signal is passed on through it, so the lists follow the shell without a copy here. The invokable
 * accept(), decline() and logout() start coroutines that set a busy mark, wait for the shell and
 * then report with a toast, unless close() ran or the controller died in between.
 */
#include "workspace_onboarding_controller.h"

#include "invitation_card_item.h"
#include "ui_kit/theme/app_colors.h"
#include "workspaces/create/create_workspace_form.h"
#include "workspaces/workspace_shell_access.h"

#include <QPointer>

namespace vesk {

// The form is built from the member services_, not from the parameter, which has been moved from
// by then. This relies on services_ being declared before form_.
WorkspaceOnboardingController::WorkspaceOnboardingController(WorkspaceScreenServices services,
                                                             QObject *parent)
    : QObject(parent), services_(std::move(services)),
      form_(new CreateWorkspaceForm(services_, this))
{
    connect(&services_.shell, &WorkspaceShellAccess::changed, this,
            &WorkspaceOnboardingController::changed);
}

QVariantList WorkspaceOnboardingController::invitations() const
{
    // Read once, so that cards built around midnight share the same day.
    const QDate today = QDate::currentDate();
    QVariantList list;
    for (const WorkspaceInvitation &invitation : services_.shell.pendingInvitations())
        list.append(QVariant::fromValue(
            InvitationCardItem::of(invitation, AppCalendarSystem(calendar_), language_, today)));
    return list;
}

bool WorkspaceOnboardingController::hasInvitations() const
{
    return !services_.shell.pendingInvitations().isEmpty();
}

void WorkspaceOnboardingController::setShowCreateStep(bool shown)
{
    if (shown == showCreateStep_)
        return;
    showCreateStep_ = shown;
    Q_EMIT changed();
}

void WorkspaceOnboardingController::setCalendar(int calendar)
{
    // The range check protects the cast to AppCalendarSystem in invitations(); a value outside it
    // keeps the present calendar.
    if (calendar < int(AppCalendarSystem::shamsi) || calendar > int(AppCalendarSystem::lunar) ||
        calendar == calendar_)
        return;
    calendar_ = calendar;
    Q_EMIT changed();
}

void WorkspaceOnboardingController::setLanguage(const QString &language)
{
    // An empty language, as from a binding that is not ready, keeps the last one, which starts as
    // "fa".
    if (language.isEmpty() || language == language_)
        return;
    language_ = language;
    Q_EMIT changed();
}

void WorkspaceOnboardingController::close()
{
    // Nothing here sets it back, so a closed controller stays closed and its running answers end
    // without a toast.
    open_ = false;
    form_->close();
}

void WorkspaceOnboardingController::showArrivalNotice()
{
    if (open_)
        services_.toastKey("workspace.onboarding.no_workspace_toast", ColorRole::Warning);
}

void WorkspaceOnboardingController::accept(const QString &invitationId)
{
    acceptNow(invitationId);
}

void WorkspaceOnboardingController::decline(const QString &invitationId)
{
    declineNow(invitationId);
}

void WorkspaceOnboardingController::logout()
{
    // A second press is ignored, because logoutNow() sets the flag before it first waits.
    if (!loggingOut_)
        logoutNow();
}

// Takes the id by value: the coroutine outlives the call from accept(), whose reference may be
// gone when it resumes.
QCoro::Task<bool> WorkspaceOnboardingController::acceptNow(QString invitationId)
{
    QPointer<WorkspaceOnboardingController> self(this);
    accepting_ = invitationId;
    Q_EMIT changed();
    const bool accepted = co_await services_.shell.acceptInvitation(invitationId);
    // The controller can be destroyed during the wait, so self is tested before any member, open_
    // included, is read.
    if (!self || !open_)
        co_return accepted;
    if (accepted)
        services_.toastKey("workspace.confirm_accept_title", ColorRole::Success);
    else
        services_.toast(services_.shell.lastError(), ColorRole::Error);
    accepting_.clear();
    Q_EMIT changed();
    co_return accepted;
}

QCoro::Task<bool> WorkspaceOnboardingController::declineNow(QString invitationId)
{
    // Guards the wait in the same way as acceptNow(), with a busy mark of its own so that the two
    // buttons do not affect each other.
    QPointer<WorkspaceOnboardingController> self(this);
    declining_ = invitationId;
    Q_EMIT changed();
    const bool declined = co_await services_.shell.declineInvitation(invitationId);
    if (!self || !open_)
        co_return declined;
    if (declined)
        services_.toastKey("workspace.confirm_decline_title", ColorRole::Info);
    else
        services_.toast(services_.shell.lastError(), ColorRole::Error);
    declining_.clear();
    Q_EMIT changed();
    co_return declined;
}

QCoro::Task<> WorkspaceOnboardingController::logoutNow()
{
    QPointer<WorkspaceOnboardingController> self(this);
    loggingOut_ = true;
    Q_EMIT changed();
    co_await services_.shell.signOut();
    // The screen leaves with the session; the flag stays set until then.
    if (self && open_)
        services_.toastKey("user_profile.logout_dialog.logout_success", ColorRole::Success);
}

} // namespace vesk
