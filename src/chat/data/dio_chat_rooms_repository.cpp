#include "dio_chat_rooms_repository.h"

#include "chat_answer.h"
#include "chat_api_paths.h"
#include "chat_cache_service.h"
#include "chat_network_failure.h"
#include "chat_workspace.h"
#include "core/logging/app_logger.h"
#include "core/network/api_client.h"
#include "core/network/api_error.h"
#include "core/network/connectivity_service.h"

namespace vesk {

namespace Paths = ChatApiPaths;
namespace A = ChatAnswer;

namespace {

// An HTTP failure that came back without a response, or with 404 or a 5xx status.
bool isEmptyHanded(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ApiError &error) {
        return !error.response() || error.status() >= 500 || error.status() == 404;
    } catch (...) {
        return false;
    }
}

bool isTransient(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        return isTransientNetworkError(error);
    } catch (...) {
        return false;
    }
}

} // namespace

DioChatRoomsRepository::DioChatRoomsRepository(ApiClient &client, SecureStorageService &storage,
                                               ChatCacheService &cache,
                                               ConnectivityService &connectivity,
                                               const TranslationService &translations,
                                               std::shared_ptr<AppLogger> logger)
    : client_(client), storage_(storage), cache_(cache), connectivity_(connectivity),
      translations_(translations), logger_(std::move(logger))
{}

void DioChatRoomsRepository::note(const QString &line) const
{
    logger_->debug(QStringLiteral("DioChatRoomsRepository: ") + line);
}

QCoro::Task<QList<ChatRoomModel>>
DioChatRoomsRepository::getRooms(std::optional<QString> businessId)
{
    const QString workspace = co_await chatWorkspaceId(storage_, businessId, true);
    if (workspace.isEmpty())
        co_return QList<ChatRoomModel>();
    std::exception_ptr failure;
    try {
        const ApiResponse response = co_await client_.get(Paths::rooms(workspace));
        QList<ChatRoomModel> rooms = A::listOf<ChatRoomModel>(response, "rooms");
        cache_.saveRooms(workspace, rooms);
        co_return rooms;
    } catch (...) {
        failure = std::current_exception();
    }
    note(QStringLiteral("getRooms error: ") + A::describe(failure));
    auto fallingBack = roomsAfterFailure(workspace, failure);
    co_return co_await std::move(fallingBack);
}

QCoro::Task<QList<ChatRoomModel>>
DioChatRoomsRepository::roomsAfterFailure(QString workspaceId, std::exception_ptr failure)
{
    const auto cached = co_await cache_.loadRoomsAsync(workspaceId);
    if (cached && !cached->isEmpty())
        co_return *cached;
    if (!connectivity_.isOffline() && !isTransient(failure)) {
        if (isEmptyHanded(failure))
            co_return QList<ChatRoomModel>();
        A::rethrowForCaller(failure, translations_);
    }
    connectivity_.markOffline(A::describe(failure));
    co_return cached.value_or(QList<ChatRoomModel>());
}

QCoro::Task<ChatRoomModel> DioChatRoomsRepository::createRoom(CreateChatRoomRequest request)
{
    const QString workspace = co_await chatWorkspaceId(storage_, request.businessId);
    try {
        const ApiResponse response =
            co_await client_.post(Paths::rooms(workspace), request.toJson());
        co_return ChatRoomModel::fromJson(A::wrapped(A::objectOf(response), "room"));
    } catch (...) {
        note(QStringLiteral("createRoom error: ") + A::describe(std::current_exception()));
        A::rethrowForCaller(std::current_exception(), translations_);
    }
}

QCoro::Task<bool> DioChatRoomsRepository::deleteRoom(QString roomId, bool forAll)
{
    const QString workspace = co_await chatWorkspaceId(storage_, {});
    try {
        const QJsonObject payload{{QStringLiteral("for_all"), forAll}};
        const ApiResponse response = co_await client_.del(Paths::room(workspace, roomId), payload);
        co_return A::flag(A::objectOf(response), "deleted", true);
    } catch (...) {
        note(QStringLiteral("deleteRoom error: ") + A::describe(std::current_exception()));
        A::rethrowForCaller(std::current_exception(), translations_);
    }
}

QCoro::Task<QList<ChatFolderModel>> DioChatRoomsRepository::getFolders()
{
    const QString workspace = co_await chatWorkspaceId(storage_, {}, true);
    if (workspace.isEmpty())
        co_return QList<ChatFolderModel>();
    std::exception_ptr failure;
    try {
        const ApiResponse response = co_await client_.get(Paths::folders(workspace));
        QList<ChatFolderModel> folders = A::listOf<ChatFolderModel>(response, "folders");
        cache_.saveFolders(workspace, folders);
        co_return folders;
    } catch (...) {
        failure = std::current_exception();
    }
    note(QStringLiteral("getFolders error: ") + A::describe(failure));
    auto fallingBack = foldersAfterFailure(workspace, failure);
    co_return co_await std::move(fallingBack);
}

QCoro::Task<QList<ChatFolderModel>>
DioChatRoomsRepository::foldersAfterFailure(QString workspaceId, std::exception_ptr failure)
{
    const auto cached = co_await cache_.loadFoldersAsync(workspaceId);
    if (cached && !cached->isEmpty())
        co_return *cached;
    if (connectivity_.isOffline() || isTransient(failure))
        connectivity_.markOffline(A::describe(failure));
    co_return QList<ChatFolderModel>();
}

} // namespace vesk
