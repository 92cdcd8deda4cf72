/*
 * Carries what the forms enter to the AuthViewModel and brings the flow's step, errors and
 * finished requests back as signals. Edits of the code end in takeCode, which updates the flow and
 * submits a code that became full; the submit methods refuse while the flow is loading, then start
 * a coroutine nobody waits for. lastSubmitted_ ties edits, submits and resends together, since it
 * decides whether a full code goes out again.
 */
#include "sign_in_actions.h"

#include "core/auth/auth_view_model.h"
#include "core/locale/persian_digits.h"
#include "core/navigation/app_router.h"
#include "core/navigation/navigation_history_view_model.h"
#include "sign_in_format.h"

#include <QCoroTask>

#include <algorithm>
#include <cmath>

namespace vesk {

namespace {

constexpr int kCodeLength = 6;

// The flow may outlive the form: both ends are held weakly across the wait.
QCoro::Task<> verifyAndReport(QPointer<AuthViewModel> auth, QPointer<SignInActions> actions,
                              QString code)
{
    // The task starts at once and uses auth before its first wait, so callers must have checked it
    // for null. The form is tested only afterwards, as it may be gone by then.
    const bool signedIn = co_await auth->verifyOtp(code);
    if (signedIn && actions)
        Q_EMIT actions->verified();
}

QCoro::Task<> completeAndReport(QPointer<AuthViewModel> auth, QPointer<SignInActions> actions,
                                QString firstName, QString lastName, QString userName)
{
    const bool completed = co_await auth->completeProfile(firstName, lastName, userName);
    if (completed && actions)
        Q_EMIT actions->profileCompleted();
}

// The task is moved into this coroutine's own frame, which keeps it until it ends although callers
// drop what run returns.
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
    // An object of another type casts to null and is treated as no flow at all.
    auto *model = qobject_cast<AuthViewModel *>(auth);
    if (model == auth_)
        return;
    // Without this the former flow would go on driving this object's step and toasts.
    QObject::disconnect(stateConnection_);
    auth_ = model;
    auto followStep = [this] {
        // With no flow the step falls back to the phone step.
        const AuthFlowStepModel step = auth_ ? auth_->step() : AuthFlowStepModel::phone;
        if (step == step_)
            return;
        step_ = step;
        Q_EMIT stepChanged();
    };
    auto followState = [this, followStep] {
        followStep();
        Q_EMIT flowChanged();
        const QString toast = takeErrorToast(auth_->error());
        if (!toast.isEmpty())
            Q_EMIT errorToast(toast);
    };
    if (auth_)
        stateConnection_ = connect(auth_, &AuthViewModel::stateChanged, this, followState);
    // Brings the step up to date now instead of at the next stateChanged. followState is not used
    // here, so an error the new flow already holds gives no toast until its state changes.
    followStep();
    Q_EMIT flowChanged();
    Q_EMIT authChanged();
}

AuthFlowStepModel SignInActions::step() const
{
    return step_;
}

bool SignInActions::canSubmitPhone() const
{
    // Judges the phone the flow holds, so typed text counts only once enterPhone has passed it on.
    return auth_ && !auth_->isLoading() && SignInFormat::isValidPhone(auth_->phone());
}

QString SignInActions::takeErrorToast(const QString &error)
{
    if (error == lastError_)
        return {};
    // The empty error is remembered too: the same error seen twice in a row toasts once, but
    // error, none, error toasts twice.
    lastError_ = error;
    if (error.isEmpty())
        return {};
    const QString text = SignInFormat::errorToastText(error);
    return SignInFormat::isTranslationKey(text) ? qtTrId(text.toUtf8().constData()) : text;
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
    if (!auth_ || auth_->isLoading() ||
        !SignInFormat::isValidPhone(SignInFormat::normalizeDigits(text)))
        return false;
    // requestOtp takes no number, so the phone must be in the flow before the request starts.
    enterPhone(text);
    run(auth_->requestOtp());
    return true;
}

bool SignInActions::submitCode(const QString &text)
{
    // Enter is the user's own request: it checks the code again, also the one that just
    // failed (a code the server took for wrong while its clock ran behind may pass now).
    if (!auth_ || auth_->isLoading())
        return false;
    const QString code = SignInFormat::filterOtpCode(text);
    // A shorter code is passed on as well but not remembered, so lastSubmitted_ is either empty or
    // a full code.
    if (code.size() == kCodeLength)
        lastSubmitted_ = code;
    enterOtpCode(code);
    verifyAndReport(auth_, this, code);
    return true;
}

bool SignInActions::submitCompletedCode(const QString &code)
{
    // A keystroke that leaves the six digits as they were sends nothing again.
    if (code == lastSubmitted_)
        return false;
    // While a request runs submitCode refuses and leaves lastSubmitted_ as it was, so the same
    // full code can still go out later.
    return submitCode(code);
}

bool SignInActions::submitProfile(const QString &firstName, const QString &lastName,
                                  const QString &userName)
{
    if (!auth_ || auth_->isLoading())
        return false;
    // Blanks alone do not count as filled, so none of the trimmed values sent below is empty.
    if (!SignInFormat::isProfileFilled(firstName, lastName, userName))
        return false;
    completeAndReport(auth_, this, firstName.trimmed(), lastName.trimmed(), userName.trimmed());
    return true;
}

QString SignInActions::typeIntoCode(const QString &code, int cell, const QString &typed)
{
    const QString digits = SignInFormat::filterOtpCode(typed);
    if (digits.isEmpty())
        return code;
    // Typing 9 into cell 1 of "1234" gives "19"; cell 5 is pulled back to 4 and gives "12349".
    const int from = std::clamp(cell, 0, int(code.size()));
    return (code.left(from) + digits).left(kCodeLength);
}

QString SignInActions::codeAfterEdit(const QString &code, const QString &edited, int cursor)
{
    // The growth in length tells how much was inserted, and the cursor stands right after it.
    // "123" edited to "1923" with the cursor at 2 means one character inserted at 1, so the code
    // becomes "19".
    const int inserted = int(edited.size() - code.size());
    if (inserted <= 0)
        return SignInFormat::filterOtpCode(edited);
    const int start = std::clamp(cursor - inserted, 0, int(code.size()));
    return typeIntoCode(code, start, edited.mid(start, inserted));
}

int SignInActions::typingCell(const QString &code)
{
    return code.size() < kCodeLength ? int(code.size()) : 0;
}

int SignInActions::tappedCell(const QString &code, int cell)
{
    // With three digits a tap on cell 5 goes to cell 3; with a full code the last cell, 5, is the
    // limit.
    return std::clamp(cell, 0, std::min(int(code.size()), kCodeLength - 1));
}

int SignInActions::cellAt(double x, double cellSize, double spacing)
{
    const double pitch = cellSize + spacing;
    // A row without any width yet would otherwise divide by zero.
    if (pitch <= 0)
        return 0;
    // Adding half the spacing puts the border in the middle of the gap. Cells of 40 with a spacing
    // of 8 have a pitch of 48: x = 43 gives 47 / 48, cell 0, and x = 45 gives 49 / 48, cell 1.
    const double cell = std::floor((x + spacing / 2) / pitch);
    return int(std::clamp(cell, 0.0, double(kCodeLength - 1)));
}

QVariantList SignInActions::codeCells(const QString &code, int typingCell, bool hasFocus,
                                      const QString &language)
{
    QVariantList cells;
    for (int i = 0; i < kCodeLength; ++i) {
        const QString digit =
            i < code.size() ? vesk::localDigits(code.mid(i, 1), language) : QString();
        cells.append(QVariantMap{{QStringLiteral("digit"), digit},
                                 {QStringLiteral("focused"), hasFocus && i == typingCell}});
    }
    return cells;
}

QVariantMap SignInActions::editCode(const QString &code, const QString &edited, int cursor)
{
    return takeCode(codeAfterEdit(code, edited, cursor));
}

QVariantMap SignInActions::eraseCode(const QString &code)
{
    return takeCode(code.left(std::max(0, int(code.size()) - 1)));
}

QVariantMap SignInActions::takeCode(const QString &code)
{
    // Any change forgets the code sent last: erasing the sixth digit and typing it again therefore
    // sends the same code once more.
    if (code != lastSubmitted_)
        lastSubmitted_.clear();
    // An unchanged code leaves the flow alone: its error stays on screen.
    if (auth_ && code != auth_->otpCode())
        enterOtpCode(code);
    if (code.size() == kCodeLength)
        submitCompletedCode(code);
    return {{QStringLiteral("code"), code}, {QStringLiteral("cell"), typingCell(code)}};
}

void SignInActions::resend()
{
    if (auth_ && !auth_->isLoading() && auth_->resendCountdown() < 1) {
        // After asking for a new code even the same six digits must be able to go out again.
        lastSubmitted_.clear();
        run(auth_->resendOtp());
    }
}

void SignInActions::editPhone()
{
    lastSubmitted_.clear();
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
