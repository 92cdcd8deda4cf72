#include "task_repository_provider.h"

#include <stdexcept>

namespace vesk {

const Provider<TaskRepository> taskRepositoryProvider{
    QStringLiteral("taskRepositoryProvider"),
    [](ProviderContainer &) -> std::shared_ptr<TaskRepository> {
        throw std::logic_error("taskRepositoryProvider was read without the start's override");
    }};

} // namespace vesk
