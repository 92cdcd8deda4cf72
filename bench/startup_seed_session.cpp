// Signs the demo user in against the backend of VESK_BACKEND_URL, the way the sign-in screens
// do, so that the next start of the client in the same home folder (and the same Secret
// Service) starts signed in. With "--workspaces" it also reads the user's workspaces and their
// projects once, as a signed-in client does, so that the next start finds them in its caches.
// Used by bench/startup_bench.py for its signed-in runs.

#include "core/auth/auth_repository.h"
#include "core/auth/auth_view_model.h"
#include "core/i18n/translation_service.h"
#include "core/logging/app_logger.h"
#include "core/network/api_client.h"
#include "core/network/connectivity_service.h"
#include "core/network/release_gate.h"
#include "core/storage/keychain_protected_store.h"
#include "core/storage/local_cache_service.h"
#include "core/storage/secure_storage_service.h"
#include "devserver/dev_server.h"
#include "workspaces/data/dio_shell_repository.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QTimer>

#include <cstdio>

namespace {

QCoro::Task<> signIn(vesk::AuthViewModel *auth, vesk::ShellRepository *workspaces, int *code)
{
    auth->enterPhone(QString::fromLatin1(vesk::dev::DevServer::kDemoPhone));
    const bool sent = co_await auth->requestOtp();
    bool signedIn = false;
    if (sent)
        signedIn = co_await auth->verifyOtp(QString::fromLatin1(vesk::dev::DevServer::kDemoCode));
    *code = signedIn ? 0 : 1;
    if (signedIn && workspaces) {
        try {
            const QList<vesk::WorkspaceModel> list = co_await workspaces->getWorkspaces();
            for (const vesk::WorkspaceModel &workspace : list) {
                const QList<vesk::ProjectModel> projects =
                    co_await workspaces->getProjects(workspace.id);
                Q_UNUSED(projects);
            }
        } catch (...) {
            *code = 1;
        }
    }
    // Let the session's files and protected entries settle before the process ends.
    QTimer::singleShot(300, qApp, &QCoreApplication::quit);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    // No release check runs here; the client's own start approves the build the same way.
    const auto logger = vesk::AppLogger::create();
    vesk::TranslationService translations;
    vesk::ReleaseGate gate;
    gate.approve();
    vesk::ConnectivityService connectivity(QUrl(vesk::backendBaseUrl()), logger);
    vesk::ApiClient client(vesk::apiBaseUrl(), gate, connectivity, translations, logger);
    vesk::SecureStorageService storage(std::make_shared<vesk::KeychainProtectedStore>(), logger);
    vesk::LocalCacheService cache(logger, &storage);
    // The workspace reads carry the token the sign-in stores, as in the client.
    client.configureAuth({[&storage] { return storage.getAccessToken(); },
                          [&storage] { return storage.getRefreshToken(); },
                          [&storage](QString access, std::optional<QString> refresh) {
                              return storage.saveTokens(access, refresh);
                          },
                          [] {}});
    vesk::DioAuthRepository repository(client, storage, cache, connectivity, translations);
    vesk::AuthViewModel auth(repository, storage, *logger, false);
    vesk::DioShellRepository workspaces(client, storage, cache, connectivity, translations, logger);
    const bool withWorkspaces = application.arguments().contains(QStringLiteral("--workspaces"));
    int code = 1;
    signIn(&auth, withWorkspaces ? &workspaces : nullptr, &code);
    QTimer::singleShot(20000, &application, &QCoreApplication::quit);
    application.exec();
    if (code != 0)
        std::fprintf(stderr, "startup_seed_session: sign-in failed\n");
    return code;
}
