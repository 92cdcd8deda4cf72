#include "profile/logout_controller.h"

#include <QCoro/QCoroCore>
#include <QPointer>

namespace vesk {

QCoro::Task<> LogoutController::confirmLogout()
{
    if (busy_)
        co_return;
    busy_ = true;
    Q_EMIT busyChanged();
    QPointer<LogoutController> self(this);
    // A copy: the sign-out finishes even when the dialog and this controller are gone.
    const ProfileShellAccess shell = shell_;
    if (shell.signOut)
        co_await shell.signOut();
    if (!self || !open_)
        co_return;
    Q_EMIT signedOut();
}

void LogoutController::confirm()
{
    QCoro::connect(confirmLogout(), this, [] {});
}

void LogoutController::leaveForSignIn()
{
    if (shell_.resetHistory)
        shell_.resetHistory();
    try {
        if (shell_.showSignIn)
            shell_.showSignIn();
    } catch (...) {
    }
}

} // namespace vesk
