/*
 * Keeps track of whether the backend can be reached and whether a VPN interface is present. A
 * repeating timer calls checkNow, which opens a bare connection to the backend, while markOffline
 * and markOnline feed in what real requests have met. These paths share isOffline_ and failures_:
 * two failed probes in a row lead offline, one success leads back and runs the recovery hook.
 * After a change of state the timer is made anew, because its period depends on that state.
 */
#include "core/network/connectivity_service.h"

#include "core/app/app_environment.h"
#include "core/logging/app_logger.h"
#include "core/network/socket_connect.h"

#include <QCoro/QCoroSignal>
#include <QNetworkInterface>
#include <QPointer>
#include <QRegularExpression>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

namespace vesk {

namespace {
// One signal for every way a TLS probe can end: connected, failed, or rejected.
class ProbeOutcome : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void finished();
};
} // namespace

ConnectivityService::ConnectivityService(QUrl backendUrl, std::shared_ptr<AppLogger> logger,
                                         QObject *parent)
    : QObject(parent), backendUrl_(std::move(backendUrl)), logger_(std::move(logger))
{
    schedulePeriodicCheck();
}

ConnectivityService::~ConnectivityService() = default;

bool ConnectivityService::looksLikeVpn(const QString &interfaceName)
{
    // The short names must match whole, with optional digits: "tun0" and "WG1" count, "tunnel"
    // does not. The longer words match anywhere, so "my-vpn-2" counts too.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(tun\d*|tap\d*|wg\d*|ppp\d*)$|wireguard|openvpn|tailscale|vpn)"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern.match(interfaceName).hasMatch();
}

bool ConnectivityService::isProbeTimerActive() const
{
    return timer_ && timer_->isActive();
}

std::chrono::milliseconds ConnectivityService::probePeriod() const
{
    // Zero means that there is no timer, as in test mode.
    return timer_ ? std::chrono::milliseconds(timer_->interval()) : std::chrono::milliseconds(0);
}

void ConnectivityService::setOffline(bool offline)
{
    if (isOffline_ == offline)
        return;
    // Stored before the signal, so a slot that asks the service sees the new state.
    isOffline_ = offline;
    Q_EMIT isOfflineChanged(offline);
}

void ConnectivityService::setChecking(bool checking)
{
    if (isChecking_ == checking)
        return;
    isChecking_ = checking;
    Q_EMIT isCheckingChanged(checking);
}

void ConnectivityService::schedulePeriodicCheck()
{
    if (timer_) {
        timer_->stop();
        // deleteLater keeps the old timer alive until control is back in the event loop, in case
        // this call was reached from its own timeout.
        timer_->deleteLater();
        timer_ = nullptr;
    }
    if (isTestMode())
        return;
    timer_ = new QTimer(this);
    // The period is read from isOffline_ here, so callers have to change the state before they
    // schedule.
    timer_->setInterval(isOffline_ ? kOfflinePeriod : kOnlinePeriod);
    connect(timer_, &QTimer::timeout, this, [this] { checkNow(); });
    timer_->start();
}

void ConnectivityService::refreshVpnState()
{
    QStringList names;
    // A lister that has been set replaces the system's interface list entirely.
    if (interfaceLister_) {
        names = interfaceLister_();
    } else {
        const auto interfaces = QNetworkInterface::allInterfaces();
        for (const QNetworkInterface &entry : interfaces)
            names.append(entry.name());
    }
    bool active = false;
    for (const QString &name : std::as_const(names))
        active = active || looksLikeVpn(name);
    if (active != isVpnActive_) {
        isVpnActive_ = active;
        Q_EMIT isVpnActiveChanged(active);
    }
}

QCoro::Task<bool> ConnectivityService::checkNow()
{
    // A call during a running check starts no second probe and answers with the last known state.
    if (isChecking_)
        co_return !isOffline_;
    // The service may be destroyed while the probe or the hook is awaited; after each of these
    // waits `self` is tested before members are used again.
    QPointer<ConnectivityService> self(this);
    refreshVpnState();
    setChecking(true);
    const bool wasOffline = isOffline_;
    bool reached = false;
    try {
        reached = co_await probeBackend();
    } catch (...) {
        // A probe that throws counts as a failed one.
        reached = false;
    }
    if (!self)
        co_return reached;
    setChecking(false);
    if (reached) {
        failures_ = 0;
        if (wasOffline) {
            logger_->info(QStringLiteral("Network connection restored. Back online."));
            setOffline(false);
            co_await runRecoveryHook();
            if (!self)
                co_return reached;
        }
    } else {
        failures_ += 1;
        // A single failure is tolerated: from online, the first makes failures_ 1 and changes
        // nothing, the second makes it 2 and switches to offline.
        if (!wasOffline && failures_ >= 2) {
            logger_->warning(
                QStringLiteral("Backend server unreachable (%1 consecutive probe failures). "
                               "Transitioned to OFFLINE.")
                    .arg(failures_));
            setOffline(true);
        }
    }
    schedulePeriodicCheck();
    co_return reached;
}

QCoro::Task<bool> ConnectivityService::probeBackend()
{
    const QString host =
        backendUrl_.host().isEmpty() ? QStringLiteral("127.0.0.1") : backendUrl_.host();
    const bool secure = backendUrl_.scheme() == QLatin1String("https");
    const int explicitPort = backendUrl_.port(0);
    const quint16 port = explicitPort > 0 ? explicitPort : (secure ? 443 : 80);

    // Port 443 gets a TLS probe even when the scheme is not https.
    if (secure || port == 443) {
        QSslSocket socket;
        // Declared after the socket and so destroyed before it; as the context object of the
        // connections below, it ends them while the socket still exists.
        ProbeOutcome outcome;
        bool ok = false;
        connect(&socket, &QSslSocket::encrypted, &outcome, [&] {
            ok = true;
            Q_EMIT outcome.finished();
        });
        connect(&socket, &QAbstractSocket::errorOccurred, &outcome,
                [&] { Q_EMIT outcome.finished(); });
        connect(&socket, &QSslSocket::sslErrors, &outcome, [&] { Q_EMIT outcome.finished(); });
        socket.connectToHostEncrypted(host, port);
        // The certificate is checked by the platform's rules; a failure ends the probe.
        co_await qCoro(&outcome, &ProbeOutcome::finished, kTlsTimeout);
        // On a time-out neither handler has set `ok`, so the probe reports false. The connection
        // is dropped either way, as no request is sent over it.
        socket.abort();
        co_return ok;
    }

    QTcpSocket socket;
    const SocketConnectResult result = co_await connectSocket(socket, host, port, kConnectTimeout);
    socket.abort();
    co_return result.connected;
}

void ConnectivityService::markOffline(const QString &reason)
{
    refreshVpnState();
    if (isOffline_)
        return;
    // Sets the count straight to checkNow's threshold: one reported network event is enough to go
    // offline.
    failures_ = 2;
    logger_->warning(QStringLiteral("Marked offline by network event: ") +
                     (reason.isEmpty() ? QStringLiteral("Connection refused") : reason));
    setOffline(true);
    schedulePeriodicCheck();
}

void ConnectivityService::markOnline()
{
    // Cleared even when already online, so a failed probe before this response does not add up
    // with a later one.
    failures_ = 0;
    if (!isOffline_)
        return;
    logger_->info(QStringLiteral("Marked online by successful network response."));
    setOffline(false);
    schedulePeriodicCheck();
    // Not awaited: a QCoro task starts at once and runs on after its handle is dropped, so the
    // caller does not wait for the hook.
    runRecoveryHook();
}

QCoro::Task<> ConnectivityService::runRecoveryHook()
{
    // A recovery that arrives while the hook is still running is dropped, not queued.
    if (hookRunning_)
        co_return;
    hookRunning_ = true;
    QPointer<ConnectivityService> self(this);
    if (onRecoveredOnline_) {
        try {
            co_await onRecoveredOnline_();
        } catch (const std::exception &error) {
            logger_->warning(QStringLiteral("Error in onRecoveredOnline hook: ") +
                             QString::fromUtf8(error.what()));
        } catch (...) {
            logger_->warning(QStringLiteral("Error in onRecoveredOnline hook: unknown"));
        }
    }
    if (self)
        hookRunning_ = false;
}

} // namespace vesk

#include "connectivity_service.moc"
