#pragma once

#include "chat/data/chat_message_model.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vesk {

// The message rules the room's load, live and send paths share; pure, so each is tested alone.
namespace ChatRoomRules {

inline constexpr int kPageSize = 50;
inline constexpr int kMaxPieceCodePoints = 4096;

// Shown unless deleted for everyone, or blank with no attachment, no poll, a sender and a type
// other than system.
bool isVisibleMessage(const ChatMessageModel &message);
// The user's own messages up to the seq that are not delivered yet become delivered; when
// there are none, the list given (shared, not copied).
QList<ChatMessageModel> markSeenUpTo(const QList<ChatMessageModel> &messages, const QString &userId,
                                     qint64 seq);
// The largest seq; 0 for an empty list.
qint64 highestSeq(const QList<ChatMessageModel> &messages);
// Pieces of at most 4096 code points, in order; a surrogate pair is never cut.
QStringList splitForSending(const QString &text);
// The list without the message; replies to it keep their place, marked as quoting a deleted
// message (with its sender's name when known) and without their preview.
QList<ChatMessageModel> removeDeletedMessage(const QList<ChatMessageModel> &messages,
                                             const QString &messageId, const QString &nameFallback);
// Puts a server message into a list in seq order (a late message goes before newer ones).
void insertInSeqOrder(QList<ChatMessageModel> &messages, const ChatMessageModel &message);
// The messages still being sent stand after every other message, numbered on from the
// highest seq among those: they are the newest, though one sent before its room had loaded was
// numbered from an empty list.
QList<ChatMessageModel> sendingLast(const QList<ChatMessageModel> &messages);
// The list with each id kept once, at its first place.
QList<ChatMessageModel> withoutDuplicates(const QList<ChatMessageModel> &messages);
// The last piece of a path or name, split at "/" and "\".
QString lastPathSegment(const QString &path);

} // namespace ChatRoomRules

} // namespace vesk
