#pragma once

#include "core/providers/provider_container.h"
#include "shell_repository.h"

namespace vesk {

// The shell repository of a window's container. The start overrides it with the repository
// over the client, the stores and the translations it created (the repository reaches
// nothing through a global); reading it without that override is a wiring error.
extern const Provider<ShellRepository> shellRepositoryProvider;

} // namespace vesk
