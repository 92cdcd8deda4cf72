/*
 * Stands between the sign-in forms and the auth view model: it cleans typed text, starts requests
 * only while the model is not loading, and mirrors the model's step for the page. Requests run as
 * coroutines nobody waits for, so a submit's return value tells only whether one was started.
 * Without a model the form's actions do nothing; openAi needs only the router.
 */
#include "sign_in_actions.h"

#include "core/app_router.h"
#include "core/auth_view_model.h"
#include "core/navigation_history_view_model.h"
#include "sign_in_format.h"

#include <QCoroTask>

namespace vesk {

namespace {

// The flow may outlive the form: both ends are held weakly across the wait.
QCoro::Task<> verifyAndReport(QPointer<AuthViewModel> auth, QPointer<SignInActions> actions,
                              QString code)
{
    // The caller has checked auth, and a QCoro task starts running at once, so it is still valid
    // here; actions can vanish during the wait and is checked after it.
    const bool signedIn = co_await auth->verifyOtp(code);
    if (signedIn && actions)
        Q_EMIT actions->verified();
}

QCoro::Task<> run(QCoro::Task<bool> task)
{
    co_await std::move(task);
}

} // namespace

SignInActions::SignInActions(QObject *parent) : QObject(parent) {}

QObject *SignInActions::auth() const
{
    return auth_.data();
}

void SignInActions::setAuth(QObject *auth)
{
    auto *model = qobject_cast<AuthViewModel *>(auth);
    if (model == auth_)
        return;
    QObject::disconnect(stateConnection_);
    auth_ = model;
    auto followStep = [this] {
        const int step = auth_ ? int(auth_->step()) : 0;
        if (step == step_)
            return;
        step_ = step;
        Q_EMIT stepChanged();
    };
    if (auth_)
        stateConnection_ = connect(auth_, &AuthViewModel::stateChanged, this, followStep);
    // Called once directly, so a new model's step shows at once and a cleared model brings the
    // step back to 0.
    followStep();
    Q_EMIT authChanged();
}

int SignInActions::step() const
{
    return step_;
}

void SignInActions::setRouter(AppRouter *router)
{
    if (router == router_)
        return;
    router_ = router;
    Q_EMIT routerChanged();
}

void SignInActions::enterPhone(const QString &text)
{
    if (auth_)
        auth_->enterPhone(SignInFormat::normalizeDigits(text));
}

void SignInActions::enterOtpCode(const QString &text)
{
    if (auth_)
        auth_->enterOtpCode(SignInFormat::normalizeDigits(text));
}

bool SignInActions::submitPhone(const QString &text)
{
    if (!auth_)
        return false;
    enterPhone(text);
    // The phone is read back from the model, so the check covers the normalised text. A refused
    // submit has still handed the text over.
    if (auth_->isLoading() || !SignInFormat::isValidPhone(auth_->phone()))
        return false;
    run(auth_->requestOtp());
    return true;
}

bool SignInActions::submitCode(const QString &text)
{
    if (!auth_ || auth_->isLoading())
        return false;
    const QString code = SignInFormat::filterOtpCode(text);
    enterOtpCode(code);
    verifyAndReport(auth_, this, code);
    return true;
}

void SignInActions::resend()
{
    if (auth_ && !auth_->isLoading() && auth_->resendCountdown() < 1)
        run(auth_->resendOtp());
}

void SignInActions::editPhone()
{
    if (auth_)
        auth_->editPhone();
}

void SignInActions::signOut()
{
    if (auth_ && !auth_->isLoading())
        auth_->signOut(false);
}

void SignInActions::openAi()
{
    if (!router_)
        return;
    const QString ai = QStringLiteral("/ai");
    if (router_->history())
        router_->history()->reset(ai);
    router_->go(ai);
}

} // namespace vesk
