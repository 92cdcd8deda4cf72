#pragma once

#include "chat/data/chat_room_model.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace vesk {

class TranslationService;
struct ChatRoomState;

// A text before translation: the key and its positional arguments, so that the rules can be
// checked without a language loaded.
struct ChatTextKey
{
    QString key;
    QStringList args{};

    QString translated(const TranslationService &translations) const;
    friend bool operator==(const ChatTextKey &, const ChatTextKey &) = default;
};

// How many characters of a member's name are shown inside the program's own words.
inline constexpr qsizetype kShownNameChars = 64;
// A member's name inside the program's own words ("… is typing", "Replying to …"): its
// beginning, isolated, so that neither its length nor its direction controls take over the
// line around it.
QString chatShownName(const QString &name);

// The name a room is shown under: a self room's own name, the peer's name of a one-to-one
// room, the title, then the generic names.
QString chatRoomDisplayTitle(const ChatRoomModel &room, const TranslationService &translations);

// The peer's picture of a one-to-one room when it has one, else the room's own picture, each
// completed by `resolve`.
QString chatRoomAvatarUrl(const ChatRoomModel &room,
                          const std::function<QString(const QString &)> &resolve);

// When a person was last seen, relative to `now` (local times): moments, minutes, today or
// yesterday at a clock time, else a date (Gregorian for "en", Solar Hijri day and month name
// for every other language, whose numbers are written in Persian digits).
ChatTextKey lastSeenText(const QDateTime &time, const QString &language, const QDateTime &now);
QString formatLastSeen(const QDateTime &time, const QString &language,
                       const TranslationService &translations,
                       const QDateTime &now = QDateTime::currentDateTime());

// Who is typing in the room: none when nobody; one-to-one rooms name nobody; groups name the
// first three, joined by an Arabic comma.
std::optional<ChatTextKey> chatTypingTextKey(const ChatRoomState &state, bool oneToOne);
std::optional<QString> chatTypingText(const ChatRoomState &state, bool oneToOne,
                                      const TranslationService &translations);

} // namespace vesk
