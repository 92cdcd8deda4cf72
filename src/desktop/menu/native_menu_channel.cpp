/*
 * Carries out menu commands against the settings, the translations, the window or a hook, and
 * sends the resulting settings back. handleCall picks the action by method name; its settings
 * branches start from current(), overwrite the field the user just chose and pass the state to
 * syncMenuState, which builds the JSON and gives it to the send hook. Apart from commands,
 * followNotificationsSetting listens to the settings and sends along the same path. The window,
 * settings and translations are held by reference, so they must outlive this object.
 */
#include "native_menu_channel.h"

#include "core/app/window_service.h"
#include "core/i18n/translation_service.h"
#include "core/logging/app_logger.h"
#include "profile/app_settings_notifier.h"

#include <QPointer>

namespace vesk {

NativeMenuChannel::NativeMenuChannel(WindowService &window, AppSettingsNotifier &settings,
                                     TranslationService &translations,
                                     std::shared_ptr<AppLogger> logger, Hooks hooks,
                                     QObject *parent)
    : QObject(parent), window_(window), settings_(settings), translations_(translations),
      logger_(std::move(logger)), hooks_(std::move(hooks))
{}

// A state straight from current() has neither calendar nor theme mode and gives four keys; one
// with both texts filled in gives six.
QJsonObject NativeMenuChannel::menuStateObject(const DesktopMenuState &state,
                                               bool notificationsEnabled)
{
    QJsonObject object{{QStringLiteral("notificationsEnabled"), notificationsEnabled},
                       {QStringLiteral("language"), state.language},
                       {QStringLiteral("isLaunchAtStartup"), state.isLaunchAtStartup},
                       {QStringLiteral("isStartInBackground"), state.isStartInBackground}};
    if (!state.calendar.isEmpty())
        object.insert(QStringLiteral("calendar"), state.calendar);
    if (!state.themeMode.isEmpty())
        object.insert(QStringLiteral("themeMode"), state.themeMode);
    return object;
}

void NativeMenuChannel::syncMenuState(const DesktopMenuState &state)
{
    if (!hooks_.send)
        return;
    try {
        // The notifications flag is not part of the state passed in; it is read from the settings
        // at the moment of sending, so a caller cannot send an old one.
        hooks_.send(QStringLiteral("syncMenuState"),
                    menuStateObject(state, settings_.state().notificationsEnabled));
    } catch (...) {
        // No receiver, or a channel error: the native menu keeps what it showed.
    }
}

void NativeMenuChannel::followNotificationsSetting()
{
    // A value here means the connection below was already made; connecting again would handle each
    // change twice.
    if (notificationsSent_)
        return;
    // The starting value is stored before connecting, so a first stateChanged about some other
    // setting is not mistaken for a change of this one.
    notificationsSent_ = settings_.state().notificationsEnabled;
    connect(&settings_, &AppSettingsNotifier::stateChanged, this, [this] {
        const bool enabled = settings_.state().notificationsEnabled;
        // Storing the new value while comparing makes repeats silent: from false, a signal with
        // true sends once, and a further signal still showing true sends nothing.
        if (std::exchange(*notificationsSent_, enabled) != enabled)
            syncMenuState(current());
    });
}

// Leaves calendar and themeMode empty, so they stay out of the sent object unless a caller fills
// them in.
DesktopMenuState NativeMenuChannel::current() const
{
    DesktopMenuState state;
    state.isLaunchAtStartup = settings_.state().isLaunchAtStartupEnabled;
    state.isStartInBackground = settings_.state().isStartInBackgroundEnabled;
    state.language = translations_.language();
    return state;
}

// The arguments are taken by value because the coroutine may go on after its caller has returned.
// A branch that waits checks self before it touches a member again.
QCoro::Task<> NativeMenuChannel::handleCall(QString method, QVariant argument)
{
    const auto call = [](const std::function<void()> &hook) {
        if (hook)
            hook();
    };
    // A missing, null or unconvertible argument becomes nullopt, and the select commands then do
    // nothing. A number does convert: 5 arrives as "5".
    const std::optional<QString> text =
        argument.isValid() && !argument.isNull() && argument.canConvert<QString>()
            ? std::optional<QString>(argument.toString())
            : std::nullopt;
    QPointer<NativeMenuChannel> self(this);
    try {
        if (method == QLatin1String("onNavigateBack")) {
            call(hooks_.goBack);
        } else if (method == QLatin1String("onNavigateForward")) {
            call(hooks_.goForward);
        } else if (method == QLatin1String("onShortcuts")) {
            if (usable())
                call(hooks_.showShortcuts);
        } else if (method == QLatin1String("onAbout")) {
            if (usable())
                call(hooks_.showAbout);
        } else if (method == QLatin1String("onCheckUpdates")) {
            if (usable())
                call(hooks_.checkForUpdates);
        } else if (method == QLatin1String("onNewWindow")) {
            window_.openNewWindow();
        } else if (method == QLatin1String("onAppReopen")) {
            window_.show();
            window_.focus();
            window_.focus();
        } else if (method == QLatin1String("onSelectLanguage")) {
            // Unlike calendar and theme, a language choice is dropped entirely when the context is
            // not usable, because even setLocale sits behind the check.
            if (text && usable()) {
                translations_.setLocale(*text);
                DesktopMenuState state = current();
                // Sends the text the menu chose, overriding what translations_ reports after
                // setLocale.
                state.language = *text;
                state.calendar = appCalendarSystemName(settings_.state().calendarSystem);
                state.themeMode = appThemeModeName(settings_.state().themeMode);
                syncMenuState(state);
            }
        } else if (method == QLatin1String("onSelectCalendar")) {
            if (text) {
                const AppCalendarSystem calendar = parseCalendarSystem(*text);
                settings_.setCalendarSystem(calendar);
                // The setting is stored either way; a context that is not usable only holds back
                // the answer to the menu.
                if (usable()) {
                    DesktopMenuState state = current();
                    state.calendar = appCalendarSystemName(calendar);
                    state.themeMode = appThemeModeName(settings_.state().themeMode);
                    syncMenuState(state);
                }
            }
        } else if (method == QLatin1String("onSelectTheme")) {
            if (text) {
                // Only the exact texts are recognised; anything else follows the system.
                const AppThemeMode mode = parseThemeMode(*text);
                settings_.setThemeMode(mode);
                if (usable()) {
                    DesktopMenuState state = current();
                    state.calendar = appCalendarSystemName(settings_.state().calendarSystem);
                    // Sends the name of the parsed mode rather than the received text, so an
                    // unrecognised text comes back as the mode that was really set.
                    state.themeMode = appThemeModeName(mode);
                    syncMenuState(state);
                }
            }
        } else if (method == QLatin1String("onToggleNotifications")) {
            logger_->info(QStringLiteral("Notifications: macOS application menu action received"));
            const bool result =
                co_await settings_.setNotificationsEnabled(!settings_.state().notificationsEnabled);
            Q_UNUSED(result);
            // self is tested first because usable() reads hooks_, which is gone if the channel was
            // destroyed during the wait. The state sent comes from the settings, not from the
            // call's result.
            if (self && usable())
                syncMenuState(current());
        } else if (method == QLatin1String("onToggleStartup")) {
            const bool present = co_await settings_.toggleLaunchAtStartup();
            if (self && usable()) {
                DesktopMenuState state = current();
                // The toggle's own result is sent in place of the settings value that current()
                // read.
                state.isLaunchAtStartup = present;
                syncMenuState(state);
            }
        } else if (method == QLatin1String("onToggleStartInBackground")) {
            // Worked out before the wait, so the setter and the menu get the same value even if
            // the setting changes again meanwhile.
            const bool wanted = !settings_.state().isStartInBackgroundEnabled;
            co_await settings_.setStartInBackground(wanted);
            if (self && usable()) {
                DesktopMenuState state = current();
                state.isStartInBackground = wanted;
                syncMenuState(state);
            }
        }
    } catch (...) {
        // A command that fails leaves the settings as the failing step left them.
    }
}

} // namespace vesk
