// AI messages, conversations, models and search hits, from the server and from the cache:
// refused with JsonTypeError or read, and what was read is read back from its cache form.
#include "ai/data/ai_records.h"
#include "fuzz_input.h"

namespace {

template <typename Record> void readAndReadBack(const QJsonObject &object)
{
    vesk::fuzz::readOrRefuse([&] { Record::fromJson(Record::fromJson(object).toJson()); });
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
    vesk::fuzz::readOrRefuse(
        [&] { vesk::AiModel::fromJson(vesk::AiModel::fromServerJson(*object).toJson()); });
    return 0;
}
