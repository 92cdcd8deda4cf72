#pragma once

#include "profile/profile_shell_access.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QQmlEngine>

namespace vesk {

// The logout dialog's confirm: busy from the press on (never cleared: the dialog closes once
// the sign-out has run), the sign-out runs to its end even when the dialog is dismissed
// meanwhile, and only a dialog still open hears that it finished.
class LogoutController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by ProfileScreens")
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)

public:
    explicit LogoutController(ProfileShellAccess shell, QObject *parent = nullptr)
        : QObject(parent), shell_(std::move(shell))
    {}

    bool isBusy() const { return busy_; }
    Q_INVOKABLE void dismiss() { open_ = false; }

    QCoro::Task<> confirmLogout();
    Q_INVOKABLE void confirm();
    // After the dialog closed with true: a fresh history and the sign-in page (a failure of
    // that navigation is ignored).
    Q_INVOKABLE void leaveForSignIn();

Q_SIGNALS:
    void busyChanged();
    void signedOut();

private:
    ProfileShellAccess shell_;
    bool busy_ = false;
    bool open_ = true;
};

} // namespace vesk
