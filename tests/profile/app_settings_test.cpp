#include "profile/app_settings.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace vesk;

namespace {

AppSettings read(const char *text)
{
    return AppSettings::fromJson(QJsonDocument::fromJson(text).object());
}

TEST(AppSettingsTest, ReadingIsLenientAndDefaultsFieldByField)
{
    const auto defaults = read(R"({"notificationPermissionAsked": true})");
    EXPECT_EQ(defaults.themeMode, AppThemeMode::system);
    EXPECT_EQ(defaults.calendarSystem, AppCalendarSystem::shamsi);
    EXPECT_FALSE(defaults.isLaunchAtStartupEnabled);
    EXPECT_TRUE(defaults.isStartInBackgroundEnabled);
    EXPECT_FALSE(defaults.notificationsEnabled);

    struct Case
    {
        const char *json;
        AppThemeMode theme;
        AppCalendarSystem calendar;
        bool notifications;
    } cases[] = {
        {R"({"themeMode": "Dark", "calendarSystem": "Hijri"})", AppThemeMode::system,
         AppCalendarSystem::lunar, false},
        {R"({"themeMode": "light", "calendarSystem": "jalali"})", AppThemeMode::light,
         AppCalendarSystem::shamsi, false},
        {R"({"themeMode": "dark", "calendarSystem": "GREGORIAN", "notificationsEnabled": "true"})",
         AppThemeMode::dark, AppCalendarSystem::gregorian, false},
        {R"({"notificationsEnabled": true})", AppThemeMode::system, AppCalendarSystem::shamsi,
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        const auto s = read(c.json);
        EXPECT_EQ(s.themeMode, c.theme);
        EXPECT_EQ(s.calendarSystem, c.calendar);
        EXPECT_EQ(s.notificationsEnabled, c.notifications);
    }
}

TEST(AppSettingsTest, WritesExactlyItsFiveKeysAndRoundTrips)
{
    const auto s = AppSettings{}.copyWith({.themeMode = AppThemeMode::dark,
                                           .calendarSystem = AppCalendarSystem::lunar,
                                           .isStartInBackgroundEnabled = false});
    const QJsonObject json = s.toJson();
    EXPECT_EQ(json.keys(),
              (QStringList{"calendarSystem", "isLaunchAtStartupEnabled",
                           "isStartInBackgroundEnabled", "notificationsEnabled", "themeMode"}));
    EXPECT_EQ(json["calendarSystem"], "lunar");
    const auto back = AppSettings::fromJson(json);
    EXPECT_EQ(back.toJson(), json);
}

} // namespace
