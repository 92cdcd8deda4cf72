#include "chat_cache_service.h"

#include "chat_fields.h"
#include "core/logging/app_logger.h"
#include "core/storage/json_file.h"
#include "core/storage/local_cache_service.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>

#include <atomic>
#include <thread>
#include <vector>

namespace vesk {

namespace {

QString cacheName(const char *prefix, const QString &identifier)
{
    return QLatin1String(prefix) + LocalCacheService::encodeFileComponent(identifier.trimmed()) +
           QStringLiteral(".json");
}

// Lists this large are read on several threads.
constexpr qsizetype kParallelReadBytes = 512 * 1024;

// Splits the text of a JSON array into about `parts` runs of whole elements, each a JSON
// array text of its own. None when the text is not a plain array that ends properly; the
// caller then parses it whole and lets the JSON parser judge it.
std::optional<QList<QByteArray>> splitArray(const QByteArray &bytes, int parts)
{
    const char *data = bytes.constData();
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size && (data[i] == ' ' || data[i] == '\n' || data[i] == '\r' || data[i] == '\t'))
        ++i;
    if (i >= size || data[i] != '[')
        return std::nullopt;
    const qsizetype target = size / parts + 1;
    QList<QByteArray> chunks;
    qsizetype start = ++i;
    int depth = 1;
    bool inString = false;
    for (; i < size; ++i) {
        const char c = data[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            if (--depth == 0)
                break;
        } else if (c == ',' && depth == 1 && i - start >= target) {
            chunks.append('[' + QByteArray(data + start, i - start) + ']');
            start = i + 1;
        }
    }
    if (depth != 0 || i >= size)
        return std::nullopt;
    for (qsizetype rest = i + 1; rest < size; ++rest) {
        const char c = data[rest];
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t')
            return std::nullopt;
    }
    chunks.append('[' + QByteArray(data + start, i - start) + ']');
    return chunks;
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
// its text is cut into runs of whole elements that are parsed and read side by side.
template <typename Record> std::optional<QList<Record>> readRecords(const QByteArray &bytes)
{
    const int threads = qBound(1, QThread::idealThreadCount(), 8);
    std::optional<QList<QByteArray>> chunks;
    if (bytes.size() >= kParallelReadBytes && threads > 1)
        chunks = splitArray(bytes, threads);
    if (!chunks || chunks->size() < 2)
        return recordsOf<Record>(bytes);
    std::vector<std::optional<QList<Record>>> results(chunks->size());
    std::vector<std::thread> workers;
    workers.reserve(chunks->size() - 1);
    for (qsizetype k = 1; k < chunks->size(); ++k)
        workers.emplace_back(
            [&results, &chunks, k] { results[k] = recordsOf<Record>(chunks->at(k)); });
    results[0] = recordsOf<Record>(chunks->first());
    for (std::thread &worker : workers)
        worker.join();
    QList<Record> records;
    for (auto &part : results) {
        if (!part)
            return std::nullopt;
        records.append(std::move(*part));
    }
    return records;
}

} // namespace

ChatCacheService::ChatCacheService(LocalCacheService &cache, std::shared_ptr<AppLogger> logger,
                                   QObject *parent)
    : QObject(parent), cache_(cache), logger_(std::move(logger))
{
    connect(&cache_, &LocalCacheService::cleared, this, &ChatCacheService::clear);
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

template <typename Record>
std::optional<QList<Record>> ChatCacheService::readList(const QString &fileName) const
{
    const auto path = cache_.cacheFile(fileName);
    if (!path)
        return std::nullopt;
    const auto bytes = JsonFile::readBytes(*path);
    if (!bytes || bytes->trimmed().isEmpty())
        return std::nullopt;
    auto records = readRecords<Record>(*bytes);
    if (!records) {
        logger_->debug(QStringLiteral("Chat cache: ") + fileName +
                       QStringLiteral(" is damaged and was not used"));
        return std::nullopt;
    }
    if (records->isEmpty())
        return std::nullopt;
    return records;
}

template <typename Record>
void ChatCacheService::writeList(const QString &fileName, const QList<Record> &records)
{
    cache_.writeCacheDocument(fileName, QJsonDocument(ChatFields::toArray(records)));
}

std::optional<QList<ChatMessageModel>> ChatCacheService::loadMessages(const QString &roomId)
{
    const QString id = roomId.trimmed();
    if (id.isEmpty())
        return std::nullopt;
    const auto held = messages_.constFind(id);
    if (held != messages_.constEnd() && !held->isEmpty())
        return *held;
    auto messages = readList<ChatMessageModel>(chatMessagesCacheName(id));
    if (!messages)
        return std::nullopt;
    for (ChatMessageModel &message : *messages) {
        if (message.isTemporary() && message.status == ChatMessageStatusModel::sending)
            message.status = ChatMessageStatusModel::failed;
    }
    messages_.insert(id, *messages);
    return messages;
}

void ChatCacheService::saveMessages(const QString &roomId, const QList<ChatMessageModel> &messages)
{
    const QString id = roomId.trimmed();
    if (id.isEmpty())
        return;
    messages_.insert(id, messages);
    writeList(chatMessagesCacheName(id), messages);
}

std::optional<ChatRoomModel> ChatCacheService::loadRoom(const QString &roomId)
{
    const QString id = roomId.trimmed();
    if (id.isEmpty())
        return std::nullopt;
    const auto held = room_.constFind(id);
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
        return std::nullopt;
    }
}

void ChatCacheService::saveRoom(const ChatRoomModel &room)
{
    const QString id = room.id.trimmed();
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
    if (rooms)
        rooms_.insert(id, *rooms);
    return rooms;
}

QCoro::Task<std::optional<QList<ChatRoomModel>>>
ChatCacheService::loadRoomsAsync(QString businessId)
{
    co_return loadRooms(businessId);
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
    co_return loadFolders(businessId);
}

void ChatCacheService::saveFolders(const QString &businessId, const QList<ChatFolderModel> &folders)
{
    const QString id = businessId.trimmed();
    folders_.insert(id, folders);
    writeList(chatFoldersCacheName(id), folders);
}

void ChatCacheService::clear()
{
    rooms_.clear();
    folders_.clear();
    messages_.clear();
    room_.clear();
}

} // namespace vesk
