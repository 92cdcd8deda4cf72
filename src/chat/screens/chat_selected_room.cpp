#include "chat_selected_room.h"

namespace vesk {

const Provider<ChatSelectedRoom> chatSelectedRoomProvider{
    QStringLiteral("chatSelectedRoomProvider"),
    [](ProviderContainer &) { return std::make_shared<ChatSelectedRoom>(); }};

} // namespace vesk
