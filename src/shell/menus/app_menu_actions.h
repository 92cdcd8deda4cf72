#pragma once

#include "core/app/liveness.h"
#include "desktop_menu_state.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

class QQmlEngine;
class QJSEngine;

namespace vesk {

class AppSettingsNotifier;
class TranslationService;

// What the entries of the app menu and the settings sheet do, for one window: the settings
// they show and change (through the window's settings notifier), the entries that leave the
// menu (new window, updates, shortcuts, exit) and the desktop menus that follow every change
// of language, calendar, theme or start at login. The views only lay the entries out.
class AppMenuActions : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(AppMenu)
    QML_SINGLETON
    Q_PROPERTY(QString themeMode READ themeMode NOTIFY settingsChanged)
    Q_PROPERTY(QString calendarSystem READ calendarSystem NOTIFY settingsChanged)
    Q_PROPERTY(bool launchAtStartup READ launchAtStartup NOTIFY settingsChanged)
    Q_PROPERTY(bool notificationsEnabled READ notificationsEnabled NOTIFY settingsChanged)
    // The application's version name, fixed in the build.
    Q_PROPERTY(QString versionName READ versionName CONSTANT)

public:
    // What lies outside the menu. An empty hook is a facility this build does not have yet:
    // its entry shows the "coming soon" notice, and a desktop menu that is absent is not told.
    struct Hooks
    {
        std::function<void()> openNewWindow;
        // Leaves the program: pending writes flushed, then exit code 0.
        std::function<void()> quit;
        std::function<void()> checkForUpdates;
        std::function<void()> showShortcuts;
        // The native application menu's state.
        std::function<void(const DesktopMenuState &)> syncNativeMenu;
        // Rebuilds the tray menu; `inCurrentLanguage` after a change of language, calendar or
        // theme, whose captions the menu shows.
        std::function<void(bool inCurrentLanguage)> updateTrayMenu;
        // The product's web site (a setting of the build; never shown, only opened) and the
        // platform's external browser.
        QString website;
        std::function<void(const QUrl &)> openInBrowser;
    };

    AppMenuActions(AppSettingsNotifier &settings, TranslationService &translations, Hooks hooks,
                   QObject *parent = nullptr);
    ~AppMenuActions() override;
    // The window's own, lent to its engine by the window's start.
    static AppMenuActions *create(QQmlEngine *engine, QJSEngine *);

    // The build's settings: the version name and the product's web site.
    static QString versionName();
    static QString buildWebsite();

    QString themeMode() const;
    QString calendarSystem() const;
    bool launchAtStartup() const;
    bool notificationsEnabled() const;

    // The app menu's rows (appMenuEntry values) for the title bar's mode.
    Q_INVOKABLE QVariantList entries(bool showNewWindow, bool showCalendar,
                                     bool showShortcuts) const;
    // The label of a calendar system by its name.
    Q_INVOKABLE static QString calendarLabelKey(const QString &calendar);

    // Runs an entry that leaves the menu ("check_updates", "new_window", "shortcuts", "exit";
    // the view opens About itself). Answers the translation key of a notice to show instead,
    // or an empty text.
    Q_INVOKABLE QString activate(const QString &entry);
    // Exit: ends the program through the window's quit sequence.
    Q_INVOKABLE void exitApplication();
    // About's button: opens the web site in the browser when the setting holds an http(s)
    // address; otherwise nothing happens.
    Q_INVOKABLE void openWebsite();

    // The settings. Choosing the stored theme again changes and publishes nothing; choosing
    // the stored calendar again stores nothing but still publishes.
    Q_INVOKABLE void chooseTheme(const QString &mode);
    Q_INVOKABLE void chooseCalendar(const QString &calendar);
    // The language toggle has already switched the locale; the desktop menus follow.
    Q_INVOKABLE void languageChosen(const QString &code);
    // The start-at-login switch asks for a value; a tap on its row toggles the entry.
    Q_INVOKABLE void setLaunchAtStartup(bool enabled);
    Q_INVOKABLE void toggleLaunchAtStartup();
    // The notifications switch (or a tap on its row with the opposite of the shown value);
    // the app menu rebuilds the tray menu afterwards, the settings sheet does not.
    Q_INVOKABLE void setNotifications(bool enabled, bool rebuildTrayMenu);

    // The same as coroutines, for callers (and tests) that wait for the end.
    QCoro::Task<> applyLaunchAtStartup(bool enabled);
    QCoro::Task<> applyLaunchAtStartupToggle();
    QCoro::Task<> applyNotifications(bool enabled, bool rebuildTrayMenu);

Q_SIGNALS:
    void settingsChanged();

private:
    // The native menu first, then the tray.
    void publishDesktopMenus(const DesktopMenuState &state, bool trayInCurrentLanguage);
    DesktopMenuState currentMenuState() const;

    AppSettingsNotifier &settings_;
    TranslationService &translations_;
    Hooks hooks_;
    Liveness liveness_;
};

} // namespace vesk
