#include "calendars.h"

#include <algorithm>
#include <array>

namespace vesk {

namespace {

using i64 = std::int64_t;

// Remainder that is never negative; "/" on integers already truncates toward zero.
constexpr i64 mod(i64 a, i64 b)
{
    const i64 r = a % b;
    return r < 0 ? r + b : r;
}

constexpr std::array<int, 12> kGregorianMonthDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr std::array<int, 12> kJalaliMonthDays{31, 31, 31, 31, 31, 31, 30, 30, 30, 30, 30, 29};

// Days before the first of each month in a common year, so that the conversions add one
// number instead of walking the months.
constexpr std::array<int, 13> kGregorianDaysBefore{0,   31,  59,  90,  120, 151, 181,
                                                   212, 243, 273, 304, 334, 365};
constexpr std::array<int, 13> kJalaliDaysBefore{0,   31,  62,  93,  124, 155, 186,
                                                216, 246, 276, 306, 336, 365};

QStringList utf8List(std::initializer_list<const char *> texts)
{
    QStringList list;
    list.reserve(int(texts.size()));
    for (const char *text : texts)
        list.append(QString::fromUtf8(text));
    return list;
}

} // namespace

bool isGregorianLeapYear(i64 year)
{
    return (mod(year, 4) == 0 && mod(year, 100) != 0) || mod(year, 400) == 0;
}

CalendarDate gregorianToJalali(i64 y, i64 m, i64 d)
{
    const i64 gy = y - 1600;
    i64 n = 365 * gy + (gy + 3) / 4 - (gy + 99) / 100 + (gy + 399) / 400;
    if (m >= 1 && m <= 12) {
        n += kGregorianDaysBefore[std::size_t(m - 1)];
    } else {
        for (i64 i = 0; i < m - 1; ++i)
            n += kGregorianMonthDays[std::size_t(mod(i, 12))];
    }
    if (m > 2 && isGregorianLeapYear(y))
        n += 1;
    n += d - 1;

    i64 j = n - 79;
    const i64 cycles = j / 12053;
    j = mod(j, 12053);
    i64 jy = 979 + 33 * cycles + 4 * (j / 1461);
    j = mod(j, 1461);
    if (j >= 366) {
        jy += (j - 1) / 365;
        j = mod(j - 1, 365);
    }
    i64 jm = 1;
    while (jm < 12 && j >= kJalaliMonthDays[std::size_t(jm - 1)]) {
        j -= kJalaliMonthDays[std::size_t(jm - 1)];
        ++jm;
    }
    return {jy, jm, j + 1};
}

CalendarDate jalaliToGregorian(i64 y, i64 m, i64 d)
{
    const i64 jy = y - 979;
    i64 n = 365 * jy + (jy / 33) * 8 + (mod(jy, 33) + 3) / 4;
    if (m >= 1 && m <= 12) {
        n += kJalaliDaysBefore[std::size_t(m - 1)];
    } else {
        for (i64 i = 0; i < m - 1; ++i)
            n += kJalaliMonthDays[std::size_t(mod(i, 12))];
    }
    n += d - 1;

    i64 g = n + 79;
    i64 gy = 1600 + 400 * (g / 146097);
    g = mod(g, 146097);
    bool leap = true;
    if (g >= 36525) {
        g -= 1;
        gy += 100 * (g / 36524);
        g = mod(g, 36524);
        if (g >= 365)
            g += 1;
        else
            leap = false;
    }
    gy += 4 * (g / 1461);
    g = mod(g, 1461);
    if (g >= 366) {
        leap = false;
        g -= 1;
        gy += g / 365;
        g = mod(g, 365);
    }
    i64 gm = 1;
    while (gm <= 12) {
        const i64 length = kGregorianMonthDays[std::size_t(gm - 1)] + (gm == 2 && leap ? 1 : 0);
        if (g < length)
            break;
        g -= length;
        ++gm;
    }
    return {gy, gm, g + 1};
}

namespace {

// The tabular formulas, generic over the integer type: the calendar views stay far inside the
// range where 32-bit arithmetic cannot overflow, and 32-bit division by a constant is about
// twice as fast as 64-bit, which keeps a conversion as cheap as QCalendar's.
template <typename I> CalendarDate gregorianToHijriIn(I y, I m, I d)
{
    const I a = (14 - m) / 12;
    const I yy = y + 4800 - a;
    const I mm = m + 12 * a - 3;
    const I jdn = d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045;

    I l = jdn - 1948440 + 10632;
    const I n = (l - 1) / 10631;
    l = l - 10631 * n + 354;
    const I j = ((10985 - l) / 5316) * ((50 * l) / 17719) + (l / 5670) * ((43 * l) / 15238);
    l = l - ((30 - j) / 15) * ((17719 * j) / 50) - (j / 16) * ((15238 * j) / 43) + 29;
    const I hm = (24 * l) / 709;
    const I hd = l - (709 * hm) / 24;
    const I hy = 30 * n + j - 30;
    return {i64(hy), std::clamp<i64>(i64(hm), 1, 12), std::clamp<i64>(i64(hd), 1, 30)};
}

template <typename I> CalendarDate hijriToGregorianIn(I y, I m, I d)
{
    const I jd = (11 * y + 3) / 30 + 354 * y + 30 * m - (m - 1) / 2 + d + 1948440 - 385;
    I l = jd + 68569;
    const I n = (4 * l) / 146097;
    l = l - (146097 * n + 3) / 4;
    const I i = (4000 * (l + 1)) / 1461001;
    l = l - (1461 * i) / 4 + 31;
    const I j = (80 * l) / 2447;
    const I gd = l - (2447 * j) / 80;
    const I k = j / 11;
    const I gm = j + 2 - 12 * k;
    const I gy = 100 * (n - 49) + i + k;
    return {i64(gy), std::clamp<i64>(i64(gm), 1, 12), std::clamp<i64>(i64(gd), 1, 31)};
}

// Years (of either calendar), months and days small enough that no intermediate of the
// formulas leaves 32 bits: below year 4000 the largest, 4000 x (l + 1) in the inverse, stays
// under 1.5e8 and the day numbers under 4e6.
// Within these bounds every intermediate is also non-negative, so the same formulas can run
// in unsigned arithmetic, where division by a constant needs no sign correction.
bool fitsSmallArithmetic(i64 minYear, i64 y, i64 m, i64 d)
{
    return y >= minYear && y < 4000 && m >= 1 && m <= 12 && d >= 1 && d <= 31;
}

} // namespace

CalendarDate gregorianToHijri(i64 y, i64 m, i64 d)
{
    // From 700 on the day count since the lunar epoch is positive.
    if (fitsSmallArithmetic(700, y, m, d))
        return gregorianToHijriIn<std::uint32_t>(std::uint32_t(y), std::uint32_t(m),
                                                 std::uint32_t(d));
    return gregorianToHijriIn<i64>(y, m, d);
}

CalendarDate hijriToGregorian(i64 y, i64 m, i64 d)
{
    if (fitsSmallArithmetic(1, y, m, d))
        return hijriToGregorianIn<std::uint32_t>(std::uint32_t(y), std::uint32_t(m),
                                                 std::uint32_t(d));
    return hijriToGregorianIn<i64>(y, m, d);
}

bool isJalaliLeapYear(i64 year)
{
    const CalendarDate g = jalaliToGregorian(year, 12, 29);
    // The next Gregorian day, rolled over the way the platform's date constructor would.
    i64 gy = g.year, gm = g.month, gd = g.day + 1;
    const i64 length =
        kGregorianMonthDays[std::size_t(gm - 1)] + (gm == 2 && isGregorianLeapYear(gy) ? 1 : 0);
    if (gd > length) {
        gd = 1;
        if (++gm > 12) {
            gm = 1;
            ++gy;
        }
    }
    return gregorianToJalali(gy, gm, gd) == CalendarDate{year, 12, 30};
}

bool isLunarLeapYear(i64 year)
{
    return mod(11 * year + 14, 30) < 11;
}

CalendarDate dateInCalendar(QDate date, AppCalendarSystem calendar)
{
    const i64 y = date.year(), m = date.month(), d = date.day();
    switch (calendar) {
    case AppCalendarSystem::shamsi:
        return gregorianToJalali(y, m, d);
    case AppCalendarSystem::lunar:
        return gregorianToHijri(y, m, d);
    case AppCalendarSystem::gregorian:
        break;
    }
    return {y, m, d};
}

CalendarDate dateInCalendar(const QDateTime &date, AppCalendarSystem calendar)
{
    return dateInCalendar(date.date(), calendar);
}

QDateTime calendarDateToGregorian(i64 year, i64 month, i64 day, AppCalendarSystem calendar)
{
    CalendarDate g{year, month, day};
    if (calendar == AppCalendarSystem::lunar)
        g = hijriToGregorian(year, month, day);
    else if (calendar == AppCalendarSystem::shamsi)
        g = jalaliToGregorian(year, month, day);
    // Build from the first of the month and add the rest, so that an out-of-range month or
    // day rolls over instead of giving an invalid date.
    const i64 monthIndex = (g.year * 12 + (g.month - 1));
    const i64 normYear = monthIndex >= 0 ? monthIndex / 12 : -((-monthIndex + 11) / 12);
    const int normMonth = int(mod(monthIndex, 12)) + 1;
    const QDate first(int(normYear), normMonth, 1);
    return QDateTime(first.addDays(g.day - 1), QTime(0, 0), Qt::LocalTime);
}

int daysInCalendarMonth(i64 year, int month, AppCalendarSystem calendar)
{
    switch (calendar) {
    case AppCalendarSystem::lunar:
        if (month == 12)
            return isLunarLeapYear(year) ? 30 : 29;
        return month % 2 == 1 ? 30 : 29;
    case AppCalendarSystem::gregorian:
        if (month == 2)
            return isGregorianLeapYear(year) ? 29 : 28;
        return kGregorianMonthDays[std::size_t(std::clamp(month, 1, 12) - 1)];
    case AppCalendarSystem::shamsi:
        break;
    }
    if (month <= 6)
        return 31;
    if (month <= 11)
        return 30;
    return isJalaliLeapYear(year) ? 30 : 29;
}

QStringList calendarMonthNames(AppCalendarSystem calendar, const QString &language)
{
    static const QStringList jalaliFa =
        utf8List({"فروردین", "اردیبهشت", "خرداد", "تیر", "مرداد", "شهریور", "مهر", "آبان", "آذر",
                  "دی", "بهمن", "اسفند"});
    static const QStringList jalaliEn =
        utf8List({"Farvardin", "Ordibehesht", "Khordad", "Tir", "Mordad", "Shahrivar", "Mehr",
                  "Aban", "Azar", "Dey", "Bahman", "Esfand"});
    static const QStringList gregorianFa =
        utf8List({"ژانویه", "فوریه", "مارس", "آوریل", "مه", "ژوئن", "ژوئیه", "اوت", "سپتامبر",
                  "اکتبر", "نوامبر", "دسامبر"});
    static const QStringList gregorianAr =
        utf8List({"يناير", "فبراير", "مارس", "أبريل", "مايو", "يونيو", "يوليو", "أغسطس", "سبتمبر",
                  "أكتوبر", "نوفمبر", "ديسمبر"});
    static const QStringList gregorianEn =
        utf8List({"January", "February", "March", "April", "May", "June", "July", "August",
                  "September", "October", "November", "December"});
    // The two Rabi' and two Jumada names carry a zero-width non-joiner between their words.
    static const QStringList lunarFa =
        utf8List({"محرم", "صفر", "ربیع\u200Cالاول", "ربیع\u200Cالثانی", "جمادی\u200Cالاول",
                  "جمادی\u200Cالثانی", "رجب", "شعبان", "رمضان", "شوال", "ذیقعده", "ذیحجه"});
    static const QStringList lunarAr =
        utf8List({"محرم", "صفر", "ربيع الأول", "ربيع الآخر", "جمادى الأولى", "جمادى الآخرة", "رجب",
                  "شعبان", "رمضان", "شوال", "ذو القعدة", "ذو الحجة"});
    static const QStringList lunarEn =
        utf8List({"Muharram", "Safar", "Rabi' al-Awwal", "Rabi' al-Thani", "Jumada al-Ula",
                  "Jumada al-Akhirah", "Rajab", "Sha'ban", "Ramadan", "Shawwal", "Dhu al-Qi'dah",
                  "Dhu al-Hijjah"});
    switch (calendar) {
    case AppCalendarSystem::lunar:
        return language == QLatin1String("en")   ? lunarEn
               : language == QLatin1String("ar") ? lunarAr
                                                 : lunarFa;
    case AppCalendarSystem::gregorian:
        return language == QLatin1String("ar")   ? gregorianAr
               : language == QLatin1String("en") ? gregorianEn
                                                 : gregorianFa;
    case AppCalendarSystem::shamsi:
        break;
    }
    return language == QLatin1String("en") ? jalaliEn : jalaliFa;
}

QStringList weekdayInitials(const QString &language)
{
    static const QStringList en{"Sa", "Su", "Mo", "Tu", "We", "Th", "Fr"};
    static const QStringList ar = utf8List({"سبت", "أحد", "إثن", "ثلا", "أرب", "خمي", "جمع"});
    static const QStringList fa = utf8List({"ش", "ی", "د", "س", "چ", "پ", "ج"});
    if (language == QLatin1String("en"))
        return en;
    if (language == QLatin1String("ar"))
        return ar;
    return fa;
}

} // namespace vesk
