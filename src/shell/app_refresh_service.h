#pragma once

#include "core/providers/provider_container.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <functional>
#include <memory>
#include <vector>

namespace vesk {

class AppLogger;
class AppRefreshProgress;
class ConnectivityService;
class ShellViewModel;

// Reloads everything the user sees in one go: the shell's own data first, then the modules'
// reloads side by side, then the mail. Refused while another refresh or a workspace switch
// runs, and without a reachable backend.
class AppRefreshService : public QObject
{
    Q_OBJECT

public:
    struct Dependencies
    {
        AppRefreshProgress &progress;
        ConnectivityService &connectivity;
        ShellViewModel &shell;
        std::shared_ptr<AppLogger> logger;
        std::function<bool()> isSignedIn;
        std::vector<std::function<QCoro::Task<>()>> moduleReloads{};
        // Run last, once every module reload has ended.
        std::function<QCoro::Task<>()> mailReload{};
    };

    explicit AppRefreshService(Dependencies dependencies, QObject *parent = nullptr);

    // True when the refresh ran and the app is online at its end, or when nobody is signed in
    // (nothing to refresh); false when refused, offline, superseded or failed, the shell's own
    // load included (the modules still reload then). Never throws.
    QCoro::Task<bool> refreshAllAppData();
    // Drops the outcome of a refresh under way (the session it belongs to has ended).
    void cancel() { ++generation_; }

private:
    Dependencies deps_;
    quint64 generation_ = 0;
};

extern const Provider<AppRefreshService> appRefreshProvider;

} // namespace vesk
