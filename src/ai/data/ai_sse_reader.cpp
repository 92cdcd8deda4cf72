/*
 * Turns the bytes of a streamed answer into JSON objects and paces how answer text is replayed.
 * feed decodes each chunk and cuts it into lines, takeLine gathers the data lines, and
 * parsePending gives out an object as soon as the gathered text parses. Unfinished bytes, lines
 * and events stay in members between calls, so chunks must be fed in order and finish called last.
 */
#include "ai_sse_reader.h"

#include <QJsonDocument>
#include <QRegularExpression>

#include <algorithm>
#include <utility>

namespace vesk {

namespace {

const QString kDataPrefix = QStringLiteral("data:");
const QString kNotAnObject = QStringLiteral("Expected an SSE JSON object");

// Whether the bytes end before the last UTF-8 sequence they begin is complete (the decoder
// keeps such bytes for the next chunk and never reports them at the end).
bool endsInsideSequence(const QByteArray &tail)
{
    // Steps back over continuation bytes to the lead byte, which tells the sequence's length. A
    // tail ending in E2 82 finds E2 two bytes from the end where three are needed, so it is cut
    // off.
    for (qsizetype i = tail.size() - 1; i >= 0; --i) {
        const auto byte = quint8(tail.at(i));
        if ((byte & 0xC0) == 0x80)
            continue;
        const qsizetype length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return tail.size() - i < length;
    }
    return false;
}

bool allBlank(const QStringList &lines)
{
    return std::all_of(lines.cbegin(), lines.cend(),
                       [](const QString &line) { return line.trimmed().isEmpty(); });
}

} // namespace

AiSseReader::Read AiSseReader::feed(QByteArrayView bytes)
{
    Read read;
    if (failed_ || bytes.isEmpty())
        return read;
    // Four bytes are enough for the longest UTF-8 sequence; the old tail is joined in because a
    // chunk may hold a single byte.
    tail_ = (tail_ + bytes.last(std::min<qsizetype>(4, bytes.size())).toByteArray()).right(4);
    const QString text = decoder_.decode(bytes);
    if (decoder_.hasError()) {
        fail(read, QStringLiteral("The answer is not valid UTF-8"));
        return read;
    }
    for (const QChar c : text) {
        if (failed_)
            break;
        if (c == QLatin1Char('\n')) {
            // The LF of a CR LF pair ended its line at the CR already.
            if (!afterCr_)
                takeLine(read);
            afterCr_ = false;
        } else if (c == QLatin1Char('\r')) {
            takeLine(read);
            afterCr_ = true;
        } else {
            afterCr_ = false;
            line_.append(c);
            if (line_.size() > kMaxPendingChars)
                fail(read, QStringLiteral("An answer line is too long"));
        }
    }
    return read;
}

AiSseReader::Read AiSseReader::finish()
{
    Read read;
    if (failed_)
        return read;
    if (endsInsideSequence(tail_)) {
        fail(read, QStringLiteral("The answer is not valid UTF-8"));
        return read;
    }
    if (!line_.isEmpty())
        takeLine(read);
    if (!failed_ && !allBlank(pending_))
        parsePending(read, true);
    pending_.clear();
    return read;
}

void AiSseReader::takeLine(Read &read)
{
    QString line = std::exchange(line_, QString());
    if (line.startsWith(QChar(0xFEFF)))
        line.remove(0, 1);
    if (line.isEmpty()) {
        // Blank data is dropped, since parsing it as an ended event would fail the stream. An
        // empty list counts as blank too, so repeated empty lines pass.
        if (allBlank(pending_)) {
            pending_.clear();
            pendingChars_ = 0;
        } else {
            parsePending(read, true);
        }
        return;
    }
    if (!line.startsWith(kDataPrefix))
        return;
    QString data = line.mid(kDataPrefix.size());
    if (data.startsWith(QLatin1Char(' ')))
        data.remove(0, 1);
    // The extra one stands for the line feed that joins the lines, so even endless empty data
    // lines reach the limit.
    pendingChars_ += data.size() + 1;
    if (pendingChars_ > kMaxPendingChars) {
        fail(read, QStringLiteral("An answer event is too long"));
        return;
    }
    pending_.append(data);
    parsePending(read, false);
}

void AiSseReader::parsePending(Read &read, bool atEventEnd)
{
    QJsonParseError error;
    const QJsonDocument document =
        QJsonDocument::fromJson(pending_.join(QLatin1Char('\n')).toUtf8(), &error);
    // Before the event's end, invalid JSON only means that more lines may follow: {"a": waits
    // until 1} completes it.
    if (error.error != QJsonParseError::NoError) {
        if (atEventEnd)
            fail(read, QStringLiteral("An answer event is not JSON: %1").arg(error.errorString()));
        return;
    }
    if (!document.isObject()) {
        fail(read, kNotAnObject);
        return;
    }
    read.events.append(document.object());
    pending_.clear();
    pendingChars_ = 0;
}

void AiSseReader::fail(Read &read, const QString &why)
{
    // Objects already in read stay beside the failure. Later calls return an empty Read, so the
    // reason is given once.
    failed_ = true;
    read.failure = why;
    pending_.clear();
    line_.clear();
}

QStringList splitAnswerTokens(const QString &delta)
{
    static const QRegularExpression runs(QStringLiteral("(\\S+|\\s+)"));
    QStringList tokens;
    for (auto it = runs.globalMatch(delta); it.hasNext();)
        tokens.append(it.next().captured());
    return tokens;
}

int answerTokenPauseMs(qsizetype waiting)
{
    if (waiting > 40)
        return 2;
    if (waiting > 15)
        return 8;
    if (waiting > 6)
        return 16;
    return 30;
}

qsizetype answerTokensPerStep(qsizetype waiting)
{
    // Up to 400 waiting (under a second at 2 ms a token) every token keeps its own step.
    if (waiting <= 400)
        return 1;
    // 401 waiting give a step of 21, and the 380 left then go one by one.
    return 1 + waiting / 20;
}

} // namespace vesk
