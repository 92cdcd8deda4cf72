#pragma once

#include "core/providers/provider_container.h"
#include "task_repository.h"

namespace vesk {

// The task repository of a window's container: the start overrides it with a
// DioTaskRepository over the session's shared client, the task cache and the translations;
// reading it without that override is a wiring error.
extern const Provider<TaskRepository> taskRepositoryProvider;

} // namespace vesk
