#pragma once

#include "core/providers/provider_container.h"

#include <QString>

#include <functional>
#include <optional>

namespace vesk {

// What the task view models follow of the window's shell, which sits above them: the id of
// the current workspace, read afresh for every request and again when its answer arrives.
// The window's start fills it from the shell state; tests give one of their own.
struct TaskWorkspace
{
    std::function<std::optional<QString>()> currentWorkspaceId{};
};

// Filled by each window's start; reading it without that override is a wiring error.
extern const Provider<TaskWorkspace> taskWorkspaceProvider;

// The current workspace's id through the container; none when there is no current
// workspace (a blank id included).
std::optional<QString> currentWorkspaceId(ProviderContainer &container);

} // namespace vesk
