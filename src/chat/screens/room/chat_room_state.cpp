/*
 * Builds room states: a blank one for a given room, or a copy of an existing one with a set of
 * changes applied. A field left unset in the changes keeps its old value, so a caller names only
 * what it alters.
 */
#include "chat_room_state.h"

namespace vesk {

ChatRoomState ChatRoomState::forRoom(const QString &roomId)
{
    ChatRoomState state;
    state.roomId = roomId;
    return state;
}

ChatRoomState ChatRoomState::copyWith(const Changes &changes) const
{
    ChatRoomState next = *this;
    // Tests whether a value was given, not what it is: false, 0 or an empty list is still written
    // over the old value.
    const auto take = [](auto &field, const auto &value) {
        if (value)
            field = *value;
    };
    take(next.isLoading, changes.isLoading);
    take(next.isLoadingOlder, changes.isLoadingOlder);
    if (changes.room)
        next.room = changes.room;
    take(next.messages, changes.messages);
    if (changes.replyTo)
        next.replyTo = changes.replyTo;
    if (changes.forwardMessage)
        next.forwardMessage = changes.forwardMessage;
    take(next.pins, changes.pins);
    if (changes.serverDraft)
        next.serverDraft = changes.serverDraft;
    take(next.members, changes.members);
    take(next.typingUsers, changes.typingUsers);
    take(next.isUploading, changes.isUploading);
    take(next.uploadProgress, changes.uploadProgress);
    take(next.uploadSentBytes, changes.uploadSentBytes);
    take(next.uploadTotalBytes, changes.uploadTotalBytes);
    take(next.uploadProgressKnown, changes.uploadProgressKnown);
    take(next.uploadFileName, changes.uploadFileName);
    take(next.isSocketConnected, changes.isSocketConnected);
    take(next.hasMoreOlder, changes.hasMoreOlder);
    if (changes.error)
        next.error = changes.error;
    // An unset optional already means "keep", so emptying these fields needs flags. They run last:
    // an error given together with clearError ends as no error.
    if (changes.clearReplyTo)
        next.replyTo.reset();
    if (changes.clearForwardMessage)
        next.forwardMessage.reset();
    if (changes.clearServerDraft)
        next.serverDraft.reset();
    if (changes.clearError)
        next.error.reset();
    return next;
}

std::optional<qint64> ChatRoomState::lastSeq() const
{
    if (messages.isEmpty())
        return std::nullopt;
    // Relies on the ascending order of the list; nothing is searched.
    return messages.last().seq;
}

std::optional<qint64> ChatRoomState::firstSeq() const
{
    if (messages.isEmpty())
        return std::nullopt;
    return messages.first().seq;
}

} // namespace vesk
