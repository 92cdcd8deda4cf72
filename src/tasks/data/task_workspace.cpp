#include "task_workspace.h"

#include <stdexcept>

namespace vesk {

const Provider<TaskWorkspace> taskWorkspaceProvider{
    QStringLiteral("taskWorkspaceProvider"),
    [](ProviderContainer &) -> std::shared_ptr<TaskWorkspace> {
        throw std::logic_error("taskWorkspaceProvider was read without the start's override");
    }};

std::optional<QString> currentWorkspaceId(ProviderContainer &container)
{
    const TaskWorkspace &workspace = container.read(taskWorkspaceProvider);
    if (!workspace.currentWorkspaceId)
        return std::nullopt;
    auto id = workspace.currentWorkspaceId();
    if (!id || id->trimmed().isEmpty())
        return std::nullopt;
    return id;
}

} // namespace vesk
