#pragma once

#include "app_lifecycle.h"
#include "core/app/app_clock.h"
#include "core/providers/provider_container.h"

#include <QCoro/QCoroTask>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace vesk {

class ApiClient;
class ReleaseGate;

// Tells the backend that the user is active in a workspace: once when the shell settles on
// it, then every 45 s while the application is in the foreground, never more than once per
// workspace in 30 s. A silent background request: it never changes what the user sees, never
// marks the app offline and swallows its failures.
class WorkspaceHeartbeatService : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::seconds kPeriod{45};
    // A heartbeat for the same workspace goes out again only when more than this has passed.
    static constexpr qint64 kMinSpacingMicros = 30'000'000;
    // Fifteen seconds of silence while it is sent, fifteen while its answer comes.
    static constexpr std::chrono::seconds kSendTimeout{15};
    static constexpr std::chrono::seconds kReceiveTimeout{15};

    struct Dependencies
    {
        ApiClient &client;
        ReleaseGate &gate;
        // Whether someone is signed in now.
        std::function<bool()> isSignedIn;
        std::shared_ptr<AppClock> clock = AppClock::system();
        // The foreground state to follow; none: the timer runs until stop.
        QPointer<AppLifecycle> lifecycle = nullptr;
    };

    explicit WorkspaceHeartbeatService(Dependencies dependencies, QObject *parent = nullptr);
    ~WorkspaceHeartbeatService() override;

    static QString heartbeatPath(const QString &workspaceId);

    // Beats for the workspace from now on; completes after its first heartbeat. Does nothing
    // for a blank identifier or while the release check has not approved the build.
    QCoro::Task<> start(QString workspaceId);
    // Completes when the request has ended or was skipped; never fails.
    QCoro::Task<> sendHeartbeat(QString workspaceId);
    // Forgets the workspace, the timer and the foreground listener; the last heartbeat's time
    // stays, so a start for the same workspace within 30 s sends nothing at once.
    void stop();

    std::optional<QString> workspaceId() const { return workspaceId_; }
    bool isTimerRunning() const { return timer_ != nullptr; }
    bool isListening() const { return static_cast<bool>(listener_); }

private:
    void restartTimer();
    void tick();
    void onLifecycle(AppLifecycleState state);

    Dependencies deps_;
    std::unique_ptr<QObject> timer_;
    std::optional<QString> workspaceId_;
    QMetaObject::Connection listener_;
    std::optional<qint64> lastSentAt_;
    std::optional<QString> lastSentFor_;
};

// One heartbeat per window container over the shell's services; stopped when disposed.
extern const Provider<WorkspaceHeartbeatService> workspaceHeartbeatProvider;

} // namespace vesk
