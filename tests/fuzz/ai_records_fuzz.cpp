// AI messages, conversations, models and search hits, from the server and from the cache:
// refused with JsonTypeError or read, and what was read is read back from its cache form.
#include "ai/data/ai_records.h"
#include "core/records/json_fields.h"
#include "fuzz_input.h"

namespace {

template <typename Record> void readAndReadBack(const QJsonObject &object)
{
    try {
        const Record record = Record::fromJson(object);
        (void)Record::fromJson(record.toJson());
    } catch (const vesk::JsonTypeError &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto object = vesk::fuzz::objectOf(data, size);
    if (!object)
        return 0;
    readAndReadBack<vesk::AiMessage>(*object);
    readAndReadBack<vesk::AiConversation>(*object);
    readAndReadBack<vesk::AiModel>(*object);
    readAndReadBack<vesk::AiConversationSearchHit>(*object);
    try {
        const vesk::AiModel model = vesk::AiModel::fromServerJson(*object);
        (void)vesk::AiModel::fromJson(model.toJson());
    } catch (const vesk::JsonTypeError &) {
    }
    return 0;
}
