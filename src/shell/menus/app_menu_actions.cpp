/*
 * Carries out the app menu's commands for QML and keeps the desktop menus in step with the
 * settings. A theme, calendar or start-at-login change goes to settings_ first; then a fresh
 * DesktopMenuState is read, the field just changed is overwritten with its new value, and the
 * result goes to the native menu and the tray. The start-at-login and notification changes are
 * coroutines, which check after a wait that this object still exists. Everything outside the menu
 * is reached through hooks_, whose members may be empty.
 */
#include "app_menu_actions.h"

#include "app_menu_entry.h"
#include "core/i18n/translation_service.h"
#include "core/providers/engine_services.h"
#include "profile/app_settings_notifier.h"

#include <QQmlEngine>

namespace vesk {

namespace {

const QString kComingSoon = QStringLiteral("sidebar.coming_soon");

} // namespace

// Both services are kept as references, so they must outlive this object. The single stateChanged
// connection serves all four setting properties: a change to one makes QML reread the others too.
AppMenuActions::AppMenuActions(AppSettingsNotifier &settings, TranslationService &translations,
                               Hooks hooks, QObject *parent)
    : QObject(parent), settings_(settings), translations_(translations), hooks_(std::move(hooks))
{
    connect(&settings_, &AppSettingsNotifier::stateChanged, this, &AppMenuActions::settingsChanged);
}

AppMenuActions::~AppMenuActions() = default;

// Hands QML the instance already registered for this engine instead of building one, so C++ and
// QML work on the same object. Without the ownership call the engine would delete an object it
// does not own.
AppMenuActions *AppMenuActions::create(QQmlEngine *engine, QJSEngine *)
{
    auto *actions = &EngineServices::of(engine).get<AppMenuActions>();
    // Lent by the window's scope, which outlives the engine's singletons.
    QQmlEngine::setObjectOwnership(actions, QQmlEngine::CppOwnership);
    return actions;
}

// QStringLiteral needs a string literal, so the build must define the macro with its quotes.
QString AppMenuActions::versionName()
{
    return QStringLiteral(VESK_VERSION_NAME);
}

QString AppMenuActions::buildWebsite()
{
    return QStringLiteral(VESK_WEBSITE_URL);
}

QString AppMenuActions::themeMode() const
{
    return appThemeModeName(settings_.state().themeMode);
}

QString AppMenuActions::calendarSystem() const
{
    return appCalendarSystemName(settings_.state().calendarSystem);
}

bool AppMenuActions::launchAtStartup() const
{
    return settings_.state().isLaunchAtStartupEnabled;
}

bool AppMenuActions::notificationsEnabled() const
{
    return settings_.state().notificationsEnabled;
}

QVariantList AppMenuActions::entries(bool showNewWindow, bool showCalendar,
                                     bool showShortcuts) const
{
    QVariantList rows;
    for (const AppMenuEntry &entry : appMenuEntries(showNewWindow, showCalendar, showShortcuts))
        rows.append(QVariant::fromValue(entry));
    return rows;
}

QString AppMenuActions::calendarLabelKey(const QString &calendar)
{
    // There is no default case, so a compiler can warn when a calendar system is added. Shamsi
    // leaves the switch for the final return, which also gives every path a value.
    switch (parseCalendarSystem(calendar)) {
    case AppCalendarSystem::gregorian:
        return QStringLiteral("app_menu.calendar_gregorian");
    case AppCalendarSystem::lunar:
        return QStringLiteral("app_menu.calendar_lunar");
    case AppCalendarSystem::shamsi:
        break;
    }
    return QStringLiteral("app_menu.calendar_shamsi");
}

QString AppMenuActions::activate(const QString &entry)
{
    // Both returns must deduce the same type, hence QString() and not an empty brace pair. With no
    // checkForUpdates hook, "check_updates" answers "sidebar.coming_soon"; with one, the hook runs
    // and the answer is empty.
    const auto run = [](const std::function<void()> &hook) {
        if (!hook)
            return kComingSoon;
        hook();
        return QString();
    };
    if (entry == QLatin1String("check_updates"))
        return run(hooks_.checkForUpdates);
    if (entry == QLatin1String("new_window"))
        return run(hooks_.openNewWindow);
    if (entry == QLatin1String("shortcuts"))
        return run(hooks_.showShortcuts);
    // Exit does not go through run: without a quit hook it does nothing and shows no notice. An id
    // not listed here also ends in the empty answer.
    if (entry == QLatin1String("exit"))
        exitApplication();
    return {};
}

void AppMenuActions::exitApplication()
{
    if (hooks_.quit)
        hooks_.quit();
}

void AppMenuActions::openWebsite()
{
    const QString address = hooks_.website.trimmed();
    if (address.isEmpty() || !hooks_.openInBrowser)
        return;
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // A bare host name without a scheme parses as a path, so its host is empty and it is refused
    // here, as is any scheme other than http and https.
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return;
    hooks_.openInBrowser(url);
}

DesktopMenuState AppMenuActions::currentMenuState() const
{
    const AppSettings &s = settings_.state();
    // The values are matched by position, so their order must follow the fields of
    // DesktopMenuState.
    return {s.isLaunchAtStartupEnabled, s.isStartInBackgroundEnabled, translations_.language(),
            appCalendarSystemName(s.calendarSystem), appThemeModeName(s.themeMode)};
}

void AppMenuActions::publishDesktopMenus(const DesktopMenuState &state, bool trayInCurrentLanguage)
{
    if (hooks_.syncNativeMenu)
        hooks_.syncNativeMenu(state);
    if (hooks_.updateTrayMenu)
        hooks_.updateTrayMenu(trayInCurrentLanguage);
}

void AppMenuActions::chooseTheme(const QString &mode)
{
    const AppThemeMode chosen = parseThemeMode(mode);
    if (chosen == settings_.state().themeMode)
        return;
    settings_.setThemeMode(chosen);
    DesktopMenuState state = currentMenuState();
    // Written over the value read back, so the menus get the choice whether or not settings_
    // already reports it.
    state.themeMode = appThemeModeName(chosen);
    publishDesktopMenus(state, true);
}

void AppMenuActions::chooseCalendar(const QString &calendar)
{
    const AppCalendarSystem chosen = parseCalendarSystem(calendar);
    settings_.setCalendarSystem(chosen);
    DesktopMenuState state = currentMenuState();
    state.calendar = appCalendarSystemName(chosen);
    publishDesktopMenus(state, true);
}

void AppMenuActions::languageChosen(const QString &code)
{
    // The code is published as passed in, so the menus do not depend on what translations_ reports
    // at this moment.
    DesktopMenuState state = currentMenuState();
    state.language = code;
    publishDesktopMenus(state, true);
}

void AppMenuActions::setLaunchAtStartup(bool enabled)
{
    // QCoro tasks start at once and dropping one does not cancel it, so this returns at the first
    // suspension while the rest runs later.
    applyLaunchAtStartup(enabled);
}

void AppMenuActions::toggleLaunchAtStartup()
{
    applyLaunchAtStartupToggle();
}

void AppMenuActions::setNotifications(bool enabled, bool rebuildTrayMenu)
{
    applyNotifications(enabled, rebuildTrayMenu);
}

QCoro::Task<> AppMenuActions::applyLaunchAtStartup(bool enabled)
{
    // Taken before the wait, because the window may close meanwhile; afterwards the guard, a local
    // of the coroutine, is the only thing that may be read until it has been checked.
    const Liveness::Guard alive = liveness_.guard();
    co_await settings_.setLaunchAtStartup(enabled);
    if (!alive)
        co_return;
    DesktopMenuState state = currentMenuState();
    state.isLaunchAtStartup = enabled;
    publishDesktopMenus(state, false);
}

QCoro::Task<> AppMenuActions::applyLaunchAtStartupToggle()
{
    const Liveness::Guard alive = liveness_.guard();
    const bool found = co_await settings_.toggleLaunchAtStartup();
    if (!alive)
        co_return;
    DesktopMenuState state = currentMenuState();
    // The toggle's own result is published, since the caller named no value to aim for.
    state.isLaunchAtStartup = found;
    publishDesktopMenus(state, false);
}

QCoro::Task<> AppMenuActions::applyNotifications(bool enabled, bool rebuildTrayMenu)
{
    const Liveness::Guard alive = liveness_.guard();
    try {
        co_await settings_.setNotificationsEnabled(enabled);
    } catch (...) {
        // The notification service's failure leaves the setting as it was; the switch shows it.
        co_return;
    }
    // The guard comes first: hooks_ is a member and must not be read once the object is gone.
    if (!alive || !rebuildTrayMenu)
        co_return;
    if (hooks_.updateTrayMenu)
        hooks_.updateTrayMenu(false);
}

} // namespace vesk
