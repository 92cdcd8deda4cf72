/*
 * Connects clicks in the tray to the window, the settings, the language and the outside hooks, and
 * redraws the tray menu from the state that results. A click comes back from the facility as an
 * entry key, which onTrayMenuItemClick matches; a changed language, calendar, theme or startup
 * setting then passes through syncNativeMenu, which tells the native menu and rebuilds this one.
 * Nothing is drawn until init() has succeeded, because updateContextMenu returns early before
 * that. dispose() undoes init(), and init() may be called again afterwards.
 */
#include "desktop_tray_service.h"

#include "core/app/window_service.h"
#include "core/i18n/translation_service.h"
#include "core/logging/app_logger.h"
#include "desktop/menu/desktop_menu_state.h"
#include "profile/app_settings_notifier.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace vesk {

DesktopTrayService::DesktopTrayService(std::unique_ptr<TrayFacility> facility,
                                       WindowService &window, AppSettingsNotifier &settings,
                                       TranslationService &translations,
                                       std::shared_ptr<AppLogger> logger, Hooks hooks,
                                       QObject *parent)
    : QObject(parent), facility_(std::move(facility)), window_(window), settings_(settings),
      translations_(translations), logger_(std::move(logger)), hooks_(std::move(hooks))
{}

DesktopTrayService::~DesktopTrayService()
{
    dispose();
}

// The working directory is tried first, then the "data" folder beside the executable, and the
// first regular file wins. Without either the path is empty.
QString DesktopTrayService::findTrayIcon()
{
    const QString asset = QStringLiteral("assets/launcher/ic_tray.png");
    for (const QString &candidate : {QDir::current().absoluteFilePath(asset),
                                     QDir(QCoreApplication::applicationDirPath())
                                         .absoluteFilePath(QStringLiteral("data/") + asset)})
        if (QFileInfo(candidate).isFile())
            return candidate;
    return {};
}

bool DesktopTrayService::init(const QString &iconPath)
{
    // A second call reports success without looking at the path, so it does not replace the icon.
    if (initialized_)
        return true;
    if (!facility_->isAvailable()) {
        logger_->warning(QStringLiteral("DesktopTrayService failed to initialize: ") +
                         QStringLiteral("the desktop has no system tray"));
        return false;
    }
    if (!facility_->setIcon(iconPath)) {
        logger_->warning(QStringLiteral("DesktopTrayService failed to initialize: ") +
                         QStringLiteral("the tray icon could not be loaded"));
        // Whatever the facility made so far is removed. initialized_ is still false, so a later
        // call starts from the beginning.
        facility_->destroy();
        return false;
    }
    // The callbacks hold a guarded pointer, so a click that arrives after the service is gone does
    // nothing.
    QPointer<DesktopTrayService> self(this);
    facility_->onClick = [self] {
        if (self)
            self->showWindow();
    };
    // The task returned by the handler is dropped here: a QCoro task starts at once and runs on
    // without anyone waiting for it.
    facility_->onEntryClicked = [self](const QString &key) {
        if (self)
            self->onTrayMenuItemClick(key);
    };
    facility_->setToolTip(QStringLiteral("Vesk"));
    // Set before the menu is built, since updateContextMenu does nothing while this is false and
    // the icon would be left without a menu.
    initialized_ = true;
    updateContextMenu();
    logger_->info(QStringLiteral("DesktopTrayService initialized successfully."));
    return true;
}

void DesktopTrayService::updateContextMenu()
{
    if (!initialized_)
        return;
    facility_->setMenu(
        buildTrayMenu(translations_.language(), settings_.state(),
                      [this](const QString &key) { return translations_.translate(key); }));
}

void DesktopTrayService::showWindow()
{
    window_.show();
    window_.focus();
    window_.focus();
}

void DesktopTrayService::syncNativeMenu(std::optional<QString> language,
                                        std::optional<QString> calendar,
                                        std::optional<QString> themeMode)
{
    const AppSettings &state = settings_.state();
    DesktopMenuState menu;
    menu.isLaunchAtStartup = state.isLaunchAtStartupEnabled;
    menu.isStartInBackground = state.isStartInBackgroundEnabled;
    // A given value wins over the current state: a call with only "fa" sends "fa" together with
    // the calendar and theme of the settings.
    menu.language = language.value_or(translations_.language());
    menu.calendar = calendar.value_or(appCalendarSystemName(state.calendarSystem));
    menu.themeMode = themeMode.value_or(appThemeModeName(state.themeMode));
    if (hooks_.syncNativeMenu)
        hooks_.syncNativeMenu(menu);
    // The given values reach the native menu alone. The tray menu reads the services again, so the
    // change itself must be made before this method is called.
    updateContextMenu();
}

void DesktopTrayService::selectLanguage(const QString &code)
{
    translations_.setLocale(code);
    syncNativeMenu(code);
}

QCoro::Task<> DesktopTrayService::onTrayMenuItemClick(QString key)
{
    const auto call = [](const std::function<void()> &hook) {
        if (hook)
            hook();
    };
    if (key == QLatin1String("show_window")) {
        showWindow();
    } else if (key == QLatin1String("about_vesk")) {
        showWindow();
        call(hooks_.showAbout);
    } else if (key == QLatin1String("check_updates")) {
        showWindow();
        call(hooks_.checkForUpdates);
    } else if (key == QLatin1String("new_window")) {
        window_.openNewWindow();
    } else if (key == QLatin1String("lang_en") || key == QLatin1String("lang_fa") ||
               key == QLatin1String("lang_ar")) {
        // Cuts off the prefix, "lang_fa" giving "fa". The keys are compared whole above, so no
        // other text becomes a locale.
        selectLanguage(key.mid(5));
    } else if (key.startsWith(QLatin1String("cal_"))) {
        // "cal_lunar" gives "lunar". The name is checked before it is parsed, so an unknown one
        // leaves the setting as it was.
        const QString name = key.mid(4);
        if (name != QLatin1String("shamsi") && name != QLatin1String("gregorian") &&
            name != QLatin1String("lunar"))
            co_return;
        settings_.setCalendarSystem(parseCalendarSystem(name));
        syncNativeMenu(std::nullopt, name);
    } else if (key.startsWith(QLatin1String("theme_"))) {
        const QString name = key.mid(6);
        if (name != QLatin1String("light") && name != QLatin1String("dark") &&
            name != QLatin1String("system"))
            co_return;
        settings_.setThemeMode(parseThemeMode(name));
        syncNativeMenu(std::nullopt, std::nullopt, name);
    } else if (key == QLatin1String("toggle_notifications")) {
        // The service may be destroyed while the settings are being changed, so the pointer is
        // checked before a member is touched again.
        QPointer<DesktopTrayService> self(this);
        // The wanted value comes from the settings and not from the menu's check mark, which Qt
        // has already flipped by itself on the click.
        const bool wanted = !settings_.state().notificationsEnabled;
        const bool result = co_await settings_.setNotificationsEnabled(wanted);
        Q_UNUSED(result);
        // The check mark shows what the change (a permission request included) left.
        if (self)
            updateContextMenu();
    } else if (key == QLatin1String("toggle_startup")) {
        QPointer<DesktopTrayService> self(this);
        const bool present = co_await settings_.toggleLaunchAtStartup();
        Q_UNUSED(present);
        // Unlike the notification switch, this one is part of what syncNativeMenu fills in, so the
        // native menu has to be told too.
        if (self)
            syncNativeMenu();
    } else if (key == QLatin1String("shortcuts")) {
        showWindow();
        call(hooks_.showShortcuts);
    } else if (key == QLatin1String("exit_app")) {
        call(hooks_.quit);
    }
}

void DesktopTrayService::dispose()
{
    // Makes a repeated call harmless: the destructor calls this again after an explicit dispose().
    if (!initialized_)
        return;
    // The callbacks go first, so that no click is reported while the icon is being taken down.
    facility_->onClick = nullptr;
    facility_->onEntryClicked = nullptr;
    facility_->destroy();
    initialized_ = false;
}

} // namespace vesk
