// Chat messages and rooms as the server sends them: a reader either refuses the record with
// JsonTypeError or reads it, and what it read is read back the same from its cache form.
#include "chat/data/chat_message_model.h"
#include "chat/data/chat_room_model.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto object = vesk::fuzz::objectOf(data, size);
    if (!object)
        return 0;
    vesk::fuzz::readsBackEqual<vesk::ChatMessageModel>(*object);
    vesk::fuzz::readsBackEqual<vesk::ChatRoomModel>(*object);
    return 0;
}
