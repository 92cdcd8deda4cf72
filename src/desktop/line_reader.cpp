#include "desktop/line_reader.h"

#include <QStringDecoder>

#include <algorithm>

namespace vesk {

std::optional<QString> LineReader::decodeUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

void LineReader::append(const QByteArray &bytes)
{
    buffer_ += bytes;
}

LineReader::Status LineReader::next(QByteArray &line)
{
    if (skipLf_ && start_ < buffer_.size()) {
        skipLf_ = false;
        if (buffer_.at(start_) == '\n') {
            ++start_;
            searched_ = std::max(searched_, start_);
        }
    }
    const char *begin = buffer_.constData();
    const char *from = begin + std::max(searched_, start_);
    const char *end = begin + buffer_.size();
    const char *found = std::find_if(from, end, [](char c) { return c == '\n' || c == '\r'; });
    scanned_ += (found == end ? end : found + 1) - from;

    if (found == end) {
        searched_ = buffer_.size();
        if (bufferedBytes() > maxLineBytes_)
            return Status::TooLong;
        compact();
        return Status::NeedMore;
    }
    const qsizetype lineEnd = found - begin;
    if (lineEnd - start_ > maxLineBytes_)
        return Status::TooLong;
    line = buffer_.sliced(start_, lineEnd - start_);
    start_ = lineEnd + 1;
    if (*found == '\r') {
        if (start_ < buffer_.size()) {
            if (buffer_.at(start_) == '\n')
                ++start_;
        } else {
            skipLf_ = true;
        }
    }
    searched_ = start_;
    return Status::Line;
}

// Drops the lines already taken, once per received piece rather than once per line.
void LineReader::compact()
{
    if (start_ == 0)
        return;
    buffer_.remove(0, start_);
    searched_ -= start_;
    start_ = 0;
}

} // namespace vesk
