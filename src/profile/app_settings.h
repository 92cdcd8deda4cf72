#pragma once

#include "core/locale/calendars.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace vesk {

enum class AppThemeMode
{
    system,
    light,
    dark
};

QString appThemeModeName(AppThemeMode mode);
// Exactly "dark" or "light"; any other text is the system's choice.
AppThemeMode parseThemeMode(const QString &text);
QString appCalendarSystemName(AppCalendarSystem calendar);
// Lower-cased: "gregorian" is Gregorian, "lunar" or "hijri" lunar, anything else shamsi.
AppCalendarSystem parseCalendarSystem(const QString &text);

// The user's application settings as "settings.json" keeps them.
struct AppSettings
{
    AppThemeMode themeMode = AppThemeMode::system;
    AppCalendarSystem calendarSystem = AppCalendarSystem::shamsi;
    bool isLaunchAtStartupEnabled = false;
    bool isStartInBackgroundEnabled = true;
    bool notificationsEnabled = false;

    // Never fails: values of another kind read as the field's default.
    static AppSettings fromJson(const QJsonObject &json);
    // The five keys the record owns; other keys of the file are the business of their writers.
    QJsonObject toJson() const;

    struct Changes
    {
        std::optional<AppThemeMode> themeMode{};
        std::optional<AppCalendarSystem> calendarSystem{};
        std::optional<bool> isLaunchAtStartupEnabled{};
        std::optional<bool> isStartInBackgroundEnabled{};
        std::optional<bool> notificationsEnabled{};
    };
    AppSettings copyWith(const Changes &changes) const;

    friend bool operator==(const AppSettings &, const AppSettings &) = default;
};

} // namespace vesk
