// Tasks, their comments and activity as the server sends them: refused with JsonTypeError or
// read, and a task read is read back the same from its cache form.
#include "fuzz_input.h"
#include "tasks/data/task_activity.h"
#include "tasks/data/task_comment.h"
#include "tasks/data/task_item.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto object = vesk::fuzz::objectOf(data, size);
    if (!object)
        return 0;
    vesk::fuzz::readsBackEqual<vesk::TaskItem>(*object);
    vesk::fuzz::readOrRefuse(
        [&] { vesk::TaskComment::fromJson(vesk::TaskComment::fromJson(*object).toJson()); });
    vesk::fuzz::readOrRefuse(
        [&] { vesk::TaskActivity::fromJson(vesk::TaskActivity::fromJson(*object).toJson()); });
    return 0;
}
