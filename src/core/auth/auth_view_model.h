#pragma once

#include "core/auth/auth_repository.h"
#include "core/auth/auth_state.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <functional>

class QTimer;

namespace vesk {

class AppLogger;
class SecureStorageService;

// What the sign-in flow asks of the shell and the workspace heartbeat. The shell does not exist
// yet: the window's scope fills these at start-up once it does; empty ones are skipped.
struct AuthFlowHooks
{
    std::function<void(const UserProfile &)> updateCurrentUser{};
    std::function<void()> loadInitialData{};
    std::function<void()> stopHeartbeat{};
    // The session's live parts end before its secrets go: every socket closes, every request
    // still under way is cancelled and every per-user state in memory is reset, so that
    // nothing that arrives afterwards is applied or stored. Synchronous.
    std::function<void()> endSession{};
    // Then the user's files: the cache folder, removed off the GUI thread.
    std::function<QCoro::Task<>()> removeUserData{};
};

// Carries the sign-in flow (phone, code, profile completion) and the sign-out.
class AuthViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY stateChanged)
    Q_PROPERTY(AuthFlowStep::AuthFlowStepModel step READ step NOTIFY stateChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    Q_PROPERTY(QString otpCode READ otpCode WRITE setOtpCode NOTIFY stateChanged)
    Q_PROPERTY(int resendCountdown READ resendCountdown NOTIFY stateChanged)
    Q_PROPERTY(int otpExpiresIn READ otpExpiresIn NOTIFY stateChanged)
    Q_PROPERTY(bool isAuthenticated READ isAuthenticated NOTIFY stateChanged)
    Q_PROPERTY(bool isNewUser READ isNewUser NOTIFY stateChanged)
    Q_PROPERTY(QString devCode READ devCode NOTIFY stateChanged)

public:
    AuthViewModel(AuthRepository &repository, SecureStorageService &storage, AppLogger &logger,
                  bool signedInAtStart, AuthFlowHooks hooks = {}, QObject *parent = nullptr);
    ~AuthViewModel() override;

    const AuthState &state() const { return state_; }

    QString phone() const { return state_.phone; }
    void setPhone(const QString &phone);
    AuthFlowStepModel step() const { return state_.step; }
    bool isLoading() const { return state_.isLoading; }
    QString error() const { return state_.error.value_or(QString()); }
    QString otpCode() const { return state_.otpCode; }
    void setOtpCode(const QString &code);
    // What the sign-in screens write as the user types: the field's text replaces the value
    // and clears the error that the previous attempt left.
    void enterPhone(const QString &phone);
    void enterOtpCode(const QString &code);
    // Back from the code to the phone step: the resend countdown stops and the typed code
    // is forgotten; the phone stays.
    void editPhone();
    int resendCountdown() const { return state_.resendCountdown; }
    int otpExpiresIn() const { return state_.otpExpiresIn; }
    bool isAuthenticated() const { return state_.isAuthenticated; }
    bool isNewUser() const { return state_.isNewUser; }
    QString devCode() const { return state_.devCode.value_or(QString()); }

    QCoro::Task<bool> requestOtp();
    QCoro::Task<bool> resendOtp();
    QCoro::Task<bool> verifyOtp(QString code);
    void startResendCountdown(int seconds);
    void promptProfileCompletion(const UserProfile &user);
    // A session found in protected storage after the window came up signed out: taken up as
    // a sign-in would (the cached user shown, the first load started), but only while the
    // sign-in page is untouched, so that nobody's half-typed sign-in is pulled away.
    bool canAdoptSession() const;
    void adoptSession(const std::optional<UserProfile> &user);
    // The profile step: saves first name, last name and user name, hands the saved user to the
    // shell, finishes the sign-in and starts the shell's initial load. False when a value is
    // missing (its "auth.*_required" key becomes the error), while another request runs, or
    // when the update failed; never throws.
    QCoro::Task<bool> submitProfile(QString firstName, QString lastName, QString username);
    // The connectivity service's recovery hook: while signed in, reads the user from the server
    // and hands it to the shell. Failures are logged and swallowed.
    QCoro::Task<> resyncProfile();
    // The profile step's name on the sign-in screens.
    QCoro::Task<bool> completeProfile(QString firstName, QString lastName, QString username)
    {
        return submitProfile(std::move(firstName), std::move(lastName), std::move(username));
    }
    QCoro::Task<> signOut(bool localOnly = false);

Q_SIGNALS:
    void stateChanged();

private:
    void setState(AuthState state);
    void cancelCountdown();
    void failWith(const char *logLine, std::exception_ptr error);
    // Asks the server for a code for the phone: the challenge, or nothing after a failure
    // (logged with failureLog and put into the state) or when this view model went away.
    QCoro::Task<std::optional<OtpChallenge>> dispatchOtp(QString phone, const char *failureLog);

    AuthRepository &repository_;
    SecureStorageService &storage_;
    AppLogger &logger_;
    AuthFlowHooks hooks_;
    AuthState state_;
    QTimer *countdown_ = nullptr;
};

} // namespace vesk
