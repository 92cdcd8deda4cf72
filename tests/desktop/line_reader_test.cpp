#include "desktop/line_reader.h"

#include <QList>

#include <gtest/gtest.h>

using namespace vesk;

namespace {

// Feeds the pieces in order and collects every line; `tooLong` tells whether the reader
// gave up on the stream.
struct Outcome
{
    QList<QByteArray> lines;
    bool tooLong = false;
};

Outcome readAll(LineReader &reader, const QList<QByteArray> &pieces)
{
    Outcome outcome;
    for (const QByteArray &piece : pieces) {
        reader.append(piece);
        QByteArray line;
        LineReader::Status status;
        while ((status = reader.next(line)) == LineReader::Status::Line)
            outcome.lines.append(line);
        if (status == LineReader::Status::TooLong) {
            outcome.tooLong = true;
            break;
        }
    }
    return outcome;
}

struct SplitCase
{
    const char *name;
    QList<QByteArray> pieces;
    QList<QByteArray> lines;
};

class LineSplitting : public ::testing::TestWithParam<SplitCase>
{};

TEST_P(LineSplitting, TakesLinesAtEveryKindOfLineEnd)
{
    LineReader reader;
    const Outcome outcome = readAll(reader, GetParam().pieces);
    EXPECT_FALSE(outcome.tooLong);
    EXPECT_EQ(outcome.lines, GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LineSplitting,
    ::testing::Values(SplitCase{"lf_crlf_cr", {"a\nb\r\nc\rd"}, {"a", "b", "c"}},
                      SplitCase{"unfinished_line_waits", {"FOC", "US", "\n"}, {"FOCUS"}},
                      // A CRLF cut between two pieces is one line end, not an extra blank line.
                      SplitCase{"crlf_across_pieces", {"FOCUS\r", "\nnext\n"}, {"FOCUS", "next"}},
                      SplitCase{"cr_then_lone_cr", {"\r", "\r"}, {"", ""}},
                      SplitCase{"blank_lines_kept", {"\n\n x \n"}, {"", "", " x "}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(LineReaderCap, ALineOverTheCapIsRefusedWithOrWithoutItsEnd)
{
    const QByteArray atCap(LineReader::kMaxLineBytes, 'x');
    LineReader fits;
    EXPECT_EQ(readAll(fits, {atCap.left(1000), atCap.mid(1000) + "\n"}).lines,
              QList<QByteArray>{atCap});

    // Without a line end the reader gives up as soon as the cap is passed, holding no more
    // than the cap and the last piece.
    LineReader endless;
    QList<QByteArray> pieces(64, QByteArray(16 * 1024, 'x'));
    const Outcome outcome = readAll(endless, pieces);
    EXPECT_TRUE(outcome.tooLong);
    EXPECT_LE(endless.bufferedBytes(), LineReader::kMaxLineBytes + 16 * 1024);

    LineReader complete;
    EXPECT_TRUE(readAll(complete, {atCap + "x\nFOCUS\n"}).tooLong);
}

TEST(LineReaderCost, AFloodOfBlankLinesIsScannedOnce)
{
    LineReader reader;
    const QByteArray piece(64 * 1024, '\n');
    qint64 lines = 0;
    for (int i = 0; i < 32; ++i) {
        reader.append(piece);
        QByteArray line;
        while (reader.next(line) == LineReader::Status::Line)
            ++lines;
        EXPECT_EQ(reader.bufferedBytes(), 0);
    }
    EXPECT_EQ(lines, 32 * piece.size());
    EXPECT_EQ(reader.scannedBytes(), 32 * piece.size());
}

} // namespace
