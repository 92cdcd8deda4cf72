/*
 * Decides whether a day is a holiday or weekend day by looking up its (month, day) in tables keyed
 * in different calendars. holidayForDay converts the Gregorian date to the calendar whose table it
 * is about to ask, tries named holidays first and the weekend last. The lunar and Gregorian
 * calendars use built-in tables alone. The Jalali calendar relies on the holiday store once that
 * has the year; until then it starts a load and answers from the built-in tables, so a later call
 * for the same day can give another answer.
 */
#include "holiday_lookup.h"

#include "shamsi_holiday_store.h"

#include <QCoro/QCoroTask>
#include <QHash>

namespace vesk {

namespace {

// (month, day) -> title of one built-in table.
using DayTitles = QHash<QPair<int, int>, QString>;

// Keys are Hijri months and days, so a date has to go through gregorianToHijri before it is looked
// up here. The table serves the lunar calendar directly, and the Jalali one as a last resort for
// years without a table of their own. Like the other tables it is a function-local static: built
// on the first call, then shared, so the returned reference stays valid until the program ends.
const DayTitles &lunarFa()
{
    static const DayTitles table{
        {{1, 9}, QString::fromUtf8("تاسوعای حسینی")},
        {{1, 10}, QString::fromUtf8("عاشورای حسینی")},
        {{2, 20}, QString::fromUtf8("اربعین حسینی")},
        {{2, 28}, QString::fromUtf8("رحلت رسول اکرم (ص) و شهادت امام حسن مجتبی (ع)")},
        {{2, 29}, QString::fromUtf8("شهادت امام رضا (ع)")},
        {{3, 8}, QString::fromUtf8("شهادت امام حسن عسکری (ع)")},
        {{3, 17}, QString::fromUtf8("میلاد رسول اکرم (ص) و امام جعفر صادق (ع)")},
        {{6, 3}, QString::fromUtf8("شهادت حضرت فاطمه زهرا (س)")},
        {{7, 13}, QString::fromUtf8("ولادت امام علی (ع)")},
        {{7, 27}, QString::fromUtf8("مبعث رسول اکرم (ص)")},
        {{8, 15}, QString::fromUtf8("ولادت حضرت قائم (عج)")},
        {{9, 21}, QString::fromUtf8("شهادت حضرت علی (ع)")},
        {{10, 1}, QString::fromUtf8("عید سعید فطر")},
        {{10, 2}, QString::fromUtf8("تعطیلی عید سعید فطر")},
        {{10, 25}, QString::fromUtf8("شهادت امام جعفر صادق (ع)")},
        {{12, 10}, QString::fromUtf8("عید سعید قربان")},
        {{12, 18}, QString::fromUtf8("عید سعید غدیر خم")},
    };
    return table;
}

// Holds the same keys as lunarFa. The language alone picks between the two, so a day added to one
// must be added to the other, or it would be a holiday in one language and an ordinary day in the
// other.
const DayTitles &lunarEn()
{
    static const DayTitles table{
        {{1, 9}, QString::fromUtf8("Tasua")},
        {{1, 10}, QString::fromUtf8("Ashura")},
        {{2, 20}, QString::fromUtf8("Arbaeen")},
        {{2, 28}, QString::fromUtf8("Demise of the Prophet and Martyrdom of Imam Hasan")},
        {{2, 29}, QString::fromUtf8("Martyrdom of Imam Reza")},
        {{3, 8}, QString::fromUtf8("Martyrdom of Imam Hasan al-Askari")},
        {{3, 17}, QString::fromUtf8("Birth of the Prophet and Imam Jafar al-Sadiq")},
        {{6, 3}, QString::fromUtf8("Martyrdom of Fatima al-Zahra")},
        {{7, 13}, QString::fromUtf8("Birth of Imam Ali")},
        {{7, 27}, QString::fromUtf8("Prophet's Mab'ath")},
        {{8, 15}, QString::fromUtf8("Birth of Imam Mahdi")},
        {{9, 21}, QString::fromUtf8("Martyrdom of Imam Ali")},
        {{10, 1}, QString::fromUtf8("Eid al-Fitr")},
        {{10, 2}, QString::fromUtf8("Eid al-Fitr Holiday")},
        {{10, 25}, QString::fromUtf8("Martyrdom of Imam Jafar al-Sadiq")},
        {{12, 10}, QString::fromUtf8("Eid al-Adha")},
        {{12, 18}, QString::fromUtf8("Eid al-Ghadir")},
    };
    return table;
}

// Keys are Gregorian months and days, matched against the date without any conversion. Only the
// Gregorian calendar asks this table; the Jalali and lunar paths don't see these days.
const DayTitles &gregorianFa()
{
    static const DayTitles table{
        {{1, 1}, QString::fromUtf8("سال نو میلادی")},
        {{5, 1}, QString::fromUtf8("روز جهانی کارگر")},
        {{12, 25}, QString::fromUtf8("عید کریسمس")},
    };
    return table;
}

// Must keep the same keys as gregorianFa, since each language sees only its own table.
const DayTitles &gregorianEn()
{
    static const DayTitles table{
        {{1, 1}, QString::fromUtf8("New Year's Day")},
        {{5, 1}, QString::fromUtf8("International Workers' Day")},
        {{12, 25}, QString::fromUtf8("Christmas Day")},
    };
    return table;
}

// Keys are Jalali months and days that are holidays on the same date every year. They are
// consulted only for a year that has no table of its own, so a change here does not reach 1403 to
// 1407; those tables repeat the fixed days. The entry for 12/30 can match in leap years only,
// because month 12 otherwise ends on day 29.
const DayTitles &fixedFa()
{
    static const DayTitles table{
        {{1, 1}, QString::fromUtf8("عید نوروز")},
        {{1, 2}, QString::fromUtf8("عید نوروز")},
        {{1, 3}, QString::fromUtf8("عید نوروز")},
        {{1, 4}, QString::fromUtf8("عید نوروز")},
        {{1, 12}, QString::fromUtf8("روز جمهوری اسلامی")},
        {{1, 13}, QString::fromUtf8("روز طبیعت")},
        {{3, 14}, QString::fromUtf8("رحلت امام خمینی (ره)")},
        {{3, 15}, QString::fromUtf8("قیام ۱۵ خرداد")},
        {{11, 22}, QString::fromUtf8("پیروزی انقلاب اسلامی")},
        {{12, 29}, QString::fromUtf8("روز ملی شدن صنعت نفت")},
        {{12, 30}, QString::fromUtf8("روز ملی شدن صنعت نفت")},
    };
    return table;
}

// English titles for the keys of fixedFa, which have to stay the same in both.
const DayTitles &fixedEn()
{
    static const DayTitles table{
        {{1, 1}, QString::fromUtf8("Nowruz Holiday")},
        {{1, 2}, QString::fromUtf8("Nowruz Holiday")},
        {{1, 3}, QString::fromUtf8("Nowruz Holiday")},
        {{1, 4}, QString::fromUtf8("Nowruz Holiday")},
        {{1, 12}, QString::fromUtf8("Islamic Republic Day")},
        {{1, 13}, QString::fromUtf8("Nature Day (Sizdah Bedar)")},
        {{3, 14}, QString::fromUtf8("Demise of Imam Khomeini")},
        {{3, 15}, QString::fromUtf8("Khordad 15 Uprising")},
        {{11, 22}, QString::fromUtf8("Revolution Victory Day")},
        {{12, 29}, QString::fromUtf8("Oil Nationalization Day")},
        {{12, 30}, QString::fromUtf8("Oil Nationalization Day")},
    };
    return table;
}

// Keys are Jalali, with the lunar holidays already placed on the days they fall on in 1403, such
// as Ashura on 4/26. A year table replaces the fixed and lunar tables rather than adding to them,
// so it must list the fixed holidays too: without the 1/12 entry here, that day would stop being a
// holiday. This is the one year table with an entry for 12/30, as 1403 is a leap year.
const DayTitles &year1403Fa()
{
    static const DayTitles table{
        {{1, 1}, QString::fromUtf8("عید نوروز")},
        {{1, 2}, QString::fromUtf8("عید نوروز")},
        {{1, 3}, QString::fromUtf8("عید نوروز")},
        {{1, 4}, QString::fromUtf8("عید نوروز")},
        {{1, 12}, QString::fromUtf8("روز جمهوری اسلامی")},
        {{1, 13}, QString::fromUtf8("روز طبیعت / شهادت حضرت علی (ع)")},
        {{1, 22}, QString::fromUtf8("عید سعید فطر")},
        {{1, 23}, QString::fromUtf8("تعطیلی عید سعید فطر")},
        {{2, 15}, QString::fromUtf8("شهادت امام جعفر صادق (ع)")},
        {{3, 14}, QString::fromUtf8("رحلت امام خمینی (ره)")},
        {{3, 15}, QString::fromUtf8("قیام ۱۵ خرداد")},
        {{3, 28}, QString::fromUtf8("عید سعید قربان")},
        {{4, 5}, QString::fromUtf8("عید سعید غدیر خم")},
        {{4, 25}, QString::fromUtf8("تاسوعای حسینی")},
        {{4, 26}, QString::fromUtf8("عاشورای حسینی")},
        {{6, 4}, QString::fromUtf8("اربعین حسینی")},
        {{6, 12}, QString::fromUtf8("رحلت رسول اکرم (ص) و شهادت امام حسن مجتبی (ع)")},
        {{6, 14}, QString::fromUtf8("شهادت امام رضا (ع)")},
        {{6, 22}, QString::fromUtf8("شهادت امام حسن عسکری (ع)")},
        {{6, 31}, QString::fromUtf8("میلاد رسول اکرم (ص) و امام جعفر صادق (ع)")},
        {{9, 15}, QString::fromUtf8("شهادت حضرت فاطمه زهرا (س)")},
        {{10, 25}, QString::fromUtf8("ولادت امام علی (ع) و روز پدر")},
        {{11, 9}, QString::fromUtf8("مبعث رسول اکرم (ص)")},
        {{11, 22}, QString::fromUtf8("پیروزی انقلاب اسلامی")},
        {{11, 26}, QString::fromUtf8("ولادت حضرت قائم (عج)")},
        {{12, 29}, QString::fromUtf8("روز ملی شدن صنعت نفت")},
        {{12, 30}, QString::fromUtf8("روز ملی شدن صنعت نفت")},
    };
    return table;
}

// A key holds one title, so two holidays on one day share a string joined by " / ". Here 1/12 is
// both Islamic Republic Day and the second day of Eid al-Fitr, which itself falls on 1/11. A
// second entry with the same key would not add a title; one of the two would be lost.
const DayTitles &year1404Fa()
{
    static const DayTitles table{
        {{1, 1}, QString::fromUtf8("عید نوروز")},
        {{1, 2}, QString::fromUtf8("عید نوروز")},
        {{1, 3}, QString::fromUtf8("عید نوروز")},
        {{1, 4}, QString::fromUtf8("عید نوروز")},
        {{1, 11}, QString::fromUtf8("عید سعید فطر")},
        {{1, 12}, QString::fromUtf8("روز جمهوری اسلامی / تعطیلی عید فطر")},
        {{1, 13}, QString::fromUtf8("روز طبیعت")},
        {{2, 4}, QString::fromUtf8("شهادت امام جعفر صادق (ع)")},
        {{3, 14}, QString::fromUtf8("رحلت امام خمینی (ره)")},
        {{3, 15}, QString::fromUtf8("قیام ۱۵ خرداد")},
        {{3, 17}, QString::fromUtf8("عید سعید قربان")},
        {{3, 25}, QString::fromUtf8("عید سعید غدیر خم")},
        {{4, 14}, QString::fromUtf8("تاسوعای حسینی")},
        {{4, 15}, QString::fromUtf8("عاشورای حسینی")},
        {{5, 23}, QString::fromUtf8("اربعین حسینی")},
        {{5, 31}, QString::fromUtf8("رحلت رسول اکرم (ص) و شهادت امام حسن مجتبی (ع)")},
        {{6, 2}, QString::fromUtf8("شهادت امام رضا (ع)")},
        {{6, 11}, QString::fromUtf8("شهادت امام حسن عسکری (ع)")},
        {{6, 20}, QString::fromUtf8("میلاد رسول اکرم (ص) و امام جعفر صادق (ع)")},
        {{9, 4}, QString::fromUtf8("شهادت حضرت فاطمه زهرا (س)")},
        {{10, 14}, QString::fromUtf8("ولادت امام علی (ع) و روز پدر")},
        {{10, 28}, QString::fromUtf8("مبعث رسول اکرم (ص)")},
        {{11, 15}, QString::fromUtf8("ولادت حضرت قائم (عج)")},
        {{11, 22}, QString::fromUtf8("پیروزی انقلاب اسلامی")},
        {{12, 21}, QString::fromUtf8("شهادت حضرت علی (ع)")},
        {{12, 29}, QString::fromUtf8("روز ملی شدن صنعت نفت")},
    };
    return table;
}

// The lunar year is about eleven days shorter than the Jalali one, so a lunar holiday can occur
// twice in one Jalali year. Eid al-Fitr does so here, on 1/2 and again on 12/19, and both need an
// entry. A change to the days of this table has to be made in year1405En as well.
const DayTitles &year1405Fa()
{
    static const DayTitles table{
        {{1, 1}, QString::fromUtf8("عید نوروز")},
        {{1, 2}, QString::fromUtf8("عید نوروز / عید سعید فطر")},
        {{1, 3}, QString::fromUtf8("عید نوروز / تعطیلی عید فطر")},
        {{1, 4}, QString::fromUtf8("عید نوروز")},
        {{1, 12}, QString::fromUtf8("روز جمهوری اسلامی")},
        {{1, 13}, QString::fromUtf8("روز طبیعت")},
        {{1, 25}, QString::fromUtf8("شهادت امام جعفر صادق (ع)")},
        {{3, 6}, QString::fromUtf8("عید سعید قربان")},
        {{3, 14}, QString::fromUtf8("رحلت امام خمینی (ره) / عید سعید غدیر خم")},
        {{3, 15}, QString::fromUtf8("قیام ۱۵ خرداد")},
        {{4, 3}, QString::fromUtf8("تاسوعای حسینی")},
        {{4, 4}, QString::fromUtf8("عاشورای حسینی")},
        {{5, 13}, QString::fromUtf8("اربعین حسینی")},
        {{5, 21}, QString::fromUtf8("رحلت رسول اکرم (ص) و شهادت امام حسن مجتبی (ع)")},
        {{5, 22}, QString::fromUtf8("شهادت امام رضا (ع)")},
        {{5, 30}, QString::fromUtf8("شهادت امام حسن عسکری (ع)")},
        {{6, 8}, QString::fromUtf8("میلاد رسول اکرم (ص) و امام جعفر صادق (ع)")},
        {{8, 22}, QString::fromUtf8("شهادت حضرت فاطمه زهرا (س)")},
        {{10, 2}, QString::fromUtf8("ولادت امام علی (ع) و روز پدر")},
        {{10, 16}, QString::fromUtf8("مبعث رسول اکرم (ص)")},
        {{11, 4}, QString::fromUtf8("ولادت حضرت قائم (عج)")},
        {{11, 22}, QString::fromUtf8("پیروزی انقلاب اسلامی")},
        {{12, 9}, QString::fromUtf8("شهادت حضرت علی (ع)")},
        {{12, 19}, QString::fromUtf8("عید سعید فطر")},
        {{12, 20}, QString::fromUtf8("تعطیلی عید سعید فطر")},
        {{12, 29}, QString::fromUtf8("روز ملی شدن صنعت نفت")},
    };
    return table;
}

// Eid al-Fitr appears once here, near the end of the year on 12/9, with its second day on 12/10.
// No two holidays share a day in this table, so it has no joined titles.
const DayTitles &year1406Fa()
{
    static const DayTitles table{
        {{1, 1}, QString::fromUtf8("عید نوروز")},
        {{1, 2}, QString::fromUtf8("عید نوروز")},
        {{1, 3}, QString::fromUtf8("عید نوروز")},
        {{1, 4}, QString::fromUtf8("عید نوروز")},
        {{1, 12}, QString::fromUtf8("روز جمهوری اسلامی")},
        {{1, 13}, QString::fromUtf8("روز طبیعت")},
        {{1, 14}, QString::fromUtf8("شهادت امام جعفر صادق (ع)")},
        {{2, 28}, QString::fromUtf8("عید سعید قربان")},
        {{3, 5}, QString::fromUtf8("عید سعید غدیر خم")},
        {{3, 14}, QString::fromUtf8("رحلت امام خمینی (ره)")},
        {{3, 15}, QString::fromUtf8("قیام ۱۵ خرداد")},
        {{3, 25}, QString::fromUtf8("تاسوعای حسینی")},
        {{3, 26}, QString::fromUtf8("عاشورای حسینی")},
        {{5, 2}, QString::fromUtf8("اربعین حسینی")},
        {{5, 10}, QString::fromUtf8("رحلت رسول اکرم (ص) و شهادت امام حسن مجتبی (ع)")},
        {{5, 12}, QString::fromUtf8("شهادت امام رضا (ع)")},
        {{5, 20}, QString::fromUtf8("شهادت امام حسن عسکری (ع)")},
        {{5, 29}, QString::fromUtf8("میلاد رسول اکرم (ص) و امام جعفر صادق (ع)")},
        {{8, 12}, QString::fromUtf8("شهادت حضرت فاطمه زهرا (س)")},
        {{9, 23}, QString::fromUtf8("ولادت امام علی (ع) و روز پدر")},
        {{10, 7}, QString::fromUtf8("مبعث رسول اکرم (ص)")},
        {{10, 25}, QString::fromUtf8("ولادت حضرت قائم (عج)")},
        {{11, 22}, QString::fromUtf8("پیروزی انقلاب اسلامی")},
        {{11, 28}, QString::fromUtf8("شهادت حضرت علی (ع)")},
        {{12, 9}, QString::fromUtf8("عید سعید فطر")},
        {{12, 10}, QString::fromUtf8("تعطیلی عید سعید فطر")},
        {{12, 29}, QString::fromUtf8("روز ملی شدن صنعت نفت")},
    };
    return table;
}

// The last year with a table. Ashura on 3/13 comes right before the fixed holidays of 3/14 and
// 3/15, so with Tasua on 3/12 four holidays in a row come from separate entries.
const DayTitles &year1407Fa()
{
    static const DayTitles table{
        {{1, 1}, QString::fromUtf8("عید نوروز")},
        {{1, 2}, QString::fromUtf8("عید نوروز")},
        {{1, 3}, QString::fromUtf8("عید نوروز")},
        {{1, 4}, QString::fromUtf8("عید نوروز")},
        {{1, 12}, QString::fromUtf8("روز جمهوری اسلامی")},
        {{1, 13}, QString::fromUtf8("روز طبیعت")},
        {{2, 2}, QString::fromUtf8("شهادت امام جعفر صادق (ع)")},
        {{2, 16}, QString::fromUtf8("عید سعید قربان")},
        {{2, 24}, QString::fromUtf8("عید سعید غدیر خم")},
        {{3, 12}, QString::fromUtf8("تاسوعای حسینی")},
        {{3, 13}, QString::fromUtf8("عاشورای حسینی")},
        {{3, 14}, QString::fromUtf8("رحلت امام خمینی (ره)")},
        {{3, 15}, QString::fromUtf8("قیام ۱۵ خرداد")},
        {{4, 22}, QString::fromUtf8("اربعین حسینی")},
        {{4, 30}, QString::fromUtf8("رحلت رسول اکرم (ص) و شهادت امام حسن مجتبی (ع)")},
        {{5, 1}, QString::fromUtf8("شهادت امام رضا (ع)")},
        {{5, 9}, QString::fromUtf8("شهادت امام حسن عسکری (ع)")},
        {{5, 18}, QString::fromUtf8("میلاد رسول اکرم (ص) و امام جعفر صادق (ع)")},
        {{8, 1}, QString::fromUtf8("شهادت حضرت فاطمه زهرا (س)")},
        {{9, 12}, QString::fromUtf8("ولادت امام علی (ع) و روز پدر")},
        {{9, 26}, QString::fromUtf8("مبعث رسول اکرم (ص)")},
        {{10, 14}, QString::fromUtf8("ولادت حضرت قائم (عج)")},
        {{11, 17}, QString::fromUtf8("شهادت حضرت علی (ع)")},
        {{11, 22}, QString::fromUtf8("پیروزی انقلاب اسلامی")},
        {{11, 28}, QString::fromUtf8("عید سعید فطر")},
        {{11, 29}, QString::fromUtf8("تعطیلی عید سعید فطر")},
        {{12, 29}, QString::fromUtf8("روز ملی شدن صنعت نفت")},
    };
    return table;
}

// The English counterpart of year1405Fa, with the same keys, including the joined titles on 1/2,
// 1/3 and 3/14. When the language is "en" this table is used in place of the Persian one, not
// merged with it, so a day left out here would not be found in the other.
const DayTitles &year1405En()
{
    static const DayTitles table{
        {{1, 1}, QString::fromUtf8("Nowruz Holiday")},
        {{1, 2}, QString::fromUtf8("Nowruz / Eid al-Fitr")},
        {{1, 3}, QString::fromUtf8("Nowruz / Eid al-Fitr Holiday")},
        {{1, 4}, QString::fromUtf8("Nowruz Holiday")},
        {{1, 12}, QString::fromUtf8("Islamic Republic Day")},
        {{1, 13}, QString::fromUtf8("Nature Day (Sizdah Bedar)")},
        {{1, 25}, QString::fromUtf8("Martyrdom of Imam Jafar al-Sadiq")},
        {{3, 6}, QString::fromUtf8("Eid al-Adha")},
        {{3, 14}, QString::fromUtf8("Demise of Imam Khomeini / Eid al-Ghadir")},
        {{3, 15}, QString::fromUtf8("Khordad 15 Uprising")},
        {{4, 3}, QString::fromUtf8("Tasua")},
        {{4, 4}, QString::fromUtf8("Ashura")},
        {{5, 13}, QString::fromUtf8("Arbaeen")},
        {{5, 21}, QString::fromUtf8("Demise of the Prophet and Martyrdom of Imam Hasan")},
        {{5, 22}, QString::fromUtf8("Martyrdom of Imam Reza")},
        {{5, 30}, QString::fromUtf8("Martyrdom of Imam Hasan al-Askari")},
        {{6, 8}, QString::fromUtf8("Birth of the Prophet and Imam Jafar al-Sadiq")},
        {{8, 22}, QString::fromUtf8("Martyrdom of Fatima al-Zahra")},
        {{10, 2}, QString::fromUtf8("Birth of Imam Ali & Father's Day")},
        {{10, 16}, QString::fromUtf8("Prophet's Mab'ath")},
        {{11, 4}, QString::fromUtf8("Birth of Imam Mahdi")},
        {{11, 22}, QString::fromUtf8("Revolution Victory Day")},
        {{12, 9}, QString::fromUtf8("Martyrdom of Imam Ali")},
        {{12, 19}, QString::fromUtf8("Eid al-Fitr")},
        {{12, 20}, QString::fromUtf8("Eid al-Fitr Holiday")},
        {{12, 29}, QString::fromUtf8("Oil Nationalization Day")},
    };
    return table;
}
// Null means that the year has no table, which sends holidayForDay to the fixed and lunar tables
// instead. 1408, for example, gives null. A new year table takes effect only once it has a case
// here.
const DayTitles *persianYearTable(std::int64_t year)
{
    switch (year) {
    case 1403:
        return &year1403Fa();
    case 1404:
        return &year1404Fa();
    case 1405:
        return &year1405Fa();
    case 1406:
        return &year1406Fa();
    case 1407:
        return &year1407Fa();
    default:
        return nullptr;
    }
}

// Null for any year but 1405. The caller then tries persianYearTable, so null here does not yet
// mean that the year has no table.
const DayTitles *englishYearTable(std::int64_t year)
{
    return year == 1405 ? &year1405En() : nullptr;
}

// Finds the title by exact month and day. The two numbers must be in the calendar that the table
// is keyed by; nothing here can tell a Hijri pair from a Jalali one, and a mix-up would simply
// return the wrong day's title or none.
std::optional<QString> lookup(const DayTitles &table, std::int64_t month, std::int64_t day)
{
    // The calendar conversions return wider integers than the int keys, hence the casts. constFind
    // neither inserts a missing key nor detaches the shared table.
    const auto it = table.constFind({int(month), int(day)});
    if (it == table.constEnd())
        return std::nullopt;
    return *it;
}

// Builds the entry for a plain weekend day. It sets the two values after the title explicitly,
// whereas holidays from the tables are built from their title alone. The literals are UTF-8, so
// they need fromUtf8 to become readable Persian.
AppHoliday weekend(const char *english, const char *persian, bool en)
{
    return AppHoliday{en ? QString::fromUtf8(english) : QString::fromUtf8(persian), true, false};
}

} // namespace

// Within each calendar a named holiday is looked up before the weekend, so a Friday that is also a
// holiday keeps its own title. The `calendar` argument decides both which tables are asked and
// which days count as the weekend; `date` itself is Gregorian in every case.
std::optional<AppHoliday> holidayForDay(AppCalendarSystem calendar, QDate date,
                                        const QString &language, ShamsiHolidayStore &store)
{
    // Any other language, "ar" included, takes the Persian tables and weekend names.
    const bool en = language == QLatin1String("en");
    const bool friday = date.dayOfWeek() == Qt::Friday;

    switch (calendar) {
    case AppCalendarSystem::lunar: {
        // The table is keyed by Hijri dates while the argument is Gregorian. This path never
        // touches the store.
        const CalendarDate h = gregorianToHijri(date.year(), date.month(), date.day());
        if (auto title = lookup(en ? lunarEn() : lunarFa(), h.month, h.day))
            return AppHoliday{*title};
        if (friday)
            return weekend("Friday", "جمعه", en);
        return std::nullopt;
    }
    case AppCalendarSystem::gregorian: {
        // The date is already in the table's own calendar, so its month and day serve as the key
        // directly.
        if (auto title = lookup(en ? gregorianEn() : gregorianFa(), date.month(), date.day()))
            return AppHoliday{*title};
        if (date.dayOfWeek() == Qt::Sunday)
            return weekend("Sunday", "یکشنبه", en);
        if (date.dayOfWeek() == Qt::Saturday)
            return weekend("Saturday", "شنبه", en);
        return std::nullopt;
    }
    // The only case that leaves the switch; the others have returned by now, so everything below
    // is about the Jalali calendar.
    case AppCalendarSystem::shamsi:
        break;
    }

    // The Jalali year, not the Gregorian one, selects the store's data and the year table. A
    // Gregorian year spans parts of two Jalali years, so its early months belong to the older one.
    const CalendarDate j = gregorianToJalali(date.year(), date.month(), date.day());
    const int year = int(j.year);
    // Once the store has the year, it alone decides. A day it doesn't list is not looked up in the
    // built-in tables, even if they name it, and goes straight to the Friday check.
    if (store.hasYear(year)) {
        if (auto holiday = store.holiday(year, int(j.month), int(j.day)))
            return holiday;
    } else {
        // Starts the load without waiting; the empty callback is there because nothing has to
        // happen here when it ends, and this call answers from the built-in tables below. The line
        // runs on each query while the year is missing, so drawing a month of 31 days can call
        // ensureLoaded 31 times for one year.
        QCoro::connect(store.ensureLoaded(year), &store, [] {});
        // A table with the right days is preferred to one in the right language: for "en" in 1405
        // the English table is found, while in 1404 the Persian one steps in and its titles are
        // returned in Persian.
        const DayTitles *yearTable = en ? englishYearTable(year) : nullptr;
        if (!yearTable)
            yearTable = persianYearTable(year);
        if (yearTable) {
            // A miss here skips the fixed and lunar tables, because the else branches belong to
            // the test for a year table. 1404/1/5 is not listed, so it is a holiday only if it is
            // a Friday.
            if (auto title = lookup(*yearTable, j.month, j.day))
                return AppHoliday{*title};
        } else if (auto title = lookup(en ? fixedEn() : fixedFa(), j.month, j.day)) {
            return AppHoliday{*title};
        } else {
            // Reached when the year has no table and the day is not a fixed holiday. Where both
            // fall on one day the fixed title wins, as the titles are not joined here.
            const CalendarDate h = gregorianToHijri(date.year(), date.month(), date.day());
            if (auto lunarTitle = lookup(en ? lunarEn() : lunarFa(), h.month, h.day))
                return AppHoliday{*lunarTitle};
        }
    }
    // Shared by the store path and the built-in path, after both have found no named holiday.
    if (friday)
        return weekend("Friday", "جمعه", en);
    return std::nullopt;
}

} // namespace vesk
