#pragma once

#include "core/app/app_clock.h"
#include "core/providers/provider_container.h"
#include "mail/data/http_mail_repository.h"
#include "mail/mail_counts_provider.h"
#include "mail/mail_plan_status_notifier.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <vector>

namespace vesk {

class ApiClient;
class LocalCacheService;
class MailNotifiers;
class SecureStorageService;
class ShellViewModel;
class TranslationService;

// Mail's services of the session, shared by every window of the process: the one mail
// repository with its response store, the plan flags and the counters. The user whose store
// and badge they use is the session's cached user.
struct MailSessionServices
{
    MailSessionServices(ApiClient &client, SecureStorageService &storage, LocalCacheService &cache,
                        const TranslationService &translations);

    std::shared_ptr<HttpMailRepository> repository;
    MailPlanStatusNotifier planStatus;
    std::shared_ptr<MailCountsProvider> counts;
};

// What one window gives mail: the view models' services over the session's, and the steps
// that keep them in line with the window's shell (a new signed-in user starts every mailbox
// over; the full refresh reloads the current workspace's mailbox or counters).
class MailWiring
{
public:
    static std::vector<ProviderOverride> overrides(std::function<MailSessionServices &()> session,
                                                   std::shared_ptr<AppClock> clock);
    // Follows the shell's signed-in user.
    static void followShell(ShellViewModel &shell, MailNotifiers &notifiers);
    // The mail step of the full application refresh for the shell's current workspace.
    static QCoro::Task<> refresh(ShellViewModel *shell, MailNotifiers *notifiers);
};

} // namespace vesk
