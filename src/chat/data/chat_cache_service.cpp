#include "chat_cache_service.h"

#include "chat_cache_text_reader.h"
#include "chat_fields.h"
#include "core/logging/app_logger.h"
#include "core/storage/json_file.h"
#include "core/storage/local_cache_service.h"
#include "core/storage/off_thread.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <thread>
#include <type_traits>
#include <vector>

namespace vesk {

namespace {

// Encoding the identifier keeps it to one file name. Trimming matches the trimmed keys of the
// in-memory maps, so both point to the same entry.
QString cacheName(const char *prefix, const QString &identifier)
{
    return QLatin1String(prefix) + LocalCacheService::encodeFileComponent(identifier.trimmed()) +
           QStringLiteral(".json");
}

// Lists this large are read on several threads.
constexpr qsizetype kParallelReadBytes = 512 * 1024;
// With 4 threads the text is cut into up to 16 runs, so a delayed thread holds back a small share
// of the work.
constexpr int kRunsPerThread = 4;

// Reads the records of one JSON array text into `out`, which has room for exactly `count`;
// false when the text is not an array of that many objects that read.
template <typename Record> bool readInto(const QByteArray &text, Record *out, qsizetype count)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return false;
    const QJsonArray array = document.array();
    // Checked before anything is written: a larger array would run past this run's places into
    // those of the next run, which another thread may be filling.
    if (array.size() != count)
        return false;
    try {
        for (const QJsonValue &entry : array) {
            if (!entry.isObject())
                return false;
            *out++ = Record::fromJson(entry.toObject());
        }
    } catch (const JsonTypeError &) {
        // Records read before the failure stay in their places; the caller drops the whole result
        // or reads everything again.
        return false;
    }
    return true;
}

// The records of one JSON array text; none when it is not an array of objects that read.
template <typename Record> std::optional<QList<Record>> recordsOf(const QByteArray &text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    const QJsonArray array = document.array();
    QList<Record> records;
    records.reserve(array.size());
    try {
        for (const QJsonValue &entry : array) {
            // One bad entry rejects the whole list, so a damaged file does not show up as a
            // conversation with gaps.
            if (!entry.isObject())
                return std::nullopt;
            records.append(Record::fromJson(entry.toObject()));
        }
    } catch (const JsonTypeError &) {
        return std::nullopt;
    }
    return records;
}

// A long room (thousands of messages) is the one read a person waits for when a room opens;
// its text is cut into runs of whole elements that are parsed and read side by side, each
// straight into its place in the result. There are several runs for each thread, handed out
// as threads come free: on a busy machine a thread may wait for a processor, and the others
// then take over its share instead of waiting for it.
template <typename Record> std::optional<QList<Record>> readRecords(const QByteArray &bytes)
{
    // The thread count is kept between 1 and 8, also when the system cannot tell its number of
    // processors.
    const int threads = qBound(1, QThread::idealThreadCount(), 8);
    std::optional<std::vector<ChatCacheTextReader::ElementRun>> runs;
    if (bytes.size() >= kParallelReadBytes && threads > 1)
        runs = ChatCacheTextReader::elementRuns(bytes, threads * kRunsPerThread);
    // Small lists, single-threaded machines and texts that could not be cut into at least two runs
    // take the plain path.
    if (!runs || runs->size() < 2)
        return recordsOf<Record>(bytes);
    // Each run's first place in the result is the sum of the counts before it: counts of 3, 2 and
    // 4 give offsets 0, 3 and 5 and a total of 9.
    std::vector<qsizetype> offsets(runs->size());
    qsizetype total = 0;
    for (std::size_t k = 0; k < runs->size(); ++k) {
        offsets[k] = total;
        total += (*runs)[k].count;
    }
    // The list is created at full length, so it does not grow or move while threads write into it.
    QList<Record> records(total);
    // Fetched once, before the threads start, because a non-const access to the list may detach
    // it. The workers write through this pointer to ranges that do not overlap.
    Record *const places = records.data();
    // One char per run rather than vector<bool>, whose packed bits share bytes and could not be
    // written by several threads at once.
    std::vector<char> read(runs->size(), 0);
    std::atomic<std::size_t> next{0};
    const auto work = [&bytes, &runs, &offsets, &read, &next, places] {
        // The atomic counter hands each run to exactly one thread, and a thread stops when the
        // counter passes the last run.
        for (std::size_t k = next++; k < runs->size(); k = next++) {
            const ChatCacheTextReader::ElementRun &run = (*runs)[k];
            // Messages are first tried with the dedicated text reader. If it declines, the run
            // goes through the general parser below, which writes the same places again.
            if constexpr (std::is_same_v<Record, ChatMessageModel>) {
                const QByteArrayView text(bytes.constData() + run.begin, run.end - run.begin);
                if (ChatCacheTextReader::readMessages(text, places + offsets[k], run.count)) {
                    read[k] = 1;
                    continue;
                }
            }
            QByteArray text;
            // The two extra bytes are the brackets that turn a run of bare elements into a JSON
            // array of its own.
            text.reserve(run.end - run.begin + 2);
            text.append('[').append(bytes.constData() + run.begin, run.end - run.begin);
            text.append(']');
            read[k] = readInto(text, places + offsets[k], run.count);
        }
    };
    std::vector<std::thread> workers;
    // The calling thread does a share too, so one helper fewer is started: 8 threads and 3 runs
    // need 2 helpers.
    const int helpers = int(qMin<std::size_t>(threads, runs->size())) - 1;
    workers.reserve(helpers);
    for (int k = 0; k < helpers; ++k)
        workers.emplace_back(work);
    work();
    // The workers hold references to locals of this function, so all must be joined before it goes
    // on. Joining also makes their results visible here.
    for (std::thread &worker : workers)
        worker.join();
    // A run that did not read (damage, or a count the parser disagrees with, as in a blank
    // array) leaves the verdict to a read of the whole text.
    if (std::find(read.cbegin(), read.cend(), 0) != read.cend())
        return recordsOf<Record>(bytes);
    return records;
}

} // namespace

ChatCacheService::ChatCacheService(LocalCacheService &cache, std::shared_ptr<AppLogger> logger,
                                   QObject *parent)
    : QObject(parent), cache_(cache), logger_(std::move(logger))
{
    connect(&cache_, &LocalCacheService::cleared, this, &ChatCacheService::clear);
    connect(&cache_, &LocalCacheService::trimmed, this, &ChatCacheService::clear);
}

QString ChatCacheService::chatMessagesCacheName(const QString &roomId)
{
    return cacheName("chat_messages_", roomId);
}

QString ChatCacheService::chatRoomCacheName(const QString &roomId)
{
    return cacheName("chat_room_", roomId);
}

QString ChatCacheService::chatRoomsCacheName(const QString &businessId)
{
    return cacheName("chat_rooms_", businessId);
}

QString ChatCacheService::chatFoldersCacheName(const QString &businessId)
{
    return cacheName("chat_folders_", businessId);
}

// Works without the service object, taking the logger as an argument, so that it can also run on
// another thread after the service is gone.
template <typename Record>
std::optional<QList<Record>> ChatCacheService::listOf(const QString &fileName,
                                                      const std::optional<QByteArray> &bytes,
                                                      const std::shared_ptr<AppLogger> &logger)
{
    if (!bytes || bytes->trimmed().isEmpty())
        return std::nullopt;
    auto records = readRecords<Record>(*bytes);
    if (!records) {
        logger->debug(QStringLiteral("Chat cache: ") + fileName +
                      QStringLiteral(" is damaged and was not used"));
        return std::nullopt;
    }
    // An empty list counts as nothing cached, so callers receive either nothing or at least one
    // record.
    if (records->isEmpty())
        return std::nullopt;
    return records;
}

template <typename Record>
std::optional<QList<Record>> ChatCacheService::readList(const QString &fileName) const
{
    return listOf<Record>(fileName, cache_.readCacheBytes(fileName), logger_);
}

// The file name is taken by value because the coroutine can outlive the caller's string while it
// is suspended.
template <typename Record>
QCoro::Task<std::optional<QList<Record>>> ChatCacheService::readListAsync(QString fileName) const
{
    // A value still waiting to be written is the latest; it is serialised off the thread as
    // well, since a room's list can be as large as its file.
    const auto path = cache_.cacheFile(fileName);
    if (!path)
        co_return std::nullopt;
    std::optional<CacheWriter::Produce> pending = cache_.writer().pendingProduce(*path);
    // Named, not temporaries of the co_await: GCC destroys those twice in a coroutine.
    const QString filePath = *path;
    // Captures copies and no pointer to the service, so the read can finish even if the service is
    // destroyed meanwhile. A pending write is preferred to the file, which would still hold the
    // older list.
    auto read = [filePath, fileName, logger = logger_, pending = std::move(pending)] {
        return listOf<Record>(fileName,
                              pending ? std::optional((*pending)()) : JsonFile::readBytes(filePath),
                              logger);
    };
    auto reading = runOffThread(std::move(read));
    std::optional<QList<Record>> records = co_await std::move(reading);
    co_return records;
}

template <typename Record>
void ChatCacheService::writeList(const QString &fileName, const QList<Record> &records)
{
    // Serialised on the writer's thread, once for the latest list of the window.
    cache_.writeCacheBytes(fileName, [records] {
        return QJsonDocument(ChatFields::toArray(records)).toJson(QJsonDocument::Compact);
    });
}

std::optional<QList<ChatMessageModel>> ChatCacheService::loadMessages(const QString &roomId)
{
    const QString id = roomId.trimmed();
    if (id.isEmpty())
        return std::nullopt;
    const auto held = messages_.constFind(id);
    // An empty held list is not an answer: the load goes on to the stored bytes, and an empty list
    // there gives nothing as well.
    if (held != messages_.constEnd() && !held->isEmpty())
        return *held;
    return keepMessages(id, readList<ChatMessageModel>(chatMessagesCacheName(id)));
}

QCoro::Task<std::optional<QList<ChatMessageModel>>>
ChatCacheService::loadMessagesAsync(QString roomId)
{
    const QString id = roomId.trimmed();
    if (id.isEmpty())
        co_return std::nullopt;
    const auto held = messages_.constFind(id);
    if (held != messages_.constEnd() && !held->isEmpty())
        co_return *held;
    QPointer<ChatCacheService> self(this);
    const quint64 generation = memoryGeneration_;
    auto messages = co_await readListAsync<ChatMessageModel>(chatMessagesCacheName(id));
    if (!self)
        co_return std::nullopt;
    // Cleared while the file was read (a sign-out): the answer is the caller's alone, or it
    // would put the signed-out user's room back into memory.
    if (generation != memoryGeneration_)
        co_return withInterruptedSendsFailed(std::move(messages));
    // A save made while the file was read is newer than what the file held.
    const auto saved = messages_.constFind(id);
    if (saved != messages_.constEnd() && !saved->isEmpty())
        co_return *saved;
    co_return keepMessages(id, std::move(messages));
}

std::optional<QList<ChatMessageModel>>
ChatCacheService::withInterruptedSendsFailed(std::optional<QList<ChatMessageModel>> messages)
{
    if (!messages)
        return std::nullopt;
    for (ChatMessageModel &message : *messages) {
        if (message.isTemporary() && message.status == ChatMessageStatusModel::sending)
            message.status = ChatMessageStatusModel::failed;
    }
    return messages;
}

std::optional<QList<ChatMessageModel>>
ChatCacheService::keepMessages(const QString &id, std::optional<QList<ChatMessageModel>> messages)
{
    messages = withInterruptedSendsFailed(std::move(messages));
    if (messages)
        messages_.insert(id, *messages);
    return messages;
}

void ChatCacheService::saveMessages(const QString &roomId, const QList<ChatMessageModel> &messages)
{
    const QString id = roomId.trimmed();
    if (id.isEmpty())
        return;
    // Memory is updated before the write is queued, so a load right after the save already sees
    // the new list.
    messages_.insert(id, messages);
    writeList(chatMessagesCacheName(id), messages);
}

std::optional<ChatRoomModel> ChatCacheService::loadRoom(const QString &roomId)
{
    const QString id = roomId.trimmed();
    if (id.isEmpty())
        return std::nullopt;
    const auto held = room_.constFind(id);
    // Unlike the lists, a held room is returned without a test for emptiness, as it is a single
    // record.
    if (held != room_.constEnd())
        return *held;
    const auto document = cache_.readCacheDocument(chatRoomCacheName(id));
    if (!document || !document->isObject())
        return std::nullopt;
    try {
        const ChatRoomModel room = ChatRoomModel::fromJson(document->object());
        room_.insert(id, room);
        return room;
    } catch (const JsonTypeError &) {
        // A stored room with a wrong kind of value counts as not cached and is not kept in memory,
        // so the next load tries the file again.
        return std::nullopt;
    }
}

void ChatCacheService::saveRoom(const ChatRoomModel &room)
{
    const QString id = room.id.trimmed();
    // A room without an identifier has no key and no file name of its own, so it is not stored.
    if (id.isEmpty())
        return;
    room_.insert(id, room);
    cache_.writeCacheDocument(chatRoomCacheName(id), QJsonDocument(room.toJson()));
}

std::optional<QList<ChatRoomModel>> ChatCacheService::loadRooms(const QString &businessId)
{
    const QString id = businessId.trimmed();
    const auto held = rooms_.constFind(id);
    if (held != rooms_.constEnd() && !held->isEmpty())
        return *held;
    auto rooms = readList<ChatRoomModel>(chatRoomsCacheName(id));
    // A missing or damaged file leaves no entry behind, so a later load reads storage again.
    if (rooms)
        rooms_.insert(id, *rooms);
    return rooms;
}

QCoro::Task<std::optional<QList<ChatRoomModel>>>
ChatCacheService::loadRoomsAsync(QString businessId)
{
    const QString id = businessId.trimmed();
    const auto held = rooms_.constFind(id);
    if (held != rooms_.constEnd() && !held->isEmpty())
        co_return *held;
    QPointer<ChatCacheService> self(this);
    const quint64 generation = memoryGeneration_;
    auto rooms = co_await readListAsync<ChatRoomModel>(chatRoomsCacheName(id));
    if (!self)
        co_return std::nullopt;
    if (generation != memoryGeneration_)
        co_return rooms;
    if (const auto saved = rooms_.constFind(id); saved != rooms_.constEnd() && !saved->isEmpty())
        co_return *saved;
    if (rooms)
        rooms_.insert(id, *rooms);
    co_return rooms;
}

void ChatCacheService::saveRooms(const QString &businessId, const QList<ChatRoomModel> &rooms)
{
    const QString id = businessId.trimmed();
    rooms_.insert(id, rooms);
    writeList(chatRoomsCacheName(id), rooms);
}

std::optional<QList<ChatFolderModel>> ChatCacheService::loadFolders(const QString &businessId)
{
    const QString id = businessId.trimmed();
    const auto held = folders_.constFind(id);
    if (held != folders_.constEnd() && !held->isEmpty())
        return *held;
    auto folders = readList<ChatFolderModel>(chatFoldersCacheName(id));
    if (folders)
        folders_.insert(id, *folders);
    return folders;
}

QCoro::Task<std::optional<QList<ChatFolderModel>>>
ChatCacheService::loadFoldersAsync(QString businessId)
{
    const QString id = businessId.trimmed();
    const auto held = folders_.constFind(id);
    if (held != folders_.constEnd() && !held->isEmpty())
        co_return *held;
    QPointer<ChatCacheService> self(this);
    const quint64 generation = memoryGeneration_;
    auto folders = co_await readListAsync<ChatFolderModel>(chatFoldersCacheName(id));
    if (!self)
        co_return std::nullopt;
    if (generation != memoryGeneration_)
        co_return folders;
    if (const auto saved = folders_.constFind(id);
        saved != folders_.constEnd() && !saved->isEmpty())
        co_return *saved;
    if (folders)
        folders_.insert(id, *folders);
    co_return folders;
}

void ChatCacheService::saveFolders(const QString &businessId, const QList<ChatFolderModel> &folders)
{
    const QString id = businessId.trimmed();
    // Replaces the whole list for this business; folders missing from the new list are dropped,
    // not merged.
    folders_.insert(id, folders);
    writeList(chatFoldersCacheName(id), folders);
}

void ChatCacheService::clear()
{
    rooms_.clear();
    folders_.clear();
    messages_.clear();
    room_.clear();
    ++memoryGeneration_;
}

} // namespace vesk
