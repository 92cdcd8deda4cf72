/*
 * Keeps a settings record in memory in step with a JSON file, a start-at-login service and a
 * notification service. A setter replaces the whole record through setState, which signals the
 * change, and saveSettings then merges it into the file. Edits made elsewhere come back through a
 * file watcher, a short timer and reloadFromFile, once followFile has been called. Coroutines that
 * use the notifier after waiting for a service first test a liveness guard, and the notification
 * ones also compare a generation number, so that a late answer cannot overwrite a newer choice.
 */
#include "app_settings_notifier.h"

#include "core/logging/app_logger.h"
#include "core/storage/app_settings_file.h"
#include "launch_at_startup_service.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

namespace vesk {

// The logger must not be null: build() reads the file through it. The class declares logger_
// before state_, so it is already set when build() runs; swapping the two members would break
// that.
AppSettingsNotifier::AppSettingsNotifier(EnsureNotifications ensureNotifications,
                                         std::shared_ptr<AppLogger> logger,
                                         std::shared_ptr<LaunchAtStartupService> launchAtStartup,
                                         QObject *parent)
    : QObject(parent), logger_(std::move(logger)), state_(build()),
      ensureNotifications_(std::move(ensureNotifications)),
      launchAtStartup_(std::move(launchAtStartup))
{
    // Started without being awaited. Until the service answers, the state shows the value the file
    // had.
    refreshLaunchAtStartup();
}

AppSettingsNotifier::~AppSettingsNotifier() = default;

AppSettings AppSettingsNotifier::build() const
{
    const QJsonObject file = readAppSettingsFile(*logger_);
    return file.isEmpty() ? AppSettings{} : AppSettings::fromJson(file);
}

// Signals even when the new record equals the old one; callers that want silence compare first.
void AppSettingsNotifier::setState(const AppSettings &state)
{
    state_ = state;
    Q_EMIT stateChanged();
}

void AppSettingsNotifier::saveSettings()
{
    const QJsonObject own = state_.toJson();
    updateAppSettingsFile(
        [own](QJsonObject &file) {
            for (auto it = own.begin(); it != own.end(); ++it)
                file.insert(it.key(), it.value());
        },
        *logger_);
}

void AppSettingsNotifier::setThemeMode(AppThemeMode mode)
{
    if (mode == state_.themeMode)
        return;
    setState(state_.copyWith({.themeMode = mode}));
    saveSettings();
}

void AppSettingsNotifier::setCalendarSystem(AppCalendarSystem calendar)
{
    if (calendar == state_.calendarSystem)
        return;
    setState(state_.copyWith({.calendarSystem = calendar}));
    saveSettings();
}

QCoro::Task<> AppSettingsNotifier::setLaunchAtStartup(bool enabled)
{
    if (enabled == state_.isLaunchAtStartupEnabled)
        co_return;
    co_await applyLaunchAtStartup(enabled);
}

QCoro::Task<bool> AppSettingsNotifier::toggleLaunchAtStartup()
{
    const bool found = co_await applyLaunchAtStartup(!state_.isLaunchAtStartupEnabled);
    co_return found;
}

QCoro::Task<> AppSettingsNotifier::refreshLaunchAtStartup()
{
    if (!launchAtStartup_)
        co_return;
    // The local copy keeps the service alive while the coroutine is suspended, even if the
    // notifier and its own pointer are destroyed meanwhile.
    const std::shared_ptr<LaunchAtStartupService> service = launchAtStartup_;
    const Liveness::Guard alive = liveness_.guard();
    const bool found = co_await service->isEnabled();
    // The guard is tested first because state_ no longer exists once the notifier is gone.
    if (alive && found != state_.isLaunchAtStartupEnabled)
        setState(state_.copyWith({.isLaunchAtStartupEnabled = found}));
}

QCoro::Task<> AppSettingsNotifier::setStartInBackground(bool enabled)
{
    if (enabled == state_.isStartInBackgroundEnabled)
        co_return;
    // Stored and saved before the wait, so the choice is kept even if the notifier goes away while
    // the entry is rewritten. Nothing after the wait uses a member, which is why no guard is taken
    // here.
    setState(state_.copyWith({.isStartInBackgroundEnabled = enabled}));
    saveSettings();
    if (state_.isLaunchAtStartupEnabled && launchAtStartup_) {
        const std::shared_ptr<LaunchAtStartupService> service = launchAtStartup_;
        co_await service->enable(enabled);
    }
}

// What gets stored is the service's answer after the write, not the request: asking for true when
// isEnabled then reports false stores false. Without a service, found stays false and that is
// stored.
QCoro::Task<bool> AppSettingsNotifier::applyLaunchAtStartup(bool enabled)
{
    const Liveness::Guard alive = liveness_.guard();
    bool found = false;
    if (launchAtStartup_) {
        const std::shared_ptr<LaunchAtStartupService> service = launchAtStartup_;
        if (enabled)
            co_await service->enable(state_.isStartInBackgroundEnabled);
        else
            co_await service->disable();
        found = co_await service->isEnabled();
    }
    if (!alive)
        co_return found;
    setState(state_.copyWith({.isLaunchAtStartupEnabled = found}));
    saveSettings();
    co_return found;
}

QCoro::Task<bool> AppSettingsNotifier::setNotificationsEnabled(bool enabled, bool interactive)
{
    logger_->info(QStringLiteral("Notifications: toggle requested enabled=%1")
                      .arg(enabled ? QStringLiteral("true") : QStringLiteral("false")));
    // Outdates every call still waiting. If an enabling call takes 1 and waits, and a disabling
    // call takes 2 and stores false, the first one resumes, sees 1 against 2 and stores nothing.
    const int generation = ++toggleGeneration_;
    // The wish has its own key, apart from the outcome. A refused request leaves the wish true and
    // the setting false, and syncNotificationPermission can later turn the setting on from that.
    updateAppSettingsFile(
        [enabled](QJsonObject &file) {
            file.insert(QStringLiteral("notificationsRequestedEnabled"), enabled);
        },
        *logger_);
    if (!enabled) {
        toggleInProgress_ = false;
        setState(state_.copyWith({.notificationsEnabled = false}));
        saveSettings();
        co_return false;
    }
    toggleInProgress_ = true;
    logger_->info(QStringLiteral("Notifications: permission requested (%1, interactive=%2)")
                      .arg(QSysInfo::productType(),
                           interactive ? QStringLiteral("true") : QStringLiteral("false")));
    const Liveness::Guard alive = liveness_.guard();
    bool granted = false;
    if (ensureNotifications_) {
        try {
            granted = co_await ensureNotifications_();
        } catch (...) {
            // Only the newest call may clear the flag, as a newer one may have set it for itself.
            // Leaving it set after a failure would make syncNotificationPermission return early
            // until another toggle ended.
            if (alive && toggleGeneration_ == generation)
                toggleInProgress_ = false;
            throw;
        }
    }
    if (!alive || toggleGeneration_ != generation)
        co_return false;
    toggleInProgress_ = false;
    logger_->info(QStringLiteral("Notifications: toggle completed granted=%1")
                      .arg(granted ? QStringLiteral("true") : QStringLiteral("false")));
    setState(state_.copyWith({.notificationsEnabled = granted}));
    saveSettings();
    co_return granted;
}

void AppSettingsNotifier::followFile()
{
    const auto path = appSettingsFile(*logger_);
    // A second call changes nothing, while a call that found no path leaves watcher_ null, so a
    // later one can still begin.
    if (watcher_ || !path)
        return;
    watcher_ = new QFileSystemWatcher(this);
    // The folder too: a save renames a new file over the old one, which ends a watch on the
    // file itself.
    watcher_->addPath(QFileInfo(*path).absolutePath());
    if (QFileInfo::exists(*path))
        watcher_->addPath(*path);
    debounce_ = new QTimer(this);
    // Each event restarts the single-shot timer, so a burst becomes one reload: events at 0, 20
    // and 40 ms lead to a read at about 100 ms.
    debounce_->setSingleShot(true);
    debounce_->setInterval(60);
    connect(debounce_, &QTimer::timeout, this, &AppSettingsNotifier::reloadFromFile);
    const auto onEvent = [this, file = *path] {
        // After a rename the watcher has dropped the file's path, so it is added again here. The
        // same step picks up a file that did not exist when following began.
        if (QFileInfo::exists(file) && !watcher_->files().contains(file))
            watcher_->addPath(file);
        debounce_->start();
    };
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, onEvent);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, onEvent);
}

// Changes the state only. Saving from here would write the file again and raise another event.
void AppSettingsNotifier::reloadFromFile()
{
    // A file that cannot be read now (mid-replace, removed, damaged) says nothing new.
    const QJsonObject file = readAppSettingsFile(*logger_);
    if (file.isEmpty())
        return;
    const AppSettings saved = AppSettings::fromJson(file);
    // Our own save comes back here too, unchanged.
    if (saved != state_)
        setState(saved);
}

// Raising the number also discards a permission answer that was requested before this toggle and
// is still on its way.
void AppSettingsNotifier::beginNotificationToggle()
{
    ++toggleGeneration_;
    toggleInProgress_ = true;
}

void AppSettingsNotifier::endNotificationToggle()
{
    toggleInProgress_ = false;
}

QCoro::Task<> AppSettingsNotifier::syncNotificationPermission()
{
    if (toggleInProgress_)
        co_return;
    // Read but not raised: this check gives way to a toggle and must not outdate one.
    const int generation = toggleGeneration_;
    const QJsonValue requested =
        readAppSettingsFile(*logger_).value(QStringLiteral("notificationsRequestedEnabled"));
    // With no recorded wish the current setting stands in for it; a recorded value other than JSON
    // true counts as no wish.
    const bool wish =
        requested.isUndefined() ? state_.notificationsEnabled : requested == QJsonValue(true);
    if (!wish || !ensureNotifications_)
        co_return;
    // The notifier may go away while the service answers; `alive` tells after the await.
    const Liveness::Guard alive = liveness_.guard();
    const bool available = co_await ensureNotifications_();
    if (!alive || toggleGeneration_ != generation || toggleInProgress_)
        co_return;
    if (available != state_.notificationsEnabled) {
        setState(state_.copyWith({.notificationsEnabled = available}));
        saveSettings();
    }
}

bool AppSettingsNotifier::markNotificationPermissionAsked()
{
    const QString key = QStringLiteral("notificationPermissionAsked");
    // A file that cannot be read is left as it is, and asking is left for a start that can
    // remember having asked.
    if (appSettingsFileUnreadable(*logger_) ||
        readAppSettingsFile(*logger_).value(key) == QJsonValue(true))
        return false;
    return updateAppSettingsFile([key](QJsonObject &file) { file.insert(key, true); }, *logger_,
                                 JsonFile::Unreadable::Keep);
}

QCoro::Task<> AppSettingsNotifier::runStartupPermissionSteps()
{
    const Liveness::Guard alive = liveness_.guard();
    // The first request is awaited to its end before the sync below, which would return at once
    // while a toggle is in progress.
    if (markNotificationPermissionAsked())
        co_await setNotificationsEnabled(true, false);
    if (!alive)
        co_return;
    co_await syncNotificationPermission();
}

} // namespace vesk
