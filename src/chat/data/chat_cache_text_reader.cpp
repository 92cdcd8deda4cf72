/*
 * Parses the JSON text of a cached message array in one forward pass, building QJson documents
 * only for the nested objects and lists. elementRuns follows quotes and brackets and cuts the
 * array at its outermost commas. readMessages gives one run and its element count to a fresh
 * MessageParser, which moves a cursor through the bytes and fills the records in place. The cut
 * looks at nesting alone, so errors inside a run come to light only in the parser, which must land
 * exactly on the run's end. At the first thing it does not handle it returns false, and the
 * records may then be half filled.
 */
#include "chat_cache_text_reader.h"

#include "chat_fields.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <cstring>

namespace vesk {

namespace {

// JSON allows just these four between tokens; isspace would also let through form feeds and
// vertical tabs.
bool isJsonSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// The closing quote of a string whose text starts at `from`: the first quote not escaped by an
// odd run of backslashes. Null when there is none.
const char *stringEnd(const char *from, const char *last)
{
    // Stays fixed while `from` moves on and bounds the backward walk, so nothing ahead of the
    // string's text is read or counted.
    const char *const start = from;
    for (;;) {
        const auto *quote = static_cast<const char *>(memchr(from, '"', last - from));
        if (!quote)
            return nullptr;
        // Backslashes pair up from the left, so an even run leaves the quote bare. With two before
        // the quote the count is 2 and the string ends here; with one, the quote is escaped and
        // the search goes on behind it.
        const char *escapes = quote;
        while (escapes > start && escapes[-1] == '\\')
            --escapes;
        if ((quote - escapes) % 2 == 0)
            return quote;
        from = quote + 1;
    }
}

// The keys ChatMessageModel::toJson writes, in the order the JSON writer puts them.
enum class Key
{
    attachments,
    body,
    createdAt,
    deletedForAllAt,
    editedAt,
    expireAt,
    forwardDate,
    forwardFromRoomId,
    forwardFromRoomTitle,
    forwardFromUserId,
    forwardFromUserName,
    forwardOfId,
    id,
    messageType,
    metadata,
    poll,
    reactions,
    replyPreview,
    replyToId,
    roomId,
    scheduledAt,
    sender,
    seq,
    status,
};

// The text of each Key at the same index. message() turns an index found here straight into a Key,
// so a key added, removed or moved in one list must be changed in the other too.
constexpr std::array<QByteArrayView, 24> kKeys{
    "attachments",
    "body",
    "created_at",
    "deleted_for_all_at",
    "edited_at",
    "expire_at",
    "forward_date",
    "forward_from_room_id",
    "forward_from_room_title",
    "forward_from_user_id",
    "forward_from_user_name",
    "forward_of_id",
    "id",
    "message_type",
    "metadata",
    "poll",
    "reactions",
    "reply_preview",
    "reply_to_id",
    "room_id",
    "scheduled_at",
    "sender",
    "seq",
    "status",
};

// What a value turned out to be; `bad` leaves the run to the general reader.
enum class Got
{
    bad,
    // Counts as read, but the value helpers leave their target untouched, so null and an absent
    // key give the same record.
    null,
    value
};

// A cursor over one run. A helper that succeeds leaves `p_` just behind what it read; after a
// failure the position means nothing and the whole run is given up. Bounds are tested against
// `end_` before a byte is read, as the run need not end in a NUL.
class MessageParser
{
public:
    explicit MessageParser(QByteArrayView run) : p_(run.data()), end_(run.data() + run.size()) {}

    // `out` must have room for `count` records. The count has to match the text: with too many
    // expected, a comma or an opening brace is missing, and with too few, the cursor stops short
    // of the end; both give false.
    bool read(ChatMessageModel *out, qsizetype count)
    {
        for (qsizetype k = 0; k < count; ++k) {
            space();
            if (k > 0 && !eat(','))
                return false;
            space();
            if (!message(out[k]))
                return false;
        }
        space();
        return p_ == end_;
    }

private:
    bool message(ChatMessageModel &m)
    {
        if (!eat('{'))
            return false;
        // One bit for each Key. The 24 keys fit; a list of more than 32 would need a wider type.
        quint32 seen = 0;
        space();
        if (!eat('}')) {
            // The index expected next: after `body` (1) it is 2, so `created_at` matches at the
            // first comparison. If a key was left out, the loop below searches the whole table and
            // the hint goes on from the key found.
            std::size_t hint = 0;
            do {
                space();
                QByteArrayView name;
                if (!key(name))
                    return false;
                // The writer's order is tried first.
                std::size_t index =
                    hint < kKeys.size() && kKeys[hint] == name ? hint : kKeys.size();
                for (std::size_t k = 0; index == kKeys.size() && k < kKeys.size(); ++k) {
                    if (kKeys[k] == name)
                        index = k;
                }
                // An unknown key, or one met twice (the parser keeps the last), is left to it.
                if (index == kKeys.size() || (seen & (1u << index)))
                    return false;
                seen |= 1u << index;
                hint = index + 1;
                space();
                if (!eat(':'))
                    return false;
                space();
                if (!field(Key(index), m))
                    return false;
                space();
            } while (eat(','));
            // A trailing comma has failed before this point, since key() then meets the brace
            // instead of a quote.
            if (!eat('}'))
                return false;
        }
        // Three fields get a value even when their key is absent. The others keep what the record
        // held before, so the records should come in default-constructed.
        const auto missing = [seen](Key k) { return !(seen & (1u << int(k))); };
        if (missing(Key::messageType))
            m.messageType = chatMessageTypeFromText(QString());
        if (missing(Key::status))
            m.status = chatMessageStatusFromText(QString());
        if (missing(Key::createdAt))
            m.createdAt = QDateTime::currentDateTime();
        return true;
    }

    bool field(Key key, ChatMessageModel &m)
    {
        switch (key) {
        case Key::id:
            return text(m.id) != Got::bad;
        case Key::roomId:
            return text(m.roomId) != Got::bad;
        case Key::body:
            return text(m.body) != Got::bad;
        case Key::replyPreview:
            return text(m.replyPreview) != Got::bad;
        case Key::messageType: {
            QString name;
            const Got got = text(name);
            // On null `name` is still empty, which gives the same type as a missing key does in
            // message().
            m.messageType = chatMessageTypeFromText(name);
            return got != Got::bad;
        }
        case Key::status: {
            QString name;
            const Got got = text(name);
            m.status = chatMessageStatusFromText(name);
            return got != Got::bad;
        }
        case Key::replyToId:
            return optionalText(m.replyToId);
        case Key::forwardOfId:
            return optionalText(m.forwardOfId);
        case Key::forwardFromUserId:
            return optionalText(m.forwardFromUserId);
        case Key::forwardFromRoomId:
            return optionalText(m.forwardFromRoomId);
        case Key::forwardFromUserName:
            return optionalText(m.forwardFromUserName);
        case Key::forwardFromRoomTitle:
            return optionalText(m.forwardFromRoomTitle);
        case Key::forwardDate:
            return date(m.forwardDate);
        case Key::scheduledAt:
            return date(m.scheduledAt);
        case Key::expireAt:
            return date(m.expireAt);
        case Key::editedAt:
            return date(m.editedAt);
        case Key::deletedForAllAt:
            return date(m.deletedForAllAt);
        case Key::createdAt: {
            std::optional<QDateTime> created;
            if (!date(created))
                return false;
            // Null gives the current time, as a missing key does.
            m.createdAt = created ? *std::move(created) : QDateTime::currentDateTime();
            return true;
        }
        case Key::seq:
            return integer(m.seq);
        case Key::sender:
            return sender(m.sender);
        case Key::metadata: {
            QByteArrayView value;
            const Got got = span('{', value);
            // Null and a bare `{}` both leave the metadata as it is and spare a parse.
            if (got != Got::value || value.size() == 2)
                return got != Got::bad;
            const auto object = document(value);
            if (!object || !object->isObject())
                return false;
            m.metadata = object->object();
            return true;
        }
        case Key::attachments:
            return records(m.attachments);
        case Key::reactions:
            return records(m.reactions);
        case Key::poll: {
            QByteArrayView value;
            const Got got = span('{', value);
            // Unlike metadata, an empty object goes on to fromJson, which decides what it means
            // for a poll.
            if (got != Got::value)
                return got != Got::bad;
            const auto object = document(value);
            if (!object || !object->isObject())
                return false;
            try {
                m.poll = ChatPollModel::fromJson(object->object());
            } catch (const JsonTypeError &) {
                // A field of the wrong kind does not leave the parser as an exception; it becomes
                // a refusal of the run like any other.
                return false;
            }
            return true;
        }
        }
        // Each present Key returns from a case above. One added without a case would end here and
        // send its runs to the general reader.
        return false;
    }

    void space()
    {
        while (p_ < end_ && isJsonSpace(*p_))
            ++p_;
    }

    bool eat(char c)
    {
        if (p_ == end_ || *p_ != c)
            return false;
        ++p_;
        return true;
    }

    // Compares four bytes and no more: `nullx` passes here, and the stray x then fails where a
    // comma or a closing brace is due.
    bool null()
    {
        if (end_ - p_ < 4 || memcmp(p_, "null", 4) != 0)
            return false;
        p_ += 4;
        return true;
    }

    // A key without escapes.
    bool key(QByteArrayView &name)
    {
        if (!eat('"'))
            return false;
        // The first quote is taken as the end. Were it an escaped one, its backslash would lie
        // inside the name and the next test would refuse the key.
        const auto *quote = static_cast<const char *>(memchr(p_, '"', end_ - p_));
        if (!quote || memchr(p_, '\\', quote - p_))
            return false;
        name = QByteArrayView(p_, quote - p_);
        p_ = quote + 1;
        return true;
    }

    Got text(QString &out)
    {
        if (null())
            return Got::null;
        return string(out) ? Got::value : Got::bad;
    }

    bool optionalText(std::optional<QString> &out)
    {
        QString value;
        const Got got = text(value);
        if (got == Got::value)
            out = std::move(value);
        return got != Got::bad;
    }

    bool date(std::optional<QDateTime> &out)
    {
        QString value;
        const Got got = text(value);
        // A string that is no date does not fail the run here; the field takes whatever
        // dateFromText makes of it.
        if (got == Got::value)
            out = ChatFields::dateFromText(value);
        return got != Got::bad;
    }

    // A whole number of at most 15 digits, which a double holds exactly.
    bool integer(qint64 &out)
    {
        if (null())
            return true;
        const char *start = p_;
        qint64 value = 0;
        // Stops after 16 digits, so `value` cannot overflow, yet one digit past the limit is seen
        // and refused below.
        while (p_ < end_ && *p_ >= '0' && *p_ <= '9' && p_ - start < 16)
            value = value * 10 + (*p_++ - '0');
        const qsizetype digits = p_ - start;
        // No digits also covers a minus sign, which is not handled here. `0` passes, `07` does
        // not, as JSON forbids leading zeros.
        if (digits == 0 || digits > 15 || (digits > 1 && *start == '0'))
            return false;
        // Without this `12.5` would be stored as 12 before the rest was noticed.
        if (p_ < end_ && (*p_ == '.' || *p_ == 'e' || *p_ == 'E' || (*p_ >= '0' && *p_ <= '9')))
            return false;
        out = value;
        return true;
    }

    // Plain UTF-8 and the common escapes; a raw control character, a byte order mark, an
    // escaped NUL or a lone surrogate is left to the general reader.
    bool string(QString &out)
    {
        if (!eat('"'))
            return false;
        const char *const start = p_;
        bool ascii = true;
        bool escaped = false;
        while (p_ < end_ && *p_ != '"') {
            const auto c = uchar(*p_);
            if (c == '\\') {
                if (end_ - p_ < 2)
                    return false;
                escaped = true;
                // Steps over the pair so that an escaped quote does not end the string. The second
                // character is not checked here; the decoding below refuses those it does not
                // know.
                p_ += 2;
                continue;
            }
            if (c < 0x20)
                return false;
            if (c >= 0x80) {
                ascii = false;
                if (c == 0xEF && end_ - p_ >= 3 && uchar(p_[1]) == 0xBB && uchar(p_[2]) == 0xBF)
                    return false;
            }
            ++p_;
        }
        if (p_ >= end_)
            return false;
        const QByteArrayView raw(start, p_ - start);
        // Past the closing quote before any conversion, so each successful return leaves the
        // cursor in the right place.
        ++p_;
        if (!escaped) {
            if (ascii) {
                out = QString::fromLatin1(raw);
                return true;
            }
            // fromUtf8 would quietly put replacement characters for broken bytes, so they are
            // refused first.
            if (!raw.isValidUtf8())
                return false;
            out = QString::fromUtf8(raw);
            return true;
        }
        QByteArray utf8;
        utf8.reserve(raw.size());
        for (qsizetype i = 0; i < raw.size(); ++i) {
            if (raw[i] != '\\') {
                utf8.append(raw[i]);
                continue;
            }
            // Stays within `raw`: the first scan took a backslash and its follower together, so a
            // backslash cannot be the last byte.
            ++i;
            switch (raw[i]) {
            case '"':
            case '\\':
            case '/':
                utf8.append(raw[i]);
                break;
            case 'b':
                utf8.append('\b');
                break;
            case 'f':
                utf8.append('\f');
                break;
            case 'n':
                utf8.append('\n');
                break;
            case 'r':
                utf8.append('\r');
                break;
            case 't':
                utf8.append('\t');
                break;
            case 'u': {
                char32_t code = 0;
                if (!hex(raw, i + 1, code))
                    return false;
                // Onto the last hex digit; the loop's own step then moves to the next character.
                i += 4;
                if (code >= 0xDC00 && code <= 0xDFFF)
                    return false;
                if (code >= 0xD800 && code <= 0xDBFF) {
                    char32_t low = 0;
                    if (i + 2 >= raw.size() || raw[i + 1] != '\\' || raw[i + 2] != 'u' ||
                        !hex(raw, i + 3, low) || low < 0xDC00 || low > 0xDFFF)
                        return false;
                    i += 6;
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                }
                // A byte order mark at the start would be dropped by the conversion below.
                if (code == 0 || code == 0xFEFF)
                    return false;
                appendUtf8(utf8, code);
                break;
            }
            default:
                return false;
            }
        }
        // Only raw bytes can be malformed, as the escapes were encoded here. Plain ASCII with
        // escapes skips the check.
        if (!ascii && !QByteArrayView(utf8).isValidUtf8())
            return false;
        out = QString::fromUtf8(utf8);
        return true;
    }

    // Takes exactly four digits in either case, so `00e9` gives 0xE9. `code` may be changed even
    // when the result is false.
    static bool hex(QByteArrayView raw, qsizetype at, char32_t &code)
    {
        if (at + 4 > raw.size())
            return false;
        code = 0;
        for (qsizetype i = at; i < at + 4; ++i) {
            const char c = raw[i];
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0)
                return false;
            code = code * 16 + char32_t(digit);
        }
        return true;
    }

    // One to four bytes by the size of the code: 0xE9 becomes C3 A9, 0x1F600 becomes F0 9F 98 80.
    // The caller has already ruled out lone surrogates.
    static void appendUtf8(QByteArray &utf8, char32_t code)
    {
        if (code < 0x80) {
            utf8.append(char(code));
        } else if (code < 0x800) {
            utf8.append(char(0xC0 | (code >> 6))).append(char(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            utf8.append(char(0xE0 | (code >> 12)))
                .append(char(0x80 | ((code >> 6) & 0x3F)))
                .append(char(0x80 | (code & 0x3F)));
        } else {
            utf8.append(char(0xF0 | (code >> 18)))
                .append(char(0x80 | ((code >> 12) & 0x3F)))
                .append(char(0x80 | ((code >> 6) & 0x3F)))
                .append(char(0x80 | (code & 0x3F)));
        }
    }

    // The text of an object or a list (by its opening character) for the JSON parser to read;
    // found by its brackets only, the parser checks the rest.
    Got span(char open, QByteArrayView &out)
    {
        if (null())
            return Got::null;
        if (p_ == end_ || *p_ != open)
            return Got::bad;
        const char *const start = p_;
        // Both bracket kinds share one counter, and strings are jumped over whole, so a brace in a
        // name does not count.
        int depth = 0;
        while (p_ < end_) {
            const char c = *p_;
            if (c == '"') {
                const char *quote = stringEnd(p_ + 1, end_);
                if (!quote)
                    return Got::bad;
                p_ = quote + 1;
                continue;
            }
            ++p_;
            if (c == '{' || c == '[') {
                ++depth;
            } else if ((c == '}' || c == ']') && --depth == 0) {
                out = QByteArrayView(start, p_ - start);
                return Got::value;
            }
        }
        return Got::bad;
    }

    static std::optional<QJsonDocument> document(QByteArrayView text)
    {
        QJsonParseError error;
        // The bytes are wrapped, not copied, so they must stay alive while the parser runs.
        QJsonDocument parsed =
            QJsonDocument::fromJson(QByteArray::fromRawData(text.data(), text.size()), &error);
        if (error.error != QJsonParseError::NoError)
            return std::nullopt;
        return parsed;
    }

    // A room's messages come from a few people: each sender's text is read once.
    bool sender(std::optional<ChatUserModel> &out)
    {
        QByteArrayView value;
        const Got got = span('{', value);
        if (got != Got::value)
            return got != Got::bad;
        // Looked up by the exact bytes of the object, so the same person written with any
        // difference in the text is parsed again.
        const auto known = senders_.constFind(value);
        if (known != senders_.constEnd()) {
            out = *known;
            return true;
        }
        const auto object = document(value);
        if (!object || !object->isObject())
            return false;
        try {
            out = ChatUserModel::fromJson(object->object());
        } catch (const JsonTypeError &) {
            return false;
        }
        // Reached only after a successful read, so a refused sender is not remembered. The key is
        // a view into the run, not a copy.
        senders_.insert(value, *out);
        return true;
    }

    template <typename Record> bool records(QList<Record> &out)
    {
        QByteArrayView value;
        const Got got = span('[', value);
        if (got != Got::value || value.size() == 2)
            return got != Got::bad;
        const auto list = document(value);
        if (!list || !list->isArray())
            return false;
        const QJsonArray array = list->array();
        out.reserve(array.size());
        try {
            for (const QJsonValue &entry : array) {
                // One entry that is not an object refuses the whole run, even if earlier entries
                // are already in `out`.
                if (!entry.isObject())
                    return false;
                out.append(Record::fromJson(entry.toObject()));
            }
        } catch (const JsonTypeError &) {
            return false;
        }
        return true;
    }

    const char *p_;
    const char *const end_;
    // Its keys point into the run's text, which therefore has to outlive the parser.
    QHash<QByteArrayView, ChatUserModel> senders_;
};

} // namespace

// `parts` must be positive, as the size is divided by it. Offsets in the runs count from the start
// of `bytes`, leading spaces included.
std::optional<std::vector<ChatCacheTextReader::ElementRun>>
ChatCacheTextReader::elementRuns(const QByteArray &bytes, int parts)
{
    const char *data = bytes.constData();
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size && isJsonSpace(data[i]))
        ++i;
    if (i >= size || data[i] != '[')
        return std::nullopt;
    // The least length of a run before it may be cut. For 100 bytes and 4 parts it is 26, and as
    // four such runs would need 104 bytes, there are at most 4 runs, the last one possibly short.
    const qsizetype target = size / parts + 1;
    std::vector<ElementRun> runs;
    // The count starts at 1 because commas are counted, and n elements have n - 1 of them. An
    // empty array thus gives one blank run with count 1, which readMessages refuses.
    ElementRun run{++i, 0, 1};
    int depth = 1;
    while (i < size) {
        const char c = data[i];
        if (c == '"') {
            // Strings hold most of the bytes: the scan jumps from quote to quote.
            const char *quote = stringEnd(data + i + 1, data + size);
            if (!quote)
                return std::nullopt;
            i = quote - data + 1;
            continue;
        }
        if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            if (--depth == 0)
                break;
        } else if (c == ',' && depth == 1) {
            // Cuts only at a comma between elements, so a long element makes its run longer than
            // the target and is not split.
            if (i - run.begin >= target) {
                run.end = i;
                runs.push_back(run);
                run = ElementRun{i + 1, 0, 1};
            } else {
                ++run.count;
            }
        }
        ++i;
    }
    // Running out of text means that the outer bracket did not close; on success `i` stands on
    // that bracket.
    if (depth != 0 || i >= size)
        return std::nullopt;
    for (qsizetype rest = i + 1; rest < size; ++rest) {
        if (!isJsonSpace(data[rest]))
            return std::nullopt;
    }
    // The last run ends before the closing bracket, which the parser would otherwise find as
    // leftover text.
    run.end = i;
    runs.push_back(run);
    return runs;
}

// The parser lives for this one call, so remembered senders do not pass from run to run, and `run`
// need only stay valid until the return.
bool ChatCacheTextReader::readMessages(QByteArrayView run, ChatMessageModel *out, qsizetype count)
{
    return MessageParser(run).read(out, count);
}

} // namespace vesk
