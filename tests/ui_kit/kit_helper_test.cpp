/*
 * Checks the kit as QML sees it, and the palette's blend between themes. The first test compiles a
 * small QML object from a string, lets its property bindings call into the kit, and reads the
 * results back as C++ values. The second works on a palette directly and counts its change
 * signals.
 */
#include "core/locale/shamsi_holiday_store.h"
#include "core/logging/app_logger.h"
#include "core/providers/engine_services.h"
#include "ui_kit/kit_helper.h"
#include "ui_kit/theme/theme_palette.h"

#include <QQmlComponent>
#include <QQmlEngine>

#include <gtest/gtest.h>

// Qt's build tools generate this function for the Vesk.UiKit module without a header, hence the
// declaration by hand. It has to run before the import below is resolved.
extern void qml_register_types_Vesk_UiKit();

namespace {

// QML reaches the kit through the UiKit singleton: JavaScript dates, the calendar enum, the
// palette gadget and the plain maps must all cross the boundary intact.
TEST(KitHelper, ServesQmlThroughTheSingleton)
{
    qml_register_types_Vesk_UiKit();
    // Declared before the engine and so destroyed after it, which keeps the store alive as long as
    // the engine it is lent to.
    vesk::ShamsiHolidayStore holidays(vesk::ShamsiHolidayStore::shippedFolder());
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    vesk::EngineServices::attach(&engine, vesk::AppLogger::create()).lend(holidays);
    QQmlComponent component(&engine);
    // JavaScript months count from 0, so 2 is March and 11 is December. The dates are set at noon
    // so that a shift of a few hours between time zones cannot move them to another day.
    component.setData(R"(
        import QtQml
        import Vesk.UiKit
        QtObject {
            property string date: UiKit.formatAppDate(new Date(2024, 2, 20, 12), "en", UiKit.Shamsi, true, false)
            property int esfand: UiKit.daysInCalendarMonth(1403, 12, UiKit.Shamsi)
            property var holiday: UiKit.holidayForDay(UiKit.Gregorian, new Date(2025, 11, 25, 12), "en")
            property var none: UiKit.holidayForDay(UiKit.Gregorian, new Date(2025, 11, 24, 12), "en")
            property var primary: AppColors.colors.primary
            property var phone: UiKit.formatInput("phone", "", 0, "+989121234567", 13)
            property int direction: UiKit.textDirection("سلام", false)
            property string size: LoadingFormat.formatByteSize(undefined)
            property var menu: UiKit.placeContextMenu(1000, 700, 800, 100, null, false, 120, 210, false)
            property var avatar: UiKit.avatarImage("https://cdn.test/a.png", 40)
        })",
                      QUrl());
    // Catches a bad import or a syntax error, with its message. A binding that fails later only
    // leaves its property at the default, which the checks below then notice.
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    EXPECT_EQ(object->property("date").toString(), "1 Farvardin 1403");
    // 1403 is a leap year in the Shamsi calendar, so its twelfth month has 30 days and not 29.
    EXPECT_EQ(object->property("esfand").toInt(), 30);
    EXPECT_EQ(object->property("holiday").toMap().value("title").toString(), "Christmas Day");
    // A missing holiday may cross over as null or as an undefined value, and both are accepted.
    EXPECT_TRUE(object->property("none").isNull() || !object->property("none").isValid());
    EXPECT_EQ(object->property("primary").value<QColor>().rgba(), 0xFFB84279);
    EXPECT_EQ(object->property("phone").toMap().value("text").toString(), "9121234567");
    // The caret went in at 13, behind the whole text, and must now stand behind the ten digits
    // that are left.
    EXPECT_EQ(object->property("phone").toMap().value("cursorPosition").toInt(), 10);
    EXPECT_EQ(object->property("direction").toInt(), int(Qt::RightToLeft));
    EXPECT_EQ(object->property("size").toString(), "0 B");
    EXPECT_EQ(object->property("menu").toMap().value("right").toDouble(), 200);
    EXPECT_EQ(object->property("avatar").toMap().value("decodeSize").toInt(), 100);
}

TEST(ThemePalette, ThemeBlendCrossFadesThePalette)
{
    vesk::ThemePalette palette(nullptr);
    int changes = 0;
    QObject::connect(&palette, &vesk::ThemePalette::colorsChanged, [&] { ++changes; });
    palette.setThemeBlend(0.5);
    EXPECT_EQ(palette.colors(), vesk::AppColors::light().lerp(&vesk::AppColors::dark(), 0.5));
    // Halfway already counts as dark, although the colours are still a mix.
    EXPECT_TRUE(palette.dark());
    // Since dark() was true before, the signal must come from the colours going from the mix to
    // the full dark set; this is the second of the two changes counted below.
    palette.setDark(true, false);
    EXPECT_EQ(palette.colors(), vesk::AppColors::dark());
    palette.setThemeBlend(7); // clamped: already dark, nothing changes
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(palette.cardShadow().value("offsetY").toDouble(), 4);
}

} // namespace
