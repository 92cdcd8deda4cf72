/*
 * Makes the session's mail repository, counts and plan status, and the overrides through which
 * each window's container shares them. It also ties a window's mail notifiers to its shell:
 * followShell passes on the signed-in user, and refresh reloads for the current workspace.
 */
#include "app/mail_wiring.h"

#include "core/providers/core_providers.h"
#include "core/records/json_fields.h"
#include "core/storage/secure_storage_service.h"
#include "mail/mail_notifiers.h"
#include "shell/shell_view_model.h"

#include <QPointer>

namespace vesk {

namespace {

// Returns the cached user's id as text, whether stored as a string or a number: "u7" stays "u7"
// and 42 becomes "42". No cached user, an empty string or another JSON type gives nullopt.
std::optional<QString> cachedUserId(SecureStorageService &storage)
{
    const std::optional<QJsonObject> user = storage.cachedUser();
    if (!user)
        return std::nullopt;
    const QJsonValue id = user->value(QLatin1String("id"));
    if (id.isString() && !id.toString().isEmpty())
        return id.toString();
    // A number is an id only as a whole one that fits; a cast would turn 1e300 into garbage.
    if (const std::optional<qint64> whole =
            id.isDouble() ? JsonFields::exactInteger(id.toDouble()) : std::nullopt)
        return QString::number(*whole);
    return std::nullopt;
}

} // namespace

MailSessionServices::MailSessionServices(ApiClient &client, SecureStorageService &storage,
                                         LocalCacheService &cache,
                                         const TranslationService &translations)
    : repository(std::make_shared<HttpMailRepository>(client, cache, translations,
                                                      [&storage] { return cachedUserId(storage); }))
{
    // Made in the body because it takes references to the repository and `planStatus`, which must
    // exist by then. The user id is read from storage at each call, so `storage` has to outlive
    // both services.
    counts = std::make_shared<MailCountsProvider>(MailCountsProvider::Services{
        *repository, cache, planStatus, [&storage] { return cachedUserId(storage); },
        AppClock::system()});
}

std::vector<ProviderOverride> MailWiring::overrides(std::function<MailSessionServices &()> session,
                                                    std::shared_ptr<AppClock> clock)
{
    std::vector<ProviderOverride> list;
    list.push_back(
        overrideWith<MailServices>(mailServicesProvider, [session, clock](ProviderContainer &c) {
            MailSessionServices &services = session();
            return std::make_shared<MailServices>(MailServices{
                services.repository, services.counts, c.readShared(appLoggerProvider), clock});
        }));
    // The empty deleter means a container letting go of its pointer leaves the session's object in
    // place.
    list.push_back(overrideWith<MailPlanStatusNotifier>(
        mailPlanStatusProvider, [session](ProviderContainer &) {
            MailSessionServices &services = session();
            // The session's own, which outlives every window.
            return std::shared_ptr<MailPlanStatusNotifier>(&services.planStatus,
                                                           [](MailPlanStatusNotifier *) {});
        }));
    return list;
}

void MailWiring::followShell(ShellViewModel &shell, MailNotifiers &notifiers)
{
    // Runs at every shell state change, even when the user is the same. An empty id counts as no
    // user.
    const auto follow = [&shell, &notifiers] {
        const std::optional<UserProfile> &user = shell.state().currentUser;
        notifiers.userChanged(user && !user->id.isEmpty() ? std::optional<QString>(user->id)
                                                          : std::nullopt);
    };
    // Called once directly, since the signal reports only later changes and a user may already be
    // there.
    follow();
    QObject::connect(&shell, &ShellViewModel::stateChanged, &notifiers, follow);
}

QCoro::Task<> MailWiring::refresh(ShellViewModel *shell, MailNotifiers *notifiers)
{
    // A copy, so the id stays valid if the shell's state changes while the refresh is awaited.
    const std::optional<WorkspaceModel> workspace = shell->state().currentWorkspace;
    if (!workspace)
        co_return;
    co_await notifiers->refreshForApp(workspace->id);
}

} // namespace vesk
