/*
 * Asks the release repository how the running build stands and turns the answer into one state
 * object that the views read. Questions go out through ask() and new states come in through
 * setState(), which signals the views. checkRelease() also opens or blocks the release gate to
 * match its answer, and an in-app update shuts the gate until endUserUpdate() puts back what the
 * stored status calls for. The checks are coroutines, so one that needs members after a wait takes
 * a liveness guard before it and leaves early when the view model has gone.
 */
#include "desktop/release/app_release_view_model.h"

#include "core/i18n/translation_service.h"
#include "core/logging/app_logger.h"
#include "core/network/connectivity_service.h"
#include "core/network/release_gate.h"
#include "desktop/release/app_auto_update_service.h"
#include "desktop/release/release_repository.h"
#include "ui_kit/theme/app_colors.h"

namespace vesk {

namespace {

const QString kTag = QStringLiteral("AppReleaseViewModel: ");

QString yesNo(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Holds only for an answer that is neither maintenance nor a forced update; the callers rule out
// both, and a fallback, before they ask.
AppReleaseStatus approvedStatusFor(const ReleaseCheckResponse &answer)
{
    return answer.hasUpdate() ? AppReleaseStatus::updateAvailable : AppReleaseStatus::upToDate;
}

// Shared by the check that blocks the gate and by endUserUpdate(), so a block that is put back
// reads the same as the first one. Without a release record the text ends in "latest" instead of a
// version.
QString forceReason(const ReleaseCheckResponse &answer)
{
    const QString version =
        answer.latestRelease ? answer.latestRelease->version : QStringLiteral("latest");
    return QStringLiteral("Force update required to ") + version;
}

// Takes the service's message as it came, unlike maintenanceMessage(): an empty message gives just
// "System maintenance: ", with no translated default.
QString maintenanceReason(const ReleaseCheckResponse &answer)
{
    return QStringLiteral("System maintenance: ") + answer.maintenance.message;
}

} // namespace

AppReleaseViewModel::AppReleaseViewModel(Services services, QObject *parent)
    : QObject(parent), services_(std::move(services))
{
    // The clock can be handed in, which lets a caller steer the reconnect cooldown; without one
    // the system's time is used, so the later calls to now() need no test for an empty function.
    if (!services_.now)
        services_.now = [] { return QDateTime::currentDateTime(); };
    if (services_.connectivity) {
        // Starting from the real connection state matters when the program opens offline: the
        // first change to online then counts as a return and triggers the check that was put off.
        wasOffline_ = services_.connectivity->isOffline();
        connect(services_.connectivity, &ConnectivityService::isOfflineChanged, this,
                &AppReleaseViewModel::onOfflineChanged);
    }
}

AppReleaseViewModel::~AppReleaseViewModel() = default;

// Every state change passes through here. The signal goes out after the new state is stored, even
// when nothing differs, so a listener that reads the properties in its handler gets the new
// values.
void AppReleaseViewModel::setState(AppReleaseState state)
{
    state_ = std::move(state);
    Q_EMIT stateChanged();
}

QString AppReleaseViewModel::translate(const char *key) const
{
    return services_.translations.translate(QString::fromLatin1(key));
}

void AppReleaseViewModel::toast(const QString &text, int role)
{
    Q_EMIT toastRequested(text, role);
}

QString AppReleaseViewModel::screen() const
{
    // Checking alone does not bring back the content: while the stored answer still says
    // maintenance, that page stays up until a new answer replaces it. The other statuses, error
    // and initial included, show the content.
    const bool storedMaintenance = state_.checkResult && state_.checkResult->isMaintenance();
    if (state_.status == AppReleaseStatus::maintenance ||
        (state_.status == AppReleaseStatus::checking && storedMaintenance))
        return QStringLiteral("maintenance");
    if (state_.status == AppReleaseStatus::forceUpdate)
        return QStringLiteral("forceUpdate");
    return QStringLiteral("content");
}

// The message is trimmed first, so one made only of spaces also falls back to the translated
// default, as does having no answer at all.
QString AppReleaseViewModel::maintenanceMessage() const
{
    const QString message =
        state_.checkResult ? state_.checkResult->maintenance.message.trimmed() : QString();
    return message.isEmpty() ? translate("app_update.maintenance_default_message") : message;
}

void AppReleaseViewModel::onOfflineChanged(bool offline)
{
    // Only the step from offline to online counts; a repeated "online" signal finds wasOffline_
    // already false and starts nothing. The dropped task is no loss, since a QCoro task starts
    // when called and runs on without its handle.
    const bool returned = wasOffline_ && !offline;
    wasOffline_ = offline;
    if (returned)
        recheckAfterReconnect();
}

// Touches no member once the wait is over, so it needs no guard itself; its callers test theirs
// before they use the answer on the view model.
QCoro::Task<ReleaseCheckResponse> AppReleaseViewModel::ask()
{
    ReleaseCheckResponse answer =
        co_await services_.repository.checkReleaseStatus(ReleaseIdentity::running());
    co_return answer;
}

// The start-up check runs with both flags false, the reconnect check with both true. Silent leaves
// the gate and the visible checking state alone until the answer is in; force asks again although
// an earlier check has settled the matter. A fallback answer and an exception both let the program
// in, so a failing release service does not lock users out.
QCoro::Task<ReleaseCheckResponse> AppReleaseViewModel::checkRelease(bool silent, bool force)
{
    const AppReleaseStatus status = state_.status;
    const bool settledOrBusy = state_.isStartupApproved || status == AppReleaseStatus::checking ||
                               status == AppReleaseStatus::maintenance ||
                               status == AppReleaseStatus::forceUpdate;
    // Without force, an approved, blocked or running check is answered from the stored result, or
    // a neutral one when nothing is stored. With force only the checking status turns the call
    // away.
    if ((!force && settledOrBusy) || (force && status == AppReleaseStatus::checking))
        co_return state_.checkResult.value_or(ReleaseCheckResponse::neutral());

    if (!force && services_.connectivity && services_.connectivity->isOffline()) {
        services_.logger->info(kTag + QStringLiteral("App opened while offline. Permitting "
                                                     "offline access with pending online "
                                                     "check."));
        // The gate is set before the state in each outcome here, so a view that reacts to
        // stateChanged by sending requests finds the gate already decided. This path leaves
        // lastCheckAt_ unset, so the cooldown does not hold back the check on the first reconnect.
        services_.gate.approve();
        setState(state_.copyWith({.status = AppReleaseStatus::initial,
                                  .isChecking = false,
                                  .checkResult = ReleaseCheckResponse::fallback(),
                                  .isStartupApproved = true}));
        co_return ReleaseCheckResponse::fallback();
    }

    // Taken before the first wait. The object can be destroyed while the answer is under way, and
    // from then on services_ and state_ must not be touched.
    const Liveness::Guard alive = liveness_.guard();
    const ReleaseIdentity identity = ReleaseIdentity::running();
    try {
        services_.logger->info(kTag + QStringLiteral("Starting release check for %1 (%2) v%3+%4... "
                                                     "(silent: %5)")
                                          .arg(identity.platform, identity.architecture,
                                               identity.version, identity.buildNumber,
                                               yesNo(silent)));
        if (!silent) {
            services_.gate.reset();
            // A blocking status is kept during the new check so that its page does not give way to
            // the content while the answer is awaited; isChecking alone shows that work is going
            // on.
            const AppReleaseStatus before = state_.status;
            const AppReleaseStatus during =
                before == AppReleaseStatus::maintenance || before == AppReleaseStatus::forceUpdate
                    ? before
                    : AppReleaseStatus::checking;
            setState(state_.copyWith({.status = during, .isChecking = true, .clearMessage = true}));
        } else {
            setState(state_.copyWith({.clearMessage = true}));
        }

        const ReleaseCheckResponse answer = co_await ask();
        if (!alive)
            co_return answer;
        // Fallback answers count as checks too, and so do exceptions further down: a service that
        // has just failed is not asked again on each reconnect within the cooldown.
        lastCheckAt_ = services_.now();

        // Tested before maintenance and forced update, so an unverified answer can never block the
        // program, whatever else it holds.
        if (answer.isFallback) {
            services_.logger->warning(kTag + QStringLiteral("Release check returned "
                                                            "fallback/unverified response. "
                                                            "Permitting soft-fail entry with "
                                                            "deferred verification."));
            services_.gate.approve();
            AppReleaseState::Changes changes{
                .isChecking = false, .checkResult = answer, .isStartupApproved = true};
            // A check that is not silent may have set the status to checking and has to move it
            // on, or the test at the top would turn away each later call. A silent one never
            // changed the status and leaves it as it was.
            if (!silent)
                changes.status = AppReleaseStatus::upToDate;
            setState(state_.copyWith(changes));
        } else if (answer.isMaintenance()) {
            services_.logger->warning(kTag + QStringLiteral("System is in MAINTENANCE mode! "
                                                            "Message: \"%1\". Blocking all other "
                                                            "APIs.")
                                                 .arg(answer.maintenance.message));
            services_.gate.block(maintenanceReason(answer));
            // The callback is optional, and calling an empty std::function throws; here that would
            // land in the catch below, which approves the gate that was just blocked.
            if (services_.stopHeartbeat)
                services_.stopHeartbeat();
            // Approval is withdrawn even if an earlier check gave it: a silent check after a
            // reconnect can find maintenance in a program that has long been running.
            setState(state_.copyWith({.status = AppReleaseStatus::maintenance,
                                      .isChecking = false,
                                      .checkResult = answer,
                                      .isStartupApproved = false}));
        } else if (answer.isForceUpdate()) {
            const QString target = answer.latestRelease ? answer.latestRelease->version : QString();
            services_.logger->warning(kTag + QStringLiteral("Client version %1 requires FORCE "
                                                            "UPDATE to %2! Blocking other APIs.")
                                                 .arg(identity.version, target));
            services_.gate.block(forceReason(answer));
            if (services_.stopHeartbeat)
                services_.stopHeartbeat();
            setState(state_.copyWith({.status = AppReleaseStatus::forceUpdate,
                                      .isChecking = false,
                                      .checkResult = answer,
                                      .isStartupApproved = false}));
        } else {
            const AppReleaseStatus approved = approvedStatusFor(answer);
            services_.logger->info(kTag + QStringLiteral("Release check approved. Status: %1. "
                                                         "Permitting normal API execution.")
                                              .arg(appReleaseStatusText(approved)));
            services_.gate.approve();
            setState(state_.copyWith({.status = approved,
                                      .isChecking = false,
                                      .checkResult = answer,
                                      .isStartupApproved = true}));
        }
        co_return answer;
    } catch (const std::exception &error) {
        if (!alive)
            co_return ReleaseCheckResponse::fallback();
        lastCheckAt_ = services_.now();
        services_.logger->error(kTag + QStringLiteral("Unexpected error in release check: %1. "
                                                      "Soft-failing to allow startup.")
                                           .arg(QString::fromUtf8(error.what())),
                                QString::fromUtf8(error.what()));
    }
    // Reached only after an exception, since each branch of the try block returns. It ends as a
    // fallback answer does: gate open, start-up approved, and the status moved on only for a check
    // that was not silent.
    services_.gate.approve();
    AppReleaseState::Changes changes{.isChecking = false,
                                     .checkResult = ReleaseCheckResponse::fallback(),
                                     .isStartupApproved = true};
    if (!silent)
        changes.status = AppReleaseStatus::upToDate;
    setState(state_.copyWith(changes));
    co_return ReleaseCheckResponse::fallback();
}

QCoro::Task<> AppReleaseViewModel::recheckAfterReconnect()
{
    const QDateTime now = services_.now();
    // With the cooldown of 300 seconds, a last check 120 seconds ago skips this one, and one
    // exactly 300 seconds ago lets it run. A clock set back gives a negative span, which also
    // skips. Only checkRelease() records the time, so manual checks and retries do not start the
    // cooldown.
    if (lastCheckAt_ && lastCheckAt_->secsTo(now) < kReconnectCooldown.count()) {
        services_.logger->info(kTag + QStringLiteral("Network connection restored, but release "
                                                     "check skipped due to 5m cooldown."));
        co_return;
    }
    services_.logger->info(kTag + QStringLiteral("Network connection restored. Performing silent "
                                                 "background release check without blocking "
                                                 "app traffic..."));
    // Force is needed because a program that is already in has isStartupApproved set, and the
    // check would otherwise return the stored answer without asking.
    co_await checkRelease(true, true);
}

// Reports its progress through isChecking and leaves the status as it is until an answer arrives.
// Unlike the start-up check, a fallback counts as a failure here, because the user waits for a
// real answer.
QCoro::Task<> AppReleaseViewModel::checkForUpdatesManually()
{
    services_.logger->info(kTag + QStringLiteral("Manual check for updates initiated by user."));
    toast(translate("app_update.checking"), ColorRole::Info);
    setState(state_.copyWith({.isChecking = true, .clearMessage = true}));
    const Liveness::Guard alive = liveness_.guard();
    bool failed = false;
    try {
        const ReleaseCheckResponse answer = co_await ask();
        if (!alive)
            co_return;
        if (answer.isFallback) {
            services_.logger->warning(kTag +
                                      QStringLiteral("Manual update check failed with fallback "
                                                     "response."));
            failed = true;
        } else {
            // Maintenance comes before a forced update, and both before an ordinary one, the same
            // order as in checkRelease(); an answer that is both shows the maintenance page.
            const AppReleaseStatus status = answer.isMaintenance()   ? AppReleaseStatus::maintenance
                                            : answer.isForceUpdate() ? AppReleaseStatus::forceUpdate
                                                                     : approvedStatusFor(answer);
            setState(
                state_.copyWith({.status = status, .isChecking = false, .checkResult = answer}));
            if (status == AppReleaseStatus::maintenance) {
                const QString message = answer.maintenance.message;
                toast(message.isEmpty() ? translate("app_update.maintenance_title") : message,
                      ColorRole::Warning);
            } else if (status == AppReleaseStatus::forceUpdate) {
                // The forced-update page takes over.
            } else if (status == AppReleaseStatus::updateAvailable && answer.latestRelease) {
                Q_EMIT updateDialogRequested();
            } else {
                toast(translate("app_update.already_latest"), ColorRole::Success);
            }
            co_return;
        }
    } catch (const std::exception &error) {
        if (!alive)
            co_return;
        services_.logger->error(kTag + QStringLiteral("Manual update check failed: %1")
                                           .arg(QString::fromUtf8(error.what())),
                                QString::fromUtf8(error.what()));
        failed = true;
    }
    // Fallback answers and exceptions meet here, so both give the same toast and the same stored
    // message. The last checkResult is kept, as a failed check says nothing new about the release.
    if (failed) {
        const QString message = translate("app_update.check_failed");
        toast(message, ColorRole::Error);
        setState(state_.copyWith(
            {.status = AppReleaseStatus::error, .isChecking = false, .message = message}));
    }
}

QCoro::Task<> AppReleaseViewModel::retryFromMaintenance()
{
    services_.logger->info(kTag + QStringLiteral("Manual retry check from maintenance screen "
                                                 "initiated."));
    setState(state_.copyWith({.isChecking = true, .clearMessage = true}));
    const Liveness::Guard alive = liveness_.guard();
    try {
        const ReleaseCheckResponse answer = co_await ask();
        if (!alive)
            co_return;
        // An unverified answer does not end maintenance, though it would let the program in at
        // start-up. Status, stored answer and gate stay as they were, so the page remains and the
        // user can try again.
        if (answer.isFallback) {
            services_.logger->warning(kTag +
                                      QStringLiteral("Retry check failed with fallback response."));
            toast(translate("app_update.check_failed"), ColorRole::Error);
            setState(state_.copyWith({.isChecking = false}));
        } else if (answer.isMaintenance()) {
            services_.logger->info(kTag + QStringLiteral("Server is still in maintenance."));
            setState(state_.copyWith({.status = AppReleaseStatus::maintenance,
                                      .isChecking = false,
                                      .checkResult = answer}));
            const QString message = answer.maintenance.message;
            toast(message.isEmpty() ? translate("app_update.maintenance_title") : message,
                  ColorRole::Warning);
        } else if (answer.isForceUpdate()) {
            services_.logger->warning(kTag + QStringLiteral("Maintenance ended, but client "
                                                            "requires force update."));
            setState(state_.copyWith({.status = AppReleaseStatus::forceUpdate,
                                      .isChecking = false,
                                      .checkResult = answer,
                                      .isStartupApproved = false}));
        } else {
            services_.logger->info(kTag + QStringLiteral("Maintenance ended! Permitting normal "
                                                         "API execution."));
            // Opened before the state changes, because the new status swaps the maintenance page
            // for the content, whose requests need the gate.
            services_.gate.approve();
            const AppReleaseStatus status = approvedStatusFor(answer);
            setState(state_.copyWith({.status = status,
                                      .isChecking = false,
                                      .checkResult = answer,
                                      .isStartupApproved = true}));
            if (status == AppReleaseStatus::updateAvailable && answer.latestRelease)
                Q_EMIT updateDialogRequested();
            else
                toast(translate("app_update.already_latest"), ColorRole::Success);
        }
        co_return;
    } catch (const std::exception &error) {
        if (!alive)
            co_return;
        services_.logger->error(kTag + QStringLiteral("Error during retry from maintenance: %1")
                                           .arg(QString::fromUtf8(error.what())),
                                QString::fromUtf8(error.what()));
    }
    // Only an exception leads here; it is treated like a fallback, and clearing isChecking ends
    // the wait on the page without leaving it.
    toast(translate("app_update.check_failed"), ColorRole::Error);
    setState(state_.copyWith({.isChecking = false}));
}

void AppReleaseViewModel::markUpdatePopupShown()
{
    setState(state_.copyWith({.updatePopupShown = true}));
}

// A query with a side effect: the first call that meets the conditions returns true, the next one
// false. The flag is stored before the return, so a view that asks again from its stateChanged
// handler does not open a second dialog. Later checks keep the flag, since copyWith() carries it
// over.
bool AppReleaseViewModel::takeAutomaticPopup()
{
    if (screen() != QLatin1String("content") || !state_.isStartupApproved || !state_.checkResult ||
        !state_.checkResult->shouldShowUpdatePopup() || state_.updatePopupShown)
        return false;
    markUpdatePopupShown();
    return true;
}

void AppReleaseViewModel::beginUserUpdate()
{
    services_.logger->warning(kTag + QStringLiteral("User initiated application update. Strictly "
                                                    "blocking all subsequent APIs and stopping "
                                                    "heartbeat."));
    // Tells endUserUpdate() that there is a block of its own to lift.
    userUpdateRunning_ = true;
    services_.gate.block(QStringLiteral("Application update initiated by user"));
    if (services_.stopHeartbeat)
        services_.stopHeartbeat();
}

void AppReleaseViewModel::endUserUpdate()
{
    // Taking the flag and clearing it in one step makes a second call, or one without a
    // beginUserUpdate(), leave the gate alone.
    if (!std::exchange(userUpdateRunning_, false))
        return;
    // The block was for the download alone; what the release service said still holds.
    const ReleaseCheckResponse answer =
        state_.checkResult.value_or(ReleaseCheckResponse::neutral());
    // Goes by the status of now, not the one from when the download began: if a check found
    // maintenance in the meantime, the gate stays blocked with that reason.
    if (state_.status == AppReleaseStatus::maintenance) {
        services_.gate.block(maintenanceReason(answer));
    } else if (state_.status == AppReleaseStatus::forceUpdate) {
        services_.gate.block(forceReason(answer));
    } else {
        services_.logger->info(kTag + QStringLiteral("User update ended without installing. "
                                                     "Permitting normal API execution."));
        services_.gate.approve();
    }
}

// The strings are taken by value because the coroutine outlives the call that started it. The
// service is only a reference and is read again after the wait, so it must live until the download
// ends; the guard covers the view model alone.
QCoro::Task<> AppReleaseViewModel::runUserUpdate(AppAutoUpdateService &updates, QString address,
                                                 QString version,
                                                 std::optional<QString> expectedSha256)
{
    beginUserUpdate();
    const Liveness::Guard alive = liveness_.guard();
    co_await updates.downloadAndInstall(address, version, expectedSha256);
    // Once the installer runs the program is about to end; until then the gate stays shut.
    if (alive && updates.state().status != AutoUpdateStatus::Installing)
        endUserUpdate();
}

// Can be called by each view that appears: the first call moves the status to checking, or sets
// the approval when offline, and either one stops the next call.
void AppReleaseViewModel::startStartupCheck()
{
    if (state_.status == AppReleaseStatus::initial && !state_.isStartupApproved)
        checkRelease();
}

void AppReleaseViewModel::checkForUpdates()
{
    checkForUpdatesManually();
}

void AppReleaseViewModel::retry()
{
    retryFromMaintenance();
}

} // namespace vesk
