#pragma once

#include "chat/data/chat_message_model.h"
#include "chat/data/chat_room_model.h"
#include "chat/screens/chat_shell_link.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace vesk {

// What the room view has open, as far as a row of the room list needs it.
struct ChatRowOpenRoom
{
    QString roomId{};
    // The newest loaded message and its one-line text.
    std::optional<ChatMessageModel> newest{};
    QString newestPreview{};
    // The open room's record.
    std::optional<ChatRoomModel> record{};
};

// The texts a row falls back on, translated.
struct ChatRowTexts
{
    QString yourMessage; // "chat.your_message"
    QString message;     // "chat.message"
};

enum class ChatRowTick
{
    none,
    sent,
    seen
};

// The name of a list entry: a project's room goes by the project's name when its title is
// empty or only names the project; every other by its display title.
QString chatEntryTitle(const ChatRoomModel &entry, const std::optional<ChatShellProject> &project,
                       const std::function<QString(const ChatRoomModel &)> &displayTitle,
                       const std::function<bool(const QString &, const QString &)> &namesProject);

class ChatRoomRowRules
{
public:
    ChatRoomRowRules(const ChatRoomModel &entry, const ChatRowOpenRoom &open, QString userId);

    // The open room's newest message when the entry is the open room.
    const std::optional<ChatMessageModel> &newest() const { return newest_; }
    bool isMine() const;
    bool isSeen() const;
    ChatRowTick tick() const;
    QString preview(const ChatRowTexts &texts) const;
    // "HH:mm" of the newest activity; empty for a person placeholder.
    QString time() const;

private:
    const ChatRoomModel &entry_;
    const ChatRowOpenRoom &open_;
    QString userId_;
    std::optional<ChatMessageModel> newest_;
};

// The entries of a room's context menu, in order.
enum class ChatRoomMenuAction
{
    roomInfo,
    leave,
    deleteChat
};

struct ChatRoomMenuEntry
{
    ChatRoomMenuAction action;
    QString labelKey;
    QString icon;
    bool isError = false;

    friend bool operator==(const ChatRoomMenuEntry &, const ChatRoomMenuEntry &) = default;
};

bool chatRoomIsGroupLike(const ChatRoomModel &room);
// The list offers leaving for groups and channels, deleting for every other room.
bool chatRoomOffersLeave(const ChatRoomModel &room);
// The menu's height for placement.
double chatRoomMenuHeight(const ChatRoomModel &room);
QList<ChatRoomMenuEntry> chatRoomMenuEntries(const ChatRoomModel &room, bool canDelete,
                                             bool canLeave);

// A right click asks for the menu twice (button down, then the secondary tap): one opening
// per 250 ms.
class ChatMenuOpenGuard
{
public:
    static constexpr qint64 kQuietMs = 250;
    // Whether a menu may open at `nowMs`; an accepted request starts the quiet time.
    bool tryOpen(qint64 nowMs);

private:
    std::optional<qint64> lastOpenedAt_;
};

// The confirmation before a room leaves the list.
struct ChatRoomRemovalTexts
{
    QString dialogId;
    QString titleKey;
    QString messageKey;
    QString confirmKey;
    QString successKey;
    // Deleting removes the room for everyone; leaving only for the user.
    bool forAll = false;

    friend bool operator==(const ChatRoomRemovalTexts &, const ChatRoomRemovalTexts &) = default;
};
ChatRoomRemovalTexts chatRoomRemovalTexts(const ChatRoomModel &room);
// "<title> «<name>»", or the title alone for a blank name.
QString chatRemovalDialogTitle(const QString &translatedTitle, const QString &name);

} // namespace vesk
