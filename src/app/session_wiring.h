#pragma once

#include "core/i18n/translation_service.h"
#include "core/locale/shamsi_holiday_store.h"
#include "core/network/api_client.h"
#include "core/network/connectivity_service.h"
#include "core/network/release_gate.h"
#include "core/storage/local_cache_service.h"
#include "core/storage/pending_writes_flush.h"
#include "core/storage/secure_storage_service.h"
#include "desktop/release/app_auto_update_service.h"
#include "desktop/release/app_release_view_model.h"
#include "desktop/release/zendaril_release_repository.h"
#include "ui_kit/overlays/app_overlay_registry.h"
#include "ui_kit/theme/system_color_scheme.h"

#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

namespace vesk {

class AppLogger;
class NetworkImageCache;
class NotificationService;
class TaskReminderScheduler;
class TimedTaskReminderNotifications;
struct AiSessionServices;
struct ChatSessionServices;
struct MailSessionServices;
struct PreloadedUser;
struct TaskSessionServices;
struct UserProfile;

namespace app {

// What every start of the process uses, windows and quick prompts alike: the translations, the
// holiday store and the one pop-up set, lent to each window's QML engine, and the platform's
// light or dark choice, watched once for every window.
struct ProcessBasics
{
    TranslationService translations;
    ShamsiHolidayStore holidays{ShamsiHolidayStore::shippedFolder()};
    AppOverlayRegistry overlays{nullptr};
    SystemColorScheme colorScheme;
    // The file cache of network pictures, which the media module's eviction also clears.
    std::shared_ptr<NetworkImageCache> networkImages;
};

// The session's services, shared by every full-app window of the process (extra windows run in
// the same process, and one token refresh serves them all). Made on first use: for the main
// window that is inside the start sequence, once crash reporting runs, so that the HTTP client
// finds the crash-report client to attach to.
struct SessionServices
{
    SessionServices(std::shared_ptr<AppLogger> processLogger, TranslationService &translations);

    std::shared_ptr<AppLogger> logger;
    SecureStorageService storage;
    LocalCacheService cache;
    ReleaseGate gate;
    ConnectivityService connectivity;
    ApiClient api;
    // What Exit finishes before the process ends; modules that hold writes back add theirs.
    PendingWritesFlush pendingWrites;
    // The release check decides the gate for the whole process; the in-app update it starts
    // is the process's too.
    ZendarilReleaseRepository releases;
    AppReleaseViewModel release;
    AppAutoUpdateService updates;
    // The process's desktop notifications: one initialisation, each notification shown once.
    std::unique_ptr<NotificationService> notifications;
    // Task reminders: shown by this process's timers while it runs, armed again at each start.
    std::unique_ptr<TimedTaskReminderNotifications> taskReminderTimers;
    std::unique_ptr<TaskReminderScheduler> taskReminders;
};

// The file cache of network pictures, which a sign-out removes with the user's other files.
QString imageCacheFolder();

// The composition root is the one place that holds the process's services; everything else
// is handed what it uses. Neither set is ever disposed: both live as long as the process.
ProcessBasics &processBasics();
SessionServices &sessionServices();

// The modules' services of the session, each made when a window first uses its module.
MailSessionServices &mailSessionServices();
ChatSessionServices &chatSessionServices();
AiSessionServices &aiSessionServices();
TaskSessionServices &taskSessionServices();

// The cached user as a profile; throws when the cached record cannot be read.
std::optional<PreloadedUser> toPreloadedUser(const std::optional<QJsonObject> &cached);
std::optional<UserProfile> profileOf(const std::optional<PreloadedUser> &user);

} // namespace app
} // namespace vesk
