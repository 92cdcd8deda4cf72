#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace vesk {

// A wire or cache date-time to the microsecond, either UTC or local wall-clock time, carried
// exactly as it was read: QDateTime keeps milliseconds only and would convert a local time on
// every round trip, so records that travel to the server and into the caches keep this instead.
class Timestamp
{
public:
    Timestamp() = default;
    // A calendar date and a time of day in microseconds since midnight.
    Timestamp(QDate date, qint64 microsOfDay, bool utc);

    // ISO-8601: a date alone (midnight, local), or a date and a time joined by "T" or a space,
    // with minutes or seconds, an optional fraction (digits past the sixth are dropped), and an
    // optional "Z" or numeric offset. With "Z" or an offset the result is UTC (the offset is
    // taken off); without, it stays local. Anything else is none.
    static std::optional<Timestamp> parse(const QString &text);
    // The instant of a QDateTime in its own spec: UTC stays UTC, anything else is read as the
    // local wall-clock time it shows.
    static Timestamp fromDateTime(const QDateTime &value);

    bool isValid() const { return date_.isValid(); }
    bool isUtc() const { return utc_; }
    QDate date() const { return date_; }
    qint64 microsOfDay() const { return micros_; }

    // Extended ISO-8601 with milliseconds, three more digits when the microseconds are not
    // zero, and "Z" for UTC: 2024-03-01T10:15:00.000Z, 2024-03-01T10:15:00.123456.
    QString toIsoString() const;
    // For views: the same wall-clock time (or UTC instant), to the millisecond.
    QDateTime toDateTime() const;

    friend bool operator==(const Timestamp &, const Timestamp &) = default;

private:
    QDate date_{};
    qint64 micros_ = 0;
    bool utc_ = false;
};

} // namespace vesk
