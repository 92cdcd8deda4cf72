#include "app_settings_notifier.h"

#include "core/storage/app_settings_file.h"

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
