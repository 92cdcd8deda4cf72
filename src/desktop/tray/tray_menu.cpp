/*
 * Turns the language and the settings into the list of tray menu entries, without keeping any
 * state of its own. Labels are translated and check marks decided while the list is built, so a
 * change shows only after the menu is built again. The keys are the link back: the tray service
 * receives them on a click and dispatches on their exact text or prefix, so a key renamed here
 * must be renamed there as well.
 */
#include "tray_menu.h"

namespace vesk {

QList<TrayMenuEntry> buildTrayMenu(const QString &language, const AppSettings &settings,
                                   const std::function<QString(const QString &)> &translate)
{
    // Each entry's label key is "tray." + its key, written out for the translation check.
    const auto label = [&translate](const char *labelKey) {
        // The keys are plain ASCII literals, which Latin-1 decoding leaves unchanged.
        return translate(QString::fromLatin1(labelKey));
    };
    const auto normal = [&label](const char *key, const char *labelKey) {
        return TrayMenuEntry{QString::fromLatin1(key), TrayMenuEntry::Normal, label(labelKey)};
    };
    const auto check = [&label](const char *key, const char *labelKey, bool checked) {
        return TrayMenuEntry{QString::fromLatin1(key), TrayMenuEntry::Checkbox, label(labelKey),
                             checked};
    };
    const auto submenu = [&label](const char *key, const char *labelKey,
                                  QList<TrayMenuEntry> children) {
        // The fields are filled by position: the two false values are checked and disabled, and
        // the children come last.
        return TrayMenuEntry{
            QString::fromLatin1(key), TrayMenuEntry::Submenu, label(labelKey), false, false,
            std::move(children)};
    };
    // One separator value, copied to each place that needs it. It has no key, so it can never be
    // taken for a clickable entry.
    const TrayMenuEntry separator{QString(), TrayMenuEntry::Separator, QString(), false, true};
    // The marks in a submenu compare one current value with different choices, so at most one is
    // set. For the language "fa" only "lang_fa" is checked; for a language outside the three, none
    // is.
    const AppCalendarSystem calendar = settings.calendarSystem;
    const AppThemeMode theme = settings.themeMode;
    // What follows the prefix in the "lang_", "cal_" and "theme_" keys is the value the click
    // handler cuts out: "theme_dark" must stay "dark" after its first six characters. The submenu
    // keys themselves carry no action.
    return {
        normal("show_window", "tray.show_window"),
        separator,
        normal("about_vesk", "tray.about_vesk"),
        normal("check_updates", "tray.check_updates"),
        separator,
        normal("new_window", "tray.new_window"),
        separator,
        submenu("language", "tray.language",
                {check("lang_en", "tray.lang_en", language == QLatin1String("en")),
                 check("lang_fa", "tray.lang_fa", language == QLatin1String("fa")),
                 check("lang_ar", "tray.lang_ar", language == QLatin1String("ar"))}),
        submenu(
            "calendar", "tray.calendar",
            {check("cal_shamsi", "tray.cal_shamsi", calendar == AppCalendarSystem::shamsi),
             check("cal_gregorian", "tray.cal_gregorian", calendar == AppCalendarSystem::gregorian),
             check("cal_lunar", "tray.cal_lunar", calendar == AppCalendarSystem::lunar)}),
        separator,
        submenu("theme", "tray.theme",
                {check("theme_light", "tray.theme_light", theme == AppThemeMode::light),
                 check("theme_dark", "tray.theme_dark", theme == AppThemeMode::dark),
                 check("theme_system", "tray.theme_system", theme == AppThemeMode::system)}),
        check("toggle_startup", "tray.toggle_startup", settings.isLaunchAtStartupEnabled),
        check("toggle_notifications", "tray.toggle_notifications", settings.notificationsEnabled),
        separator,
        normal("shortcuts", "tray.shortcuts"),
        separator,
        normal("exit_app", "tray.exit_app"),
    };
}

} // namespace vesk
