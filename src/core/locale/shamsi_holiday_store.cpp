#include "shamsi_holiday_store.h"

#include "core/app/app_paths.h"

#include <QCoro/QCoroTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QRegularExpression>

#include <chrono>

namespace vesk {

namespace {

struct DayKey
{
    int year;
    int month;
    int day;
};

// Dates whose file entries are wrong for these years' lunar holidays.
constexpr DayKey kRemovals[] = {
    {1405, 5, 23}, {1405, 5, 31}, {1405, 6, 9},  {1405, 8, 23},
    {1406, 2, 27}, {1406, 3, 4},  {1406, 3, 24},
};

struct Addition
{
    DayKey key;
    const char *title;
};

// The corrected lunar holidays of the same years; they always enter the table.
const Addition kAdditions[] = {
    {{1405, 1, 25}, "شهادت امام جعفر صادق (ع)"},
    {{1405, 5, 22}, "شهادت امام رضا (ع)"},
    {{1405, 5, 30}, "شهادت امام حسن عسکری (ع)"},
    {{1405, 6, 8}, "میلاد رسول اکرم (ص) و امام جعفر صادق (ع)"},
    {{1405, 8, 22}, "شهادت حضرت فاطمه زهرا (س)"},
    {{1406, 1, 14}, "شهادت امام جعفر صادق (ع)"},
    {{1406, 2, 28}, "عید سعید قربان"},
    {{1406, 3, 5}, "عید سعید غدیر خم"},
    {{1406, 3, 25}, "تاسوعای حسینی"},
    {{1406, 3, 26}, "عاشورای حسینی"},
};

bool isRemoved(int year, int month, int day)
{
    for (const DayKey &key : kRemovals)
        if (key.year == year && key.month == month && key.day == day)
            return true;
    return false;
}

const Addition *addition(int year, int month, int day)
{
    for (const Addition &entry : kAdditions)
        if (entry.key.year == year && entry.key.month == month && entry.key.day == day)
            return &entry;
    return nullptr;
}

std::optional<int> parseInt(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

QString eventTitle(const QString &description)
{
    static const QRegularExpression bracketed(QStringLiteral("\\[.*?\\]"));
    const QString trimmed = description.trimmed();
    if (trimmed.isEmpty())
        return {};
    QString cleaned = trimmed;
    cleaned.remove(bracketed);
    cleaned = cleaned.trimmed();
    // A description that is nothing but a note keeps the note rather than vanishing.
    return cleaned.isEmpty() ? trimmed : cleaned;
}

} // namespace

QString ShamsiHolidayStore::shippedFolder()
{
    return QDir(AppPaths::assetsFolder()).filePath(QStringLiteral("holidays_shamsi"));
}

ShamsiHolidayStore::ShamsiHolidayStore(QString folder, QObject *parent)
    : QObject(parent), folder_(std::move(folder))
{}

std::optional<AppHoliday> ShamsiHolidayStore::holiday(int year, int month, int day) const
{
    const auto yearIt = holidaysByYear_.constFind(year);
    if (yearIt == holidaysByYear_.constEnd())
        return std::nullopt;
    const auto monthIt = yearIt->constFind(month);
    if (monthIt == yearIt->constEnd())
        return std::nullopt;
    const auto dayIt = monthIt->constFind(day);
    if (dayIt == monthIt->constEnd())
        return std::nullopt;
    return *dayIt;
}

std::optional<ShamsiHolidayStore::YearTable> ShamsiHolidayStore::parseYear(int year,
                                                                           const QByteArray &json)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;

    YearTable table;
    for (const QJsonValue &entryValue : document.array()) {
        if (!entryValue.isObject())
            continue;
        const QJsonObject entry = entryValue.toObject();
        if (!entry.value(QStringLiteral("date")).isString())
            continue;
        // The year part is not read: the file's year applies to every entry.
        const QStringList parts = entry.value(QStringLiteral("date")).toString().split(u'-');
        if (parts.size() != 3)
            continue;
        const auto month = parseInt(parts.at(1));
        const auto day = parseInt(parts.at(2));
        if (!month || !day)
            continue;
        if (isRemoved(year, *month, *day))
            continue;
        if (const Addition *fixed = addition(year, *month, *day)) {
            table[*month][*day] = AppHoliday{QString::fromUtf8(fixed->title)};
            continue;
        }
        if (entry.value(QStringLiteral("is_holiday")) != QJsonValue(true))
            continue;

        QStringList titles;
        for (const QJsonValue &eventValue : entry.value(QStringLiteral("events")).toArray()) {
            const QJsonObject event = eventValue.toObject();
            if (event.value(QStringLiteral("is_holiday")) != QJsonValue(true))
                continue;
            const QJsonValue description = event.value(QStringLiteral("description"));
            if (!description.isString())
                continue;
            const QString title = eventTitle(description.toString());
            if (!title.isEmpty())
                titles.append(title);
        }
        const QString title =
            titles.isEmpty() ? QString::fromUtf8("تعطیل رسمی") : titles.join(QStringLiteral(" / "));
        table[*month][*day] = AppHoliday{title};
    }
    for (const Addition &entry : kAdditions)
        if (entry.key.year == year)
            table[entry.key.month][entry.key.day] = AppHoliday{QString::fromUtf8(entry.title)};
    return table;
}

QCoro::Task<> ShamsiHolidayStore::loadYear(int year)
{
    if (holidaysByYear_.contains(year) || loadingYears_.contains(year))
        co_return;
    loadingYears_.insert(year);

    // Let the caller (the start-up, a calendar being drawn) go on before the file is read.
    // The store may be gone by the time the loop comes back (a calendar's own store).
    const QPointer<ShamsiHolidayStore> self(this);
    QTimer yield;
    yield.setSingleShot(true);
    yield.start(0);
    co_await yield;
    if (!self)
        co_return;

    std::optional<YearTable> table;
    QFile file(QDir(folder_).filePath(QStringLiteral("%1.json").arg(year)));
    if (file.open(QIODevice::ReadOnly))
        table = parseYear(year, file.readAll());
    if (table) {
        holidaysByYear_.insert(year, std::move(*table));
        loadingYears_.remove(year);
        Q_EMIT yearLoaded(year);
    } else {
        loadingYears_.remove(year);
    }
}

QCoro::Task<> ShamsiHolidayStore::ensureLoaded(int year)
{
    if (holidaysByYear_.contains(year))
        co_return;
    co_await loadYear(year);
}

void preloadShamsiHolidays(ShamsiHolidayStore &store, const QList<int> &years)
{
    for (int year : years)
        QCoro::connect(store.ensureLoaded(year), &store, [] {});
}

} // namespace vesk
