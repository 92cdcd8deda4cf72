/*
 * Converts the app settings to and from JSON, with the theme and calendar stored as names. Reading
 * does not fail on missing or unknown values: each field falls back to a default, so an empty
 * object gives usable settings. The name functions and the parse functions must stay in step, or a
 * saved choice would come back as the default.
 */
#include "app_settings.h"

namespace vesk {

QString appThemeModeName(AppThemeMode mode)
{
    switch (mode) {
    case AppThemeMode::light:
        return QStringLiteral("light");
    case AppThemeMode::dark:
        return QStringLiteral("dark");
    case AppThemeMode::system:
        break;
    }
    // The system case leaves the switch to end here, so a value outside the enum also gets a name.
    return QStringLiteral("system");
}

QString appCalendarSystemName(AppCalendarSystem calendar)
{
    switch (calendar) {
    case AppCalendarSystem::gregorian:
        return QStringLiteral("gregorian");
    case AppCalendarSystem::lunar:
        return QStringLiteral("lunar");
    case AppCalendarSystem::shamsi:
        break;
    }
    return QStringLiteral("shamsi");
}

AppThemeMode parseThemeMode(const QString &text)
{
    // The match is case-sensitive: "Dark" gives the system theme.
    if (text == QLatin1String("dark"))
        return AppThemeMode::dark;
    if (text == QLatin1String("light"))
        return AppThemeMode::light;
    return AppThemeMode::system;
}

AppCalendarSystem parseCalendarSystem(const QString &text)
{
    // Case is ignored here, and "hijri" is a second name for lunar: "Hijri" is read as lunar and
    // written back as "lunar".
    const QString lower = text.toLower();
    if (lower == QLatin1String("gregorian"))
        return AppCalendarSystem::gregorian;
    if (lower == QLatin1String("lunar") || lower == QLatin1String("hijri"))
        return AppCalendarSystem::lunar;
    return AppCalendarSystem::shamsi;
}

AppSettings AppSettings::fromJson(const QJsonObject &json)
{
    AppSettings s;
    // Only the literal true turns notifications on.
    s.notificationsEnabled = json.value(QStringLiteral("notificationsEnabled")) == QJsonValue(true);
    // toString() gives an empty text for a missing or non-string value, which parses to the
    // default.
    s.themeMode = parseThemeMode(json.value(QStringLiteral("themeMode")).toString());
    s.calendarSystem = parseCalendarSystem(json.value(QStringLiteral("calendarSystem")).toString());
    const QJsonValue launch = json.value(QStringLiteral("isLaunchAtStartupEnabled"));
    // A missing or non-boolean value gives false here but true for starting in the background
    // below; the text "true" is no boolean either.
    s.isLaunchAtStartupEnabled = launch.isBool() ? launch.toBool() : false;
    const QJsonValue background = json.value(QStringLiteral("isStartInBackgroundEnabled"));
    s.isStartInBackgroundEnabled = background.isBool() ? background.toBool() : true;
    return s;
}

QJsonObject AppSettings::toJson() const
{
    return QJsonObject{
        {QStringLiteral("notificationsEnabled"), notificationsEnabled},
        {QStringLiteral("themeMode"), appThemeModeName(themeMode)},
        {QStringLiteral("calendarSystem"), appCalendarSystemName(calendarSystem)},
        {QStringLiteral("isLaunchAtStartupEnabled"), isLaunchAtStartupEnabled},
        {QStringLiteral("isStartInBackgroundEnabled"), isStartInBackgroundEnabled},
    };
}

AppSettings AppSettings::copyWith(const Changes &c) const
{
    // Each test asks whether a change is present, not what it holds, so a change to false is
    // applied and an absent one keeps the current value.
    AppSettings copy = *this;
    if (c.themeMode)
        copy.themeMode = *c.themeMode;
    if (c.calendarSystem)
        copy.calendarSystem = *c.calendarSystem;
    if (c.isLaunchAtStartupEnabled)
        copy.isLaunchAtStartupEnabled = *c.isLaunchAtStartupEnabled;
    if (c.isStartInBackgroundEnabled)
        copy.isStartInBackgroundEnabled = *c.isStartInBackgroundEnabled;
    if (c.notificationsEnabled)
        copy.notificationsEnabled = *c.notificationsEnabled;
    return copy;
}

} // namespace vesk
