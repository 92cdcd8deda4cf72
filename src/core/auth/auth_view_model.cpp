/*
 * Drives the sign-in flow from phone number to code, to profile completion where needed, and to
 * the signed-in state. Once constructed, it changes its single AuthState through setState, which
 * signals only real differences. The sign-in calls raise isLoading, await the repository and then
 * check a QPointer, because the view model may be destroyed while they are suspended. Success
 * hands the user to the hooks before the state moves on; failure ends in failWith, which lowers
 * isLoading again.
 */
#include "core/auth/auth_view_model.h"

#include "core/locale/mobile_number.h"
#include "core/locale/persian_digits.h"
#include "core/logging/app_logger.h"
#include "core/logging/log_redaction.h"
#include "core/network/api_exception.h"
#include "core/storage/secure_storage_service.h"

#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

namespace vesk {

namespace {

// The first trim lets the anchored pattern match behind leading blanks: " Exception: no route"
// becomes "no route". The word is kept anywhere but at the start.
QString withoutExceptionPrefix(QString text)
{
    static const QRegularExpression prefix(QStringLiteral(R"(^Exception:\s*)"));
    return text.trimmed().remove(prefix).trimmed();
}

// Needs a non-null pointer, which callers get from std::current_exception inside a catch block. A
// thrown value that is neither an ApiException nor a std::exception yields the generic text key.
QString failureText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ApiException &exception) {
        return withoutExceptionPrefix(exception.message());
    } catch (const std::exception &exception) {
        return withoutExceptionPrefix(QString::fromUtf8(exception.what()));
    } catch (...) {
    }
    return QStringLiteral("common.unknown_error");
}

// Zero and negative lifetimes become 60, while 1 and above pass unchanged, so a countdown has at
// least one tick to run.
int lifetimeOrDefault(int seconds)
{
    return seconds < 1 ? 60 : seconds;
}

} // namespace

AuthViewModel::AuthViewModel(AuthRepository &repository, SecureStorageService &storage,
                             AppLogger &logger, bool signedInAtStart, AuthFlowHooks hooks,
                             QObject *parent)
    : QObject(parent), repository_(repository), storage_(storage), logger_(logger),
      hooks_(std::move(hooks))
{
    // Written directly, without setState: nothing can be connected to stateChanged during
    // construction.
    state_.isAuthenticated = signedInAtStart;
}

AuthViewModel::~AuthViewModel()
{
    cancelCountdown();
}

void AuthViewModel::setState(AuthState state)
{
    // Equal states end here, so a caller may set the same values twice without a second signal.
    // The new state is stored before the signal, so handlers read the new values.
    if (state == state_)
        return;
    state_ = std::move(state);
    Q_EMIT stateChanged();
}

void AuthViewModel::setPhone(const QString &phone)
{
    setState(state_.copyWith({.phone = phone}));
}

void AuthViewModel::setOtpCode(const QString &code)
{
    setState(state_.copyWith({.otpCode = code}));
}

void AuthViewModel::enterPhone(const QString &phone)
{
    // Unlike setPhone, this also drops the error, so a message about the earlier number does not
    // stay beside the new one.
    setState(state_.copyWith({.phone = phone, .clearError = true}));
}

void AuthViewModel::enterOtpCode(const QString &code)
{
    setState(state_.copyWith({.otpCode = code, .clearError = true}));
}

void AuthViewModel::editPhone()
{
    cancelCountdown();
    // The empty QString is still a given value, so the old code is erased; the phone stays for
    // correction.
    setState(state_.copyWith(
        {.step = AuthFlowStepModel::phone, .otpCode = QString(), .clearError = true}));
}

void AuthViewModel::cancelCountdown()
{
    if (countdown_) {
        countdown_->stop();
        // The timeout handler calls this on its last tick, while the timer is still emitting, so
        // the timer must not be deleted on the spot. The null pointer makes repeated calls
        // harmless.
        countdown_->deleteLater();
        countdown_ = nullptr;
    }
}

void AuthViewModel::startResendCountdown(int seconds)
{
    // An older timer must go first, or two timers would lower the same counter and it would run at
    // double speed.
    cancelCountdown();
    const int lifetime = lifetimeOrDefault(seconds);
    setState(state_.copyWith({.resendCountdown = lifetime, .otpExpiresIn = lifetime}));
    countdown_ = new QTimer(this);
    countdown_->setInterval(1000);
    connect(countdown_, &QTimer::timeout, this, [this] {
        // With a lifetime of 3 the counter shows 3, then 2, 1 and 0 after one, two and three
        // seconds; the tick that writes 0 also ends the timer. otpExpiresIn keeps the full 3.
        if (state_.resendCountdown > 1) {
            setState(state_.copyWith({.resendCountdown = state_.resendCountdown - 1}));
        } else {
            setState(state_.copyWith({.resendCountdown = 0}));
            cancelCountdown();
        }
    });
    countdown_->start();
}

void AuthViewModel::failWith(const char *logLine, std::exception_ptr error)
{
    const QString text = failureText(error);
    logger_.error(QString::fromLatin1(logLine), text);
    // Step, phone and code stay as they are, so the user can try again from the same form.
    setState(state_.copyWith({.isLoading = false, .error = text}));
}

QCoro::Task<bool> AuthViewModel::requestOtp()
{
    if (state_.isLoading)
        co_return false;
    if (!isMobileNumber(state_.phone)) {
        setState(state_.copyWith({.error = QStringLiteral("auth.invalid_phone_error")}));
        co_return false;
    }
    // The normalized number goes to the server and, masked, to the log; state_.phone keeps the
    // text as entered.
    const QString phone = normalizePhone(state_.phone);
    logger_.info(QStringLiteral("Requesting OTP for phone: ") + LogRedaction::maskPhone(phone));
    QPointer<AuthViewModel> self(this);
    const std::optional<OtpChallenge> challenge =
        co_await dispatchOtp(phone, "Failed to dispatch OTP");
    // An empty challenge means the request failed, with the error already set by dispatchOtp, or
    // that this object is gone. Either way no member may be needed from here on.
    if (!challenge || !self)
        co_return false;
    startResendCountdown(challenge->expiresIn);
    // The countdown is already set when the step changes, so the code form starts with the right
    // number. A devOtp in the answer fills the code; otherwise any earlier code is emptied.
    setState(state_.copyWith({.step = AuthFlowStepModel::otp,
                              .isLoading = false,
                              .otpCode = challenge->devOtp.value_or(QString()),
                              .challengeId = challenge->challengeId,
                              .isNewUser = challenge->isNewUser,
                              .devCode = challenge->devCode}));
    logger_.info(QStringLiteral("OTP dispatched successfully, switched to OTP step."));
    co_return true;
}

QCoro::Task<bool> AuthViewModel::resendOtp()
{
    // The counter starts at 60 in a fresh state, so a resend is refused until a countdown has
    // reached 0. The refusal sets no error.
    if (state_.isLoading || state_.resendCountdown >= 1)
        co_return false;
    const QString phone = normalizePhone(state_.phone);
    logger_.info(QStringLiteral("Resending OTP to: ") + LogRedaction::maskPhone(phone));
    QPointer<AuthViewModel> self(this);
    const std::optional<OtpChallenge> challenge =
        co_await dispatchOtp(phone, "Failed to resend OTP");
    if (!challenge || !self)
        co_return false;
    cancelCountdown();
    const int lifetime = lifetimeOrDefault(challenge->expiresIn);
    setState(state_.copyWith({.isLoading = false,
                              .resendCountdown = lifetime,
                              .otpExpiresIn = lifetime,
                              .challengeId = challenge->challengeId,
                              .isNewUser = challenge->isNewUser,
                              .devCode = challenge->devCode}));
    // Sets the same two lifetime values again, which setState ignores as unchanged; what this call
    // adds is the new timer.
    startResendCountdown(lifetime);
    co_return true;
}

// On success isLoading stays true, and the caller must lower it together with its own changes; on
// failure failWith has done so. failureLog is read after the suspension, so it must outlive the
// call, as string literals do.
QCoro::Task<std::optional<OtpChallenge>> AuthViewModel::dispatchOtp(QString phone,
                                                                    const char *failureLog)
{
    setState(state_.copyWith({.isLoading = true, .clearError = true}));
    QPointer<AuthViewModel> self(this);
    std::exception_ptr failure;
    try {
        OtpChallenge challenge = co_await repository_.requestOtp(phone);
        // Gone while the server answered: nothing of this view model may be touched.
        if (!self)
            co_return std::nullopt;
        co_return std::optional<OtpChallenge>(std::move(challenge));
    } catch (...) {
        failure = std::current_exception();
    }
    if (self)
        failWith(failureLog, failure);
    co_return std::nullopt;
}

// Returns true only for a completed sign-in. False also covers an accepted code whose user must
// still complete the profile, so callers have to look at the step to tell the two apart.
QCoro::Task<bool> AuthViewModel::verifyOtp(QString code)
{
    if (state_.isLoading)
        co_return false;
    // Trimming and digit conversion come before the length test, so six Persian digits with a
    // blank on either side count as six.
    const QString normalizedCode = toLatinDigits(code.trimmed());
    if (normalizedCode.size() != 6) {
        setState(state_.copyWith({.error = QStringLiteral("auth.invalid_otp_error")}));
        co_return false;
    }
    const QString phone = normalizePhone(state_.phone);
    logger_.info(QStringLiteral("Verifying OTP code for: ") + LogRedaction::maskPhone(phone));
    setState(state_.copyWith({.isLoading = true, .clearError = true}));
    QPointer<AuthViewModel> self(this);
    std::exception_ptr failure;
    try {
        const UserProfile user =
            co_await repository_.verifyOtp(state_.challengeId, normalizedCode, phone);
        if (!self)
            co_return false;
        if (hooks_.updateCurrentUser)
            hooks_.updateCurrentUser(user);
        cancelCountdown();
        // Both conditions are needed: a challenge marked isNewUser leads to profile completion
        // even when the returned profile says it is complete.
        if (!state_.isNewUser && user.isProfileComplete) {
            setState(state_.copyWith({.isLoading = false, .isAuthenticated = true}));
            logger_.info(QStringLiteral("User successfully authenticated: ") +
                         LogRedaction::maskPerson(user.displayName));
            if (hooks_.loadInitialData)
                hooks_.loadInitialData();
            co_return true;
        }
        // The repository has stored the tokens by now, yet isAuthenticated stays false until
        // submitProfile succeeds. An answer without a phone keeps the entered one.
        setState(state_.copyWith({.phone = user.phone.isEmpty() ? state_.phone : user.phone,
                                  .step = AuthFlowStepModel::completeProfile,
                                  .isLoading = false,
                                  .isAuthenticated = false}));
        logger_.info(QStringLiteral(
            "User requires profile completion, transitioned to completeProfile step."));
        co_return false;
    } catch (...) {
        failure = std::current_exception();
    }
    if (self)
        failWith("Failed to verify OTP code", failure);
    co_return false;
}

void AuthViewModel::promptProfileCompletion(const UserProfile &user)
{
    if (user.isProfileComplete)
        return;
    logger_.info(QStringLiteral("Startup profile is incomplete, prompting profile completion."));
    // Withdraws a sign-in assumed at start; submitProfile grants it again.
    setState(state_.copyWith({.phone = user.phone,
                              .step = AuthFlowStepModel::completeProfile,
                              .isAuthenticated = false}));
}

bool AuthViewModel::canAdoptSession() const
{
    // A session is taken up only while the flow is untouched: a single typed character in the
    // phone field, or a running request, is enough to refuse it.
    return !state_.isAuthenticated && !state_.isLoading &&
           state_.step == AuthFlowStepModel::phone && state_.phone.isEmpty();
}

void AuthViewModel::adoptSession(const std::optional<UserProfile> &user)
{
    if (!canAdoptSession())
        return;
    logger_.info(QStringLiteral("Taking up the session held in protected storage."));
    // A session without a readable profile is still adopted; the current user is then simply not
    // updated.
    if (user && hooks_.updateCurrentUser)
        hooks_.updateCurrentUser(*user);
    setState(state_.copyWith({.isAuthenticated = true}));
    if (hooks_.loadInitialData)
        hooks_.loadInitialData();
}

QCoro::Task<> AuthViewModel::resyncProfile()
{
    if (!state_.isAuthenticated)
        co_return;
    logger_.info(QStringLiteral("Network connection restored: syncing user profile..."));
    QPointer<AuthViewModel> self(this);
    // The catch block may run after this object is gone, so it logs through this reference instead
    // of the member.
    AppLogger &logger = logger_;
    try {
        const std::optional<UserProfile> profile = co_await repository_.fetchCurrentProfile();
        // No profile leaves both the current user and the signed-in state as they were.
        if (!profile || !self)
            co_return;
        if (hooks_.updateCurrentUser)
            hooks_.updateCurrentUser(*profile);
        logger_.info(QStringLiteral("Successfully updated user profile from server: ") +
                     LogRedaction::maskPerson(profile->displayName));
    } catch (const std::exception &error) {
        logger.warning(QStringLiteral("Failed to sync user profile after reconnect: ") +
                       QString::fromUtf8(error.what()));
    }
}

QCoro::Task<bool> AuthViewModel::submitProfile(QString firstName, QString lastName,
                                               QString username)
{
    if (state_.isLoading)
        co_return false;
    firstName = firstName.trimmed();
    lastName = lastName.trimmed();
    username = username.trimmed();
    // The first blank field in form order decides the message: with last name and username both
    // empty, the error is "auth.last_name_required".
    const char *missing = firstName.isEmpty()  ? "auth.first_name_required"
                          : lastName.isEmpty() ? "auth.last_name_required"
                          : username.isEmpty() ? "auth.username_required"
                                               : nullptr;
    if (missing) {
        setState(state_.copyWith({.error = QString::fromLatin1(missing)}));
        co_return false;
    }
    logger_.info(QStringLiteral("Submitting profile completion: %1 %2 (@%3)")
                     .arg(LogRedaction::maskName(firstName), LogRedaction::maskName(lastName),
                          LogRedaction::maskName(username)));
    setState(state_.copyWith({.isLoading = true, .clearError = true}));
    QPointer<AuthViewModel> self(this);
    std::exception_ptr failure;
    try {
        // Fields not named here stay absent and are not sent, so the server's values for them are
        // not overwritten.
        ProfileUpdate update{.firstName = firstName, .lastName = lastName, .username = username};
        const UserProfile user = co_await repository_.updateProfile(std::move(update));
        // Gone while the server answered: the cached user is saved, nothing else is left to do.
        if (!self)
            co_return false;
        if (hooks_.updateCurrentUser)
            hooks_.updateCurrentUser(user);
        setState(state_.copyWith({.isLoading = false, .isAuthenticated = true}));
        logger_.info(QStringLiteral("Profile successfully completed for: ") +
                     LogRedaction::maskPerson(user.displayName));
        if (hooks_.loadInitialData)
            hooks_.loadInitialData();
        co_return true;
    } catch (...) {
        failure = std::current_exception();
    }
    if (self)
        failWith("Failed to complete profile", failure);
    co_return false;
}

QCoro::Task<> AuthViewModel::signOut(bool localOnly)
{
    logger_.info(QStringLiteral("Signing user out and resetting auth state (localOnly: %1).")
                     .arg(localOnly ? QStringLiteral("true") : QStringLiteral("false")));
    // Must precede the reset: a late tick would lower the fresh state's 60 to 59.
    cancelCountdown();
    if (hooks_.stopHeartbeat)
        hooks_.stopHeartbeat();
    if (hooks_.endSession)
        hooks_.endSession();
    // Reset before the first suspension, so the screen shows the signed-out state without waiting
    // for storage or the server.
    setState(AuthState{});
    // The hooks are the window's; the sign-out finishes even when the window goes meanwhile.
    const std::function<QCoro::Task<>()> removeUserData = hooks_.removeUserData;
    QPointer<AuthViewModel> self(this);
    if (localOnly) {
        co_await storage_.clearAll();
    } else {
        try {
            co_await repository_.logout();
        } catch (const std::exception &error) {
            // A failed logout is only logged, so the removal of the user's data below still runs.
            if (self)
                logger_.warning(QStringLiteral("Teardown warning during logout: ") +
                                QString::fromUtf8(error.what()));
        }
    }
    if (removeUserData)
        co_await removeUserData();
}

} // namespace vesk
