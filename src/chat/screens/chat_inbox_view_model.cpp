/*
 * Keeps the inbox state of one workspace: it is filled from the cache, then from the server, and
 * single rows are patched as socket notices, new messages and read marks come in. Whole loads go
 * through loadRooms, which lets callers for the same workspace share a running load, and
 * performLoad, whose generation number makes an older load give up once a newer one has begun.
 * Many methods are coroutines, so after a wait they check a QPointer, and often disposed_, before
 * they touch members again. endSession empties the inbox but a later workspace revives it; dispose
 * is final.
 */
#include "chat_inbox_view_model.h"

#include "chat/data/chat_cache_service.h"
#include "chat/data/chat_inbox_socket_service.h"
#include "chat/data/chat_messages_repository.h"
#include "chat/data/chat_rooms_repository.h"
#include "chat_load_flight.h"
#include "chat_shell_link.h"
#include "core/i18n/translation_service.h"
#include "core/logging/app_logger.h"
#include "core/network/error_mapping.h"
#include "core/storage/secure_storage_service.h"

#include <QCoro/QCoroSignal>
#include <QPointer>

namespace vesk {

namespace {

// Prefix of the placeholder selection for a project without a room. What follows it is the
// project's id, so "pending-project-p7" stands for project p7 until performLoad finds the real
// room.
const QString kPendingProject = QStringLiteral("pending-project-");

} // namespace

// One running project-room search that later callers for the project wait on.
struct ChatInboxViewModel::ProjectRoomSearch
{
    // Lands once the search is over, with or without a room; waiters read `room` only after that.
    ChatLoadFlight flight;
    // Set before the flight lands. None means the search neither found nor made a room.
    std::optional<ChatRoomModel> room;
};

// Signals are connected before the socket is asked to connect, so the first connectionChanged is
// not missed. Both references are kept, so the services and the socket must outlive this object.
ChatInboxViewModel::ChatInboxViewModel(ChatInboxServices &services, ChatInboxSocketService &socket,
                                       QObject *parent)
    : QObject(parent), services_(services), socket_(socket)
{
    ChatShellLink &shell = services_.shell;
    connections_ << connect(&shell, &ChatShellLink::workspaceChanged, this,
                            &ChatInboxViewModel::onWorkspaceChanged);
    connections_ << connect(&socket_, &ChatInboxSocketService::connectionChanged, this,
                            &ChatInboxViewModel::onSocketConnection);
    connections_ << connect(&socket_, &ChatInboxSocketService::roomEvent, this,
                            [this](const QString &roomId) { onRoomEvent(roomId); });
    connections_ << connect(&shell, &ChatShellLink::windowFocused, this,
                            &ChatInboxViewModel::refreshIfStale);
    connections_ << connect(&shell, &ChatShellLink::appResumed, this,
                            &ChatInboxViewModel::refreshIfStale);

    const std::optional<QString> workspace = inboxWorkspace();
    state_.workspaceId = workspace;
    // Written straight into the state, without a signal, since nobody can be connected to this
    // object yet.
    state_.isLoading = true;
    // Not awaited: it runs up to its first real wait inside the constructor and finishes later on
    // its own.
    openFromCache(workspace);
    socket_.connectSocket();
}

// Shows the cached lists, then starts a server load in either case. The early returns skip that
// load only where the object is gone, the session is over, or something newer has taken the
// cache's place.
QCoro::Task<> ChatInboxViewModel::openFromCache(std::optional<QString> workspace)
{
    if (workspace) {
        // In memory the lists come at once; from the disk they are read off the GUI thread
        // (a large workspace's list is hundreds of kilobytes).
        QPointer<ChatInboxViewModel> self(this);
        const std::optional<QList<ChatRoomModel>> cached =
            co_await services_.cache.loadRoomsAsync(*workspace);
        // The next statement reads services_ through this object, so the check is needed between
        // the two reads and not just after them.
        if (!self)
            co_return;
        const std::optional<QList<ChatFolderModel>> folders =
            co_await services_.cache.loadFoldersAsync(*workspace);
        if (!self || disposed_ || sessionEnded_)
            co_return;
        // A list loaded meanwhile, or a move to another workspace (which loads its own), is
        // newer than the cache.
        if (inboxWorkspace() != workspace || state_.workspaceId != workspace ||
            !state_.rooms.isEmpty())
            co_return;
        ChatInboxState next = state_;
        if (cached)
            next.rooms = dedupeRooms(*cached);
        if (folders) {
            next.folders = *folders;
            // Marks the folders as present for this workspace, so the load below, which does not
            // ask for them, leaves them out. Without cached folders the mark stays unset and
            // performLoad fetches them anyway.
            foldersLoadedFor_ = workspace;
        }
        // An empty or absent cached list keeps the loading mark until the server answers.
        next.isLoading = next.rooms.isEmpty();
        setState(next);
    }
    // With cached rows on screen the load must be forced, as loadRooms otherwise returns at once
    // for a filled list, and silent, so that no loading mark covers them.
    if (!state_.rooms.isEmpty())
        loadRooms(true, false, true);
    else
        loadRooms(false, true, false);
}

ChatInboxViewModel::~ChatInboxViewModel()
{
    dispose();
}

void ChatInboxViewModel::endSession()
{
    if (disposed_)
        return;
    // Set before the socket closes, so a signal raised by closing cannot start another load.
    sessionEnded_ = true;
    socket_.close();
    // Makes a running performLoad see itself as overtaken, so its late answer cannot refill the
    // emptied inbox. A whole-list read in refreshRoomRow is dropped by the same change.
    ++generation_;
    // Only this reference goes. The running loadRooms holds its own and still lands it, so callers
    // waiting on it are released.
    flight_.reset();
    flightWorkspace_.reset();
    foldersLoadedFor_.reset();
    lastRefreshAt_.reset();
    leaving_.clear();
    deleting_.clear();
    leavingTimers_.clear();
    projectSearches_.clear();
    // The default state also has isSocketConnected false, so the next connection counts as a new
    // one and triggers a load.
    setState(ChatInboxState{});
}

void ChatInboxViewModel::dispose()
{
    // Reached from the provider and again from the destructor; the second call does nothing.
    if (disposed_)
        return;
    disposed_ = true;
    for (const QMetaObject::Connection &connection : std::as_const(connections_))
        disconnect(connection);
    connections_.clear();
    leavingTimers_.clear();
}

// Picks the first that is not empty: the shell's current workspace, the first of its list, the one
// last stored. With no current one, the list [w2, w5] gives w2 even if w5 was stored last.
std::optional<QString> ChatInboxViewModel::inboxWorkspace() const
{
    if (auto current = services_.shell.currentWorkspaceId(); current && !current->isEmpty())
        return current;
    const QStringList workspaces = services_.shell.workspaceIds();
    if (!workspaces.isEmpty())
        return workspaces.first();
    if (auto last = services_.storage.lastActiveWorkspaceId(); last && !last->isEmpty())
        return last;
    return std::nullopt;
}

void ChatInboxViewModel::onWorkspaceChanged(const QString &previous, const QString &current)
{
    if (current.isEmpty() || previous == current)
        return;
    // The first workspace after endSession revives the inbox. The flag has to fall before the
    // loads below, which return at once while it is set.
    if (std::exchange(sessionEnded_, false))
        socket_.connectSocket();
    foldersLoadedFor_.reset();
    // A real switch drops filter, search and selection, which belonged to the old workspace. When
    // there was no workspace before, they are kept, and the load is silent only if rows are
    // already shown.
    if (!previous.isEmpty()) {
        update({.filter = ChatInboxFilterType::all,
                .searchQuery = QString(),
                .clearSelectedRoom = true});
        loadRooms(true, true, true);
    } else {
        loadRooms(true, true, !state_.rooms.isEmpty());
    }
}

void ChatInboxViewModel::onSocketConnection(bool connected)
{
    // Read before the update overwrites it. Only the step from disconnected to connected reloads,
    // to catch up on notices lost in between; a repeated "connected" does not.
    const bool was = state_.isSocketConnected;
    update({.isSocketConnected = connected});
    if (connected && !was)
        loadRooms(true, false, true);
}

QCoro::Task<> ChatInboxViewModel::onRoomEvent(QString roomId)
{
    if (disposed_ || sessionEnded_ || leaving_.contains(roomId))
        co_return;
    // A busy room sends a notice with every message and read mark. One read of a room's row
    // runs at a time; the notices that come meanwhile make one more read after it, which sees
    // everything they announced. Notices without a room (the empty id) read the whole list,
    // one at a time in the same way.
    if (roomReads_.contains(roomId)) {
        // A set, so five notices during one read still cause just one more read.
        roomReadsAgain_.insert(roomId);
        co_return;
    }
    roomReads_.insert(roomId);
    QPointer<ChatInboxViewModel> self(this);
    co_await refreshRoomRow(roomId);
    if (!self)
        co_return;
    // Must come before the repeated call below, which would otherwise find the room still being
    // read and only queue itself again.
    roomReads_.remove(roomId);
    if (roomReadsAgain_.remove(roomId))
        onRoomEvent(roomId);
}

// Reads one room and replaces its row; for the empty id, or when the room cannot be read, it reads
// the whole list instead.
QCoro::Task<> ChatInboxViewModel::refreshRoomRow(QString roomId)
{
    QPointer<ChatInboxViewModel> self(this);
    const QString workspace =
        services_.shell.currentWorkspaceId().value_or(state_.workspaceId.value_or(QString()));
    const std::optional<QString> scope =
        workspace.isEmpty() ? std::nullopt : std::optional<QString>(workspace);
    try {
        std::optional<ChatRoomModel> room;
        if (!roomId.isEmpty()) {
            try {
                auto read = co_await services_.messages.getRoom(roomId, scope);
                room = read;
            } catch (...) {
                // A room that cannot be read (deleted, left) is settled by the whole list.
            }
            if (!self)
                co_return;
        }
        QList<ChatRoomModel> whole;
        if (!room) {
            // A list asked for before another list read or a load answered is older than it.
            const quint64 asked = ++listReadsAsked_;
            const quint64 loads = generation_;
            auto read = co_await services_.rooms.getRooms(scope);
            // Requests 4 and 5 are out and 5 answers first: listReadApplied_ becomes 5, and 4 is
            // dropped when it arrives. In the order 4, 5 both are applied. A changed generation
            // means a load began meanwhile, whose list wins.
            if (!self || asked < listReadApplied_ || generation_ != loads)
                co_return;
            listReadApplied_ = asked;
            whole = read;
        }
        // The user may have switched workspace during the read, and these rows must not land in
        // the other workspace's list or cache.
        if (disposed_ || workspace.isEmpty() ||
            services_.shell.currentWorkspaceId().value_or(QString()) != workspace)
            co_return;
        QList<ChatRoomModel> list = whole;
        // state_.rooms is read after the wait, so row changes made during it survive. The position
        // in the list does not matter for display order, which sortedRooms works out.
        if (room) {
            // The refreshed row goes to the end of the list as it stands now.
            for (const ChatRoomModel &entry : std::as_const(state_.rooms))
                if (entry.id != roomId)
                    list.append(entry);
            list.append(*room);
        }
        const QList<ChatRoomModel> rooms = dedupeRooms(list);
        update({.rooms = rooms});
        services_.cache.saveRooms(workspace, rooms);
    } catch (...) {
        // A refresh the socket asked for fails silently; the list stays as it was.
    }
}

void ChatInboxViewModel::refreshIfStale()
{
    if (disposed_ || sessionEnded_)
        return;
    const qint64 now = services_.clock->nowMicros();
    // The first call loads, as there is no earlier time. After that a call loads once at least
    // kStaleAfterMicros have passed. The time is noted when the load starts, so focus and resume
    // arriving together cause one load, and a failed load also counts.
    if (lastRefreshAt_ && now - *lastRefreshAt_ < kStaleAfterMicros)
        return;
    lastRefreshAt_ = now;
    loadRooms(true, false, true);
}

// Without `force` it returns at once when rooms of this workspace are already shown. `silent`
// keeps the loading mark off.
QCoro::Task<> ChatInboxViewModel::loadRooms(bool force, bool refreshFolders, bool silent)
{
    if (disposed_ || sessionEnded_)
        co_return;
    const std::optional<QString> workspace = inboxWorkspace();
    if (!force && !state_.rooms.isEmpty() && state_.workspaceId == workspace)
        co_return;
    // A caller joins the running load even when it asked for `force`; its own folder and silent
    // wishes are then not used. The local pointer keeps the flight alive while waiting, since
    // flight_ may be reset or replaced meanwhile.
    if (flight_ && flightWorkspace_ == workspace) {
        const std::shared_ptr<ChatLoadFlight> running = flight_;
        if (!running->isDone())
            co_await qCoro(running.get(), &ChatLoadFlight::landed);
        co_return;
    }
    const auto flight = std::make_shared<ChatLoadFlight>();
    flight_ = flight;
    flightWorkspace_ = workspace;
    QPointer<ChatInboxViewModel> self(this);
    co_await performLoad(workspace, refreshFolders, silent);
    // A load for another workspace may have put its own flight here; only the one set above may be
    // cleared.
    if (self && flight_ == flight) {
        flight_.reset();
        flightWorkspace_.reset();
    }
    // Lands after flight_ is cleared, so a waiter that calls loadRooms again starts a new load. It
    // also lands when this object is gone, or waiters would hang.
    flight->land();
}

QCoro::Task<> ChatInboxViewModel::performLoad(std::optional<QString> workspace, bool refreshFolders,
                                              bool silent)
{
    // The newest load owns the state. If load 7 waits while load 8 starts, generation_ is 8 and 7
    // stops at its next check.
    const quint64 generation = ++generation_;
    QPointer<ChatInboxViewModel> self(this);
    const auto overtaken = [&] { return !self || disposed_ || generation_ != generation; };

    // Both workspaces must be known: the first load, coming from none, is no change and keeps the
    // selection.
    const bool changed = state_.workspaceId && workspace && *state_.workspaceId != *workspace;
    if (!silent && state_.rooms.isEmpty())
        update({.isLoading = true, .clearSelectedRoom = changed, .clearError = true});
    const bool fetchFolders = refreshFolders || foldersLoadedFor_ != workspace || changed;

    std::exception_ptr error;
    try {
        // Both requests are started before either is awaited, so they run side by side. If either
        // fails, the whole load counts as failed.
        auto roomsTask = services_.rooms.getRooms(workspace);
        std::optional<QCoro::Task<QList<ChatFolderModel>>> foldersTask;
        if (fetchFolders)
            foldersTask.emplace(services_.rooms.getFolders());
        auto fetched = co_await std::move(roomsTask);
        if (overtaken())
            co_return;
        QList<ChatFolderModel> folders = state_.folders;
        if (foldersTask) {
            auto fetchedFolders = co_await std::move(*foldersTask);
            if (overtaken())
                co_return;
            folders = fetchedFolders;
            foldersLoadedFor_ = workspace;
        }

        QList<ChatDroppedRoom> dropped;
        QList<ChatRoomModel> rooms = dedupeRooms(fetched, &dropped);
        // Duplicates are removed on the server only after a full load; other callers of
        // dedupeRooms just hide them, as they do not ask for the dropped rows.
        deleteDuplicates(dropped);

        // A list read may come without previews the shown list has for the same message.
        for (ChatRoomModel &room : rooms) {
            // Example: a row comes with lastSeq 12 and a blank preview. If the shown row also has
            // 12 and reads "Hello", that text is kept; if it has 11, the preview stays blank,
            // since the old text belongs to another message.
            if (!room.lastMessagePreview.trimmed().isEmpty() || room.lastSeq <= 0)
                continue;
            for (const ChatRoomModel &previous : std::as_const(state_.rooms)) {
                if (previous.id == room.id && previous.lastSeq == room.lastSeq &&
                    !previous.lastMessagePreview.trimmed().isEmpty()) {
                    room.lastMessagePreview = previous.lastMessagePreview;
                    break;
                }
            }
        }

        if (workspace) {
            services_.cache.saveRooms(*workspace, rooms);
            if (foldersTask)
                services_.cache.saveFolders(*workspace, folders);
        }

        // Read after the waits, so a room picked while the load ran stays selected.
        std::optional<QString> selection = changed ? std::nullopt : state_.selectedRoomId;
        if (selection && selection->startsWith(kPendingProject)) {
            // "pending-project-p7" gives p7; if the new list has a room with that projectId, its
            // id takes the placeholder's place. Otherwise the placeholder stays for a later load.
            const QString project = selection->mid(kPendingProject.size());
            for (const ChatRoomModel &room : std::as_const(rooms)) {
                if (room.projectId.value_or(QString()) == project) {
                    selection = room.id;
                    break;
                }
            }
        }

        ChatInboxState next = state_.copyWith(
            {.isLoading = false, .rooms = rooms, .folders = folders, .clearError = true});
        // Assigned directly, because an empty optional handed to copyWith means "unchanged" and
        // could not set either field to none.
        next.workspaceId = workspace;
        next.selectedRoomId = selection;
        setState(next);
    } catch (...) {
        // Only stored here, as C++ does not allow co_await inside a catch handler and the fallback
        // below waits for the cache.
        error = std::current_exception();
    }
    // The failure of an overtaken load is neither logged nor shown; the newer load reports for
    // itself.
    if (!error || overtaken())
        co_return;
    if (services_.logger)
        services_.logger->warning(QStringLiteral("[ChatInboxViewModel] loading the rooms failed"),
                                  mapErrorToMessage(error, services_.translations));
    std::optional<QList<ChatRoomModel>> cached;
    if (state_.rooms.isEmpty() && workspace) {
        cached = co_await services_.cache.loadRoomsAsync(*workspace);
        if (overtaken())
            co_return;
    }
    // Checked again because a room notice may have filled the list during the cache read. The
    // error text appears only when there are neither shown nor cached rooms.
    if (!state_.rooms.isEmpty())
        update({.isLoading = false});
    else if (cached)
        update({.isLoading = false, .rooms = dedupeRooms(*cached), .clearError = true});
    else
        update({.isLoading = false,
                .error = services_.translations.translate(
                             QStringLiteral("chat.errors.load_inbox_failed")) +
                         QStringLiteral(": ") + mapErrorToMessage(error, services_.translations)});
}

void ChatInboxViewModel::deleteDuplicates(const QList<ChatDroppedRoom> &dropped)
{
    const QString user = services_.shell.currentUserId();
    for (const ChatDroppedRoom &room : dropped)
        if (ChatProjectRooms::mayDeleteOnServer(room, user) && !deleting_.contains(room.room.id))
            deleteDuplicate(room.room.id);
}

QCoro::Task<> ChatInboxViewModel::deleteDuplicate(QString roomId)
{
    // Marked before the first wait, so a second load that finds the same duplicate does not send
    // the request again.
    deleting_.insert(roomId);
    QPointer<ChatInboxViewModel> self(this);
    try {
        co_await services_.rooms.deleteRoom(roomId, true);
        // Deleted: it stays in the set, since a list read before the deletion took effect may
        // still name it when it answers, and must not delete it again.
        co_return;
    } catch (...) {
        // The duplicate stays hidden; a later load tries again.
    }
    if (self)
        deleting_.remove(roomId);
}

ChatProjectRooms ChatInboxViewModel::projectRooms() const
{
    // The rules are built anew for each use, so they follow the shell's present projects. The
    // title function captures the translation service and not this object.
    const TranslationService *translations = &services_.translations;
    return ChatProjectRooms(services_.shell.projects(), [translations](const QString &name) {
        return TranslationService::fill(
            translations->translate(QStringLiteral("chat.project_chat_title")), {name}, {});
    });
}

QList<ChatRoomModel> ChatInboxViewModel::dedupeRooms(const QList<ChatRoomModel> &rooms,
                                                     QList<ChatDroppedRoom> *dropped) const
{
    return projectRooms().dedupe(rooms, dropped);
}

void ChatInboxViewModel::selectRoom(const ChatRoomModel &room)
{
    selectRoomId(room.id);
}

// The id is not checked against the list, which lets placeholders be selected; selectedRoom() then
// gives none. The room view is not told here.
void ChatInboxViewModel::selectRoomId(const QString &roomId)
{
    update({.selectedRoomId = roomId});
}

void ChatInboxViewModel::clearSelectedRoom()
{
    update({.clearSelectedRoom = true});
}

QCoro::Task<std::optional<ChatRoomModel>>
ChatInboxViewModel::createRoom(CreateChatRoomRequest request)
{
    const QString project = request.projectId.value_or(QString()).trimmed();
    if (!project.isEmpty()) {
        // A project that already has a listed room gets that room back and no request is sent.
        for (const ChatRoomModel &room : std::as_const(state_.rooms))
            if (room.projectId.value_or(QString()) == project)
                co_return room;
    }
    QPointer<ChatInboxViewModel> self(this);
    try {
        auto created = co_await services_.rooms.createRoom(request);
        // The room exists on the server by now, so the caller gets it even if the inbox has gone;
        // only the list update is skipped.
        if (self && !disposed_) {
            QList<ChatRoomModel> rooms{created};
            rooms += state_.rooms;
            update({.rooms = dedupeRooms(rooms)});
        }
        co_return created;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (self)
            update({.error = failureText(error, "chat.errors.create_room_failed")});
    }
    co_return std::nullopt;
}

QCoro::Task<bool> ChatInboxViewModel::leaveRoom(QString roomId, bool forAll)
{
    if (disposed_ || leaving_.contains(roomId))
        co_return false;
    // Blocks a second request for the room and makes onRoomEvent ignore its notices. After a
    // success the mark stays until the timer below runs out.
    leaving_.insert(roomId);
    QPointer<ChatInboxViewModel> self(this);
    std::exception_ptr error;
    bool agreed = false;
    try {
        agreed = co_await services_.rooms.deleteRoom(roomId, forAll);
    } catch (...) {
        error = std::current_exception();
    }
    if (!self)
        co_return false;
    // An answer that does not confirm the deletion counts as a refusal.
    if (error || !agreed) {
        // Taken back on a refusal, so the user can try again and notices count once more.
        leaving_.remove(roomId);
        update({.error = error ? failureText(error, "chat.errors.leave_room_failed")
                               : services_.translations.translate(
                                     QStringLiteral("chat.errors.leave_room_failed"))});
        co_return false;
    }
    // The server has agreed, so the answer is true even though there is no list left to update.
    if (!self || disposed_)
        co_return true;
    const bool wasSelected = state_.selectedRoomId == roomId;
    QList<ChatRoomModel> rooms = state_.rooms;
    rooms.removeIf([&roomId](const ChatRoomModel &room) { return room.id == roomId; });
    update({.rooms = rooms, .clearSelectedRoom = wasSelected});
    // Notices about the room that are still on their way are ignored for a while.
    leavingTimers_[roomId] = services_.clock->startOneShot(kLeavingQuietTime, [this, roomId] {
        leaving_.remove(roomId);
        leavingTimers_.erase(roomId);
    });
    if (wasSelected && services_.resetRoom)
        services_.resetRoom();
    co_return true;
}

QCoro::Task<> ChatInboxViewModel::addMembers(QString roomId, QStringList userIds)
{
    if (userIds.isEmpty())
        co_return;
    // The repository is the session's: the people asked for are added even when the inbox
    // has gone meanwhile.
    ChatMessagesRepository &messages = services_.messages;
    auto members = co_await messages.getMembers(roomId);
    QSet<QString> active;
    // Only active members are skipped; someone listed with another status is asked for again.
    for (const ChatMemberModel &member : std::as_const(members))
        if (member.status == QLatin1String("active"))
            active.insert(member.user.id);
    for (const QString &userId : std::as_const(userIds)) {
        if (active.contains(userId))
            continue;
        co_await messages.addMember(roomId, userId);
        // Covers repeated ids: [u1, u1] sends one request. An error goes to the caller, and the
        // people before it have already been added.
        active.insert(userId);
    }
}

void ChatInboxViewModel::applyLastMessage(qint64 seq, const QString &preview, const QString &roomId,
                                          const std::optional<ChatUserModel> &sender,
                                          const QDateTime &time,
                                          std::optional<ChatMessageStatusModel> status,
                                          bool incrementUnread)
{
    if (disposed_ || roomId.isEmpty())
        return;
    QList<ChatRoomModel> rooms = state_.rooms;
    const auto row = std::find_if(rooms.begin(), rooms.end(), [&roomId](const ChatRoomModel &room) {
        return room.id == roomId;
    });
    if (row == rooms.end()) {
        // A room the list lacks is fetched with the whole list, which should bring this message
        // along; nothing is patched here.
        loadRooms(true, false, true);
        return;
    }
    // With lastSeq 10, seq 9 is ignored, seq 10 refreshes preview, time and status without
    // counting, and seq 11 also raises an unread count of 3 to 4.
    if (seq < row->lastSeq)
        return;
    qint64 peerRead = row->peerLastReadSeq.value_or(0);
    if (status == ChatMessageStatusModel::delivered)
        peerRead = qMax(peerRead, seq);
    ChatRoomModel::Changes changes{.lastSeq = qMax(row->lastSeq, seq),
                                   .lastMessageAt = time,
                                   .lastMessagePreview = preview,
                                   .lastMessageSender = sender ? sender : row->lastMessageSender,
                                   .lastMessageStatus = status ? status : row->lastMessageStatus};
    // A row without a read mark stays without one rather than getting a mark of 0.
    if (row->peerLastReadSeq || peerRead > 0)
        changes.peerLastReadSeq = peerRead;
    // A row the server already sent with this message (its room event can overtake the
    // room's own batch of new messages) counts it already.
    if (incrementUnread && row->membership && seq > row->lastSeq)
        changes.membership = row->membership->copyWith(row->membership->unreadCount + 1);
    *row = row->copyWith(changes);
    update({.rooms = rooms});
    saveShownRooms(rooms);
}

void ChatInboxViewModel::applyPeerReadSeq(qint64 seq, const QString &roomId)
{
    if (disposed_ || roomId.isEmpty())
        return;
    QList<ChatRoomModel> rooms = state_.rooms;
    for (ChatRoomModel &room : rooms) {
        if (room.id != roomId)
            continue;
        // The mark only moves forward: with 8 stored, 7 and 8 change nothing and 9 is taken. An
        // unknown room is ignored and causes no load.
        if (room.peerLastReadSeq.value_or(0) >= seq)
            return;
        room = room.copyWith({.peerLastReadSeq = seq});
        update({.rooms = rooms});
        saveShownRooms(rooms);
        return;
    }
}

void ChatInboxViewModel::saveShownRooms(const QList<ChatRoomModel> &rooms)
{
    // Stored under the workspace the list belongs to, not the shell's current one, which may
    // already have moved on during a switch.
    if (state_.workspaceId && !state_.workspaceId->isEmpty())
        services_.cache.saveRooms(*state_.workspaceId, rooms);
}

// Callers for the same project share one search, so two quick taps cannot create two rooms. Those
// who join get the first caller's result, and their own projectName is not used.
QCoro::Task<std::optional<ChatRoomModel>> ChatInboxViewModel::ensureProjectRoom(QString projectId,
                                                                                QString projectName)
{
    const QString id = projectId.trimmed();
    if (id.isEmpty() || disposed_)
        co_return std::nullopt;
    if (const auto running = projectSearches_.find(id); running != projectSearches_.end()) {
        const std::shared_ptr<ProjectRoomSearch> search = running->second;
        if (!search->flight.isDone())
            co_await qCoro(&search->flight, &ChatLoadFlight::landed);
        // Needs no check of this object: the result lives in the shared search, which the local
        // pointer keeps alive.
        std::optional<ChatRoomModel> shared = search->room;
        co_return shared;
    }
    const auto search = std::make_shared<ProjectRoomSearch>();
    projectSearches_[id] = search;
    QPointer<ChatInboxViewModel> self(this);
    try {
        auto room = co_await findOrCreateProjectRoom(id, projectName);
        search->room = room;
    } catch (...) {
        // Nothing found and nothing made: the caller gets none.
    }
    if (self) {
        // endSession may have emptied the map and a new search for the same project may have been
        // entered since; that one must stay.
        const auto kept = projectSearches_.find(id);
        if (kept != projectSearches_.end() && kept->second == search)
            projectSearches_.erase(kept);
    }
    // Runs on success, failure and when this object has gone, because waiters have no other way to
    // wake.
    search->flight.land();
    std::optional<ChatRoomModel> found = search->room;
    co_return found;
}

// Gathers rooms linked to the project or titled after it, then prefers one with messages, then, if
// allowed, one titled exactly `name`, then the first. Given an empty room A and a used room B, it
// returns B.
std::optional<ChatRoomModel> ChatInboxViewModel::projectRoomOf(const QString &projectId,
                                                               const QString &name,
                                                               bool titleFallback) const
{
    const ChatProjectRooms rules = projectRooms();
    QList<ChatRoomModel> candidates;
    for (const ChatRoomModel &room : std::as_const(state_.rooms))
        if (room.projectId.value_or(QString()) == projectId ||
            (!name.isEmpty() && rules.titleNamesProject(room.title, name)))
            candidates.append(room);
    if (candidates.isEmpty())
        return std::nullopt;
    for (const ChatRoomModel &room : std::as_const(candidates))
        if (ChatProjectRooms::hasMessages(room))
            return room;
    if (titleFallback && !name.isEmpty())
        for (const ChatRoomModel &room : std::as_const(candidates))
            if (room.title == name)
                return room;
    return candidates.first();
}

// Goes from cheap to costly: the selected room, the loaded list, a forced reload, and only then a
// new room. Creating before the reload could double a room that the shown list does not have yet.
QCoro::Task<std::optional<ChatRoomModel>>
ChatInboxViewModel::findOrCreateProjectRoom(QString projectId, QString projectName)
{
    QPointer<ChatInboxViewModel> self(this);
    const ChatProjectRooms rules = projectRooms();
    if (const std::optional<ChatRoomModel> selected = state_.selectedRoom()) {
        if (selected->projectId.value_or(QString()) == projectId ||
            (!projectName.isEmpty() && rules.titleNamesProject(selected->title, projectName)))
            co_return selected;
    }
    // The list is not complete yet, so it waits for the running load or starts one before it
    // searches.
    if (state_.isLoading || state_.rooms.isEmpty() || flight_) {
        if (flight_ && !flight_->isDone()) {
            const std::shared_ptr<ChatLoadFlight> running = flight_;
            co_await qCoro(running.get(), &ChatLoadFlight::landed);
        } else {
            co_await loadRooms();
        }
        if (!self || disposed_)
            co_return std::nullopt;
    }
    // `name` must not be empty: contains() with an empty string is true for any title, so the
    // first room would match. The callers check this. With `projectTitles`, titles the project
    // rules accept count as well.
    const auto titled = [this](const QString &name, bool projectTitles) {
        std::optional<ChatRoomModel> found;
        const ChatProjectRooms titleRules = projectRooms();
        for (const ChatRoomModel &room : std::as_const(state_.rooms)) {
            if (room.title == name || room.title.contains(name) ||
                (projectTitles && titleRules.titleNamesProject(room.title, name))) {
                found = room;
                break;
            }
        }
        return found;
    };
    std::optional<ChatRoomModel> room = projectRoomOf(projectId, projectName, true);
    if (!room && !projectName.isEmpty())
        room = titled(projectName, false);
    QString name = projectName;
    if (name.isEmpty()) {
        if (const auto selected = services_.shell.selectedProject())
            name = selected->name;
    }
    if (name.isEmpty()) {
        for (const ChatShellProject &project : services_.shell.projects())
            if (project.id == projectId)
                name = project.name;
    }
    if (!room && !name.isEmpty())
        room = titled(name, true);
    if (!room) {
        // Forced, since a plain load returns at once when rooms are shown.
        co_await loadRooms(true);
        if (!self || disposed_)
            co_return std::nullopt;
        room = projectRoomOf(projectId, projectName, false);
        if (!room && !projectName.isEmpty())
            room = titled(projectName, false);
    }
    if (!room) {
        const QString title = name.isEmpty()
                                  ? services_.translations.translate(QStringLiteral("chat.project"))
                                  : name;
        CreateChatRoomRequest request;
        request.type = ChatRoomTypeModel::group;
        request.postPolicy = ChatPostPolicyModel::everyone;
        const TranslationService &texts = services_.translations;
        request.title = TranslationService::fill(
            texts.translate(QStringLiteral("chat.project_chat_title")), {title}, {});
        request.description = TranslationService::fill(
            texts.translate(QStringLiteral("chat.project_chat_desc")), {title}, {});
        request.projectId = projectId;
        // createRoom puts its own failure text into the state; here a failure just leaves `room`
        // empty.
        auto created = co_await createRoom(request);
        if (!self || disposed_)
            co_return std::nullopt;
        room = created;
    }
    if (!room)
        co_return std::nullopt;
    // A room found by title may carry no project. The returned copy gets the id; the row in the
    // list is not changed.
    if (room->projectId.value_or(QString()).isEmpty())
        room = room->copyWith({.projectId = projectId});
    // The selection is set first, so the list already points to the room when its view opens. An
    // already selected room returned earlier and is not opened again.
    selectRoom(*room);
    if (services_.openRoom)
        services_.openRoom(room->id);
    co_return room;
}

QString ChatInboxViewModel::failureText(std::exception_ptr error, const char *fallbackKey) const
{
    // The fallback key is used only when the error maps to an empty message.
    const QString message = mapErrorToMessage(error, services_.translations);
    return message.isEmpty() ? services_.translations.translate(QString::fromLatin1(fallbackKey))
                             : message;
}

void ChatInboxViewModel::setState(ChatInboxState state)
{
    // An equal state sends no signal, so a refresh that brings nothing new causes no redraw. After
    // dispose the state is frozen, which also stops coroutines that finish late.
    if (disposed_ || state == state_)
        return;
    state_ = std::move(state);
    Q_EMIT stateChanged();
}

// The provider calls dispose itself and does not rely on the destructor, which runs only when the
// last shared owner lets go.
const Provider<ChatInboxViewModel> chatInboxViewModelProvider{
    QStringLiteral("chatInboxViewModelProvider"),
    [](ProviderContainer &c) {
        ChatInboxServices &services = c.read(chatInboxServicesProvider);
        ChatInboxSocketService &socket = c.read(chatInboxSocketServiceProvider);
        return std::make_shared<ChatInboxViewModel>(services, socket);
    },
    [](ChatInboxViewModel &inbox) { inbox.dispose(); }};

} // namespace vesk
