/*
 * Runs one full refresh as a coroutine: a connectivity check, the shell's load, the module reloads
 * together, then the mail. A Hold marks the run as in progress until the coroutine ends, which
 * makes a second call return false. After the waits on connectivity, shell, modules and mail the
 * run compares its generation with the current one and gives up quietly if it was cancelled or the
 * service is gone. Failures are logged and turned into false.
 */
#include "app_refresh_service.h"

#include "app_refresh_progress.h"
#include "core/logging/app_logger.h"
#include "core/network/connectivity_service.h"
#include "core/providers/core_providers.h"
#include "shell_services.h"
#include "shell_view_model.h"

#include <QPointer>

#include <stdexcept>

namespace vesk {

AppRefreshService::AppRefreshService(Dependencies dependencies, QObject *parent)
    : QObject(parent), deps_(std::move(dependencies))
{}

QCoro::Task<bool> AppRefreshService::refreshAllAppData()
{
    // Must come before the Hold below, or the refresh would see its own mark and refuse itself.
    if (deps_.progress.inProgress())
        co_return false;
    QPointer<AppRefreshService> self(this);
    const quint64 generation = ++generation_;
    // The pointer is asked first, because generation_ belongs to the service and cannot be read
    // once that is destroyed. A cancel raises the counter, say from 5 to 6, and the run that holds
    // 5 then counts as superseded.
    const auto superseded = [&] { return !self || generation_ != generation; };
    const std::shared_ptr<AppLogger> logger = deps_.logger;
    const AppRefreshProgress::Hold inProgress(deps_.progress);
    logger->info(QStringLiteral("Triggering full application data refresh..."));

    const bool reachable = co_await deps_.connectivity.checkNow();
    if (superseded())
        co_return false;
    if (!reachable) {
        logger->warning(QStringLiteral("App refresh aborted: Network connection is offline."));
        co_return false;
    }
    // An empty function counts as signed in, and the refresh goes on.
    if (deps_.isSignedIn && !deps_.isSignedIn())
        co_return true;

    try {
        // The shell's load keeps its own failure to itself (the shell shows what it holds); the
        // modules reload all the same, but a refresh whose data did not arrive was no refresh:
        // it is not reported as one.
        const bool loaded = co_await deps_.shell.loadInitialData();
        if (superseded())
            co_return false;
        // Started together, each waited for, so that none outlives the refresh.
        std::vector<QCoro::Task<>> reloads;
        // A QCoro task starts running when its function is called, so this loop starts the reloads
        // and the next one just waits for them.
        for (const auto &reload : deps_.moduleReloads)
            reloads.push_back(reload());
        std::exception_ptr failure;
        for (QCoro::Task<> &reload : reloads) {
            try {
                co_await std::move(reload);
            } catch (...) {
                // The first failure is kept and the loop goes on, since leaving it here would
                // abandon the reloads still running.
                if (!failure)
                    failure = std::current_exception();
            }
        }
        if (superseded())
            co_return false;
        // Rethrown before the mail step, so the mail is not reloaded when a module failed.
        if (failure)
            std::rethrow_exception(failure);
        if (deps_.mailReload) {
            co_await deps_.mailReload();
            if (superseded())
                co_return false;
        }
        // Checked last, so that modules and mail have been reloaded although the shell's load
        // failed. The throw leads to the same log entry and false as other failures.
        if (!loaded)
            throw std::runtime_error("the shell's data could not be loaded");
    } catch (const std::exception &error) {
        // A failure of a cancelled run is not logged as an error, as its outcome no longer counts.
        if (superseded())
            co_return false;
        logger->error(QStringLiteral("Failed to complete full application data refresh"),
                      QString::fromUtf8(error.what()));
        co_return false;
    } catch (...) {
        if (superseded())
            co_return false;
        logger->error(QStringLiteral("Failed to complete full application data refresh"));
        co_return false;
    }
    if (superseded())
        co_return false;
    // The connection may have dropped since the check at the start, so data that loaded without an
    // exception is not enough for true.
    if (deps_.connectivity.isOffline()) {
        logger->warning(QStringLiteral("App refresh completed but network remained offline."));
        co_return false;
    }
    logger->info(QStringLiteral("Full application data refresh completed successfully."));
    co_return true;
}

const Provider<AppRefreshService> appRefreshProvider{
    QStringLiteral("refreshAllAppDataProvider"), [](ProviderContainer &c) {
        ShellServices &services = c.read(shellServicesProvider);
        return std::make_shared<AppRefreshService>(AppRefreshService::Dependencies{
            c.read(appRefreshProgressProvider), services.connectivity,
            c.read(shellViewModelProvider), c.readShared(appLoggerProvider), services.isSignedIn,
            services.moduleReloads, services.mailReload});
    }};

} // namespace vesk
