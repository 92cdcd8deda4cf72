#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace vesk {

// Splits a byte stream into lines ending in LF, CRLF or CR, and refuses lines longer than a
// cap. Every byte is looked at once however the stream is cut into pieces, so a flood of
// short lines costs time in proportion to its size; what is held is the unfinished line
// and at most one received piece.
class LineReader
{
public:
    static constexpr qsizetype kMaxLineBytes = 64 * 1024;

    enum class Status
    {
        Line,     // a complete line was taken
        NeedMore, // no complete line yet
        TooLong,  // the line passed the cap: the stream is to be given up
    };

    explicit LineReader(qsizetype maxLineBytes = kMaxLineBytes) : maxLineBytes_(maxLineBytes) {}

    void append(const QByteArray &bytes);
    // Takes the next complete line, without its line end.
    Status next(QByteArray &line);

    // Strict UTF-8: invalid input is an error of the stream, never a replacement character.
    static std::optional<QString> decodeUtf8(const QByteArray &bytes);

    // Bytes received and not yet taken as lines.
    qsizetype bufferedBytes() const { return buffer_.size() - start_; }
    // Bytes the line-end search has looked at, over the reader's life.
    qint64 scannedBytes() const { return scanned_; }

private:
    void compact();

    qsizetype maxLineBytes_;
    QByteArray buffer_;
    qsizetype start_ = 0;    // where the unfinished line begins
    qsizetype searched_ = 0; // bytes before this hold no line end of the unfinished line
    bool skipLf_ = false;    // the last line ended in CR at the end of a piece: drop a leading LF
    qint64 scanned_ = 0;
};

} // namespace vesk
