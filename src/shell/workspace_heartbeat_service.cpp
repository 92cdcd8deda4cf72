/*
 * Posts a small "still active" request for one workspace: when started, on each timer tick and
 * when the application resumes. All three paths end in sendHeartbeat, which alone decides whether
 * a request really goes out. workspaceId_ is what ticks and resumes beat for, and stop clears it.
 * The time and workspace of the last request are kept apart from it, so the spacing rule outlasts
 * a stop.
 */
#include "workspace_heartbeat_service.h"

#include "core/app/app_environment.h"
#include "core/network/api_client.h"
#include "core/network/api_path.h"
#include "core/network/release_gate.h"
#include "core/storage/secure_storage_service.h"
#include "shell_services.h"

namespace vesk {

WorkspaceHeartbeatService::WorkspaceHeartbeatService(Dependencies dependencies, QObject *parent)
    : QObject(parent), deps_(std::move(dependencies))
{}

WorkspaceHeartbeatService::~WorkspaceHeartbeatService()
{
    stop();
}

QString WorkspaceHeartbeatService::heartbeatPath(const QString &workspaceId)
{
    return QStringLiteral("businesses/") + ApiPath::segment(workspaceId) +
           QStringLiteral("/heartbeat/");
}

// Stricter than sendHeartbeat: the gate must be approved here, while a single heartbeat is refused
// only by a blocked one. A later call with another identifier replaces the workspace.
QCoro::Task<> WorkspaceHeartbeatService::start(QString workspaceId)
{
    const QString id = workspaceId.trimmed();
    if (id.isEmpty() || deps_.gate.status() != ReleaseGateStatus::approved)
        co_return;
    workspaceId_ = id;
    // Connected once, however often start is called; a second connection would answer each state
    // change twice.
    if (!listener_ && deps_.lifecycle)
        listener_ = connect(deps_.lifecycle, &AppLifecycle::stateChanged, this,
                            &WorkspaceHeartbeatService::onLifecycle);
    // The service may be destroyed while the request is under way, so members are touched after
    // the await only if the guard still holds.
    QPointer<WorkspaceHeartbeatService> self(this);
    co_await sendHeartbeat(id);
    if (!self)
        co_return;
    restartTimer();
}

// The identifier is taken by value so that the coroutine keeps its own copy: tick and onLifecycle
// pass *workspaceId_, which stop may clear while the request is still running. No member is used
// after the await, so no guard is needed here.
QCoro::Task<> WorkspaceHeartbeatService::sendHeartbeat(QString workspaceId)
{
    const QString id = workspaceId.trimmed();
    // A pending gate lets the request through: the gate's interceptor holds it until the
    // release check has decided.
    if (id.isEmpty() || deps_.gate.status() == ReleaseGateStatus::blocked)
        co_return;
    // Without a callback the sign-in check is skipped. It is asked for every heartbeat, so a
    // sign-out takes effect at the next one.
    if (deps_.isSignedIn && !deps_.isSignedIn())
        co_return;
    const qint64 now = deps_.clock->nowMicros();
    // After a beat at 0 s, a resume at 20 s is skipped (20,000,000 < 30,000,000), while a tick at
    // 45 s passes. Another workspace is not held back.
    if (lastSentFor_ == id && lastSentAt_ && now - *lastSentAt_ < kMinSpacingMicros)
        co_return;
    // Recorded before the request, so that a failed or slow one also counts.
    lastSentAt_ = now;
    lastSentFor_ = id;

    ApiRequest request;
    request.method = "POST";
    request.path = heartbeatPath(id);
    request.extra.insert(QLatin1String(RequestExtras::kSkipConnectivityCheck), true);
    request.extra.insert(QLatin1String(RequestExtras::kSilentHeartbeat), true);
    request.sendTimeout = kSendTimeout;
    request.receiveTimeout = kReceiveTimeout;
    try {
        co_await deps_.client.send(request);
    } catch (...) {
        // Silent by design: the heartbeat is of no concern to the user.
    }
}

void WorkspaceHeartbeatService::stop()
{
    timer_.reset();
    workspaceId_.reset();
    if (listener_) {
        disconnect(listener_);
        listener_ = {};
    }
}

void WorkspaceHeartbeatService::restartTimer()
{
    // Dropping the old timer first leaves one at most and counts the full period from now. The
    // callback holds this, so timer_ must own the timer and end with the service.
    timer_.reset();
    timer_ = deps_.clock->startPeriodic(kPeriod, [this] { tick(); });
}

void WorkspaceHeartbeatService::tick()
{
    if (workspaceId_ && !workspaceId_->isEmpty())
        sendHeartbeat(*workspaceId_);
}

void WorkspaceHeartbeatService::onLifecycle(AppLifecycleState state)
{
    switch (state) {
    case AppLifecycleState::resumed:
        // Beats at once, since the timer was dropped in the background, then starts a fresh
        // period.
        if (workspaceId_ && !workspaceId_->isEmpty()) {
            sendHeartbeat(*workspaceId_);
            restartTimer();
        }
        break;
    case AppLifecycleState::hidden:
    case AppLifecycleState::paused:
    case AppLifecycleState::detached:
        // The workspace and the listener stay, so that a later resume can pick up again.
        timer_.reset();
        break;
    case AppLifecycleState::inactive:
        // Losing focus alone leaves the timer as it is.
        break;
    }
}

const Provider<WorkspaceHeartbeatService> workspaceHeartbeatProvider{
    QStringLiteral("workspaceHeartbeatProvider"),
    [](ProviderContainer &c) {
        ShellServices &services = c.read(shellServicesProvider);
        SecureStorageService *storage = &services.storage;
        // The toolkit's test mode counts as signed in, so that heartbeats can be watched
        // without a stored session.
        auto signedIn = [storage] { return isTestMode() || storage->hasSessionFlag(); };
        return std::make_shared<WorkspaceHeartbeatService>(WorkspaceHeartbeatService::Dependencies{
            services.api, services.gate, signedIn, services.clock, services.lifecycle});
    },
    [](WorkspaceHeartbeatService &heartbeat) { heartbeat.stop(); }};

} // namespace vesk
