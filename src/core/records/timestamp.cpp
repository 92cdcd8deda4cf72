/*
 * Reads ISO-8601 text into a date, the microseconds since midnight and a UTC flag, and turns them
 * back into text or a QDateTime. parse walks the text by position, sums the time of day into one
 * microsecond count and carries whatever falls outside the day into the date. The constructor
 * folds bad input into a single invalid value, for which both converters return an empty result.
 */
#include "timestamp.h"

namespace vesk {

namespace {

constexpr qint64 kMicrosPerSecond = 1000000;
constexpr qint64 kMicrosPerDay = 86400 * kMicrosPerSecond;

// Exactly `count` ASCII digits at `at`, or -1.
int digitsAt(const QString &text, qsizetype at, int count)
{
    // The bounds check lets callers ask for a field before knowing the length of the text.
    if (at < 0 || at + count > text.size())
        return -1;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = text.at(at + i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

} // namespace

Timestamp::Timestamp(QDate date, qint64 microsOfDay, bool utc)
    : date_(date), micros_(microsOfDay), utc_(utc)
{
    // A full day, 86400000000, is already out of range, so callers carry it into the date first.
    // Clearing the other members makes all invalid values compare equal.
    if (micros_ < 0 || micros_ >= kMicrosPerDay)
        date_ = {};
    if (!date_.isValid()) {
        micros_ = 0;
        utc_ = false;
    }
}

std::optional<Timestamp> Timestamp::parse(const QString &input)
{
    const QString text = input.trimmed();
    const int year = digitsAt(text, 0, 4);
    const int month = digitsAt(text, 5, 2);
    const int day = digitsAt(text, 8, 2);
    // The digit checks come first: a day found at 8 and 9 proves that positions 4 and 7 exist.
    if (year < 0 || month < 0 || day < 0 || text.at(4) != u'-' || text.at(7) != u'-')
        return std::nullopt;
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    if (text.size() == 10)
        return Timestamp(date, 0, false);
    if (text.at(10) != u'T' && text.at(10) != u't' && text.at(10) != u' ')
        return std::nullopt;

    qsizetype at = 11;
    const int hour = digitsAt(text, at, 2);
    const int minute = digitsAt(text, at + 3, 2);
    // Minutes found at 14 and 15 prove that the colon's position exists. Hour 24 passes here and
    // is narrowed down once the seconds and fraction are known.
    if (hour < 0 || minute < 0 || text.at(at + 2) != u':' || hour > 24 || minute > 59)
        return std::nullopt;
    at += 5;
    int second = 0;
    qint64 fraction = 0;
    if (at < text.size() && text.at(at) == u':') {
        second = digitsAt(text, at + 1, 2);
        if (second < 0 || second > 59)
            return std::nullopt;
        at += 3;
        if (at < text.size() && (text.at(at) == u'.' || text.at(at) == u',')) {
            ++at;
            const qsizetype start = at;
            // The first digit is worth 100000 microseconds, so ".5" gives 500000. After the sixth
            // digit the scale is 0, and further digits are consumed without adding anything.
            qint64 scale = 100000;
            while (at < text.size() && text.at(at).unicode() >= u'0' &&
                   text.at(at).unicode() <= u'9') {
                fraction += (text.at(at).unicode() - u'0') * scale;
                scale /= 10;
                ++at;
            }
            // A point or comma needs at least one digit after it.
            if (at == start)
                return std::nullopt;
        }
    }
    // 24:00 is only the end of the day.
    if (hour == 24 && (minute != 0 || second != 0 || fraction != 0))
        return std::nullopt;

    qint64 micros = (qint64(hour) * 3600 + minute * 60 + second) * kMicrosPerSecond + fraction;
    QDate calendarDay = date;
    // 24:00 counts 86400000000 microseconds, which becomes one more day and time 0.
    if (at == text.size())
        return Timestamp(calendarDay.addDays(micros / kMicrosPerDay), micros % kMicrosPerDay,
                         false);

    const QChar zone = text.at(at);
    qint64 offsetMicros = 0;
    if ((zone == u'Z' || zone == u'z') && at + 1 == text.size()) {
        // UTC as written.
    } else if (zone == u'+' || zone == u'-') {
        const int offsetHours = digitsAt(text, at + 1, 2);
        int offsetMinutes = 0;
        // Characters left after the offset's hours: 3 for "+05:30", 2 for "+0530", 0 for "+05".
        const qsizetype rest = text.size() - (at + 3);
        if (offsetHours < 0 || offsetHours > 23)
            return std::nullopt;
        if (rest == 3 && text.at(at + 3) == u':')
            offsetMinutes = digitsAt(text, at + 4, 2);
        else if (rest == 2)
            offsetMinutes = digitsAt(text, at + 3, 2);
        else if (rest != 0)
            return std::nullopt;
        // Also catches the -1 of digitsAt when the minutes are not digits.
        if (offsetMinutes < 0 || offsetMinutes > 59)
            return std::nullopt;
        offsetMicros = (qint64(offsetHours) * 3600 + offsetMinutes * 60) * kMicrosPerSecond;
        if (zone == u'-')
            offsetMicros = -offsetMicros;
    } else {
        return std::nullopt;
    }
    // The offset names the zone the time was written in; taking it off gives the UTC instant.
    micros -= offsetMicros;
    qint64 days = micros / kMicrosPerDay;
    micros %= kMicrosPerDay;
    // Division cuts towards zero, so a time before midnight leaves a negative rest. 01:00+03:00
    // comes to minus two hours: days is 0 and becomes -1, and the time becomes 22:00 of the
    // previous day.
    if (micros < 0) {
        micros += kMicrosPerDay;
        --days;
    }
    calendarDay = calendarDay.addDays(days);
    // The carry can push a date at the edge of QDate's range out of it.
    if (!calendarDay.isValid())
        return std::nullopt;
    return Timestamp(calendarDay, micros, true);
}

Timestamp Timestamp::fromDateTime(const QDateTime &value)
{
    if (!value.isValid())
        return {};
    const bool utc = value.timeSpec() == Qt::UTC;
    const QTime time = value.time();
    return Timestamp(value.date(), qint64(time.msecsSinceStartOfDay()) * 1000, utc);
}

QString Timestamp::toIsoString() const
{
    if (!isValid())
        return {};
    const qint64 seconds = micros_ / kMicrosPerSecond;
    const qint64 fraction = micros_ % kMicrosPerSecond;
    QString text = QStringLiteral("%1-%2-%3T%4:%5:%6.")
                       .arg(date_.year(), 4, 10, QLatin1Char('0'))
                       .arg(date_.month(), 2, 10, QLatin1Char('0'))
                       .arg(date_.day(), 2, 10, QLatin1Char('0'))
                       .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
                       .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
                       .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    // 123000 is written as "123", while 1500 needs all six digits and is written as "001500".
    if (fraction % 1000 == 0)
        text += QStringLiteral("%1").arg(fraction / 1000, 3, 10, QLatin1Char('0'));
    else
        text += QStringLiteral("%1").arg(fraction, 6, 10, QLatin1Char('0'));
    if (utc_)
        text += QLatin1Char('Z');
    return text;
}

QDateTime Timestamp::toDateTime() const
{
    if (!isValid())
        return {};
    // The last three microsecond digits are cut, not rounded. The result is at most 86399999,
    // which fits an int.
    const QTime time = QTime::fromMSecsSinceStartOfDay(int(micros_ / 1000));
    return utc_ ? QDateTime(date_, time, Qt::UTC) : QDateTime(date_, time);
}

} // namespace vesk
