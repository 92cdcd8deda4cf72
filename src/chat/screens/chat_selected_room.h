#pragma once

#include "chat/data/chat_room_model.h"
#include "core/providers/provider_container.h"

#include <QObject>

#include <optional>

namespace vesk {

// The direct or convo room through which the sidebar's person focus was entered; the sidebar
// sets and clears it, the new-chat entry reads it to offer that person first.
class ChatSelectedRoom : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    const std::optional<ChatRoomModel> &room() const { return room_; }
    void setRoom(const std::optional<ChatRoomModel> &room)
    {
        if (room == room_)
            return;
        room_ = room;
        emit roomChanged();
    }

Q_SIGNALS:
    void roomChanged();

private:
    std::optional<ChatRoomModel> room_;
};

extern const Provider<ChatSelectedRoom> chatSelectedRoomProvider;

} // namespace vesk
