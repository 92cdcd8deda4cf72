#pragma once

#include "support/manual_clock.h"
#include "workspaces/data/shell_repository_fixture.h"

#include "core/navigation/app_router.h"
#include "core/providers/core_providers.h"
#include "shell/app_lifecycle.h"
#include "shell/app_refresh_progress.h"
#include "shell/app_refresh_service.h"
#include "shell/shell_services.h"
#include "shell/shell_view_model.h"
#include "shell/workspace_heartbeat_service.h"
#include "workspaces/data/shell_repository_provider.h"

namespace vesk::test {

// The demo account on the stand-in backend (see ShellRepositoryTest) with a window's provider
// container around the shell: signed in, approved, a heartbeat clock of the test's own and
// the foreground state in the test's hands. The container is made by shellContainer(), so
// that a test can prepare the caches first.
class ShellTest : public ShellRepositoryTest
{
protected:
    void TearDown() override
    {
        container.reset();
        ShellRepositoryTest::TearDown();
    }

    // `more` adds the providers a test wires beside the shell (a module's, as the window does).
    ProviderContainer &shellContainer(bool signedIn = true, std::vector<ProviderOverride> more = {})
    {
        signedInNow = signedIn;
        const std::shared_ptr<ShellRepository> shared(repository.get(), [](ShellRepository *) {});
        auto services = std::make_shared<ShellServices>(
            ShellServices{*client, gate, *connectivity, storage, cache, translations});
        services->isSignedIn = [this] { return signedInNow; };
        services->evictImage = [this](const QString &url) { evicted.append(url); };
        services->clock = clock;
        services->lifecycle = &lifecycle;
        services->moduleReloads = moduleReloads;
        services->mailReload = mailReload;
        services->showToast = [this](const QString &key, int) { toasts.append(key); };
        std::vector<ProviderOverride> overrides{
            overrideWithValue<AppLogger>(appLoggerProvider, logger),
            overrideWithValue(initialAuthStatusProvider, std::make_shared<bool>(signedIn)),
            overrideWithValue(initialUserProfileProvider,
                              std::make_shared<std::optional<UserProfile>>()),
            overrideWithValue(isAuthenticatedProvider, std::make_shared<bool>(signedIn)),
            overrideWithValue(shellRepositoryProvider, shared),
            overrideWithValue(shellServicesProvider, services)};
        for (ProviderOverride &added : more)
            overrides.push_back(std::move(added));
        container = std::make_unique<ProviderContainer>(std::move(overrides));
        return *container;
    }

    ShellViewModel &shell() { return container->read(shellViewModelProvider); }
    AppRouter &router() { return container->read(appRouterProvider); }
    AppRefreshProgress &progress() { return container->read(appRefreshProgressProvider); }
    AppRefreshService &refresher() { return container->read(appRefreshProvider); }

    // Fills the caches as a previous run would have left them.
    void seedCaches()
    {
        runTask(repository->getWorkspaces());
        runTask(repository->getProjects(own()));
        runTask(repository->getProjects(memberOf()));
    }

    static QString heartbeatOf(const QString &workspaceId)
    {
        return WorkspaceHeartbeatService::heartbeatPath(workspaceId);
    }

    static QStringList ids(const QList<WorkspaceModel> &workspaces)
    {
        QStringList list;
        for (const WorkspaceModel &w : workspaces)
            list.append(w.id);
        return list;
    }

    WorkspaceModel serverWorkspace(const QString &id)
    {
        return WorkspaceModel::fromJson(store().workspaceFor(id, Store::kDemoUserId));
    }

    // The body "businesses/" answers with now, for a reply scripted to come late.
    QByteArray workspaceListBody()
    {
        QJsonArray list;
        for (const QString &id : {own(), memberOf()})
            list.append(store().workspaceFor(id, Store::kDemoUserId));
        return QJsonDocument(QJsonObject{{QStringLiteral("workspaces"), list}}).toJson();
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    AppLifecycle lifecycle;
    // Approves the release check, then waits for the one listing the approval starts (beyond
    // `listedBefore`) and for its answer in the state.
    void approveAndAwaitTheFirstLoad(int listedBefore)
    {
        gate.approve();
        ASSERT_TRUE(waitUntil(
            [&] { return server->callCount(QStringLiteral("businesses/")) == listedBefore + 1; }));
        ASSERT_TRUE(waitUntil([&] { return !shell().state().pendingInvitations.isEmpty(); }));
    }

    bool signedInNow = true;
    QStringList evicted;
    // The keys of the toasts the window was asked to show.
    QStringList toasts;
    std::vector<std::function<QCoro::Task<>()>> moduleReloads;
    std::function<QCoro::Task<>()> mailReload;
    std::unique_ptr<ProviderContainer> container;
};

} // namespace vesk::test
