#pragma once

#include "chat/data/chat_room_model.h"
#include "chat_shell_link.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace vesk {

// A room left out of the inbox as a duplicate of its project's room.
struct ChatDroppedRoom
{
    ChatRoomModel room{};
    // The room names its project itself; false when only its title matched a project's name.
    bool projectSetExplicitly = false;
};

// The inbox keeps one room per project: the rules that tell which room belongs to which
// project and which of two rooms of a project stays.
class ChatProjectRooms
{
public:
    // translatedTitle: the translated "project chat" title for a project name.
    ChatProjectRooms(QList<ChatShellProject> projects,
                     std::function<QString(const QString &name)> translatedTitle);

    struct Match
    {
        QString projectId;
        bool explicitly = false;
    };
    // The room's project: its own project id, trimmed; else the first project whose name the
    // title names. None for a room of no project.
    std::optional<Match> projectOf(const ChatRoomModel &room) const;

    // The rooms in their order with every later room of a project folded into one: the
    // preferred room takes the place of the first; the other is left out, and reported in
    // `dropped` when it holds no messages.
    QList<ChatRoomModel> dedupe(const QList<ChatRoomModel> &rooms,
                                QList<ChatDroppedRoom> *dropped = nullptr) const;

    // Whether the title names the project: the name itself, the translated project title, or
    // the Persian project title (also when written with "گفت‌وگو").
    bool titleNamesProject(const QString &title, const QString &name) const;

    static bool hasMessages(const ChatRoomModel &room);
    // Whether `a` rather than `b` is the project's room: the one with messages, then the higher
    // sequence number, then the later last message, then the one created first.
    static bool isPreferredProjectRoom(const ChatRoomModel &a, const ChatRoomModel &b);
    // A dropped room is deleted on the server only when it names its project itself, holds no
    // messages and the user created it; any other is only hidden, since deleting is for
    // everyone and a title match can be wrong.
    static bool mayDeleteOnServer(const ChatDroppedRoom &dropped, const QString &userId);

private:
    QList<ChatShellProject> projects_;
    std::function<QString(const QString &)> translatedTitle_;
};

} // namespace vesk
