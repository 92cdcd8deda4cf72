#pragma once

#include "core/providers/provider_container.h"
#include "tasks/data/dio_task_repository.h"
#include "tasks/data/task_cache_service.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace vesk {

class ApiClient;
class AppLogger;
class LocalCacheService;
class TranslationService;

// The tasks' services of the session, shared by every window of the process like the HTTP
// client they go through: the task caches (one set of in-memory copies) and the repository.
struct TaskSessionServices
{
    TaskSessionServices(ApiClient &client, LocalCacheService &cache,
                        const TranslationService &translations, std::shared_ptr<AppLogger> logger);

    const TranslationService &translations;
    // Where the tasks module's badge is stored.
    LocalCacheService &localCache;
    TaskCacheService cache;
    DioTaskRepository repository;
};

// What one window gives the tasks: the session's repository, the current workspace of the
// window's shell, and the board's and the task list's services over the shell (its state,
// guards and project selection). The session services are asked for only when the tasks are first
// used.
class TaskWiring
{
public:
    static std::vector<ProviderOverride> overrides(std::function<TaskSessionServices &()> session);

    // Where "/board" goes: the selected project's board (else the first active project's, else
    // the first project's), after selecting that project and the board module; "/projects"
    // with the warning "shell.no_projects_found" when the workspace has none.
    static QString boardTarget(ProviderContainer &container);
};

} // namespace vesk
