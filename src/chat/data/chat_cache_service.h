#pragma once

#include "chat_folder_model.h"
#include "chat_message_model.h"
#include "chat_room_model.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace vesk {

class AppLogger;
class LocalCacheService;

// The chat's part of the local cache: the last known room lists, folders, rooms and newest
// messages, in memory and in the cache folder's JSON files, so that the chat opens at once
// and offline. Reads are served from memory once loaded; a room's first read can be made off
// the GUI thread (loadMessagesAsync); each key is read from disk at most once while its list
// is not empty. Writes are queued behind the event loop (the latest list of a key wins and is
// serialised on the writer's thread).
// Files go through LocalCacheService (whole-file atomic writes, expiry on first use,
// identifiers percent-encoded in file names); a write that fails is logged there and the
// in-memory copy stays. When the cache is cleared (its folder's clean-up deleted files),
// the copies here are dropped too.
class ChatCacheService : public QObject
{
    Q_OBJECT

public:
    ChatCacheService(LocalCacheService &cache, std::shared_ptr<AppLogger> logger,
                     QObject *parent = nullptr);

    // File names; each trims the identifier and percent-encodes it.
    static QString chatMessagesCacheName(const QString &roomId);
    static QString chatRoomCacheName(const QString &roomId);
    static QString chatRoomsCacheName(const QString &businessId);
    static QString chatFoldersCacheName(const QString &businessId);

    // None for a blank identifier, a missing, damaged or empty list. A temporary message
    // read back from disk in the sending state is failed: the send that it waited for ended
    // with the process that started it.
    std::optional<QList<ChatMessageModel>> loadMessages(const QString &roomId);
    // The same, with a first read of the file (a long room) made off the caller's thread.
    QCoro::Task<std::optional<QList<ChatMessageModel>>> loadMessagesAsync(QString roomId);
    void saveMessages(const QString &roomId, const QList<ChatMessageModel> &messages);

    std::optional<ChatRoomModel> loadRoom(const QString &roomId);
    void saveRoom(const ChatRoomModel &room);

    std::optional<QList<ChatRoomModel>> loadRooms(const QString &businessId);
    QCoro::Task<std::optional<QList<ChatRoomModel>>> loadRoomsAsync(QString businessId);
    void saveRooms(const QString &businessId, const QList<ChatRoomModel> &rooms);

    std::optional<QList<ChatFolderModel>> loadFolders(const QString &businessId);
    QCoro::Task<std::optional<QList<ChatFolderModel>>> loadFoldersAsync(QString businessId);
    void saveFolders(const QString &businessId, const QList<ChatFolderModel> &folders);

    // Forgets the in-memory copies (the files stay). A read made off the thread that was under
    // way still answers its caller but keeps nothing.
    void clear();

private:
    template <typename Record>
    static std::optional<QList<Record>> listOf(const QString &fileName,
                                               const std::optional<QByteArray> &bytes,
                                               const std::shared_ptr<AppLogger> &logger);
    template <typename Record> std::optional<QList<Record>> readList(const QString &fileName) const;
    template <typename Record>
    QCoro::Task<std::optional<QList<Record>>> readListAsync(QString fileName) const;
    std::optional<QList<ChatMessageModel>>
    keepMessages(const QString &id, std::optional<QList<ChatMessageModel>> messages);
    static std::optional<QList<ChatMessageModel>>
    withInterruptedSendsFailed(std::optional<QList<ChatMessageModel>> messages);
    template <typename Record>
    void writeList(const QString &fileName, const QList<Record> &records);

    LocalCacheService &cache_;
    std::shared_ptr<AppLogger> logger_;
    QHash<QString, QList<ChatRoomModel>> rooms_;
    QHash<QString, QList<ChatFolderModel>> folders_;
    QHash<QString, QList<ChatMessageModel>> messages_;
    QHash<QString, ChatRoomModel> room_;
    // Moves at each clear(), so that a read started before keeps nothing.
    quint64 memoryGeneration_ = 0;
};

} // namespace vesk
