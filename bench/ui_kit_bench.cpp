// Date conversions and formatting of the UI kit against QCalendar on the same days.
// The date picker converts every day cell afresh on each redraw, so these must stay cheap:
// a conversion should cost no more than twice QCalendar's own.
#include "core/locale/calendars.h"
#include "core/locale/date_formatting.h"

#include <QCalendar>
#include <QDate>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Ten years of consecutive days, the span a calendar user pages through.
const std::vector<QDate> &sampleDays()
{
    // The first caller builds the list and later calls return the same one. The end date is
    // excluded, and with the leap years 2020, 2024 and 2028 it holds 3,653 days.
    static const std::vector<QDate> days = [] {
        std::vector<QDate> list;
        for (QDate d(2020, 1, 1); d < QDate(2030, 1, 1); d = d.addDays(1))
            list.push_back(d);
        return list;
    }();
    return days;
}

// The same days as numbers: the calendar views hold years, months and days, and reading them
// back out of a QDate would cost more than the conversion itself.
const std::vector<vesk::CalendarDate> &sampleTriples()
{
    // Built from sampleDays() in the same order, so both sides of a comparison convert the same
    // 3,653 dates.
    static const std::vector<vesk::CalendarDate> triples = [] {
        std::vector<vesk::CalendarDate> list;
        for (const QDate &d : sampleDays())
            list.push_back({d.year(), d.month(), d.day()});
        return list;
    }();
    return triples;
}

void GregorianToJalali(benchmark::State &state)
{
    // Fetched before the loop because the clock starts with it; the first call's list building
    // would otherwise count as conversion time.
    const auto &days = sampleTriples();
    // One iteration is a pass over the whole list. DoNotOptimize keeps the compiler from dropping
    // a conversion whose result is never used.
    for (auto _ : state)
        for (const auto &d : days)
            benchmark::DoNotOptimize(vesk::gregorianToJalali(d.year, d.month, d.day));
    // Counts days, not passes: 100 iterations report 365,300 items, so the items-per-second
    // figures of two benchmarks compare directly.
    state.SetItemsProcessed(state.iterations() * std::int64_t(days.size()));
}

void QCalendarGregorianToJalali(benchmark::State &state)
{
    // Making the calendar object stays outside the timed part. partsFromDate takes a QDate, so
    // this side loops over sampleDays() and not over the triples.
    const QCalendar jalali(QCalendar::System::Jalali);
    const auto &days = sampleDays();
    for (auto _ : state)
        for (const QDate &d : days)
            benchmark::DoNotOptimize(jalali.partsFromDate(d));
    state.SetItemsProcessed(state.iterations() * std::int64_t(days.size()));
}

void JalaliToGregorian(benchmark::State &state)
{
    // The input dates come from the function's own inverse and are prepared untimed, so a change
    // to gregorianToJalali also changes what is measured here.
    std::vector<vesk::CalendarDate> jalaliDays;
    for (const QDate &d : sampleDays())
        jalaliDays.push_back(vesk::gregorianToJalali(d.year(), d.month(), d.day()));
    for (auto _ : state)
        for (const auto &j : jalaliDays)
            benchmark::DoNotOptimize(vesk::jalaliToGregorian(j.year, j.month, j.day));
    state.SetItemsProcessed(state.iterations() * std::int64_t(jalaliDays.size()));
}

void QCalendarJalaliToGregorian(benchmark::State &state)
{
    const QCalendar jalali(QCalendar::System::Jalali);
    // Kept as YearMonthDay, the type dateFromParts accepts, so no repacking enters the timed loop.
    std::vector<QCalendar::YearMonthDay> jalaliDays;
    for (const QDate &d : sampleDays())
        jalaliDays.push_back(jalali.partsFromDate(d));
    for (auto _ : state)
        for (const auto &j : jalaliDays)
            benchmark::DoNotOptimize(jalali.dateFromParts(j));
    state.SetItemsProcessed(state.iterations() * std::int64_t(jalaliDays.size()));
}

void GregorianToHijri(benchmark::State &state)
{
    const auto &days = sampleTriples();
    for (auto _ : state)
        for (const auto &d : days)
            benchmark::DoNotOptimize(vesk::gregorianToHijri(d.year, d.month, d.day));
    state.SetItemsProcessed(state.iterations() * std::int64_t(days.size()));
}

void QCalendarGregorianToHijri(benchmark::State &state)
{
    // IslamicCivil is the tabular calendar, computed by arithmetic rather than by sighting the
    // moon.
    const QCalendar islamic(QCalendar::System::IslamicCivil);
    const auto &days = sampleDays();
    for (auto _ : state)
        for (const QDate &d : days)
            benchmark::DoNotOptimize(islamic.partsFromDate(d));
    state.SetItemsProcessed(state.iterations() * std::int64_t(days.size()));
}

void HijriToGregorian(benchmark::State &state)
{
    std::vector<vesk::CalendarDate> lunarDays;
    for (const QDate &d : sampleDays())
        lunarDays.push_back(vesk::gregorianToHijri(d.year(), d.month(), d.day()));
    for (auto _ : state)
        for (const auto &h : lunarDays)
            benchmark::DoNotOptimize(vesk::hijriToGregorian(h.year, h.month, h.day));
    state.SetItemsProcessed(state.iterations() * std::int64_t(lunarDays.size()));
}

void QCalendarHijriToGregorian(benchmark::State &state)
{
    const QCalendar islamic(QCalendar::System::IslamicCivil);
    std::vector<QCalendar::YearMonthDay> lunarDays;
    for (const QDate &d : sampleDays())
        lunarDays.push_back(islamic.partsFromDate(d));
    for (auto _ : state)
        for (const auto &h : lunarDays)
            benchmark::DoNotOptimize(islamic.dateFromParts(h));
    state.SetItemsProcessed(state.iterations() * std::int64_t(lunarDays.size()));
}

void FormatAppDate(benchmark::State &state)
{
    const vesk::AppDateFormat format{QStringLiteral("fa"), vesk::AppCalendarSystem::shamsi, true,
                                     false};
    // Building the QDateTime values is kept out of the timing. Noon also exists on days when a
    // time zone's clock change skips midnight.
    std::vector<QDateTime> dates;
    for (const QDate &d : sampleDays())
        dates.emplace_back(d, QTime(12, 0));
    // A fixed day makes runs on different dates comparable. It lies inside the sample, so
    // formatAppDate gets dates before, on and after it.
    const QDate today(2025, 6, 15);
    for (auto _ : state)
        for (const QDateTime &date : dates)
            benchmark::DoNotOptimize(vesk::formatAppDate(date, format, today));
    state.SetItemsProcessed(state.iterations() * std::int64_t(dates.size()));
}

} // namespace

// Each conversion is registered next to its QCalendar counterpart, which puts the two figures
// together in the output.
BENCHMARK(GregorianToJalali);
BENCHMARK(QCalendarGregorianToJalali);
BENCHMARK(JalaliToGregorian);
BENCHMARK(QCalendarJalaliToGregorian);
BENCHMARK(GregorianToHijri);
BENCHMARK(QCalendarGregorianToHijri);
BENCHMARK(HijriToGregorian);
BENCHMARK(QCalendarHijriToGregorian);
BENCHMARK(FormatAppDate);

BENCHMARK_MAIN();
