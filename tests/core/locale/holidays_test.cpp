#include "core/locale/calendars.h"
#include "core/locale/holiday_lookup.h"
#include "core/locale/shamsi_holiday_store.h"
#include "support/run_task.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vesk;

namespace {

QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

QDate fromJalali(int year, int month, int day)
{
    const CalendarDate g = jalaliToGregorian(year, month, day);
    return QDate(int(g.year), int(g.month), int(g.day));
}

// A store over a temporary folder holding the given year files.
class HolidayStoreTest : public ::testing::Test
{
protected:
    // A lookup of a year not loaded yet starts its load; let it end while the store lives, so
    // that its coroutine is not left suspended when the process ends after this test.
    void TearDown() override { test::spin(std::chrono::milliseconds(50)); }

    void writeYear(int year, const QByteArray &json)
    {
        QFile file(QDir(folder.path()).filePath(QStringLiteral("%1.json").arg(year)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(json);
    }

    QTemporaryDir folder;
    ShamsiHolidayStore store{folder.path()};
};

TEST(HolidayFile, ParsesEntriesEventsAndCorrections)
{
    const QByteArray json = u8(R"([
        {"date": "1404-1-2", "is_holiday": true, "events": [
            {"description": "  First  ", "is_holiday": true},
            {"description": "Second [note]", "is_holiday": true},
            {"description": "not a day off", "is_holiday": false},
            {"description": 5, "is_holiday": true}]},
        {"date": "1404-01-03", "is_holiday": true, "events": [{"description": "[only a note]", "is_holiday": true}]},
        {"date": "1399-01-04", "is_holiday": true},
        {"date": "1404-1-5", "is_holiday": true, "events": [{"description": "A [x] B", "is_holiday": true}]},
        {"date": "1404-01-06", "is_holiday": "true"},
        {"date": "1404-01-07", "is_holiday": false},
        {"date": "1404/01/08", "is_holiday": true},
        {"date": "1404-01", "is_holiday": true},
        {"date": "1404-xx-09", "is_holiday": true},
        "not an object",
        {"date": "1404-01-10", "is_holiday": true, "events": [{"description": "early"}]},
        {"date": "1404-1-10", "is_holiday": true, "events": [{"description": "later", "is_holiday": true}]}
    ])")
                                .toUtf8();
    const auto table = ShamsiHolidayStore::parseYear(1404, json);
    ASSERT_TRUE(table);
    EXPECT_EQ((*table)[1][2].title, "First / Second");
    EXPECT_EQ((*table)[1][3].title, "[only a note]");
    EXPECT_EQ((*table)[1][4].title, u8("تعطیل رسمی")); // the year part is not read
    EXPECT_EQ((*table)[1][5].title, "A  B");           // only the ends are trimmed
    EXPECT_EQ((*table)[1][10].title, "later");         // a later entry replaces an earlier one
    for (int day : {6, 7, 8, 9})
        EXPECT_FALSE((*table)[1].contains(day)) << day;
    EXPECT_FALSE((*table)[1][2].isWeekend);
}

TEST(HolidayFile, AppliesTheBuiltInCorrectionsOf1405And1406Only)
{
    const QByteArray json = R"([
        {"date": "1405-05-23", "is_holiday": true, "events": [{"description": "wrong day", "is_holiday": true}]},
        {"date": "1405-05-22", "is_holiday": false}
    ])";
    const auto table = ShamsiHolidayStore::parseYear(1405, json);
    ASSERT_TRUE(table);
    EXPECT_FALSE((*table)[5].contains(23));
    EXPECT_EQ((*table)[5][22].title, u8("شهادت امام رضا (ع)"));
    EXPECT_EQ((*table)[8][22].title, u8("شهادت حضرت فاطمه زهرا (س)")); // added without a file entry
    EXPECT_EQ((*ShamsiHolidayStore::parseYear(1406, "[]"))[3][26].title, u8("عاشورای حسینی"));

    const auto other = ShamsiHolidayStore::parseYear(1404, json);
    ASSERT_TRUE(other);
    EXPECT_EQ((*other)[5][23].title, "wrong day");
    EXPECT_FALSE((*other)[5].contains(22));

    EXPECT_FALSE(ShamsiHolidayStore::parseYear(1404, R"({"date": "1404-01-01"})"));
    EXPECT_FALSE(ShamsiHolidayStore::parseYear(1404, "not json"));
}

TEST_F(HolidayStoreTest, LoadsOnceAndSecondCallerDoesNotWait)
{
    writeYear(
        1404,
        R"([{"date": "1404-01-01", "is_holiday": true, "events": [{"description": "From file", "is_holiday": true}]}])");
    auto first = store.loadYear(1404);
    EXPECT_TRUE(store.isLoading(1404));
    EXPECT_FALSE(store.hasYear(1404));
    // The second request returns at once, before the table exists.
    test::runTask(store.ensureLoaded(1404), std::chrono::milliseconds(1));
    EXPECT_FALSE(store.hasYear(1404));
    test::runTask(std::move(first));
    EXPECT_TRUE(store.hasYear(1404));
    EXPECT_FALSE(store.isLoading(1404));
    EXPECT_EQ(store.holiday(1404, 1, 1)->title, "From file");
    EXPECT_FALSE(store.holiday(1404, 1, 2));
    EXPECT_FALSE(store.holiday(1403, 1, 1));
}

TEST_F(HolidayStoreTest, BrokenOrMissingYearStaysAbsentAndIsRetried)
{
    writeYear(1404, R"({"not": "a list"})");
    test::runTask(store.ensureLoaded(1404));
    EXPECT_FALSE(store.hasYear(1404));
    EXPECT_FALSE(store.isLoading(1404));
    test::runTask(store.ensureLoaded(1410));
    EXPECT_FALSE(store.hasYear(1410));

    // Once the file is fixed the next request reads it again.
    writeYear(1404, R"([{"date": "1404-01-01", "is_holiday": true}])");
    test::runTask(store.ensureLoaded(1404));
    EXPECT_TRUE(store.hasYear(1404));
}

TEST(ShippedHolidays, EveryYearFileLoadsWithItsKnownDays)
{
    ShamsiHolidayStore store(
        QDir(QCoreApplication::applicationDirPath()).filePath("data/assets/holidays_shamsi"));
    for (int year = 1403; year <= 1407; ++year) {
        test::runTask(store.ensureLoaded(year));
        ASSERT_TRUE(store.hasYear(year)) << year;
        EXPECT_EQ(store.holiday(year, 1, 1)->title, u8("عید نوروز")) << year;
        EXPECT_EQ(store.holiday(year, 11, 22)->title, u8("پیروزی انقلاب اسلامی")) << year;
        EXPECT_EQ(store.holiday(year, 3, 15)->title, u8("قیام ۱۵ خرداد")) << year;
    }
    EXPECT_EQ(store.holiday(1403, 1, 22)->title, u8("عید سعید فطر"));
    EXPECT_EQ(store.holiday(1405, 1, 2)->title, u8("عید نوروز / عید سعید فطر"));
    EXPECT_EQ(store.holiday(1403, 12, 30)->title, u8("روز ملی شدن صنعت نفت"));
    EXPECT_FALSE(store.holiday(1404, 12, 30)); // 1404 has no 30 Esfand
}

// The start-up seam: the years are read in the background from the shipped assets.
TEST(ShippedHolidays, PreloadFillsTheStore)
{
    ShamsiHolidayStore store(ShamsiHolidayStore::shippedFolder());
    preloadShamsiHolidays(store, {1403, 1404, 1405, 1406, 1407});
    ASSERT_TRUE(test::waitUntil([&] {
        for (int year = 1403; year <= 1407; ++year)
            if (!store.hasYear(year))
                return false;
        return true;
    }));
    EXPECT_EQ(holidayForDay(AppCalendarSystem::shamsi, fromJalali(1406, 1, 14), "fa", store)->title,
              u8("شهادت امام جعفر صادق (ع)"));
}

TEST_F(HolidayStoreTest, LookupOrderStoreThenTablesThenFriday)
{
    writeYear(
        1404,
        R"([{"date": "1404-01-01", "is_holiday": true, "events": [{"description": "Store title", "is_holiday": true}]}])");
    const QDate nowruz1404 = fromJalali(1404, 1, 1);

    // Not loaded yet: the built-in 1404 table answers (in Persian even for "en": the only
    // English year table is 1405), and a load starts.
    EXPECT_EQ(holidayForDay(AppCalendarSystem::shamsi, nowruz1404, "en", store)->title,
              u8("عید نوروز"));
    EXPECT_TRUE(store.isLoading(1404));
    ASSERT_TRUE(test::waitUntil([&] { return store.hasYear(1404); }));
    EXPECT_EQ(holidayForDay(AppCalendarSystem::shamsi, nowruz1404, "fa", store)->title,
              "Store title");

    // A loaded year answers only from its file: 13 Farvardin is not in it, so a weekday is none.
    const QDate nature1404 = fromJalali(1404, 1, 13);
    ASSERT_NE(nature1404.dayOfWeek(), Qt::Friday);
    EXPECT_FALSE(holidayForDay(AppCalendarSystem::shamsi, nature1404, "fa", store));

    EXPECT_EQ(holidayForDay(AppCalendarSystem::shamsi, fromJalali(1405, 1, 2), "en", store)->title,
              "Nowruz / Eid al-Fitr");
    EXPECT_EQ(holidayForDay(AppCalendarSystem::shamsi, fromJalali(1405, 1, 3), "fa", store)->title,
              u8("عید نوروز / تعطیلی عید فطر"));
    // A year without a file or year table: fixed table, then the lunar one.
    EXPECT_EQ(holidayForDay(AppCalendarSystem::shamsi, fromJalali(1410, 1, 1), "en", store)->title,
              "Nowruz Holiday");
    EXPECT_EQ(holidayForDay(AppCalendarSystem::shamsi, fromJalali(1410, 1, 1), "fa", store)->title,
              u8("عید نوروز"));
    const CalendarDate fitr1410 = hijriToGregorian(1453, 10, 1);
    const QDate fitrDate(int(fitr1410.year), int(fitr1410.month), int(fitr1410.day));
    EXPECT_EQ(holidayForDay(AppCalendarSystem::shamsi, fitrDate, "en", store)->title,
              "Eid al-Fitr");
}

TEST_F(HolidayStoreTest, WeekendDaysByCalendar)
{
    const QDate friday(2025, 6, 13), saturday(2025, 6, 14), sunday(2025, 6, 15);
    ASSERT_EQ(friday.dayOfWeek(), Qt::Friday);
    const auto shamsiFriday = holidayForDay(AppCalendarSystem::shamsi, friday, "fa", store);
    ASSERT_TRUE(shamsiFriday);
    EXPECT_EQ(*shamsiFriday, (AppHoliday{u8("جمعه"), true, false}));
    EXPECT_EQ(holidayForDay(AppCalendarSystem::lunar, friday, "en", store)->title, "Friday");
    EXPECT_FALSE(holidayForDay(AppCalendarSystem::gregorian, friday, "en", store));
    EXPECT_EQ(*holidayForDay(AppCalendarSystem::gregorian, saturday, "en", store),
              (AppHoliday{"Saturday", true}));
    EXPECT_EQ(*holidayForDay(AppCalendarSystem::gregorian, sunday, "fa", store),
              (AppHoliday{u8("یکشنبه"), true}));
    EXPECT_FALSE(holidayForDay(AppCalendarSystem::shamsi, saturday, "fa", store));

    // A Friday that is also a holiday is the holiday, not the weekend.
    const QDate christmasFriday(2026, 12, 25);
    ASSERT_EQ(christmasFriday.dayOfWeek(), Qt::Friday);
    EXPECT_EQ(*holidayForDay(AppCalendarSystem::gregorian, christmasFriday, "en", store),
              (AppHoliday{"Christmas Day", false}));
    const CalendarDate ashura = hijriToGregorian(1447, 1, 10);
    const QDate ashuraDate(int(ashura.year), int(ashura.month), int(ashura.day));
    const auto lunar = holidayForDay(AppCalendarSystem::lunar, ashuraDate, "en", store);
    EXPECT_EQ(*lunar, (AppHoliday{"Ashura", false}));

    EXPECT_EQ(AppHoliday({"X", true}).toString(),
              "AppHoliday(title: X, isWeekend: true, isCustom: false)");
}

} // namespace
