#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>

class QTimer;

namespace vesk {

class AppLogger;

// Whether the backend can be reached right now: a periodic probe (a bare TCP or TLS connect
// to the backend host) combined with what the shared client's real traffic reports.
class ConnectivityService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isOffline READ isOffline NOTIFY isOfflineChanged)
    Q_PROPERTY(bool isChecking READ isChecking NOTIFY isCheckingChanged)
    Q_PROPERTY(bool isVpnActive READ isVpnActive NOTIFY isVpnActiveChanged)

public:
    static constexpr std::chrono::seconds kOnlinePeriod{60};
    static constexpr std::chrono::seconds kOfflinePeriod{8};
    static constexpr std::chrono::seconds kConnectTimeout{5};
    // Bounds the TLS probe's connect and handshake, so a stuck probe cannot stop probing.
    static constexpr std::chrono::seconds kTlsTimeout{5};

    ConnectivityService(QUrl backendUrl, std::shared_ptr<AppLogger> logger,
                        QObject *parent = nullptr);
    ~ConnectivityService() override;

    bool isOffline() const { return isOffline_; }
    bool isChecking() const { return isChecking_; }
    bool isVpnActive() const { return isVpnActive_; }

    QCoro::Task<bool> checkNow();
    void markOffline(const QString &reason = {});
    void markOnline();
    void refreshVpnState();

    void setOnRecoveredOnline(std::function<QCoro::Task<>()> hook)
    {
        onRecoveredOnline_ = std::move(hook);
    }

    // Seams for tests: the interface names to look at and the probe period in use.
    void setInterfaceLister(std::function<QStringList()> lister)
    {
        interfaceLister_ = std::move(lister);
    }
    bool isProbeTimerActive() const;
    std::chrono::milliseconds probePeriod() const;
    int consecutiveFailures() const { return failures_; }
    const QUrl &backendUrl() const { return backendUrl_; }

    static bool looksLikeVpn(const QString &interfaceName);

Q_SIGNALS:
    void isOfflineChanged(bool offline);
    void isCheckingChanged(bool checking);
    void isVpnActiveChanged(bool active);

private:
    void schedulePeriodicCheck();
    QCoro::Task<bool> probeBackend();
    QCoro::Task<> runRecoveryHook();
    void setOffline(bool offline);
    void setChecking(bool checking);

    QUrl backendUrl_;
    std::shared_ptr<AppLogger> logger_;
    bool isOffline_ = false;
    bool isChecking_ = false;
    bool isVpnActive_ = false;
    bool hookRunning_ = false;
    int failures_ = 0;
    QTimer *timer_ = nullptr;
    std::function<QCoro::Task<>()> onRecoveredOnline_;
    std::function<QStringList()> interfaceLister_;
};

} // namespace vesk
