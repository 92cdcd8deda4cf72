#include "chat_cache_service.h"

#include "chat_fields.h"
#include "core/logging/app_logger.h"
#include "core/storage/local_cache_service.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace vesk {

namespace {

QString cacheName(const char *prefix, const QString &identifier)
{
    return QLatin1String(prefix) + LocalCacheService::encodeFileComponent(identifier.trimmed()) +
           QStringLiteral(".json");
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
    const auto document = cache_.readCacheDocument(fileName);
    if (!document || !document->isArray())
        return std::nullopt;
    const QJsonArray array = document->array();
    QList<Record> records;
    records.reserve(array.size());
    try {
        for (const QJsonValue &entry : array) {
            if (!entry.isObject())
                return std::nullopt;
            records.append(Record::fromJson(entry.toObject()));
        }
    } catch (const JsonTypeError &error) {
        logger_->debug(QStringLiteral("Chat cache: ") + fileName + QStringLiteral(" is damaged: ") +
                       QString::fromUtf8(error.what()));
        return std::nullopt;
    }
    if (records.isEmpty())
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
