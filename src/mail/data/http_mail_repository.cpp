/*
 * Carries a workspace's mail traffic to the server and keeps the answers of GETs in a store per
 * user and workspace. All network traffic passes through request(), which looks up the stored
 * copy, sends, turns an ApiError into a MailException, and then stores a GET's answer or, after
 * another method, empties the store's index. The store is one index resource plus one resource per
 * answer, and an answer counts only while the index names its key. writeGeneration_ counts
 * finished writes; code that waits compares it before and after, so that a result overtaken by a
 * write is not kept. Letters read from the store are parsed once and numbered, so that callers can
 * notice a change.
 */
#include "http_mail_repository.h"

#include "letter_html.h"
#include "mail_exception.h"
#include "mail_fields.h"

#include "core/network/api_client.h"
#include "core/network/api_error.h"
#include "core/network/api_path.h"
#include "core/network/error_mapping.h"
#include "core/records/json_fields.h"
#include "core/storage/local_cache_service.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QJsonArray>
#include <QStringList>

#include <vector>

namespace vesk {

namespace {

QString invalidResponse()
{
    return QStringLiteral("mail.invalid_response");
}

// One identifier as one path segment; a blank one names no letter, recipient or workspace,
// and such a request is never sent.
QString segment(const QString &identifier)
{
    // Blanks are only looked for in a trimmed copy; the identifier itself is encoded untrimmed.
    // The throw happens while the path is being built, so it reaches the caller as an ordinary
    // MailException.
    if (identifier.trimmed().isEmpty())
        throw MailException(QStringLiteral("mail.not_found"));
    return ApiPath::segment(identifier);
}

// Serves both the URL query and the form fields, so a value reads the same in either. Null,
// undefined, arrays and objects give an empty text.
QString queryValueText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.isDouble()) {
        // A whole number as its digits; a fraction or a number past 64 bits as it is, never
        // the garbage of a cast.
        const double number = value.toDouble();
        // QString::number keeps six significant digits of a double: without the integer step
        // 1234567 would go out as "1.23457e+06".
        const std::optional<qint64> whole = JsonFields::exactInteger(number);
        return whole ? QString::number(*whole) : QString::number(number);
    }
    return {};
}

QUrlQuery urlQuery(const MailQueryParameters &parameters)
{
    // Keys and values are encoded one by one, before the "=" and "&" are added; encoding the
    // joined text would hit the separators as well. The order of the parameters is kept.
    QStringList parts;
    for (const auto &[key, value] : parameters)
        parts.append(ApiPath::queryComponent(key) + QLatin1Char('=') +
                     ApiPath::queryComponent(queryValueText(value)));
    return QUrlQuery(parts.join(QLatin1Char('&')));
}

// The part of the path after "letters/": empty for a new letter, "42/reply/" for a reply to letter
// 42. A reply or forward without a parent turns into a blank identifier, which segment() refuses
// with "mail.not_found".
QString sendPath(const LetterSendRequest &request)
{
    switch (request.mode) {
    case LetterComposeModeModel::create:
        return {};
    case LetterComposeModeModel::reply:
        return segment(request.parentId.value_or(QString())) + QStringLiteral("/reply/");
    case LetterComposeModeModel::forward:
        return segment(request.parentId.value_or(QString())) + QStringLiteral("/forward/");
    }
    return {};
}

// The form of a send with files: the body's fields in their order (a list gives one field per
// element), then one "attachments" part per file.
QList<MultipartField> multipartOf(const LetterSendRequest &request)
{
    QList<MultipartField> fields;
    for (const auto &[key, value] : request.toJsonFields()) {
        if (value.isArray()) {
            // An empty list gives no field at all, not a field with an empty value.
            for (const QJsonValue &item : value.toArray())
                fields.append({key, queryValueText(item).toUtf8(), {}, {}});
        } else {
            fields.append({key, queryValueText(value).toUtf8(), {}, {}});
        }
    }
    for (const LetterDraftAttachment &file : request.attachments) {
        // The declared size is checked first, before the disk is touched. The real size of the
        // bytes or of the file is checked again below, since the declared one need not match it. A
        // file of exactly the limit passes.
        if (file.size > LetterSendRequest::kMaxAttachmentBytes)
            throw MailException(QStringLiteral("mail.file_too_large"));
        MultipartField part{QStringLiteral("attachments"), {}, file.name, {}};
        if (file.bytes) {
            if (file.bytes->size() > LetterSendRequest::kMaxAttachmentBytes)
                throw MailException(QStringLiteral("mail.file_too_large"));
            part.value = *file.bytes;
        } else {
            const QFileInfo info(file.path.value_or(QString()));
            if (!file.path || !info.isFile() || !info.isReadable())
                throw MailException(QStringLiteral("mail.file_unavailable"));
            if (info.size() > LetterSendRequest::kMaxAttachmentBytes)
                throw MailException(QStringLiteral("mail.file_too_large"));
            // Only the path is handed on; the content is not read here, so the file has to stay in
            // place until the request has been sent.
            part.filePath = *file.path;
        }
        fields.append(part);
    }
    return fields;
}

} // namespace

HttpMailRepository::HttpMailRepository(ApiClient &client, LocalCacheService &cache,
                                       const TranslationService &translations,
                                       std::function<std::optional<QString>()> userId)
    : client_(client), cache_(cache), translations_(translations), userId_(std::move(userId))
{
    // cacheListener_ is the context object of the connection: once it is destroyed the lambda is
    // no longer called, so the captured this is not used after the repository's end.
    QObject::connect(&cache_, &LocalCacheService::cleared, &cacheListener_,
                     [this] { forgetMemory(); });
}

// Drops what was derived from the cache's memory. changes_ is left alone, so a letter parsed again
// gets a higher revision than before and never repeats an old one.
void HttpMailRepository::forgetMemory()
{
    details_.clear();
    absent_.clear();
    absentGeneration_ = cache_.memoryGeneration();
    unreadWalk_.reset();
}

// Asks for the user anew on each call, which lets request() notice a change of user by comparing
// two results. User 7 in workspace 3 gives "letters_7_3"; without a user there is no store, and
// callers then neither read nor keep anything.
std::optional<QString> HttpMailRepository::storeName(const QString &workspaceId) const
{
    const std::optional<QString> user = userId_ ? userId_() : std::nullopt;
    if (!user || user->isEmpty())
        return std::nullopt;
    return QStringLiteral("letters_") + *user + QLatin1Char('_') + workspaceId;
}

QString HttpMailRepository::entryKey(const QString &path, const MailQueryParameters &query)
{
    return path + QLatin1Char(':') + mailQueryText(query);
}

QString HttpMailRepository::entryName(const QString &store, const QString &key)
{
    // Half of the SHA-256 digest, 32 hex digits, gives a name of fixed length however long the
    // query is. The full key is saved inside the entry and compared by answerOf(), so two keys
    // sharing a name would show up as a miss, not as the wrong answer.
    return store + QLatin1Char('_') +
           QString::fromLatin1(
               QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(32));
}

// Has to give exactly the key that request() builds for getLetter(), the same path with an empty
// query, or a fetched letter would not be found again. Unlike segment() it does not throw on a
// blank identifier, so callers sort those out first.
QString HttpMailRepository::detailKey(const QString &letterId)
{
    return entryKey(ApiPath::segment(letterId) + QLatin1Char('/'), {});
}

QStringList HttpMailRepository::storedKeys(const QString &workspaceId)
{
    const std::optional<QString> store = storeName(workspaceId);
    if (!store)
        return {};
    // An index emptied by a write has no "keys" object and gives an empty list.
    return cache_.loadResource(*store).value(QLatin1String("keys")).toObject().keys();
}

std::optional<QJsonObject> HttpMailRepository::answerOf(const QJsonObject &entry,
                                                        const QString &key)
{
    const QJsonValue answer = entry.value(QLatin1String("answer"));
    if (entry.value(QLatin1String("key")).toString() != key || !answer.isObject())
        return std::nullopt;
    return answer.toObject();
}

// Looks only at what the cache holds in memory, so nullopt can also mean that the answer is on
// disk but not loaded yet.
std::optional<QJsonObject> HttpMailRepository::storedAnswer(const std::optional<QString> &store,
                                                            const QString &key) const
{
    if (!store)
        return std::nullopt;
    const std::optional<QJsonObject> index = cache_.peekResource(*store);
    // The index decides: a write empties it but leaves the old entries behind, and those must not
    // be served.
    if (!index || !index->value(QLatin1String("keys")).toObject().contains(key))
        return std::nullopt;
    const std::optional<QJsonObject> entry = cache_.peekResource(entryName(*store, key));
    if (!entry)
        return std::nullopt;
    return answerOf(*entry, key);
}

// The same lookup with reads from disk. The arguments are taken by value because the coroutine may
// still be suspended when the caller's own variables are gone.
QCoro::Task<std::optional<QJsonObject>>
HttpMailRepository::storedAnswerAsync(std::optional<QString> store, QString key)
{
    if (!store)
        co_return std::nullopt;
    const Liveness::Guard alive = liveness_.guard();
    const QJsonObject index = co_await cache_.loadResourceAsync(*store);
    // While waiting, the repository may have been destroyed; the check comes before the next use
    // of a member.
    alive.ensure();
    if (!index.value(QLatin1String("keys")).toObject().contains(key))
        co_return std::nullopt;
    const QString name = entryName(*store, key);
    const QJsonObject entry = co_await cache_.loadResourceAsync(name);
    alive.ensure();
    co_return answerOf(entry, key);
}

void HttpMailRepository::storeAnswer(const QString &store, const QString &key,
                                     const QJsonObject &answer, const QJsonObject &index)
{
    const QString name = entryName(store, key);
    // The entry is saved before the index names it, so the index does not point to an answer that
    // was not handed to the cache yet.
    cache_.saveResource(
        name, QJsonObject{{QStringLiteral("key"), key}, {QStringLiteral("answer"), answer}});
    // The index changes only for a key it did not hold.
    QJsonObject keys = index.value(QLatin1String("keys")).toObject();
    if (keys.contains(key))
        return;
    keys.insert(key, true);
    cache_.saveResource(store, QJsonObject{{QStringLiteral("keys"), keys}});
}

std::optional<QJsonObject> HttpMailRepository::peekCache(const QString &workspaceId,
                                                         const QString &path,
                                                         const MailQueryParameters &query)
{
    return storedAnswer(storeName(workspaceId), entryKey(path, query));
}

QCoro::Task<std::optional<QJsonObject>>
HttpMailRepository::loadCache(QString workspaceId, QString path, MailQueryParameters query)
{
    const Liveness::Guard alive = liveness_.guard();
    // Index and entry are read one after the other, so a write can end between the two: the index
    // read before it would still name an answer that is now out of date.
    const int generation = writeGeneration_;
    const std::optional<QJsonObject> stored =
        co_await storedAnswerAsync(storeName(workspaceId), entryKey(path, query));
    alive.ensure();
    // A write that ended while the store was read emptied it.
    if (writeGeneration_ != generation)
        co_return std::nullopt;
    co_return stored;
}

bool HttpMailRepository::knownAbsent(const QString &name)
{
    // The notes hold for one generation of the cache's memory only; once that has been emptied,
    // each name has to be looked for again.
    if (absentGeneration_ != cache_.memoryGeneration()) {
        absent_.clear();
        absentGeneration_ = cache_.memoryGeneration();
    }
    return absent_.contains(name);
}

void HttpMailRepository::markAbsent(const QString &name, quint64 readGeneration)
{
    // A read cut short by the memory being emptied found nothing either: not a missing file.
    if (!knownAbsent(name) && readGeneration == cache_.memoryGeneration())
        absent_.insert(name);
}

// Brings stored letters into the cache's memory and parses nothing. True means that at least one
// arrived and a further call may bring more: letters already in memory or known to be absent are
// skipped, so repeated calls move on through the list. False means that nothing was brought in.
QCoro::Task<bool> HttpMailRepository::loadStoredLetterDetails(QString workspaceId,
                                                              QStringList letterIds)
{
    const std::optional<QString> store = storeName(workspaceId);
    if (!store || letterIds.isEmpty())
        co_return false;
    const Liveness::Guard alive = liveness_.guard();
    std::optional<QJsonObject> index = cache_.peekResource(*store);
    if (!index) {
        if (knownAbsent(*store))
            co_return false;
        // Taken before the read starts, so that markAbsent() can tell a missing file from a read
        // during which the memory was emptied. If it was 4 here and is 5 afterwards, nothing is
        // noted.
        const quint64 generation = cache_.memoryGeneration();
        co_await cache_.loadResourceAsync(*store);
        if (!alive)
            co_return false;
        // A save made meanwhile is in memory as well; a file that is missing or broken is not.
        index = cache_.peekResource(*store);
        if (!index) {
            // Noted so that the next call answers false without going to the disk again.
            markAbsent(*store, generation);
            co_return false;
        }
    }
    const QJsonObject keys = index->value(QLatin1String("keys")).toObject();
    // The reads of a batch are all started before the first is waited for: they run on the
    // file pool side by side, and a key another caller is reading already shares its read
    // (LocalCacheService). The first batch that brings anything ends the call, so that the
    // first rows show what was read without waiting for the rest.
    QSet<QString> asked;
    // Shared by all batches: each one goes on where the last stopped.
    qsizetype next = 0;
    while (next < letterIds.size()) {
        QStringList names;
        std::vector<QCoro::Task<QJsonObject>> reads;
        const quint64 generation = cache_.memoryGeneration();
        // The limit counts reads that were started, not identifiers looked at, so skipped letters
        // take no place in a batch.
        for (; next < letterIds.size() && int(reads.size()) < kMaxStoredDetailReads; ++next) {
            const QString &letterId = letterIds.at(next);
            if (letterId.trimmed().isEmpty())
                continue;
            const QString key = detailKey(letterId);
            if (!keys.contains(key))
                continue;
            const QString name = entryName(*store, key);
            // Leaves out a letter listed twice, a file known to be missing and an answer that is
            // already in memory.
            if (asked.contains(name) || knownAbsent(name) || cache_.peekResource(name))
                continue;
            asked.insert(name);
            names.append(name);
            reads.push_back(cache_.loadResourceAsync(name));
        }
        bool found = false;
        // names and reads run in parallel, one name per read. The loop goes through the whole
        // batch even after a hit, so that each missing file is noted.
        for (std::size_t i = 0; i < reads.size(); ++i) {
            co_await std::move(reads[i]);
            if (!alive)
                co_return false;
            const QString &name = names.at(qsizetype(i));
            if (cache_.peekResource(name))
                found = true;
            else
                markAbsent(name, generation);
        }
        if (found)
            co_return true;
    }
    co_return false;
}

// The one way to the server. forceRefresh only stops the stored copy from being returned first;
// the copy is still the fallback when no answer comes. Throws MailException on failure, with the
// HTTP status when the server did answer.
QCoro::Task<QJsonObject> HttpMailRepository::request(QString workspaceId, QString path,
                                                     QByteArray method, MailQueryParameters query,
                                                     MailRequestData data, bool forceRefresh,
                                                     std::shared_ptr<CancelToken> cancelToken,
                                                     MailSendProgress onProgress)
{
    const Liveness::Guard alive = liveness_.guard();
    // This state is recorded before the first wait and compared once the answer is there: the
    // generation reveals a write that ended meanwhile, the clearings and the store's name a
    // sign-out or a change of user.
    const int generation = writeGeneration_;
    const quint64 clearings = cache_.clearings();
    const std::optional<QString> name = storeName(workspaceId);
    const QString key = entryKey(path, query);
    const bool isGet = method == "GET";
    std::optional<QJsonObject> stored;
    if (isGet) {
        // Read even with forceRefresh, since the copy is also needed as the fallback and to see
        // whether the new answer differs.
        stored = co_await loadCache(workspaceId, path, query);
        alive.ensure();
    }
    if (isGet && !forceRefresh && preferCache_ && stored)
        co_return *stored;

    // The workspace is encoded here, but path must arrive already encoded: callers build it with
    // segment() or from fixed text.
    const QString fullPath =
        QStringLiteral("businesses/") + segment(workspaceId) + QStringLiteral("/letters/") + path;
    ApiRequest call;
    if (const auto *form = std::get_if<QList<MultipartField>>(&data)) {
        call.method = method;
        call.path = fullPath;
        call.multipart = *form;
        // Uploads may take long; the receive time-out still catches a stalled one.
        call.totalTimeout = std::chrono::milliseconds(0);
    } else if (const auto *json = std::get_if<QJsonObject>(&data)) {
        call = ApiRequest::withJson(method, fullPath, *json);
    } else {
        call = ApiRequest::withJson(method, fullPath, QJsonValue::Undefined);
    }
    // Set after the branches, because withJson() replaces the whole request and would drop
    // anything set earlier.
    call.query = urlQuery(query);
    call.cancelToken = cancelToken;
    call.onSendProgress = std::move(onProgress);
    call.apply(businessOptions(workspaceId));

    std::optional<ApiResponse> response;
    try {
        ApiResponse answer = co_await client_.send(std::move(call));
        response = std::move(answer);
    } catch (const ApiError &error) {
        alive.ensure();
        // Without any answer from the server the last stored copy is the best there is.
        if (isGet && !error.response() && error.type() != ApiErrorType::cancelled && stored)
            co_return *stored;
        QString message = mapErrorToMessage(error, translations_);
        if (message.isEmpty())
            message = QStringLiteral("mail.network_error");
        throw MailException(message,
                            error.response() ? std::optional<int>(error.status()) : std::nullopt);
    }

    alive.ensure();
    if (!response->data.isObject())
        throw MailException(invalidResponse());
    const QJsonObject object = response->data.toObject();
    if (!isGet) {
        // Counted before anything else can run, and also when no user store exists, so that reads
        // still under way see that they were overtaken.
        ++writeGeneration_;
        unreadWalk_.reset();
    }
    // After a sign-out or a change of user meanwhile (the cache given up, the store another
    // user's or none) the answer is not kept, nor the store emptied again: the user's files
    // are being removed or set aside. A clean-up meanwhile changes nothing of that.
    const auto storeGone = [&] {
        return cache_.clearings() != clearings || storeName(workspaceId) != name;
    };
    if (!name || storeGone())
        co_return object;
    if (isGet) {
        // A write that ended meanwhile may have made this answer stale.
        if (writeGeneration_ != generation || stored == object)
            co_return object;
        const QJsonObject index = co_await cache_.loadResourceAsync(*name);
        alive.ensure();
        // Waiting for the index gave a write or a sign-out another chance, so both are checked
        // again directly before saving.
        if (writeGeneration_ == generation && !storeGone())
            storeAnswer(*name, key, object, index);
    } else {
        // The index is emptied at once, and the answers it named are never read again: a read
        // started after the write (its generation already the new one) must not find the old.
        cache_.saveResource(*name, QJsonObject());
    }
    co_return object;
}

QCoro::Task<LetterListResponse> HttpMailRepository::fetchFolderLetters(QString workspaceId,
                                                                       MailboxQuery query, int page)
{
    // Other folders are paged by the server, one request per page.
    if (query.folder != LetterFolderModel::unread) {
        const QJsonObject answer = co_await request(
            workspaceId, QString(), QByteArrayLiteral("GET"), query.toQueryParameters(page));
        co_return LetterListResponse::fromJson(answer);
    }

    // The server has no unread folder: the inbox is walked page by page and filtered here. The
    // first page walks it; the pages after it take the same walk while no write came between.
    const QString walkQuery = mailQueryText(query.toQueryParameters(1));
    // Taken before the walk, whose requests can be overtaken by a write.
    const int generation = writeGeneration_;
    QList<LetterSummary> unread;
    // walkQuery is built for page 1 whatever page is asked, so later pages match the walk that the
    // first one made, while another search or filter does not.
    if (page > 1 && unreadWalk_ && unreadWalk_->workspaceId == workspaceId &&
        unreadWalk_->query == walkQuery && unreadWalk_->writeGeneration == generation) {
        unread = unreadWalk_->unread;
    } else {
        // The walk has an upper bound: unread letters on inbox pages beyond kMaxUnreadPages are
        // neither listed nor counted in the total.
        for (int inboxPage = 1; inboxPage <= kMaxUnreadPages; ++inboxPage) {
            const QJsonObject answer =
                co_await request(workspaceId, QString(), QByteArrayLiteral("GET"),
                                 query.toQueryParameters(inboxPage));
            const LetterListResponse inbox = LetterListResponse::fromJson(answer);
            for (const LetterSummary &letter : inbox.letters)
                if (!letter.isRead)
                    unread.append(letter);
            // An empty page ends the walk even if the server says there is more.
            if (!inbox.hasMore || inbox.letters.isEmpty())
                break;
        }
        // After a write during the walk, the pages may not fit together; the list is still
        // returned, but not kept for later pages.
        if (writeGeneration_ == generation)
            unreadWalk_ = UnreadWalk{workspaceId, walkQuery, generation, unread};
    }
    LetterListResponse result;
    // With 45 unread letters and a page size of, say, 20, page 3 skips 40 and holds the last 5;
    // hasMore is then 60 < 45, false. A page past the end is empty. The casts keep the product
    // from overflowing an int.
    result.letters =
        unread.mid(qsizetype(page - 1) * MailboxQuery::kPageSize, MailboxQuery::kPageSize);
    result.page = page;
    result.total = unread.size();
    result.hasMore = qint64(page) * MailboxQuery::kPageSize < result.total;
    co_return result;
}

QCoro::Task<MailCounts> HttpMailRepository::fetchCounts(QString workspaceId)
{
    const QJsonObject answer = co_await request(workspaceId, QStringLiteral("counts/"));
    MailCounts counts = MailCounts::fromJson(answer);
    // The outbox and archive totals come from the first page of each folder and replace whatever
    // the counts answer gave. The requests run one after another, and a failure of one fails the
    // whole call.
    const LetterListResponse outbox = co_await fetchFolderLetters(
        workspaceId, MailboxQuery{LetterFolderModel::outbox, {}, {}}, 1);
    const LetterListResponse archived = co_await fetchFolderLetters(
        workspaceId, MailboxQuery{LetterFolderModel::archived, {}, {}}, 1);
    counts.outbox = outbox.total;
    counts.archived = archived.total;
    co_return counts;
}

QCoro::Task<LetterDetail> HttpMailRepository::getLetter(QString workspaceId, QString letterId)
{
    const QString path = segment(letterId) + QLatin1Char('/');
    const QJsonObject answer =
        co_await request(workspaceId, path, QByteArrayLiteral("GET"), {}, {}, true);
    const QJsonValue letter = answer.value(QLatin1String("letter"));
    // A missing member reads as undefined, not as null, hence both tests. By this point request()
    // may have stored the answer already, which is why parsedDetail() tests the id as well.
    if (!letter.isObject() || letter.toObject().value(QLatin1String("id")).isNull() ||
        letter.toObject().value(QLatin1String("id")).isUndefined())
        throw MailException(invalidResponse());
    co_return LetterDetail::fromJson(answer);
}

// Parses a stored letter once and reuses the result while the stored answer stays equal. The
// reference points into details_ or to the shared empty value and may not outlast the next change
// of details_; both callers copy from it at once.
const HttpMailRepository::ParsedDetail &HttpMailRepository::parsedDetail(const QString &workspaceId,
                                                                         const QString &letterId)
{
    static const ParsedDetail none;
    const std::optional<QString> store = storeName(workspaceId);
    if (letterId.trimmed().isEmpty() || !store)
        return none;
    const QString key = detailKey(letterId);
    const QString name = entryName(*store, key);
    const std::optional<QJsonObject> stored = storedAnswer(store, key);
    const auto known = details_.find(name);
    // Compares the whole answer, so a letter fetched again without a change keeps its revision.
    if (known != details_.end() && known->answer == stored)
        return *known;
    // An entry is made for a letter that is not in memory too, which keeps its revision steady:
    // for example 1 while absent, 2 once loaded, and still 2 when asked again.
    ParsedDetail parsed{++changes_, stored, std::nullopt};
    if (stored) {
        const QJsonValue id =
            stored->value(QLatin1String("letter")).toObject().value(QLatin1String("id"));
        if (!id.isNull() && !id.isUndefined())
            parsed.detail = LetterDetail::fromJson(*stored);
    }
    return *details_.insert(name, std::move(parsed));
}

std::optional<LetterDetail> HttpMailRepository::cachedLetterDetail(const QString &workspaceId,
                                                                   const QString &letterId)
{
    return parsedDetail(workspaceId, letterId).detail;
}

// For one letter, the same number as before means that the stored answer has not changed since.
quint64 HttpMailRepository::cachedLetterRevision(const QString &workspaceId,
                                                 const QString &letterId)
{
    return parsedDetail(workspaceId, letterId).revision;
}

QCoro::Task<QString> HttpMailRepository::send(QString workspaceId, LetterSendRequest sendRequest,
                                              std::shared_ptr<CancelToken> cancelToken,
                                              MailSendProgress onProgress)
{
    // The body is judged by its text, so markup that converts to no text counts as empty.
    // Validation comes before the path and the form are built, and a failure sends nothing.
    const bool hasBody = !letterHtmlToText(sendRequest.body).isEmpty();
    if (const std::optional<QString> failure = sendRequest.validate(hasBody))
        throw MailException(*failure);
    const QString path = sendPath(sendRequest);
    MailRequestData data;
    // Without files the request is plain JSON; a single attachment turns the whole of it into a
    // form.
    if (sendRequest.attachments.isEmpty())
        data = sendRequest.toJson();
    else
        data = multipartOf(sendRequest);
    const QJsonObject answer =
        co_await request(workspaceId, path, QByteArrayLiteral("POST"), {}, std::move(data), false,
                         cancelToken, std::move(onProgress));
    // The server names the new letter "reply" after a reply, and "letter" after a new letter or a
    // forward.
    const char *key = sendRequest.mode == LetterComposeModeModel::reply ? "reply" : "letter";
    const QJsonValue id = answer.value(QLatin1String(key)).toObject().value(QLatin1String("id"));
    if (id.isString())
        co_return id.toString();
    // An identifier that is a number must be a whole one that fits, else the answer is broken.
    if (const std::optional<qint64> whole =
            id.isDouble() ? JsonFields::exactInteger(id.toDouble()) : std::nullopt)
        co_return QString::number(*whole);
    // The server has accepted the request by now, so this error does not mean that nothing was
    // sent.
    throw MailException(invalidResponse());
}

QCoro::Task<> HttpMailRepository::recipientAction(QString workspaceId, QString recipientId,
                                                  QString action, QString note)
{
    const QString path =
        QStringLiteral("recipients/") + segment(recipientId) + QStringLiteral("/action/");
    MailRequestData body = QJsonObject{{QStringLiteral("action"), action},
                                       {QStringLiteral("note"), note},
                                       {QStringLiteral("label"), QString()}};
    // The answer's content is not used; a refusal arrives as a MailException, and success has
    // emptied the stored index, so lists are fetched afresh.
    co_await request(workspaceId, path, QByteArrayLiteral("POST"), {}, std::move(body));
}

QCoro::Task<> HttpMailRepository::setLabel(QString workspaceId, QString letterId, QString label)
{
    const QString path = segment(letterId) + QStringLiteral("/label/");
    MailRequestData body = QJsonObject{{QStringLiteral("label"), label}};
    co_await request(workspaceId, path, QByteArrayLiteral("POST"), {}, std::move(body));
}

QCoro::Task<QList<LetterPerson>> HttpMailRepository::fetchMembers(QString workspaceId, bool fresh)
{
    // The empty search text is part of the cache key, so each call for a workspace shares one
    // stored answer. fresh goes on as forceRefresh.
    const MailQueryParameters query{{QStringLiteral("q"), QString()}};
    const QJsonObject answer = co_await request(workspaceId, QStringLiteral("members/"),
                                                QByteArrayLiteral("GET"), query, {}, fresh);
    co_return MailFields::records<LetterPerson>(answer.value(QLatin1String("members")),
                                                &LetterPerson::fromJson);
}

QCoro::Task<QString> HttpMailRepository::aiAssist(QString workspaceId, QString instruction,
                                                  QString mode, QString subject,
                                                  QString currentText)
{
    MailRequestData body = QJsonObject{{QStringLiteral("subject"), subject},
                                       {QStringLiteral("current_text"), currentText},
                                       {QStringLiteral("mode"), mode},
                                       {QStringLiteral("instruction"), instruction}};
    // Being a POST, this counts as a write in request(): the stored index is emptied and the kept
    // unread walk dropped.
    const QJsonObject answer = co_await request(workspaceId, QStringLiteral("ai-assist/"),
                                                QByteArrayLiteral("POST"), {}, std::move(body));
    const QJsonValue html = answer.value(QLatin1String("html"));
    // Only the JSON value true passes; 1 or "true" is taken as a broken answer, as is a missing
    // "html".
    if (answer.value(QLatin1String("success")) != QJsonValue(true) || !html.isString())
        throw MailException(invalidResponse());
    co_return html.toString();
}

} // namespace vesk
