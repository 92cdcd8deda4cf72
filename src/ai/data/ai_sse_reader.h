#pragma once

#include <QByteArrayView>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

#include <optional>

namespace vesk {

// Reads a streamed answer's body as its bytes arrive and gives the JSON objects of its
// "data:" lines. The bytes are UTF-8 (a malformed sequence fails the stream), decoded across
// chunk boundaries; lines end with LF, CR LF or CR, also when a chunk ends between CR and LF;
// one leading U+FEFF is dropped from every line. The "data:" lines of an event are gathered
// and parsed as soon as they form valid JSON, so an object may span several lines; an empty
// line ends the event and parses what is left; "event:", "id:" and ":" lines are skipped.
// After a failure nothing more is read.
class AiSseReader
{
public:
    // More than this of unparsed "data:" text fails the stream instead of growing without end.
    static constexpr qsizetype kMaxPendingChars = 1 << 20;

    struct Read
    {
        QList<QJsonObject> events;
        // Why the stream cannot be read (for the log; the user sees one text for all).
        std::optional<QString> failure;
    };

    Read feed(QByteArrayView bytes);
    // The end of the body: a line without its end and what is still pending are read.
    Read finish();

    bool failed() const { return failed_; }

private:
    void takeLine(Read &read);
    // Parses the pending data lines; `atEventEnd` makes invalid JSON a failure.
    void parsePending(Read &read, bool atEventEnd);
    void fail(Read &read, const QString &why);

    QStringDecoder decoder_{QStringDecoder::Utf8};
    // The last bytes read, to tell a body that ends inside a character.
    QByteArray tail_;
    QString line_;
    bool afterCr_ = false;
    QStringList pending_;
    qsizetype pendingChars_ = 0;
    bool failed_ = false;
};

// The tokens a "delta" text is replayed in: runs of non-blank and of blank characters, in
// order.
QStringList splitAnswerTokens(const QString &delta);

// The pause after a token is shown, by the number still waiting: a long backlog is replayed
// fast and the last words arrive at a reading pace, however the network delivered them.
int answerTokenPauseMs(qsizetype waiting);
// How many of the waiting tokens one step of the replay shows: one at a time while the backlog
// would take under a second; a twentieth of a longer one, so that any backlog (a megabyte
// answer that arrived at once) is shown within a second or two instead of a word every 2 ms for
// an hour.
qsizetype answerTokensPerStep(qsizetype waiting);

} // namespace vesk
