#include "chat_workspace.h"

#include "core/storage/secure_storage_service.h"

namespace vesk {

QCoro::Task<QString> chatWorkspaceId(SecureStorageService &storage,
                                     std::optional<QString> businessId, bool allowEmpty)
{
    QString workspace;
    if (businessId) {
        workspace = businessId->trimmed();
    } else {
        const std::optional<QString> last = co_await storage.getLastActiveWorkspaceId();
        workspace = last.value_or(QString()).trimmed();
    }
    if (workspace.isEmpty() && !allowEmpty)
        throw ChatWorkspaceRequired();
    co_return workspace;
}

} // namespace vesk
