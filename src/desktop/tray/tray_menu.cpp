#include "tray_menu.h"

namespace vesk {

QList<TrayMenuEntry> buildTrayMenu(const QString &language, const AppSettings &settings,
                                   const std::function<QString(const QString &)> &translate)
{
    const auto label = [&translate](const char *key) {
        return translate(QStringLiteral("tray.") + QLatin1String(key));
    };
    const auto normal = [&label](const char *key) {
        return TrayMenuEntry{QString::fromLatin1(key), TrayMenuEntry::Normal, label(key)};
    };
    const auto check = [&label](const char *key, bool checked) {
        return TrayMenuEntry{QString::fromLatin1(key), TrayMenuEntry::Checkbox, label(key),
                             checked};
    };
    const auto submenu = [&label](const char *key, QList<TrayMenuEntry> children) {
        return TrayMenuEntry{QString::fromLatin1(key), TrayMenuEntry::Submenu, label(key), false,
                             false, std::move(children)};
    };
    const TrayMenuEntry separator{QString(), TrayMenuEntry::Separator, QString(), false, true};
    const AppCalendarSystem calendar = settings.calendarSystem;
    const AppThemeMode theme = settings.themeMode;
    return {
        normal("show_window"),
        separator,
        normal("about_vesk"),
        normal("check_updates"),
        separator,
        normal("new_window"),
        separator,
        submenu("language", {check("lang_en", language == QLatin1String("en")),
                             check("lang_fa", language == QLatin1String("fa")),
                             check("lang_ar", language == QLatin1String("ar"))}),
        submenu("calendar", {check("cal_shamsi", calendar == AppCalendarSystem::shamsi),
                             check("cal_gregorian", calendar == AppCalendarSystem::gregorian),
                             check("cal_lunar", calendar == AppCalendarSystem::lunar)}),
        separator,
        submenu("theme", {check("theme_light", theme == AppThemeMode::light),
                          check("theme_dark", theme == AppThemeMode::dark),
                          check("theme_system", theme == AppThemeMode::system)}),
        check("toggle_startup", settings.isLaunchAtStartupEnabled),
        check("toggle_notifications", settings.notificationsEnabled),
        separator,
        normal("shortcuts"),
        separator,
        normal("exit_app"),
    };
}

} // namespace vesk
