#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>
#include <stdexcept>

namespace vesk {

class SecureStorageService;

// A chat call made while no workspace is selected.
class ChatWorkspaceRequired : public std::logic_error
{
public:
    ChatWorkspaceRequired()
        : std::logic_error("A workspace must be selected before requesting chat data.")
    {}
};

// The workspace of a chat call: the given identifier, else the last active workspace; trimmed.
// A blank result throws ChatWorkspaceRequired, or is returned as it is when `allowEmpty`.
QCoro::Task<QString> chatWorkspaceId(SecureStorageService &storage,
                                     std::optional<QString> businessId, bool allowEmpty = false);

} // namespace vesk
