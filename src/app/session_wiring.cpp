#include "app/session_wiring.h"
#include "app/ai_wiring.h"
#include "app/chat_wiring.h"
#include "app/mail_wiring.h"
#include "app/media_wiring.h"
#include "app/task_wiring.h"
#include "core/app/app_paths.h"
#include "core/app/bootstrap.h"
#include "core/auth/auth_records.h"
#include "core/logging/app_logger.h"
#include "core/storage/app_settings_file.h"
#include "core/storage/json_file.h"
#include "core/storage/keychain_protected_store.h"
#include "core/storage/off_thread.h"
#include "desktop/notifications/notification_service.h"
#include "desktop/release/release_address.h"
#include "tasks/reminders/task_reminder_scheduler.h"
#include "tasks/reminders/timed_task_reminder_notifications.h"

#include <QDir>

namespace vesk::app {

SessionServices::SessionServices(std::shared_ptr<AppLogger> processLogger,
                                 TranslationService &translations)
    : logger(std::move(processLogger)), storage(std::make_shared<KeychainProtectedStore>(), logger),
      cache(logger, &storage), connectivity(QUrl(backendBaseUrl()), logger),
      api(apiBaseUrl(), gate, connectivity, translations, logger), pendingWrites(logger),
      releases(logger, releaseBaseUrl()),
      release({releases, gate, translations, logger, &connectivity}), updates(api, {})
{
    // What can still be under way at exit: a keychain write, the small files' updates held
    // back (the local state and the settings), the cache's writes and its clean-up walk.
    pendingWrites.add(QStringLiteral("protected storage"), [this]() -> QCoro::Task<> {
        co_await storage.settleWrites(PendingWritesFlush::kExitBound);
    });
    pendingWrites.add(QStringLiteral("local state"), []() -> QCoro::Task<> {
        const QDeadlineTimer deadline(PendingWritesFlush::kExitBound);
        auto wait = [deadline] { return JsonFile::flushBehind(deadline); };
        auto waiting = runOffThread(std::move(wait));
        co_await std::move(waiting);
    });
    pendingWrites.add(QStringLiteral("cache"), [this]() -> QCoro::Task<> {
        const QDeadlineTimer deadline(PendingWritesFlush::kExitBound);
        co_await cache.flush(PendingWritesFlush::kExitBound);
        cache.waitForPendingWork(deadline);
    });
    notifications = std::make_unique<NotificationService>(
        ToastFacility::platform(logger), logger,
        [log = logger] { return NotificationService::isEnabledIn(readAppSettingsFile(*log)); });
    NotificationService *shown = notifications.get();
    taskReminderTimers =
        std::make_unique<TimedTaskReminderNotifications>(TimedTaskReminderNotifications::Hooks{
            .ensureReady = [shown] { return shown->ensureInitialized(); },
            .show =
                [shown](const QString &key, const QString &title, const QString &body,
                        const QString &payload) {
                    shown->showNotification(key, title, body, payload);
                },
            .close = [shown](const QString &key) { shown->closeNotification(key); }});
    taskReminders = std::make_unique<TaskReminderScheduler>(cache, *taskReminderTimers);
}

QString imageCacheFolder()
{
    return QDir(AppPaths::programFolder()).filePath(QStringLiteral("image_cache"));
}

ProcessBasics &processBasics()
{
    static auto *basics = new ProcessBasics;
    return *basics;
}

SessionServices &sessionServices()
{
    static auto *services =
        new SessionServices(AppLogger::instance(), processBasics().translations);
    return *services;
}

// Mail's services of the session, made when a window first uses mail.
MailSessionServices &mailSessionServices()
{
    SessionServices &session = sessionServices();
    static auto *mail = new MailSessionServices(session.api, session.storage, session.cache,
                                                processBasics().translations);
    return *mail;
}

// The chat's services of the session, made when a window first uses the chat.
ChatSessionServices &chatSessionServices()
{
    SessionServices &session = sessionServices();
    static auto *chat = new ChatSessionServices(
        session.api, session.storage, session.cache, session.connectivity,
        processBasics().translations,
        MediaWiring::chatLocalFiles(session.cache, processBasics().networkImages), session.logger);
    return *chat;
}

// The AI's services of the session, made when a window first uses the AI.
AiSessionServices &aiSessionServices()
{
    SessionServices &session = sessionServices();
    static auto *ai = new AiSessionServices(session.api, session.storage, session.cache,
                                            processBasics().translations, session.logger);
    return *ai;
}

// The tasks' services of the session, made when a window first uses the tasks.
TaskSessionServices &taskSessionServices()
{
    SessionServices &session = sessionServices();
    static auto *tasks = new TaskSessionServices(session.api, session.cache,
                                                 processBasics().translations, session.logger);
    return *tasks;
}

// The cached user as a profile; throws when the cached record cannot be read.
std::optional<PreloadedUser> toPreloadedUser(const std::optional<QJsonObject> &cached)
{
    if (!cached)
        return std::nullopt;
    const UserProfile profile =
        AuthUser::fromJson(*cached).toUserProfile(processBasics().translations);
    return PreloadedUser{QVariant::fromValue(profile), profile.displayName};
}

std::optional<UserProfile> profileOf(const std::optional<PreloadedUser> &user)
{
    if (!user || !user->profile.canConvert<UserProfile>())
        return std::nullopt;
    return user->profile.value<UserProfile>();
}

} // namespace vesk::app
