#pragma once

#include "chat/data/chat_message_model.h"

#include <QList>
#include <QString>

#include <optional>

namespace vesk {

// The rules of the message list that need no view: which messages are drawn and under which
// key, whose they are, how they group, where a row's parts stand at a width, where a floating
// avatar sits and where the view goes when pages arrive. Pure, so each is tested alone.
namespace ChatMessageListRules {

inline constexpr double kAvatarSlot = 32;
inline constexpr double kSlotGap = 8;
inline constexpr double kCentredColumn = 840;
inline constexpr double kNarrowWidth = 600;
// The distance from the bottom beyond which the user counts as reading older messages.
inline constexpr double kAwayFromBottom = 40;

// A message that is drawn: its place in the thread and its key.
struct VisibleMessage
{
    qsizetype source = 0;
    QString key;
};

// The messages drawn, in order: none deleted for everybody, no blank message of a person; an
// empty id becomes the key "empty_idx_" + its index, and a key already taken drops the later
// message.
QList<VisibleMessage> visibleMessages(const QList<ChatMessageModel> &messages);

// The user's own message: sent by the current user, or a message this client made and has not
// sent yet ("temp-" id) marked "local_outgoing". The mark on a server message counts for
// nothing: the server may not make someone else's message look like the user's.
bool isOwnMessage(const ChatMessageModel &message, const QString &currentUserId);
bool isSameDay(const ChatMessageModel &a, const ChatMessageModel &b);
// Adjacent messages a before b: one day, one side, and (for others') one sender by id, or by
// display name when either has no sender record.
bool isSameGroup(const ChatMessageModel &a, const ChatMessageModel &b,
                 const QString &currentUserId);
// "timestamp_missing" set to true: no time and no date separator.
bool isTimestampMissing(const ChatMessageModel &message);

// Where a row's parts stand at the list's width. Rows are laid out left to right whatever the
// interface's direction: others' messages on the left, the user's own on the right.
struct RowGeometry
{
    double width = 0;
    bool narrow = false;
    double side = 8;
    bool centred = false;
    double outerMargin = 0;
    // The bubble's largest width.
    double bubbleArea = 0;

    bool hasLeftSlot(bool own) const { return !narrow || !own; }
    bool hasRightSlot(bool own) const { return !narrow || own; }
    // Left edge of the bubble area of an own or another's row.
    double bubbleAreaX(bool own) const;
    // Left edges of the two avatar columns.
    double leftAvatarX() const { return outerMargin; }
    double rightAvatarX(bool own) const { return bubbleAreaX(own) + bubbleArea + kSlotGap; }
    friend bool operator==(const RowGeometry &, const RowGeometry &) = default;
};
RowGeometry rowGeometry(double width);

// Distance of a floating avatar's bottom edge from the list's bottom edge, or -100 (hidden).
// Rows are measured in the list's coordinates, downward; a row that could not be measured is
// absent. `bottomInset` is the composer's cover (B).
struct StickyAvatarInput
{
    std::optional<double> firstTop;     // top of the group's first row
    std::optional<double> firstBottom;  // bottom of the group's first row
    std::optional<double> anchorTop;    // top of the anchor's row
    std::optional<double> anchorBottom; // bottom of the anchor's row
    bool anchorIsFirst = false;
    bool anchorGroupedWithNext = false;
    double listHeight = 0;
    double bottomInset = 0;
};
inline constexpr double kHiddenAvatar = -100;
double stickyAvatarBottom(const StickyAvatarInput &input);

// What new messages of the same thread did: arrived at the end, came in at the top as an
// older page, or anything else.
enum class ThreadChange
{
    other,
    appended,
    prepended
};
ThreadChange classifyChange(const QList<ChatMessageModel> &before,
                            const QList<ChatMessageModel> &after);

// The offset that keeps `distanceFromBottom` after the content changed its extent.
double keepDistanceFromBottom(double distanceFromBottom, double maxExtent);

} // namespace ChatMessageListRules

} // namespace vesk
