#include "app_settings_notifier.h"

#include "core/storage/app_settings_file.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

namespace vesk {

AppSettingsNotifier::AppSettingsNotifier(EnsureNotifications ensureNotifications,
                                         std::shared_ptr<AppLogger> logger, QObject *parent)
    : QObject(parent), logger_(std::move(logger)), state_(build()),
      ensureNotifications_(std::move(ensureNotifications))
{}

AppSettingsNotifier::~AppSettingsNotifier()
{
    *alive_ = false;
}

AppSettings AppSettingsNotifier::build() const
{
    const QJsonObject file = readAppSettingsFile(*logger_);
    return file.isEmpty() ? AppSettings{} : AppSettings::fromJson(file);
}

void AppSettingsNotifier::setState(const AppSettings &state)
{
    state_ = state;
    Q_EMIT stateChanged();
}

void AppSettingsNotifier::saveSettings()
{
    const QJsonObject own = state_.toJson();
    updateAppSettingsFile(
        [&own](QJsonObject &file) {
            for (auto it = own.begin(); it != own.end(); ++it)
                file.insert(it.key(), it.value());
        },
        *logger_);
}

void AppSettingsNotifier::followFile()
{
    const auto path = appSettingsFile(*logger_);
    if (watcher_ || !path)
        return;
    watcher_ = new QFileSystemWatcher(this);
    // The folder too: a save renames a new file over the old one, which ends a watch on the
    // file itself.
    watcher_->addPath(QFileInfo(*path).absolutePath());
    if (QFileInfo::exists(*path))
        watcher_->addPath(*path);
    debounce_ = new QTimer(this);
    debounce_->setSingleShot(true);
    debounce_->setInterval(60);
    connect(debounce_, &QTimer::timeout, this, &AppSettingsNotifier::reloadFromFile);
    const auto onEvent = [this, file = *path] {
        if (QFileInfo::exists(file) && !watcher_->files().contains(file))
            watcher_->addPath(file);
        debounce_->start();
    };
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, onEvent);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, onEvent);
}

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
    const int generation = toggleGeneration_;
    const QJsonValue requested =
        readAppSettingsFile(*logger_).value(QStringLiteral("notificationsRequestedEnabled"));
    const bool wish =
        requested.isUndefined() ? state_.notificationsEnabled : requested == QJsonValue(true);
    if (!wish || !ensureNotifications_)
        co_return;
    // The notifier may go away while the service answers; `alive` tells after the await.
    const auto alive = alive_;
    const bool available = co_await ensureNotifications_();
    if (!*alive || toggleGeneration_ != generation || toggleInProgress_)
        co_return;
    if (available != state_.notificationsEnabled) {
        setState(state_.copyWith({.notificationsEnabled = available}));
        saveSettings();
    }
}

} // namespace vesk
