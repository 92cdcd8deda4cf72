/*
 * Turns the socket signals of the open room into changes of the view model's state. listen
 * connects one lambda per signal; it drops an event of a stale load, lets applyArrived empty the
 * gathered messages where order matters, and passes the event to its own method. Those methods
 * copy the part of the state they change, edit the copy and publish it. New, edited, deleted and
 * newly seen messages are also handed to the cache, while reactions and polls are only published.
 * listen only adds subscriptions, so those of a room being left last until cancelSubscriptions
 * drops them together with the gathered messages.
 */
#include "chat_room_live_events.h"

#include "chat/data/chat_cache_service.h"
#include "chat/screens/chat_inbox_view_model.h"
#include "chat/screens/chat_shell_link.h"
#include "chat_room_rules.h"
#include "chat_room_view_model.h"

#include <QSet>

#include <algorithm>
#include <utility>

namespace vesk {

ChatRoomLiveEvents::ChatRoomLiveEvents(ChatRoomViewModel &room) : room_(room)
{
    // Fires once per start, so an idle room has no timer running; applyNewMessage starts it again
    // when a message comes.
    frame_.setSingleShot(true);
    // Asks Qt for millisecond accuracy, since the whole interval is only 16 ms.
    frame_.setTimerType(Qt::PreciseTimer);
    frame_.setInterval(kFrame);
    // With the view model as context the connection ends when it is destroyed, and with frame_ as
    // sender it ends with this object too.
    QObject::connect(&frame_, &QTimer::timeout, &room_, [this] { applyArrived(); });
}

// The service's signals are connected with the view model as context, not this object, which is no
// QObject. They would outlive it and run lambdas holding a dangling this, so they are cut here.
ChatRoomLiveEvents::~ChatRoomLiveEvents()
{
    cancelSubscriptions();
}

void ChatRoomLiveEvents::listen(const std::shared_ptr<ChatRoomSocketService> &socket,
                                const QString &roomId, quint64 generation)
{
    // Without a service the room simply gets no live events.
    if (!socket)
        return;
    // The first connection of this service must not be taken for a reconnection because an earlier
    // one had connected.
    connectedBefore_ = false;
    // The shared pointer is not stored here, so the caller must keep the service alive; Qt drops
    // the connections when it is destroyed.
    ChatRoomSocketService *service = socket.get();
    // Each event is applied only while the room and the load it was opened for are current.
    const auto current = [this, roomId, generation] {
        return room_.isCurrentLoad(roomId, generation);
    };
    using S = ChatRoomSocketService;
    subscriptions_ << QObject::connect(service, &S::connectionChanged, &room_,
                                       [this, current](bool connected) {
                                           if (current()) {
                                               // The state already holds the gathered messages when
                                               // a reconnection starts its load.
                                               applyArrived();
                                               onConnection(connected);
                                           }
                                       });
    subscriptions_ << QObject::connect(service, &S::newMessage, &room_,
                                       [this, current](const ChatMessageModel &message) {
                                           // The one handler that does not call applyArrived: it
                                           // only adds to the gathered messages.
                                           if (current())
                                               applyNewMessage(message);
                                       });
    subscriptions_ << QObject::connect(service, &S::editedMessage, &room_,
                                       [this, current](const ChatMessageModel &message) {
                                           if (current()) {
                                               // The edit may concern a message still waiting in
                                               // arrived_. Looked for too early, its id would not
                                               // be found, and the frame would then show the text
                                               // from before the edit.
                                               applyArrived();
                                               applyEditedMessage(message);
                                           }
                                       });
    subscriptions_ << QObject::connect(service, &S::deletedMessage, &room_,
                                       [this, current](const ChatDeletedMessageEvent &event) {
                                           if (current()) {
                                               // A message sent and deleted within one frame has to
                                               // be in the list before it is removed, or the frame
                                               // would bring it back afterwards.
                                               applyArrived();
                                               removeMessageLocally(event.messageId);
                                           }
                                       });
    subscriptions_ << QObject::connect(service, &S::reactionUpdated, &room_,
                                       [this, current](const ChatReactionUpdateEvent &event) {
                                           if (current()) {
                                               applyArrived();
                                               applyReactions(event);
                                           }
                                       });
    subscriptions_ << QObject::connect(service, &S::typing, &room_,
                                       [this, current](const ChatTypingEvent &event) {
                                           if (current()) {
                                               // A message from a person clears their typing entry.
                                               // Applied after this notice instead of before it, an
                                               // older message would wipe the newer notice.
                                               applyArrived();
                                               applyTyping(event);
                                           }
                                       });
    subscriptions_ << QObject::connect(service, &S::pollUpdated, &room_,
                                       [this, current](const ChatPollModel &poll) {
                                           if (current()) {
                                               applyArrived();
                                               applyPollUpdate(poll);
                                           }
                                       });
    subscriptions_ << QObject::connect(service, &S::pinAdded, &room_,
                                       [this, current](const ChatPinnedMessageModel &pin) {
                                           if (current()) {
                                               applyArrived();
                                               addPin(pin);
                                           }
                                       });
    subscriptions_ << QObject::connect(service, &S::pinRemoved, &room_,
                                       [this, current](const QString &pinId) {
                                           if (current()) {
                                               applyArrived();
                                               removePin(pinId);
                                           }
                                       });
    subscriptions_ << QObject::connect(service, &S::memberChanged, &room_,
                                       [this, current](const ChatMemberModel &member) {
                                           if (current()) {
                                               applyArrived();
                                               putMember(member);
                                           }
                                       });
    subscriptions_ << QObject::connect(service, &S::memberRemoved, &room_,
                                       [this, current](const QString &memberId) {
                                           if (current()) {
                                               applyArrived();
                                               removeMember(memberId);
                                           }
                                       });
    subscriptions_ << QObject::connect(service, &S::readReceipt, &room_,
                                       [this, current](const ChatReadReceiptEvent &event) {
                                           // The user's own receipt (the echo of every read
                                           // mark in a busy room) changes nothing, so it
                                           // leaves the gathered messages to their frame.
                                           if (current() && event.userId != room_.currentUserId()) {
                                               applyArrived();
                                               applyReadReceipt(event);
                                           }
                                       });
    // Comes last, so that each handler is in place before the service can report its first
    // connection or event.
    service->connectSocket();
}

void ChatRoomLiveEvents::cancelSubscriptions()
{
    // Messages of a room being left are not applied to the next one.
    frame_.stop();
    // Stopping the timer alone would not do: applyArrived also runs ahead of other events, and
    // would then put these messages into the next room.
    arrived_.clear();
    // A handle whose connection is already gone disconnects nothing.
    for (const QMetaObject::Connection &subscription : std::as_const(subscriptions_))
        QObject::disconnect(subscription);
    subscriptions_.clear();
}

// Destroys the timer objects at once, which stopTyping may not do, and leaves the names in
// typingUsers as they are.
void ChatRoomLiveEvents::cancelTypingTimers()
{
    typingTimers_.clear();
}

// Traced for connect, drop, connect: the first true only sets connectedBefore_, the false only
// publishes, and the second true finds connectedBefore_ set and loads the messages again.
void ChatRoomLiveEvents::onConnection(bool connected)
{
    // Read before the publish overwrites it. A repeated true finds was set and returns, so it
    // causes no second load.
    const bool was = room_.state().isSocketConnected;
    room_.publish({.isSocketConnected = connected});
    if (!connected || was || room_.state().roomId.isEmpty())
        return;
    // The first connection follows the room's own load; a reconnection fetches what was
    // missed while the socket was down.
    if (connectedBefore_)
        room_.loadMessages(true);
    connectedBefore_ = true;
}

// Called by the timer when a typing notice has run out; removes both the timer and the name.
void ChatRoomLiveEvents::stopTyping(const QString &userId)
{
    if (auto timer = typingTimers_.find(userId); timer != typingTimers_.end()) {
        // This runs inside the timer's own callback, so the object cannot be deleted on the spot.
        // release takes it from the unique_ptr, and deleteLater frees it once control is back in
        // the event loop.
        timer->second.release()->deleteLater();
        typingTimers_.erase(timer);
    }
    // A message from the person may have taken the name away already; then nothing is published.
    if (room_.state().typingUsers.contains(userId)) {
        QMap<QString, QString> typing = room_.state().typingUsers;
        typing.remove(userId);
        room_.publish({.typingUsers = typing});
    }
}

void ChatRoomLiveEvents::applyNewMessage(const ChatMessageModel &message)
{
    // A burst of messages becomes one change of the room a frame: one model update, one
    // cache write queued, one read mark.
    arrived_.append(message);
    // A running frame is not started again, so a steady stream cannot keep pushing the update
    // back. Messages at 0, 10 and 15 ms are shown together at about 16 ms.
    if (!frame_.isActive())
        frame_.start();
}

void ChatRoomLiveEvents::applyArrived()
{
    // Another event may have called this before the frame was over. Left running, the timer would
    // fire for nothing or cut the next batch's frame short.
    frame_.stop();
    if (arrived_.isEmpty())
        return;
    // Empties arrived_ before anything is published, so whatever comes in response to the publish
    // starts a new batch and no message is applied twice.
    QList<ChatMessageModel> batch = std::exchange(arrived_, {});
    // Equal seqs keep their order of arrival. The sort also makes the last added message the
    // newest, on which the read mark and the inbox row below rely.
    std::stable_sort(
        batch.begin(), batch.end(),
        [](const ChatMessageModel &a, const ChatMessageModel &b) { return a.seq < b.seq; });
    const ChatRoomState &state = room_.state();
    QList<ChatMessageModel> messages = state.messages;
    QMap<QString, QString> typing = state.typingUsers;
    // The ids as a set, so that a batch does not walk the whole list once for each message.
    QSet<QString> known;
    for (const ChatMessageModel &shown : std::as_const(messages))
        known.insert(shown.id);
    QList<ChatMessageModel> added;
    for (const ChatMessageModel &message : std::as_const(batch)) {
        if (known.contains(message.id))
            continue;
        // Noted at once, so a message delivered twice within the same frame is added once.
        known.insert(message.id);
        added.append(message);
        ChatRoomRules::insertInSeqOrder(messages, message);
        if (message.sender && !message.sender->id.isEmpty()) {
            // A person whose message is here has stopped typing. The name goes in the same publish
            // as the message, so the two change together.
            typing.remove(message.sender->id);
            // The timer goes with the name; it would otherwise run on for an entry no longer
            // shown.
            if (auto timer = typingTimers_.find(message.sender->id); timer != typingTimers_.end()) {
                timer->second.release()->deleteLater();
                typingTimers_.erase(timer);
            }
        }
    }
    // A batch of repeats, such as the echo of a message whose send has already settled, leaves
    // state, cache and inbox alone.
    if (added.isEmpty())
        return;
    room_.publish({.messages = messages, .typingUsers = typing});
    const QString roomId = room_.state().roomId;
    room_.persistMessages(roomId);
    // Asked once, so the read mark and the unread count of this batch follow the same answer.
    const bool active = room_.isRoomActive();
    const ChatMessageModel &newest = added.last();
    if (active)
        room_.markRead(newest.seq);
    // Each unseen message counts once in the inbox row; a seen burst moves the row once.
    const QList<ChatMessageModel> shownInInbox = active ? QList<ChatMessageModel>{newest} : added;
    // For three new messages an active room makes one call, with the newest; otherwise there are
    // three, each with the last argument true.
    for (const ChatMessageModel &message : shownInInbox)
        room_.services().inbox.applyLastMessage(message.seq, room_.previewText(message), roomId,
                                                message.sender, message.createdAt, std::nullopt,
                                                !active);
}

// The change callback must not publish: the loop reads the state's own list through a reference.
bool ChatRoomLiveEvents::changeMessages(
    const std::function<std::optional<ChatMessageModel>(const ChatMessageModel &)> &change)
{
    // The list is copied only once a message changes: an event about a message not loaded,
    // or one that repeats what is shown, publishes nothing, so the thread keeps its rows.
    const QList<ChatMessageModel> &shown = room_.state().messages;
    QList<ChatMessageModel> messages;
    bool changed = false;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        std::optional<ChatMessageModel> next = change(shown.at(i));
        // A form equal to the shown one counts as no change, which is how a repeated event ends up
        // publishing nothing.
        if (!next || *next == shown.at(i))
            continue;
        if (!changed)
            messages = shown;
        changed = true;
        // Writing through the index detaches the copy, so the state's list stays untouched until
        // the publish. Entries are replaced and never added or removed, so i fits both lists.
        messages[i] = std::move(*next);
    }
    if (changed)
        room_.publish({.messages = messages});
    return changed;
}

void ChatRoomLiveEvents::applyEditedMessage(const ChatMessageModel &message)
{
    const bool changed = changeMessages([&message](const ChatMessageModel &shown) {
        // The server's copy replaces the shown message whole, not field by field.
        return shown.id == message.id ? std::optional(message) : std::nullopt;
    });
    if (changed)
        room_.persistMessages(room_.state().roomId);
}

// Publishes and saves even when the id is not in the list. The translated fallback is handed in
// because the rules have no translations of their own; it can end up as the quoted name in
// replies.
void ChatRoomLiveEvents::removeMessageLocally(const QString &messageId)
{
    room_.publish({.messages = ChatRoomRules::removeDeletedMessage(
                       room_.state().messages, messageId, room_.translate("common.user"))});
    room_.persistMessages(room_.state().roomId);
}

void ChatRoomLiveEvents::applyReactions(const ChatReactionUpdateEvent &event)
{
    changeMessages([&event](const ChatMessageModel &shown) -> std::optional<ChatMessageModel> {
        if (shown.id != event.messageId)
            return std::nullopt;
        // The event's reactions replace the old ones instead of being added to them, so the same
        // event twice gives the same message.
        return shown.copyWith({.reactions = event.reactions});
    });
}

// Tells whether a typing notice is the user's own. The id is tried first, then the display name
// and the handle, each against both fields of the notice, so one that carries a name or handle in
// place of an id is recognised too.
bool ChatRoomLiveEvents::isOwnNotice(const QString &userId, const QString &displayName) const
{
    const QString u = userId.trimmed();
    const QString d = displayName.trimmed();
    const QString ownId = room_.currentUserId().trimmed();
    // Empty own values are left out of each comparison; an unknown id would otherwise match a
    // notice with an empty field.
    if (!ownId.isEmpty() && ownId == u)
        return true;
    const std::optional<ChatUserModel> profile = room_.services().shell.currentUser();
    if (!profile)
        return false;
    const QString ownName = profile->displayNameText.trimmed();
    if (!ownName.isEmpty() && (ownName == d || ownName == u))
        return true;
    // Handles are compared without regard to case, unlike the id and the display name.
    const QString handle = profile->usernameHandle.trimmed();
    return !handle.isEmpty() && (handle.compare(u, Qt::CaseInsensitive) == 0 ||
                                 handle.compare(d, Qt::CaseInsensitive) == 0);
}

void ChatRoomLiveEvents::applyTyping(const ChatTypingEvent &event)
{
    const QString userId = event.userId;
    if (userId.isEmpty() || isOwnNotice(userId, event.displayName))
        return;
    // In a conversation of two only the other person can be typing.
    if (const std::optional<ChatRoomModel> &room = room_.state().room;
        room &&
        (room->type == ChatRoomTypeModel::direct || room->type == ChatRoomTypeModel::convo) &&
        room->peer && !room->peer->id.trimmed().isEmpty() &&
        room->peer->id.trimmed() != userId.trimmed())
        return;
    QMap<QString, QString> typing = room_.state().typingUsers;
    // Keyed by user id, so a repeated notice updates the name and adds no second entry.
    typing.insert(userId, event.displayName);
    room_.publish({.typingUsers = typing});
    // Assigning destroys the timer of an earlier notice, so the lifetime counts from the latest:
    // notices at 0 s and 3 s keep the name until 7 s. The lambda holds its own copy of the id,
    // since the event is gone by then.
    typingTimers_[userId] = room_.services().clock->startOneShot(
        ChatRoomViewModel::kTypingLifetime, [this, userId] { stopTyping(userId); });
}

// Finds the message by its poll's id, as the event names no message; each shown message that
// carries the poll gets the new form.
void ChatRoomLiveEvents::applyPollUpdate(const ChatPollModel &poll)
{
    changeMessages([&poll](const ChatMessageModel &shown) -> std::optional<ChatMessageModel> {
        if (!shown.poll || shown.poll->id != poll.id)
            return std::nullopt;
        return shown.copyWith({.poll = poll});
    });
}

void ChatRoomLiveEvents::addPin(const ChatPinnedMessageModel &pin)
{
    QList<ChatPinnedMessageModel> pins = room_.state().pins;
    // The pin that came last stands first.
    pins.prepend(pin);
    room_.publish({.pins = pins});
}

void ChatRoomLiveEvents::removePin(const QString &pinId)
{
    QList<ChatPinnedMessageModel> pins = room_.state().pins;
    // An unknown id removes nothing.
    pins.removeIf([&pinId](const ChatPinnedMessageModel &pin) { return pin.id == pinId; });
    room_.publish({.pins = pins});
}

void ChatRoomLiveEvents::putMember(const ChatMemberModel &member)
{
    QList<ChatMemberModel> members = room_.state().members;
    const auto found =
        std::find_if(members.begin(), members.end(),
                     [&member](const ChatMemberModel &m) { return m.id == member.id; });
    // A known member is replaced in place, so the order of the list holds; a new one goes to the
    // end.
    if (found != members.end())
        *found = member;
    else
        members.append(member);
    room_.publish({.members = members});
}

void ChatRoomLiveEvents::removeMember(const QString &memberId)
{
    QList<ChatMemberModel> members = room_.state().members;
    members.removeIf([&memberId](const ChatMemberModel &m) { return m.id == memberId; });
    room_.publish({.members = members});
}

void ChatRoomLiveEvents::applyReadReceipt(const ChatReadReceiptEvent &event)
{
    const QString ownId = room_.currentUserId();
    // The user's own reading says nothing about whether others have seen the messages. listen
    // filters this too, but the method can be called directly.
    if (event.userId == ownId)
        return;
    const ChatRoomState &state = room_.state();
    const QList<ChatMessageModel> messages =
        ChatRoomRules::markSeenUpTo(state.messages, ownId, event.lastReadSeq);
    std::optional<ChatRoomModel> room = state.room;
    // The peer's mark only moves forward: with 40 stored, a receipt for 35 changes nothing and one
    // for 45 raises it. No mark counts as 0.
    if (room && event.lastReadSeq > room->peerLastReadSeq.value_or(0))
        room = room->copyWith({.peerLastReadSeq = event.lastReadSeq});
    // Copied before the publish, because state refers to the view model's own state.
    const QString roomId = state.roomId;
    // Messages already marked stay the very list shown, and are not written again.
    const bool marked = !messages.isSharedWith(state.messages);
    ChatRoomState::Changes changes{.room = room};
    if (marked)
        changes.messages = messages;
    room_.publish(changes);
    if (marked)
        room_.persistMessages(roomId);
    // The inbox is told even when no message was newly marked. The event's own room id counts when
    // it has one, otherwise the open room's.
    room_.services().inbox.applyPeerReadSeq(event.lastReadSeq,
                                            event.roomId.isEmpty() ? roomId : event.roomId);
}

} // namespace vesk
