/*
 * Drives a form that starts a one-to-one chat with a picked colleague or creates a group or
 * channel with several. One-to-one modes take two steps: tapMember() stores the colleague and
 * opens the mode step, then submit() reuses or creates the room. Group and channel modes collect
 * member keys in a set and need a title. submit() validates, runs the requests under
 * isSubmitting_, which locks the choices meanwhile, and selects the resulting room in the inbox.
 * Work that resumes after close() or deletion stops before changing the state.
 */
#include "new_chat_dialog_state.h"

#include "chat/screens/chat_inbox_view_model.h"
#include "chat/screens/chat_shell_link.h"
#include "chat/screens/page/chat_screen_openings.h"
#include "core/i18n/translation_service.h"
#include "core/network/error_mapping.h"

#include <QPointer>

namespace vesk {

namespace {

bool isGroupLike(NewChatMode mode)
{
    return mode == NewChatMode::group || mode == NewChatMode::channel;
}

} // namespace

// Without services no load can end the loading state, so it is ended here; the colleagues come
// from setMembersPreview().
NewChatDialogState::NewChatDialogState(QObject *parent) : QObject(parent)
{
    isLoadingMembers_ = false;
}

NewChatDialogState::NewChatDialogState(NewChatDialogServices services,
                                       std::optional<QString> initialPeerId, QObject *parent)
    : QObject(parent), services_(std::move(services)), initialPeerId_(std::move(initialPeerId))
{}

QString NewChatDialogState::memberKey(const WorkspaceMember &member)
{
    return ChatScreenOpenings::colleagueKey(member);
}

QString NewChatDialogState::translate(const char *key) const
{
    return services_ ? services_->translations.translate(QString::fromLatin1(key))
                     : QString::fromLatin1(key);
}

// Also serves as the change notice: callers that changed other fields pass std::nullopt to clear
// the old error and emit changed() in one go.
void NewChatDialogState::setError(std::optional<QString> error)
{
    error_ = std::move(error);
    Q_EMIT changed();
}

QCoro::Task<> NewChatDialogState::loadMembers()
{
    const QString workspace =
        services_ ? services_->shell.currentWorkspaceId().value_or(QString()) : QString();
    const QString userId = services_ ? services_->shell.currentUserId() : QString();
    // Without services the workspace is empty, so the first test returns before services_ is
    // dereferenced.
    if (workspace.isEmpty() || !services_->loadMembers) {
        isLoadingMembers_ = false;
        Q_EMIT changed();
        co_return;
    }
    QPointer<NewChatDialogState> self(this);
    QList<WorkspaceMember> loaded;
    bool failed = false;
    try {
        loaded = co_await services_->loadMembers(workspace);
    } catch (...) {
        failed = true;
    }
    if (!self || closed_)
        co_return;
    isLoadingMembers_ = false;
    // A failed load ends the loading state but leaves the people as they were and shows no error.
    if (!failed)
        members_ =
            ChatScreenOpenings::newChatPeople(loaded, userId, initialPeerId_.value_or(QString()));
    Q_EMIT changed();
}

bool NewChatDialogState::isPickingColleague() const
{
    return !isGroupLike(mode_) && !isModeStep_;
}

QList<WorkspaceMember> NewChatDialogState::filteredMembers() const
{
    return ChatScreenOpenings::colleaguesMatching(members_, searchText_);
}

void NewChatDialogState::setSearchText(const QString &text)
{
    searchText_ = text;
    Q_EMIT changed();
}

void NewChatDialogState::setTitleText(const QString &text)
{
    titleText_ = text;
    setError(std::nullopt);
}

// Clears the texts but keeps the ticked members, so going from group to channel does not lose
// them.
void NewChatDialogState::switchToGroupLike(NewChatMode mode)
{
    if (isSubmitting_ || !isGroupLike(mode))
        return;
    mode_ = mode;
    searchText_.clear();
    titleText_.clear();
    setError(std::nullopt);
}

void NewChatDialogState::chooseOneToOne(NewChatMode mode)
{
    if (isSubmitting_ || isGroupLike(mode))
        return;
    mode_ = mode;
    Q_EMIT changed();
    if (mode == NewChatMode::convo)
        Q_EMIT titleFocusRequested();
}

void NewChatDialogState::tapMember(const WorkspaceMember &member)
{
    if (isSubmitting_)
        return;
    if (isGroupLike(mode_)) {
        const QString key = memberKey(member);
        // remove() returns false when the key was not in the set, so a tap on a ticked member
        // unticks it and a tap on another ticks it.
        if (!selectedMemberIds_.remove(key))
            selectedMemberIds_.insert(key);
    } else {
        selectedMember_ = member;
        isModeStep_ = true;
    }
    setError(std::nullopt);
}

// Direct needs a colleague only, convo a colleague and a title, group and channel a title only, so
// they may be made with nobody ticked. A title of spaces counts as empty.
bool NewChatDialogState::canSubmit() const
{
    if (isSubmitting_)
        return false;
    if (!isGroupLike(mode_) && !selectedMember_)
        return false;
    return mode_ == NewChatMode::direct || !titleText_.trimmed().isEmpty();
}

QCoro::Task<std::optional<ChatRoomModel>> NewChatDialogState::submit()
{
    if (isSubmitting_ || !services_)
        co_return std::nullopt;
    // Reached after back(), which leaves the mode step but keeps the colleague: the first submit
    // then only returns to the mode step, and the next one creates the room.
    if (isPickingColleague() && selectedMember_) {
        isModeStep_ = true;
        Q_EMIT changed();
        co_return std::nullopt;
    }
    if (!isGroupLike(mode_) && !selectedMember_) {
        setError(translate("chat.select_colleague_required"));
        co_return std::nullopt;
    }
    const QString title = titleText_.trimmed();
    if (mode_ != NewChatMode::direct && title.isEmpty()) {
        setError(translate("chat.topic_title_required"));
        Q_EMIT titleFocusRequested();
        co_return std::nullopt;
    }

    isSubmitting_ = true;
    setError(std::nullopt);
    QPointer<NewChatDialogState> self(this);
    // Held in the coroutine's frame, like the peer and the request, so that they do not depend on
    // this object during the awaits.
    ChatInboxViewModel &inbox = services_->inbox;
    const QString peer = selectedMember_ ? memberKey(*selectedMember_) : QString();
    CreateChatRoomRequest request;
    switch (mode_) {
    case NewChatMode::direct:
        request = CreateChatRoomRequest::direct(peer);
        break;
    case NewChatMode::convo:
        request = CreateChatRoomRequest::convo(peer, title);
        break;
    case NewChatMode::group:
        request = CreateChatRoomRequest::group(title);
        break;
    case NewChatMode::channel:
        request = CreateChatRoomRequest::channel(title);
        break;
    }
    std::optional<ChatRoomModel> room;
    std::exception_ptr failure;
    try {
        if (mode_ == NewChatMode::direct) {
            for (const ChatRoomModel &existing : inbox.state().rooms) {
                if (existing.type != ChatRoomTypeModel::direct)
                    continue;
                const QString dmPeer = existing.dmPeerId.value_or(QString());
                const QString peerId = existing.peer ? existing.peer->id : QString();
                // The room's dmPeerId decides when it is set, and the peer object counts only when
                // it is empty. For peer "u7", a room with dmPeerId "u3" and peer id "u7" does not
                // match, while one with an empty dmPeerId and peer id "u7" does and is reused
                // without a request.
                if ((!dmPeer.isEmpty() && dmPeer == peer) || (dmPeer.isEmpty() && peerId == peer)) {
                    room = existing;
                    break;
                }
            }
        }
        // If a group "r1" was made but adding its members threw, the next submit finds "r1" here,
        // skips createRoom() and repeats only the adding.
        if (!room && isGroupLike(mode_))
            room = createdRoom_;
        if (!room)
            room = co_await inbox.createRoom(request);
        if (self && !closed_ && room && isGroupLike(mode_)) {
            // A retry after the members failed fills this room instead of making another.
            createdRoom_ = room;
            co_await inbox.addMembers(
                room->id, QStringList(selectedMemberIds_.cbegin(), selectedMemberIds_.cend()));
        }
    } catch (...) {
        // Kept for later, because the object may be gone by now and the check below must come
        // before the error is shown.
        failure = std::current_exception();
    }
    if (!self || closed_)
        co_return std::nullopt;
    isSubmitting_ = false;
    if (failure) {
        setError(mapErrorToMessage(failure, services_->translations));
        co_return std::nullopt;
    }
    if (!room) {
        setError(translate("chat.errors.create_room_failed"));
        co_return std::nullopt;
    }
    inbox.selectRoom(*room);
    Q_EMIT changed();
    co_return room;
}

// Forgets the room kept for a retry along with the ticks and texts, so that the next group starts
// afresh. The one-to-one colleague stays selected.
void NewChatDialogState::back()
{
    if (isSubmitting_)
        return;
    isModeStep_ = false;
    mode_ = NewChatMode::direct;
    searchText_.clear();
    titleText_.clear();
    selectedMemberIds_.clear();
    createdRoom_.reset();
    setError(std::nullopt);
}

bool NewChatDialogState::mayDismiss() const
{
    return !isSubmitting_ && !selectedMember_ && selectedMemberIds_.isEmpty() &&
           titleText_.trimmed().isEmpty() && searchText_.trimmed().isEmpty() && !isModeStep_;
}

QVariantList NewChatDialogState::colleagueRows() const
{
    QVariantList rows;
    for (const WorkspaceMember &member : filteredMembers()) {
        const QString key = memberKey(member);
        const QString roleTitle = member.roleTitle.value_or(QString());
        const bool chosen = (mode_ == NewChatMode::group || mode_ == NewChatMode::channel)
                                ? selectedMemberIds_.contains(key)
                                : (selectedMember_ && memberKey(*selectedMember_) == key);
        rows.append(QVariantMap{
            {QStringLiteral("key"), key},
            {QStringLiteral("name"), member.name},
            {QStringLiteral("subtitle"), roleTitle.isEmpty() ? member.identifier : roleTitle},
            {QStringLiteral("avatarUrl"), member.avatarUrl.value_or(QString())},
            {QStringLiteral("chosen"), chosen}});
    }
    return rows;
}

void NewChatDialogState::setMembersPreview(const QVariantList &members)
{
    members_.clear();
    for (const QVariant &entry : members) {
        const QVariantMap map = entry.toMap();
        WorkspaceMember member;
        member.id = map.value(QStringLiteral("id")).toString();
        member.userId = member.id;
        member.name = map.value(QStringLiteral("name")).toString();
        member.identifier = map.value(QStringLiteral("identifier")).toString();
        const QString role = map.value(QStringLiteral("role_title")).toString();
        if (!role.isEmpty())
            member.roleTitle = role;
        members_.append(member);
    }
    isLoadingMembers_ = false;
    Q_EMIT changed();
}

void NewChatDialogState::tapColleague(const QString &key)
{
    // Searches all loaded people, not just those matching the search; an unknown key does nothing.
    for (const WorkspaceMember &member : std::as_const(members_))
        if (memberKey(member) == key) {
            tapMember(member);
            return;
        }
}

void NewChatDialogState::chooseMode(int mode)
{
    switch (mode) {
    case 0:
        chooseOneToOne(NewChatMode::direct);
        break;
    case 1:
        chooseOneToOne(NewChatMode::convo);
        break;
    case 2:
        switchToGroupLike(NewChatMode::group);
        break;
    case 3:
        switchToGroupLike(NewChatMode::channel);
        break;
    default:
        break;
    }
}

void NewChatDialogState::submitForm()
{
    // The pointer is passed as a parameter, not captured: parameters are copied into the
    // coroutine's frame, while captures would die with the temporary lambda at the first
    // suspension.
    [](QPointer<NewChatDialogState> self) -> QCoro::Task<> {
        const std::optional<ChatRoomModel> room = co_await self->submit();
        if (self && room)
            Q_EMIT self->finished(room->id);
    }(this);
}

void NewChatDialogState::close()
{
    closed_ = true;
}

void NewChatDialogState::keepWith(QObject *dialog)
{
    if (!dialog)
        release();
    else
        connect(dialog, &QObject::destroyed, this, &NewChatDialogState::release);
}

// Closing comes first, so that a submit or load resuming before the deferred deletion stops at its
// closed_ check.
void NewChatDialogState::release()
{
    close();
    deleteLater();
}

} // namespace vesk
