#include "core/records/timestamp.h"

#include <gtest/gtest.h>

using namespace vesk;

namespace {

struct TimestampCase
{
    const char *input;
    // The canonical text it writes back as, or nullptr when it does not parse.
    const char *written;
};

// Microseconds survive, "Z" and offsets give UTC without a trip through the local zone, a time
// without a zone stays local (no "Z" written back), and anything else is absent.
const TimestampCase kCases[] = {
    {"2024-03-01T10:15:00Z", "2024-03-01T10:15:00.000Z"},
    {"2024-03-01T10:15:00.123456Z", "2024-03-01T10:15:00.123456Z"},
    {"2024-03-01T10:15:00.1234567Z", "2024-03-01T10:15:00.123456Z"},
    {"2024-03-01T10:15:00.5", "2024-03-01T10:15:00.500"},
    {"2024-03-01 10:15:00.000001", "2024-03-01T10:15:00.000001"},
    {"2024-03-01T10:15", "2024-03-01T10:15:00.000"},
    {"2024-03-01", "2024-03-01T00:00:00.000"},
    {"2024-03-01T01:00:00+03:30", "2024-02-29T21:30:00.000Z"},
    {"2024-03-01T22:00:00.000250-0200", "2024-03-02T00:00:00.000250Z"},
    {"2024-03-01T24:00:00", "2024-03-02T00:00:00.000"},
    {" 2024-03-01T10:15:00Z ", "2024-03-01T10:15:00.000Z"},
    {"yesterday", nullptr},
    {"2024-02-30T10:00:00Z", nullptr},
    {"2024-03-01T25:00:00Z", nullptr},
    {"2024-03-01T10:15:00Q", nullptr},
    {"2024-03-01T10:15:00.Z", nullptr},
    {"2024-03-01T10:15:00+3", nullptr},
    {"", nullptr},
};

TEST(Timestamp, ParsesAndWritesWithoutLosingOrShifting)
{
    for (const TimestampCase &c : kCases) {
        SCOPED_TRACE(c.input);
        const auto parsed = Timestamp::parse(QString::fromUtf8(c.input));
        if (!c.written) {
            EXPECT_FALSE(parsed);
            continue;
        }
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->toIsoString(), QString::fromLatin1(c.written));
        // What is written reads back as the same value.
        EXPECT_EQ(Timestamp::parse(parsed->toIsoString()), parsed);
    }
}

TEST(Timestamp, KeepsTheSpecOfADateTime)
{
    const QDateTime utc(QDate(2024, 3, 1), QTime(10, 15, 0, 7), Qt::UTC);
    EXPECT_EQ(Timestamp::fromDateTime(utc).toIsoString(),
              QStringLiteral("2024-03-01T10:15:00.007Z"));
    EXPECT_EQ(Timestamp::fromDateTime(utc).toDateTime(), utc);
    const QDateTime local(QDate(2024, 3, 1), QTime(10, 15));
    EXPECT_EQ(Timestamp::fromDateTime(local).toIsoString(),
              QStringLiteral("2024-03-01T10:15:00.000"));
    EXPECT_EQ(Timestamp::fromDateTime(local).toDateTime(), local);
}

} // namespace
