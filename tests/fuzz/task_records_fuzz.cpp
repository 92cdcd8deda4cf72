// Tasks, their comments and activity as the server sends them: refused with JsonTypeError or
// read, and a task read is read back the same from its cache form.
#include "core/records/json_fields.h"
#include "fuzz_input.h"
#include "tasks/data/task_activity.h"
#include "tasks/data/task_comment.h"
#include "tasks/data/task_item.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto object = vesk::fuzz::objectOf(data, size);
    if (!object)
        return 0;
    try {
        const vesk::TaskItem task = vesk::TaskItem::fromJson(*object);
        vesk::fuzz::require(vesk::TaskItem::fromJson(task.toJson()) == task);
    } catch (const vesk::JsonTypeError &) {
    }
    try {
        const vesk::TaskComment comment = vesk::TaskComment::fromJson(*object);
        (void)vesk::TaskComment::fromJson(comment.toJson());
    } catch (const vesk::JsonTypeError &) {
    }
    try {
        const vesk::TaskActivity activity = vesk::TaskActivity::fromJson(*object);
        (void)vesk::TaskActivity::fromJson(activity.toJson());
    } catch (const vesk::JsonTypeError &) {
    }
    return 0;
}
