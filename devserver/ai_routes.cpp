/*
 * Answers the AI chat requests of a development server from a shared store: listing, creating,
 * reading and deleting conversations, reactions, models, and chat replies streamed as server-sent
 * events. addAiRoutes wraps each handler in a bearer token check and hands it the AiStore. A chat
 * request is parsed, the first word of its message picks the kind of reply, and the whole stream
 * is laid out as timed pieces before the response is returned. The question, and the answer when
 * its stream completes, are recorded under the same ids the stream announces, which history and
 * react later look up.
 */
#include "devserver/ai_routes.h"
#include "devserver/ai_store.h"
#include "devserver/dev_server.h"
#include "devserver/workspace_store.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace vesk::dev {

namespace {

using Store = std::shared_ptr<AiStore>;
using Handler = std::function<DevResponse(AiStore &, const DevRequest &)>;

constexpr int kWordPauseMs = 18;
// The long answer makes 1,853 events (1,684 words, 168 keep-alives and the closing one), so its
// pauses add up to about 3.7 seconds at 2 ms, where 18 ms would take over 33.
constexpr int kLongWordPauseMs = 2;

QString now()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

QJsonObject ok()
{
    return {};
}

// Compact JSON has no raw line breaks, so one "data:" line is enough; the second line end makes
// the blank line that closes the event.
QByteArray event(const QJsonObject &object, bool crlf = false)
{
    const QByteArray end = crlf ? "\r\n" : "\n";
    return "data: " + QJsonDocument(object).toJson(QJsonDocument::Compact) + end + end;
}

// The answer as "data:" events, a word or so each: the first object over two "data:" lines,
// a keep-alive comment now and then, some events ending in CR LF, and each event written in
// two pieces cut in its middle (inside a UTF-8 sequence or between CR and LF as it falls).
QList<DevStreamPiece> answerPieces(const QString &answer, const QJsonObject &last, int pauseMs,
                                   bool endWithLast = true)
{
    QStringList words;
    // Each match keeps the white space after its word, so the deltas joined in order give the
    // answer back: "Hi there" becomes "Hi " and "there". White space before the first word is not
    // sent.
    static const QRegularExpression word(QStringLiteral("\\S+\\s*"));
    for (auto it = word.globalMatch(answer); it.hasNext();)
        words.append(it.next().captured());
    QList<QByteArray> events;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QJsonObject delta{{QStringLiteral("delta"), words.at(i)}};
        if (i == 0) {
            // QJsonDocument is built from an array or object here, so the word is wrapped in an
            // array and the brackets are cut off: ["Hi "] becomes "Hi ". The reader must join both
            // "data:" lines before the JSON is complete.
            events.append("data: {\"delta\":\n"
                          "data: " +
                          QJsonDocument(QJsonArray{words.at(i)})
                              .toJson(QJsonDocument::Compact)
                              .mid(1)
                              .chopped(1) +
                          "}\n\n");
        } else {
            events.append(event(delta, i % 3 == 0));
        }
        // Falls after the 10th word, the 20th and so on. A line starting with a colon is a comment
        // in the event stream format, which a reader has to skip.
        if (i % 10 == 9)
            events.append(": keep-alive\n\n");
    }
    if (endWithLast && !last.isEmpty())
        events.append(event(last));
    QList<DevStreamPiece> pieces;
    for (const QByteArray &bytes : std::as_const(events)) {
        // Halves are counted in bytes and rounded down, so 25 bytes become 12 and 13. Only the
        // first carries the pause, which keeps it at one per event.
        const qsizetype middle = bytes.size() / 2;
        pieces.append({bytes.left(middle), pauseMs});
        pieces.append({bytes.mid(middle), 0});
    }
    return pieces;
}

// A fixed answer as "delta" events of a few thousand characters each, a millisecond apart.
QList<DevStreamPiece> fixedAnswerPieces(const QString &answer, const QJsonObject &last)
{
    // Counted in UTF-16 units: an answer of 40,000 gives deltas of 16,384, 16,384 and 7,232. These
    // events are not cut in two, and an empty answer yields just the closing one.
    constexpr qsizetype kPieceChars = 16 * 1024;
    QList<DevStreamPiece> pieces;
    for (qsizetype at = 0; at < answer.size(); at += kPieceChars)
        pieces.append({event({{QStringLiteral("delta"), answer.mid(at, kPieceChars)}}), 1});
    pieces.append({event(last), 1});
    return pieces;
}

QString longAnswer()
{
    QString text = QStringLiteral("## A long answer\n\n");
    for (int paragraph = 1; paragraph <= 60; ++paragraph) {
        text += QStringLiteral("Paragraph %1. The stand-in writes this answer to show how a long "
                               "reply streams, scrolls and stays readable while it grows, word "
                               "after word, without the view jumping.\n\n")
                    .arg(paragraph);
    }
    return text;
}

QJsonObject attachmentOf(const MultipartPart &part, int index)
{
    const bool image = part.contentType.startsWith("image/");
    const QString checksum = QString::fromLatin1(
        QCryptographicHash::hash(part.data, QCryptographicHash::Sha1).toHex().left(16));
    return {{QStringLiteral("checksum"),
             checksum.isEmpty() ? QStringLiteral("att_%1").arg(index) : checksum},
            {QStringLiteral("file_name"), part.fileName},
            {QStringLiteral("kind"), image ? QStringLiteral("image") : QStringLiteral("file")},
            {QStringLiteral("mime_type"), QString::fromLatin1(part.contentType)},
            {QStringLiteral("file_url"),
             QStringLiteral("/media/attachments/%1")
                 .arg(QString::fromUtf8(QUrl::toPercentEncoding(
                     part.fileName.isEmpty() ? QStringLiteral("file") : part.fileName)))},
            {QStringLiteral("file_size"), part.data.size()}};
}

// The "chat/" request's fields, from a JSON body or a multipart one.
struct ChatRequest
{
    QString message;
    QString model;
    QString conversationId;
    QString workspace;
    QJsonArray attachments;
};

ChatRequest chatRequestOf(const DevRequest &request)
{
    ChatRequest out;
    const QList<MultipartPart> parts = request.multipart();
    // No parts means the body is read as JSON. That path leaves attachments empty, and a missing
    // or non-string field becomes an empty string.
    if (parts.isEmpty()) {
        const QJsonObject body = request.json();
        out.message = body.value(QStringLiteral("message")).toString();
        out.model = body.value(QStringLiteral("model")).toString();
        out.conversationId = body.value(QStringLiteral("conversation_id")).toString();
        out.workspace = body.value(QStringLiteral("business_id")).toString();
        return out;
    }
    // Counts file parts only. Repeated "files" parts add up, while a repeated text field keeps its
    // last value and unknown names are ignored.
    int index = 0;
    for (const MultipartPart &part : parts) {
        if (part.name == QLatin1String("files"))
            out.attachments.append(attachmentOf(part, index++));
        else if (part.name == QLatin1String("message"))
            out.message = QString::fromUtf8(part.data);
        else if (part.name == QLatin1String("model"))
            out.model = QString::fromUtf8(part.data);
        else if (part.name == QLatin1String("conversation_id"))
            out.conversationId = QString::fromUtf8(part.data);
        else if (part.name == QLatin1String("business_id"))
            out.workspace = QString::fromUtf8(part.data);
    }
    return out;
}

DevResponse chatAnswer(AiStore &store, const DevRequest &request)
{
    const ChatRequest chat = chatRequestOf(request);
    const QString variant = chat.message.trimmed().section(QLatin1Char(' '), 0, 0);
    // Both error replies return before the history is touched, so a refused question leaves no
    // message behind.
    if (variant == QLatin1String("stand-in:error"))
        return DevResponse::json({{QStringLiteral("detail"),
                                   QStringLiteral("The model is busy; try again in a minute.")}},
                                 503);
    if (variant == QLatin1String("stand-in:text-error"))
        return {502, "Bad gateway: the model provider did not answer.", "text/plain"};

    // Null does not fail the request: the reply is streamed all the same, and only the recording
    // below is skipped.
    QJsonObject *conversation =
        chat.conversationId.isEmpty() ? nullptr : store.conversation(chat.conversationId);
    // Taken before the stream is built because the closing event and the stored messages must name
    // the same ids; reactions and before_id find messages by them.
    const QString userMessageId = store.newId();
    const QString answerId = store.newId();
    const bool isLong = variant == QLatin1String("stand-in:long");
    const bool isFixed = store.fixedAnswers.contains(variant);
    const QString answer = isFixed  ? store.fixedAnswers.value(variant)
                           : isLong ? longAnswer()
                                    : AiStore::answerTo(chat.message);
    // The empty delta adds no text for a reader that appends every event. The token figure is a
    // quarter of the length, rounded down: 203 characters give 50.
    const QJsonObject done{{QStringLiteral("delta"), QString()},
                           {QStringLiteral("done"), true},
                           {QStringLiteral("assistant_message_id"), answerId},
                           {QStringLiteral("user_message_id"), userMessageId},
                           {QStringLiteral("token_usage"), int(answer.size() / 4)}};

    DevResponse response;
    response.contentType = "text/event-stream";
    bool completes = false;
    // Stops after half the characters with neither a closing nor an error event, so the reader
    // sees the stream simply end.
    if (variant == QLatin1String("stand-in:cut")) {
        response.stream = answerPieces(answer.left(answer.size() / 2), {}, kWordPauseMs, false);
    } else if (variant == QLatin1String("stand-in:error-event")) {
        response.stream = answerPieces(answer.left(60), {}, kWordPauseMs, false);
        response.stream.append(
            {event({{QStringLiteral("error"), QStringLiteral("The model stopped answering.")}}),
             kWordPauseMs});
    } else if (variant == QLatin1String("stand-in:broken")) {
        response.stream = answerPieces(answer.left(60), {}, kWordPauseMs, false);
        response.stream.append({"data: {\"delta\": not json\n\n", kWordPauseMs});
    } else if (isFixed) {
        response.stream = fixedAnswerPieces(answer, done);
        completes = true;
    } else {
        response.stream = answerPieces(answer, done, isLong ? kLongWordPauseMs : kWordPauseMs);
        completes = true;
    }

    // Recording happens while the response is being prepared, not as its pieces go out, so the
    // stored answer is complete before the first word is sent.
    if (conversation) {
        const QString at = now();
        QJsonObject asked{
            {QStringLiteral("id"), userMessageId},
            {QStringLiteral("role"), QStringLiteral("user")},
            {QStringLiteral("content"), chat.message},
            {QStringLiteral("created_at"), at},
            {QStringLiteral("sender_id"), QString::fromLatin1(WorkspaceStore::kDemoUserId)}};
        if (!chat.attachments.isEmpty())
            asked.insert(QStringLiteral("attachments"), chat.attachments);
        // Creates the list at the first message. Question and answer share one timestamp, so their
        // order in the list, not created_at, tells which came first.
        QList<QJsonObject> &history = store.messages[chat.conversationId];
        history.append(asked);
        if (completes)
            history.append({{QStringLiteral("id"), answerId},
                            {QStringLiteral("role"), QStringLiteral("assistant")},
                            {QStringLiteral("content"), answer},
                            {QStringLiteral("created_at"), at}});
        conversation->insert(QStringLiteral("updated_at"), at);
    }
    return response;
}

DevResponse history(AiStore &store, const DevRequest &request)
{
    const QString id = request.params.value(QStringLiteral("conversation"));
    QJsonObject *conversation = store.conversation(id);
    const QString workspace = request.queryValue(QStringLiteral("business_id"));
    // Asking with another workspace's business_id gets the same 404 as an unknown id; leaving it
    // out skips that comparison.
    if (!conversation ||
        (!workspace.isEmpty() &&
         conversation->value(QStringLiteral("business_id")).toString() != workspace))
        return DevResponse::error(404, QStringLiteral("Not found."));
    bool limitOk = false;
    int limit = request.queryValue(QStringLiteral("limit")).toInt(&limitOk);
    // Missing, non-numeric, zero and negative limits all become 50.
    if (!limitOk || limit <= 0)
        limit = 50;
    const QList<QJsonObject> all = store.messages.value(id);
    qsizetype end = all.size();
    const QString before = request.queryValue(QStringLiteral("before_id"));
    if (!before.isEmpty()) {
        // The end is exclusive, so the named message is left out of the page. An id that is not
        // found leaves it at 0, giving an empty page with has_more_before false.
        end = 0;
        for (qsizetype i = 0; i < all.size(); ++i) {
            if (all.at(i).value(QStringLiteral("id")).toString() == before) {
                end = i;
                break;
            }
        }
    }
    // Pages run backwards from the newest. With 120 messages counted from 0 and limit 50, the
    // first page is 70 to 119; before_id of number 70 gives 20 to 69, and of number 20 gives 0 to
    // 19, where start is clamped to 0 and has_more_before turns false.
    const qsizetype start = std::max<qsizetype>(0, end - limit);
    QJsonArray page;
    for (qsizetype i = start; i < end; ++i)
        page.append(all.at(i));
    QJsonObject body{{QStringLiteral("conversation"), *conversation},
                     {QStringLiteral("messages"), page},
                     {QStringLiteral("has_more_before"), start > 0}};
    if (!page.isEmpty()) {
        body.insert(QStringLiteral("oldest_message_id"),
                    page.first().toObject().value(QStringLiteral("id")));
        body.insert(QStringLiteral("newest_message_id"),
                    page.last().toObject().value(QStringLiteral("id")));
    }
    return DevResponse::json(body);
}

DevResponse react(AiStore &store, const DevRequest &request)
{
    const QString id = request.params.value(QStringLiteral("message"));
    const QString reaction = request.json().value(QStringLiteral("reaction")).toString();
    if (reaction != QLatin1String("like") && reaction != QLatin1String("dislike"))
        return DevResponse::error(400, QStringLiteral("reaction must be like or dislike."));
    // The route names no conversation, so the histories are searched one after another, by
    // reference so that the change lands in the stored message.
    for (QList<QJsonObject> &history : store.messages) {
        for (QJsonObject &message : history) {
            if (message.value(QStringLiteral("id")).toString() != id)
                continue;
            // The insert replaces an earlier reactions object: a dislike after a like leaves like
            // false and dislike true, so exactly one is set.
            message.insert(QStringLiteral("reactions"),
                           QJsonObject{{QStringLiteral("user"),
                                        QJsonObject{{QStringLiteral("like"),
                                                     reaction == QLatin1String("like")},
                                                    {QStringLiteral("dislike"),
                                                     reaction == QLatin1String("dislike")}}}});
            return DevResponse::json(ok());
        }
    }
    return DevResponse::error(404, QStringLiteral("Not found."));
}

} // namespace

void addAiRoutes(DevServer &server, Store store)
{
    // Each route keeps its own copy of the shared pointer, so the store lives at least as long as
    // the registered routes. The server reference is used only during this call.
    const auto add = [&server, store](const char *method, const QString &pattern, Handler handler) {
        server.route(QLatin1String(method), pattern, [store, handler](const DevRequest &request) {
            if (request.bearerToken().isEmpty())
                return DevResponse::json(
                    {{QStringLiteral("detail"),
                      QStringLiteral("Authentication credentials were not provided.")}},
                    401);
            return handler(*store, request);
        });
    };

    add("GET", QStringLiteral("conversations/"), [](AiStore &s, const DevRequest &request) {
        bool limitOk = false;
        int limit = request.queryValue(QStringLiteral("limit")).toInt(&limitOk);
        if (!limitOk || limit <= 0)
            limit = 50;
        const QList<QJsonObject> items =
            s.list(request.queryValue(QStringLiteral("business_id")),
                   request.queryValue(QStringLiteral("sub_project_id")),
                   request.queryValue(QStringLiteral("q")).trimmed());
        QJsonArray out;
        for (qsizetype i = 0; i < items.size() && i < limit; ++i)
            out.append(items.at(i));
        return DevResponse::json({{QStringLiteral("conversations"), out}});
    });
    add("GET", QStringLiteral("conversations/<conversation>/"), history);
    add("POST", QStringLiteral("conversations/new/"), [](AiStore &s, const DevRequest &request) {
        const QJsonObject body = request.json();
        const QString at = now();
        // A sub_project_id left out is stored as null. A missing business_id or title gets no key
        // at all, because QJsonObject drops an undefined value.
        QJsonObject record{
            {QStringLiteral("id"), s.newId()},
            {QStringLiteral("business_id"), body.value(QStringLiteral("business_id"))},
            {QStringLiteral("sub_project_id"), body.contains(QStringLiteral("sub_project_id"))
                                                   ? body.value(QStringLiteral("sub_project_id"))
                                                   : QJsonValue()},
            {QStringLiteral("title"), body.value(QStringLiteral("title"))},
            {QStringLiteral("model"),
             body.value(QStringLiteral("model")).toString(QStringLiteral("gpt-4o"))},
            {QStringLiteral("system_prompt"), QString()},
            {QStringLiteral("is_pinned"), false},
            {QStringLiteral("created_at"), at},
            {QStringLiteral("updated_at"), at},
            {QStringLiteral("created_by_id"), QString::fromLatin1(WorkspaceStore::kDemoUserId)}};
        s.conversations.append(record);
        return DevResponse::json({{QStringLiteral("conversation"), record}}, 201);
    });
    add("DELETE", QStringLiteral("conversations/<conversation>/"),
        [](AiStore &s, const DevRequest &request) {
            const QString id = request.params.value(QStringLiteral("conversation"));
            const qsizetype removed = s.conversations.removeIf([&id](const QJsonObject &c) {
                return c.value(QStringLiteral("id")).toString() == id;
            });
            if (removed == 0)
                return DevResponse::error(404, QStringLiteral("Not found."));
            // Since react searches all histories, leaving this list behind would keep a deleted
            // conversation's messages open to reactions.
            s.messages.remove(id);
            return DevResponse::json(ok());
        });
    add("POST", QStringLiteral("messages/<message>/reactions/"), react);
    add("GET", QStringLiteral("models/"), [](AiStore &s, const DevRequest &) {
        return DevResponse::json({{QStringLiteral("models"), s.models}});
    });
    add("POST", QStringLiteral("chat/"), chatAnswer);
}

} // namespace vesk::dev
