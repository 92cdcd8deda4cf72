/*
 * Holds the state of the one open chat room and signals each real change to the page. Opening a
 * room shows what is remembered or cached, connects a socket, then fetches from the server and
 * merges the answer into what is shown by then. Openings and resets raise loadGeneration_; work
 * that was suspended compares its own room id and generation with the current ones before it
 * changes the room's state, so late answers are dropped. Drafts are written locally at once and
 * sent to the server after a delay. Sending, live events and administration are handed to helper
 * objects built on a reference to this one.
 */
#include "chat_room_view_model.h"

#include "chat/data/chat_cache_service.h"
#include "chat/data/chat_messages_repository.h"
#include "chat/screens/chat_inbox_view_model.h"
#include "chat/screens/chat_load_flight.h"
#include "chat/screens/chat_shell_link.h"
#include "chat_room_administration.h"
#include "chat_room_live_events.h"
#include "chat_room_rules.h"
#include "chat_room_sender.h"
#include "core/i18n/translation_service.h"
#include "core/logging/app_logger.h"
#include "core/network/cancel_token.h"
#include "core/network/error_mapping.h"
#include "core/storage/local_cache_service.h"

#include <QCoro/QCoroSignal>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <utility>

namespace vesk {

namespace {

// A timer handle may be dropped from inside its own callback only later.
void dropTimer(std::unique_ptr<QObject> &timer)
{
    // release() empties the caller's handle at once, so it counts as free while the old object
    // still waits for the event loop to delete it.
    if (timer)
        timer.release()->deleteLater();
}

} // namespace

ChatRoomViewModel::ChatRoomViewModel(ChatRoomServices &services, QObject *parent)
    : QObject(parent), services_(services), live_(std::make_unique<ChatRoomLiveEvents>(*this)),
      sender_(std::make_unique<ChatRoomSender>(*this)),
      administration_(std::make_unique<ChatRoomAdministration>(*this))
{
    workspaceConnection_ = connect(&services_.shell, &ChatShellLink::workspaceChanged, this,
                                   &ChatRoomViewModel::onWorkspaceChanged);
}

// Does nothing further when the provider has disposed the object already.
ChatRoomViewModel::~ChatRoomViewModel()
{
    dispose();
}

// Ends the room's work while others may still hold this object. A second call returns at once,
// since both the provider and the destructor come here.
void ChatRoomViewModel::dispose()
{
    if (disposed_)
        return;
    // Set before the teardown, so that anything it triggers finds setState closed and publishes
    // nothing.
    disposed_ = true;
    disconnect(workspaceConnection_);
    // The local drafts are written already; their server saves are dropped.
    draftTimers_.clear();
    abandonUpload();
    cancelSocketSubscriptions();
    cancelTypingTimers();
    // Disposed explicitly, because another holder of the shared pointer could keep the socket
    // alive after this one lets go.
    if (socket_)
        socket_->dispose();
    socket_.reset();
}

// An empty previous value means that the first workspace has just become known: "" to "w1" keeps
// the room, while "w1" to "w2", or to "", forgets everything.
void ChatRoomViewModel::onWorkspaceChanged(const QString &previous, const QString &current)
{
    if (previous.isEmpty() || previous == current)
        return;
    // The task is not awaited, but reset has no suspension point, so its work is done when this
    // call returns.
    reset(false);
}

// The room id alone is not enough. Opening A, B and A again gives generations 1, 2 and 3: an
// answer for the first opening matches the id but not the generation, and is dropped.
bool ChatRoomViewModel::isCurrentLoad(const QString &roomId, quint64 generation) const
{
    return !disposed_ && state_.roomId == roomId && loadGeneration_ == generation;
}

// Fields left empty in the changes keep their value, so several fields can change with a single
// signal.
void ChatRoomViewModel::publish(const ChatRoomState::Changes &changes)
{
    setState(state_.copyWith(changes));
}

// Compares whole states, so a change that alters nothing gives no signal. The new state is in
// place before the signal, as listeners read it from here.
void ChatRoomViewModel::setState(ChatRoomState state)
{
    if (disposed_ || state == state_)
        return;
    state_ = std::move(state);
    Q_EMIT stateChanged();
}

// Taking the pointer by value keeps the flight alive during the wait, even when the member that
// held it is reset. The isDone check is needed because a signal emitted before the wait began
// would not come again.
QCoro::Task<> ChatRoomViewModel::waitFor(std::shared_ptr<ChatLoadFlight> flight)
{
    if (!flight || flight->isDone())
        co_return;
    co_await qCoro(flight.get(), &ChatLoadFlight::landed);
}

QString ChatRoomViewModel::currentWorkspace() const
{
    return services_.shell.currentWorkspaceId().value_or(QString());
}

QString ChatRoomViewModel::currentUserId() const
{
    return services_.shell.currentUserId();
}

// Builds the sender from the signed-in profile, with the same text in both name fields: the
// display name, or the plain name when that is empty. None without a profile or its id.
std::optional<ChatUserModel> ChatRoomViewModel::localSender() const
{
    const std::optional<ChatUserModel> profile = services_.shell.currentUser();
    if (!profile || profile->id.isEmpty())
        return std::nullopt;
    ChatUserModel sender;
    sender.id = profile->id;
    sender.name = profile->displayNameText.isEmpty() ? profile->name : profile->displayNameText;
    sender.displayNameText = sender.name;
    sender.avatar = profile->avatar;
    return sender;
}

QString ChatRoomViewModel::translate(const char *key) const
{
    return services_.translations.translate(QString::fromLatin1(key));
}

QString ChatRoomViewModel::previewText(const ChatMessageModel &message) const
{
    return chatMessagePreviewText(message,
                                  {translate("chat.voice_message"), translate("chat.video"),
                                   translate("chat.photo"), translate("chat.attachment_file")});
}

// ---- Opening and loading ----

QCoro::Task<> ChatRoomViewModel::openRoom(QString roomId)
{
    if (roomId.isEmpty() || disposed_)
        co_return;
    // A room already shown with messages and no error is not loaded again; the call just waits for
    // a load still running. After an error, or with an empty list, the same room goes through a
    // full opening.
    if (roomId == state_.roomId && !state_.error && !state_.messages.isEmpty()) {
        if (state_.isLoading)
            publish({.isLoading = false});
        co_await waitFor(roomLoad_);
        co_return;
    }

    // Has to come before state_ is replaced, or what was loaded for the room being left would be
    // lost.
    rememberRoomState();
    const quint64 generation = ++loadGeneration_;
    // Without this, the new room's loadMessages would find the old flight and wait for it instead
    // of fetching. Those already waiting hold their own pointer to it.
    messagesLoad_.reset();
    abandonUpload();
    cancelSocketSubscriptions();
    cancelTypingTimers();
    // Moved out so that socket_ is empty while the cache is read. From here this coroutine owns
    // the old socket and either passes it to loadRoom or disposes it on the early return.
    std::shared_ptr<ChatRoomSocketService> previous = std::move(socket_);

    const auto remembered = roomStates_.constFind(roomId);
    const bool isRemembered = remembered != roomStates_.constEnd();
    // A copy, so nothing below depends on the iterator once the coroutine has suspended and the
    // map may have changed.
    ChatRoomState seed = isRemembered ? *remembered : ChatRoomState::forRoom(roomId);
    std::optional<QList<ChatMessageModel>> cachedMessages;
    if (isRemembered && !seed.messages.isEmpty())
        cachedMessages = seed.messages;
    std::optional<ChatRoomModel> cachedRoom =
        isRemembered && seed.room ? seed.room : services_.cache.loadRoom(roomId);
    seed.room = cachedRoom;
    // Becomes null if the object is destroyed during a suspension, so it is tested before any
    // member is touched.
    QPointer<ChatRoomViewModel> self(this);
    const bool readsFile = !cachedMessages;
    if (readsFile) {
        // A long room's file is read off the GUI thread; the room shows as loading meanwhile.
        setState(seed.copyWith({.isLoading = true,
                                .isLoadingOlder = false,
                                .typingUsers = QMap<QString, QString>(),
                                .isUploading = false,
                                .isSocketConnected = false,
                                .clearError = true}));
        cachedMessages = co_await services_.cache.loadMessagesAsync(roomId);
        // Another opening or a reset came during the read. The old socket is disposed here because
        // loadRoom, which normally does it, is not reached.
        if (!self || !isCurrentLoad(roomId, generation)) {
            if (previous)
                previous->dispose();
            co_return;
        }
    }
    // A remembered state, a cached list or a cached room each count, even with no messages. The
    // room then shows without the loading flag and its fetch runs silently.
    const bool hasCache = isRemembered || cachedMessages || cachedRoom;

    seed.messages = cachedMessages.value_or(QList<ChatMessageModel>());
    // A message sent while the file was read (the forward dialog sends as soon as it has asked
    // for the room) is in the state shown since the room's seed: it stays, after the cached ones.
    if (readsFile && !state_.messages.isEmpty())
        seed.messages =
            ChatRoomRules::sendingLast(mergeChatMessages(seed.messages, state_.messages));
    // The remembered copy may have been taken in the middle of a load, an upload or someone's
    // typing, so these passing fields start afresh.
    setState(seed.copyWith({.isLoading = !hasCache,
                            .isLoadingOlder = false,
                            .typingUsers = QMap<QString, QString>(),
                            .isUploading = false,
                            .isSocketConnected = false,
                            .clearError = true}));

    const auto flight = std::make_shared<ChatLoadFlight>();
    // Set before loadRoom starts, so a second opening of the same room can wait for this one.
    roomLoad_ = flight;
    co_await loadRoom(roomId, generation, std::move(previous), hasCache, false);
    // A later opening may have put its own flight here, which must stay. This flight lands in
    // either case, for those who wait on it.
    if (self && roomLoad_ == flight)
        roomLoad_.reset();
    flight->land();
}

// Closes the old room's socket, connects the new one, then loads messages. Listening starts before
// the fetch, so events that arrive while it runs already have a listener. With `refetchExtras`,
// pins, draft and members are asked for again even if remembered.
QCoro::Task<> ChatRoomViewModel::loadRoom(QString roomId, quint64 generation,
                                          std::shared_ptr<ChatRoomSocketService> previous,
                                          bool hasCache, bool refetchExtras)
{
    if (previous)
        previous->dispose();
    previous.reset();
    if (!isCurrentLoad(roomId, generation))
        co_return;
    // The factory may be empty or return nothing; the room then works without live events.
    if (services_.socketFactory) {
        std::unique_ptr<ChatRoomSocketService> made = services_.socketFactory(roomId);
        socket_ = std::shared_ptr<ChatRoomSocketService>(std::move(made));
        if (socket_)
            live_->listen(socket_, roomId, generation);
    }

    QPointer<ChatRoomViewModel> self(this);
    const bool reuseExtras = !refetchExtras;
    co_await loadMessages(hasCache, reuseExtras);
    if (!self || !isCurrentLoad(roomId, generation))
        co_return;

    // A draft typed while offline reaches the server when its room opens.
    const QJsonValue local = loadDrafts().value(roomId);
    // A room without a local draft gives no string and is skipped, but a draft cleared by the user
    // is the string "". With "" here and "hi" on the server the two differ, so the clearing is
    // sent too.
    if (local.isString()) {
        const QString text = local.toString();
        const QString server = state_.serverDraft ? state_.serverDraft->body : QString();
        if (text != server)
            saveDraft(roomId, text);
    }
}

// A call made while a fetch is running joins it and its own two flags have no effect: a call that
// is not silent shows no loading state when it joins a silent one.
QCoro::Task<> ChatRoomViewModel::loadMessages(bool silent, bool reuseRememberedExtras)
{
    if (state_.roomId.isEmpty() || disposed_)
        co_return;
    if (messagesLoad_ && !messagesLoad_->isDone()) {
        co_await waitFor(messagesLoad_);
        co_return;
    }
    const auto flight = std::make_shared<ChatLoadFlight>();
    messagesLoad_ = flight;
    QPointer<ChatRoomViewModel> self(this);
    co_await fetchRoomData(state_.roomId, loadGeneration_, reuseRememberedExtras, silent);
    if (self && messagesLoad_ == flight)
        messagesLoad_.reset();
    flight->land();
}

// Fetches the room and its first page, plus pins, draft and members unless they are reused, then
// publishes everything in one change. Caches, inbox and read mark follow after that. `silent`
// leaves the loading flag alone, for a room that already shows something.
QCoro::Task<> ChatRoomViewModel::fetchRoomData(QString roomId, quint64 generation, bool reuse,
                                               bool silent)
{
    // Checked first: a load overtaken before it began must not mark another room loading.
    if (!isCurrentLoad(roomId, generation))
        co_return;
    if (!silent)
        publish({.isLoading = true, .clearError = true});
    QPointer<ChatRoomViewModel> self(this);
    // Captures locals of this coroutine by reference, which is fine as long as it is called only
    // from here. `self` comes first because isCurrentLoad reads members.
    const auto current = [&] { return self && isCurrentLoad(roomId, generation); };
    ChatMessagesRepository &repository = services_.messages;
    const QString workspace = currentWorkspace();
    const std::optional<QString> scope =
        workspace.isEmpty() ? std::nullopt : std::optional<QString>(workspace);

    try {
        const auto remembered = roomStates_.constFind(roomId);
        // Wanting reuse is not enough: a room that has not been remembered yet still needs its
        // pins, draft and members from the server.
        const bool reuseExtras = reuse && remembered != roomStates_.constEnd();
        // QCoro tasks begin when they are created, so the requests run side by side although they
        // are awaited one after another.
        auto roomTask = repository.getRoom(roomId, scope);
        auto pageTask = repository.getMessages(roomId);
        QList<ChatPinnedMessageModel> pins;
        std::optional<ChatDraftModel> draft;
        QList<ChatMemberModel> members;
        // Copied before the first co_await, since the iterator may be invalid once other code has
        // changed the map.
        if (reuseExtras) {
            pins = remembered->pins;
            draft = remembered->serverDraft;
            members = remembered->members;
        }
        std::optional<QCoro::Task<QList<ChatPinnedMessageModel>>> pinsTask;
        std::optional<QCoro::Task<std::optional<ChatDraftModel>>> draftTask;
        std::optional<QCoro::Task<QList<ChatMemberModel>>> membersTask;
        if (!reuseExtras) {
            pinsTask.emplace(repository.getPins(roomId));
            draftTask.emplace(repository.getDraft(roomId));
            membersTask.emplace(repository.getMembers(roomId));
        }
        auto room = co_await std::move(roomTask);
        auto page = co_await std::move(pageTask);
        if (pinsTask) {
            auto fetchedPins = co_await std::move(*pinsTask);
            pins = fetchedPins;
            auto fetchedDraft = co_await std::move(*draftTask);
            draft = fetchedDraft;
            auto fetchedMembers = co_await std::move(*membersTask);
            members = fetchedMembers;
        }
        // Between the awaits above only locals are written, so one check after the last of them is
        // enough.
        if (!current())
            co_return;

        // Catch up with what is newer than the first page.
        qint64 target = room.lastSeq;
        // The inbox may know of newer messages than the room's answer: with 120 in the answer and
        // 123 in the inbox row, the target is 123.
        for (const ChatRoomModel &row : services_.inbox.state().rooms)
            if (row.id == roomId)
                target = qMax(target, row.lastSeq);
        QList<ChatMessageModel> fetched = page;
        qint64 newest = ChatRoomRules::highestSeq(fetched);
        // With a page ending at 100 and a target of 130, asks for what follows 100, then for what
        // follows the highest seq received, until 130 is reached. An answer that brings nothing
        // higher ends the loop, so a target that cannot be reached does not keep it running.
        while (newest < target) {
            auto newer = co_await repository.getMessages(roomId, newest);
            if (!current())
                co_return;
            const qint64 reached = qMax(newest, ChatRoomRules::highestSeq(newer));
            if (reached <= newest)
                break;
            fetched = mergeChatMessages(fetched, newer);
            newest = reached;
        }
        // The code below takes the last element as the newest message. Equal seqs keep the order
        // they came in.
        std::stable_sort(
            fetched.begin(), fetched.end(),
            [](const ChatMessageModel &a, const ChatMessageModel &b) { return a.seq < b.seq; });

        const QString userId = currentUserId();
        if (room.peerLastReadSeq && !userId.isEmpty())
            fetched = ChatRoomRules::markSeenUpTo(fetched, userId, *room.peerLastReadSeq);
        // The server's copy of a message wins over the remembered or cached one, so a message
        // deleted for everyone meanwhile leaves the list instead of staying in its old form.
        QSet<QString> fetchedIds;
        QList<ChatMessageModel> shown;
        for (const ChatMessageModel &message : std::as_const(fetched)) {
            // Hidden messages are recorded too; the filter below needs their ids to tell them from
            // messages that the server did not send this time.
            fetchedIds.insert(message.id);
            if (ChatRoomRules::isVisibleMessage(message))
                shown.append(message);
        }
        // Merges with the list as it is now, not as it was when the requests began, so messages
        // added meanwhile stay. One that is not in the answer is kept as it is; one that is in it
        // must also be visible.
        QList<ChatMessageModel> kept;
        for (const ChatMessageModel &message : mergeChatMessages(state_.messages, fetched))
            if (!fetchedIds.contains(message.id) || ChatRoomRules::isVisibleMessage(message))
                kept.append(message);
        const QList<ChatMessageModel> merged = ChatRoomRules::sendingLast(kept);

        // hasMoreOlder counts the fetched messages, hidden ones included: a full page from the
        // server may show fewer rows and still have older ones before it.
        ChatRoomState::Changes changes{.isLoading = false,
                                       .room = room,
                                       .messages = merged,
                                       .pins = pins,
                                       .members = members,
                                       .hasMoreOlder = fetched.size() >= ChatRoomRules::kPageSize,
                                       .clearError = true};
        if (draft)
            changes.serverDraft = draft;
        publish(changes);

        if (room.peerLastReadSeq)
            services_.inbox.applyPeerReadSeq(*room.peerLastReadSeq, roomId);
        if (!userId.isEmpty() && !shown.isEmpty()) {
            const ChatMessageModel &last = shown.last();
            // Stays 0 when the inbox has no row for this room.
            qint64 rowSeq = 0;
            for (const ChatRoomModel &row : services_.inbox.state().rooms)
                if (row.id == roomId)
                    rowSeq = row.lastSeq;
            // The row is moved forward only by the user's own message: with the row at 41 and an
            // own message at 42 as the last one shown, the inbox takes 42. A last message from
            // someone else is not passed on here.
            if (rowSeq < last.seq && last.sender && last.sender->id == userId)
                services_.inbox.applyLastMessage(last.seq, previewText(last), roomId, last.sender,
                                                 last.createdAt, last.status);
        }

        services_.cache.saveRoom(room);
        // Read after publish, so the cache and the remembered state both get the merged list
        // rather than the bare server page.
        services_.cache.saveMessages(roomId, state_.messages);
        rememberRoomState();
        // Uses the newest fetched message even if it is hidden: with 90 deleted and 89 the last
        // one shown, the mark goes to 90. It is not awaited, and markRead handles a failed request
        // itself.
        if (!fetched.isEmpty() && isRoomActive())
            markRead(fetched.last().seq);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        // The failure of an overtaken load is dropped, as the room now shown has nothing to do
        // with it.
        if (!current())
            co_return;
        const QList<ChatMessageModel> cachedMessages =
            services_.cache.loadMessages(roomId).value_or(QList<ChatMessageModel>());
        const std::optional<ChatRoomModel> cachedRoom = services_.cache.loadRoom(roomId);
        // The error text appears only when there is nothing at all to show. Otherwise the shown
        // room and messages stay, and the cache fills in whichever of them is missing.
        if (!cachedMessages.isEmpty() || cachedRoom || state_.room) {
            publish({.isLoading = false,
                     .room = state_.room ? state_.room : cachedRoom,
                     .messages = state_.messages.isEmpty() ? cachedMessages : state_.messages,
                     .clearError = true});
        } else if (!state_.messages.isEmpty()) {
            publish({.isLoading = false});
        } else {
            publish({.isLoading = false,
                     .error = translate("chat.errors.load_messages_failed") + QStringLiteral(": ") +
                              mapErrorToMessage(failure, services_.translations)});
        }
    }
}

// Asks for the page before the oldest loaded message. The isLoadingOlder flag lets one request run
// at a time, and without messages there is no seq to start from.
QCoro::Task<> ChatRoomViewModel::loadOlderMessages()
{
    const std::optional<qint64> first = state_.firstSeq();
    if (disposed_ || state_.roomId.isEmpty() || state_.isLoadingOlder || !state_.hasMoreOlder ||
        !first)
        co_return;
    const QString roomId = state_.roomId;
    const quint64 generation = loadGeneration_;
    QPointer<ChatRoomViewModel> self(this);
    publish({.isLoadingOlder = true});
    try {
        auto page = co_await services_.messages.getMessages(roomId, std::nullopt, *first);
        if (!self || !isCurrentLoad(roomId, generation))
            co_return;
        // Ends the paging; a later load of the room sets hasMoreOlder anew.
        if (page.isEmpty()) {
            publish({.isLoadingOlder = false, .hasMoreOlder = false});
            co_return;
        }
        // Collected after the answer has arrived, because the list may have changed during the
        // request.
        QSet<QString> shownIds;
        for (const ChatMessageModel &message : std::as_const(state_.messages))
            shownIds.insert(message.id);
        QList<ChatMessageModel> messages;
        for (const ChatMessageModel &message : std::as_const(page))
            if (!shownIds.contains(message.id))
                messages.append(message);
        // The page goes in front without sorting, so the ascending order of the list relies on the
        // page being ascending itself.
        messages += state_.messages;
        publish({.isLoadingOlder = false,
                 .messages = messages,
                 .hasMoreOlder = page.size() >= ChatRoomRules::kPageSize});
    } catch (...) {
        // The next scroll tries again; no error is shown.
        if (self && isCurrentLoad(roomId, generation))
            publish({.isLoadingOlder = false});
    }
}

// Sends one request at a time. If 12 and then 11 are asked for while 10 is on its way, `next`
// holds 12, and a single request for 12 follows.
QCoro::Task<> ChatRoomViewModel::markRead(qint64 seq)
{
    if (disposed_ || state_.roomId.isEmpty())
        co_return;
    const QString roomId = state_.roomId;
    const quint64 generation = loadGeneration_;
    // A busy room asks with every batch of new messages: one mark of a load is on its way at a
    // time, and the newest seq asked for meanwhile follows it.
    if (readMark_ && readMark_->roomId == roomId && readMark_->generation == generation) {
        readMark_->next = std::max(readMark_->next.value_or(seq), seq);
        co_return;
    }
    // Replaces a mark left by another room or load; that one's loop notices the mismatch after its
    // request and ends.
    readMark_ = ReadMark{roomId, generation, std::nullopt};
    QPointer<ChatRoomViewModel> self(this);
    for (;;) {
        bool marked = true;
        try {
            co_await services_.messages.markRead(roomId, seq);
        } catch (...) {
            // A failed request only keeps the socket mark from being sent; a newer seq waiting in
            // `next` is still tried.
            marked = false;
        }
        if (!self)
            co_return;
        // The socket's read mark tells the others only what the user can see now.
        if (marked && isCurrentLoad(roomId, generation) && socket_ && isRoomActive())
            socket_->sendReadMark(seq);
        // Another room or load has marks of its own now.
        if (!readMark_ || readMark_->roomId != roomId || readMark_->generation != generation)
            co_return;
        // Clearing the mark lets the next call start a loop of its own; if it stayed, later calls
        // would only leave their seq in `next` with nobody to send it.
        if (!readMark_->next || !isCurrentLoad(roomId, generation)) {
            readMark_.reset();
            co_return;
        }
        // Emptied before the next request starts, so a seq asked for during that request is
        // noticed afterwards.
        seq = *std::exchange(readMark_->next, std::nullopt);
    }
}

// Reading needs both a visible room and a focused window. Whichever of the two comes last marks
// the newest message, here or in setActive. The flag is stored first because markRead checks it
// again before using the socket.
void ChatRoomViewModel::setRoomVisible(bool visible)
{
    roomVisible_ = visible;
    if (visible && windowFocused_ && !state_.roomId.isEmpty() && !state_.messages.isEmpty())
        markRead(state_.messages.last().seq);
}

void ChatRoomViewModel::setActive(bool focused)
{
    windowFocused_ = focused;
    if (focused && roomVisible_ && !state_.roomId.isEmpty() && !state_.messages.isEmpty())
        markRead(state_.messages.last().seq);
}

// ---- Drafts ----

QString ChatRoomViewModel::draftsCacheKey() const
{
    // One map per user and workspace, so drafts of different accounts do not mix: user "u1" in
    // workspace "w1" has "chat_drafts_u1_w1".
    return QStringLiteral("chat_drafts_") + currentUserId() + QLatin1Char('_') + currentWorkspace();
}

QJsonObject ChatRoomViewModel::loadDrafts() const
{
    return services_.localCache.loadResource(draftsCacheKey());
}

// Writes the text to the local map at once and starts the wait for the server save. Empty text is
// stored as "" and not removed, so a cleared draft stays known as cleared.
void ChatRoomViewModel::saveDraft(const QString &roomId, const QString &text)
{
    if (disposed_ || roomId.isEmpty())
        return;
    // Taken now and carried along, because the user or the workspace may be another by the time
    // the timer fires.
    const QString workspace = currentWorkspace();
    const QString userId = currentUserId();
    const QString key = draftsCacheKey();
    QJsonObject drafts = services_.localCache.loadResource(key);
    drafts.insert(roomId, text);
    services_.localCache.saveResource(key, drafts);

    // Typing again in the same room replaces its timer and so starts the delay over, while timers
    // of other rooms and workspaces run on.
    const QString timerKey = key + QLatin1Char('/') + roomId;
    draftTimers_[timerKey] = services_.clock->startOneShot(
        kDraftSaveDelay, [this, timerKey, roomId, text, workspace, userId] {
            if (auto timer = draftTimers_.find(timerKey); timer != draftTimers_.end()) {
                // This callback belongs to the timer being dropped. Deleting it later keeps the
                // captured values valid for the call below.
                dropTimer(timer->second);
                draftTimers_.erase(timer);
            }
            saveDraftToServer(timerKey, roomId, text, workspace, userId);
        });
}

QCoro::Task<> ChatRoomViewModel::saveDraftToServer(QString key, QString roomId, QString text,
                                                   QString workspace, QString userId)
{
    // The saves of one room go one after another, so the server ends with the last text.
    const std::shared_ptr<ChatLoadFlight> previous =
        draftSaves_.count(key) ? draftSaves_[key] : nullptr;
    const auto flight = std::make_shared<ChatLoadFlight>();
    // Stored before the wait, so the saves form a chain: a third one waits for the second, not for
    // the first.
    draftSaves_[key] = flight;
    QPointer<ChatRoomViewModel> self(this);
    co_await waitFor(previous);
    // The wait may outlast a sign-out, and the text must not be saved under another user. A
    // changed workspace is no obstacle, as the save carries its own.
    if (self && !disposed_ && currentUserId() == userId) {
        std::optional<QString> scope;
        if (!workspace.isEmpty())
            scope = workspace;
        try {
            auto saved = co_await services_.messages.saveDraft(roomId, text, scope);
            // The answer is shown only while it still fits: if "hel" was saved and the draft now
            // reads "hello", it is ignored and the save of the longer text brings its own.
            if (self && !disposed_ && state_.roomId == roomId && currentWorkspace() == workspace &&
                loadDrafts().value(roomId).toString() == text) {
                if (saved)
                    publish({.serverDraft = *saved});
                else
                    publish({.clearServerDraft = true});
            }
        } catch (...) {
            // The local draft stays; the next keystroke or opening tries again.
        }
    }
    // A later save may have put its flight here already; only this save's own entry is removed.
    if (self) {
        const auto kept = draftSaves_.find(key);
        if (kept != draftSaves_.end() && kept->second == flight)
            draftSaves_.erase(kept);
    }
    // Reached after a failed request too; otherwise the saves queued behind this one would wait
    // forever.
    flight->land();
}

// The local text wins even when it is empty, so a draft cleared here does not come back from the
// server's copy. The server's draft is used for the open room only; other rooms without a local
// draft give an empty text.
QString ChatRoomViewModel::draftFor(const QString &roomId) const
{
    const QJsonValue local = loadDrafts().value(roomId);
    if (local.isString())
        return local.toString();
    if (roomId == state_.roomId && state_.serverDraft)
        return state_.serverDraft->body;
    return QString();
}

// ---- Composer and screen operations ----

void ChatRoomViewModel::setReplyTo(const std::optional<ChatMessageModel> &message)
{
    if (!message) {
        publish({.clearReplyTo = true});
        return;
    }
    // A membership decides by its own canPost. Without one, only the admins policy forbids a
    // reply, and a room not loaded yet allows it. A refused reply leaves the earlier choice as it
    // was.
    bool mayPost = true;
    if (state_.room) {
        if (state_.room->membership)
            mayPost = state_.room->membership->canPost;
        else
            mayPost = state_.room->postPolicy != ChatPostPolicyModel::admins;
    }
    if (mayPost)
        publish({.replyTo = message});
}

void ChatRoomViewModel::setForwardMessage(const std::optional<ChatMessageModel> &message)
{
    // An empty optional in the changes means "keep", so clearing needs its own flag.
    if (!message)
        publish({.clearForwardMessage = true});
    else
        publish({.forwardMessage = message});
}

void ChatRoomViewModel::setLoading(bool loading)
{
    // A room about to load shows no messages of the one before.
    if (loading && !state().messages.isEmpty())
        publish({.isLoading = true, .messages = QList<ChatMessageModel>{}, .clearError = true});
    else
        publish({.isLoading = loading, .clearError = true});
}

// The first keystroke is announced; further ones are ignored until kTypingThrottle has passed.
void ChatRoomViewModel::notifyTyping()
{
    if (disposed_ || typingThrottle_)
        return;
    const QString userId = currentUserId();
    // The user's own name does not belong among the people typing.
    if (state_.typingUsers.contains(userId)) {
        QMap<QString, QString> typing = state_.typingUsers;
        typing.remove(userId);
        publish({.typingUsers = typing});
    }
    if (socket_)
        socket_->sendTyping();
    // dropTimer empties the handle, which opens the way for the next announcement. The wait runs
    // even when there is no socket.
    typingThrottle_ =
        services_.clock->startOneShot(kTypingThrottle, [this] { dropTimer(typingThrottle_); });
}

// ---- Lifecycle and shared steps ----

QCoro::Task<> ChatRoomViewModel::reset(bool remember)
{
    // Closes the open room and leaves an empty state. With `remember` the room is stored first and
    // can seed its next opening.
    if (disposed_)
        co_return;
    if (remember) {
        rememberRoomState();
    } else {
        // Forgetting (a sign-out, another workspace): nothing of the rooms seen so far seeds
        // the next opening, and no read mark of theirs goes out. A draft save still waiting
        // goes out for the workspace it was typed in, and only while its user is signed in.
        roomStates_.clear();
        readMark_.reset();
    }
    // Raised before the state is emptied, so that whatever runs during the steps below already
    // counts as overtaken.
    ++loadGeneration_;
    roomLoad_.reset();
    messagesLoad_.reset();
    abandonUpload();
    cancelSocketSubscriptions();
    cancelTypingTimers();
    std::shared_ptr<ChatRoomSocketService> previous = std::move(socket_);
    setState(ChatRoomState());
    if (previous)
        previous->dispose();
    co_return;
}

// A state with neither room nor messages is not stored: openRoom takes a remembered room as
// something to show and would then leave out the loading flag.
void ChatRoomViewModel::rememberRoomState()
{
    if (!state_.roomId.isEmpty() && (state_.room || !state_.messages.isEmpty()))
        roomStates_.insert(state_.roomId, state_);
}

// Only the open room's list is at hand here, so a call for a room left meanwhile does nothing.
void ChatRoomViewModel::persistMessages(const QString &roomId)
{
    if (state_.roomId != roomId)
        return;
    rememberRoomState();
    if (!roomId.isEmpty() && !state_.messages.isEmpty())
        services_.cache.saveMessages(roomId, state_.messages);
}

void ChatRoomViewModel::updateMessage(
    const QString &roomId, const QString &messageId,
    const std::function<ChatMessageModel(const ChatMessageModel &)> &transform)
{
    if (disposed_ || roomId.isEmpty())
        return;
    // Works on the open room or on a remembered one. A room that is neither is left alone, as is
    // an unknown message id.
    const bool shown = state_.roomId == roomId;
    if (!shown && !roomStates_.contains(roomId))
        return;
    ChatRoomState next = shown ? state_ : roomStates_.value(roomId);
    const auto found = std::find_if(
        next.messages.begin(), next.messages.end(),
        [&messageId](const ChatMessageModel &message) { return message.id == messageId; });
    if (found == next.messages.end())
        return;
    *found = transform(*found);
    // The transform may give the message another id, such as the server's in place of a temporary
    // one, and a copy with that id may be in the list already.
    next.messages = ChatRoomRules::withoutDuplicates(next.messages);
    roomStates_.insert(roomId, next);
    if (shown)
        setState(next);
    services_.cache.saveMessages(roomId, next.messages);
}

void ChatRoomViewModel::removeMessage(const QString &roomId, const QString &messageId)
{
    if (disposed_ || roomId.isEmpty())
        return;
    if (state_.roomId == roomId) {
        publish({.messages = ChatRoomRules::removeDeletedMessage(state_.messages, messageId,
                                                                 translate("common.user"))});
        persistMessages(roomId);
        return;
    }
    // The room is not open, so its remembered state is changed instead and no signal is sent. The
    // cache is written only if the message was there to remove.
    const auto remembered = roomStates_.find(roomId);
    if (remembered == roomStates_.end())
        return;
    const QList<ChatMessageModel> kept = ChatRoomRules::removeDeletedMessage(
        remembered->messages, messageId, translate("common.user"));
    if (kept == remembered->messages)
        return;
    remembered->messages = kept;
    services_.cache.saveMessages(roomId, kept);
}

void ChatRoomViewModel::cancelSocketSubscriptions()
{
    live_->cancelSubscriptions();
}

void ChatRoomViewModel::cancelTypingTimers()
{
    live_->cancelTypingTimers();
    // The next keystroke is then announced at once, without waiting out the delay of the room
    // before.
    typingThrottle_.reset();
}

// The caller shares the token; cancelUpload reaches the one started last.
std::shared_ptr<CancelToken> ChatRoomViewModel::startUpload()
{
    uploadToken_ = std::make_shared<CancelToken>();
    return uploadToken_;
}

// Called with its own token, an upload that has ended cannot take away that of a newer one, which
// must stay cancellable.
void ChatRoomViewModel::clearUploadToken(const std::shared_ptr<CancelToken> &token)
{
    if (uploadToken_ == token)
        uploadToken_.reset();
}

// Leaves the token in place, unlike abandonUpload.
void ChatRoomViewModel::cancelUpload()
{
    if (uploadToken_)
        uploadToken_->cancel();
}

// The token is taken out before it is cancelled, so code that reacts to the cancellation no longer
// finds it as the current upload.
void ChatRoomViewModel::abandonUpload()
{
    if (!uploadToken_)
        return;
    const std::shared_ptr<CancelToken> token = std::move(uploadToken_);
    token->cancel();
}

// ---- Sending and administration ----

QCoro::Task<std::optional<QString>> ChatRoomViewModel::sendText(QString text)
{
    return sender_->sendText(std::move(text));
}

// Like the other forwarding methods here, a plain function and not a coroutine: it moves its
// arguments on and returns the helper's own task, which also carries any exception to the caller.
QCoro::Task<bool> ChatRoomViewModel::sendWithAttachments(QString firstFile, QStringList moreFiles,
                                                         QString caption, QString sendType,
                                                         QStringList temporaryFiles)
{
    return sender_->sendWithAttachments(std::move(firstFile), std::move(moreFiles),
                                        std::move(caption), std::move(sendType),
                                        std::move(temporaryFiles));
}

QCoro::Task<bool> ChatRoomViewModel::joinChannel()
{
    return sender_->joinChannel();
}

QCoro::Task<bool> ChatRoomViewModel::deleteMessage(QString messageId)
{
    return administration_->deleteMessage(std::move(messageId));
}

QCoro::Task<bool> ChatRoomViewModel::reviewJoinRequest(QString requestId, bool approve)
{
    return administration_->reviewJoinRequest(std::move(requestId), approve);
}

QCoro::Task<std::optional<ChatInviteLinkModel>> ChatRoomViewModel::createInviteLink()
{
    return administration_->createInviteLink();
}

QCoro::Task<bool> ChatRoomViewModel::revokeInviteLink(QString linkId)
{
    return administration_->revokeInviteLink(std::move(linkId));
}

QCoro::Task<bool> ChatRoomViewModel::removeMember(QString memberId)
{
    return administration_->removeMember(std::move(memberId));
}

QCoro::Task<bool> ChatRoomViewModel::setMemberPosting(QString memberId, bool canPost)
{
    return administration_->setMemberPosting(std::move(memberId), canPost);
}

QCoro::Task<bool> ChatRoomViewModel::updateMemberRole(QString memberId, QString role)
{
    return administration_->updateMemberRole(std::move(memberId), std::move(role));
}

QCoro::Task<bool> ChatRoomViewModel::addMember(QString userId)
{
    return administration_->addMember(std::move(userId));
}

QCoro::Task<> ChatRoomViewModel::reloadMembers()
{
    return administration_->reloadMembers();
}

QCoro::Task<QList<ChatJoinRequestModel>> ChatRoomViewModel::fetchJoinRequests()
{
    return administration_->fetchJoinRequests();
}

QCoro::Task<QList<ChatInviteLinkModel>> ChatRoomViewModel::fetchInviteLinks()
{
    return administration_->fetchInviteLinks();
}

// Has no default, because the services hold references that only a window can supply; a read
// without the override throws.
const Provider<ChatRoomServices> chatRoomServicesProvider{
    QStringLiteral("chatRoomServicesProvider"),
    [](ProviderContainer &) -> std::shared_ptr<ChatRoomServices> {
        throw std::logic_error("chatRoomServicesProvider must be overridden by the window");
    }};

// The last function disposes the model along with its provider, so timers, upload and socket end
// even if someone still holds the shared pointer.
const Provider<ChatRoomViewModel> chatRoomViewModelProvider{
    QStringLiteral("chatRoomViewModelProvider"),
    [](ProviderContainer &c) {
        return std::make_shared<ChatRoomViewModel>(c.read(chatRoomServicesProvider));
    },
    [](ChatRoomViewModel &room) { room.dispose(); }};

} // namespace vesk
