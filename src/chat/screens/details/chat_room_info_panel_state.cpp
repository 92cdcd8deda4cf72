/*
 * Runs the panel that manages one room: its members, invite links and join requests. Service calls
 * are coroutines that may resume after the panel was closed or deleted, so code that changes the
 * lists afterwards checks a QPointer and closed_ first. Answers are put into the lists held here,
 * and changed() tells that the rows should be read again. The open room's member list is a second
 * source, merged in by difference. Without services the same getters work on preview data. At the
 * end, leaving_ and released_ decide together when the object deletes itself.
 */
#include "chat_room_info_panel_state.h"

#include "chat/data/chat_messages_repository.h"
#include "chat/screens/chat_inbox_view_model.h"
#include "chat/screens/chat_room_texts.h"
#include "chat/screens/chat_shell_link.h"
#include "chat/screens/page/chat_screen_openings.h"
#include "chat/screens/room/chat_room_view_model.h"
#include "core/i18n/translation_service.h"
#include "core/providers/engine_services.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonObject>
#include <QPointer>
#include <QUrl>

#include <algorithm>

namespace vesk {

namespace {

const QString kOwner = QStringLiteral("owner");
const QString kAdmin = QStringLiteral("admin");

} // namespace

// A link stops being active when it is revoked, past its expiry or used up. At the exact moment of
// expiry it still counts as active. With a limit of 5, a count of 4 passes and a count of 5 does
// not; without a limit the count does not matter.
bool chatInviteLinkIsActive(const ChatInviteLinkModel &link, const QDateTime &now)
{
    if (link.revokedAt)
        return false;
    if (link.expiresAt && *link.expiresAt < now)
        return false;
    return !link.usageLimit || link.usageCount < *link.usageLimit;
}

// All trailing slashes of the base are cut, so the path is joined by exactly one. The token is
// percent-encoded: "a+b" becomes "a%2Bb", since a bare plus in a query can be read as a space. An
// empty base gives an address that starts at "/join/".
QString chatInviteLinkAddress(const QString &webAppBaseUrl, const QString &roomId,
                              const QString &token)
{
    QString base = webAppBaseUrl;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QStringLiteral("/join/") + roomId + QStringLiteral("?token=") +
           QString::fromLatin1(QUrl::toPercentEncoding(token));
}

ChatRoomInfoPanelState::ChatRoomInfoPanelState(QObject *parent) : QObject(parent) {}

ChatRoomInfoPanelState::ChatRoomInfoPanelState(ChatRoomInfoPanelServices services,
                                               ChatRoomModel room, QObject *parent)
    : QObject(parent), services_(std::move(services)), room_(std::move(room))
{
    if (ChatRoomViewModel *open = services_->room) {
        // The members already shown by the open room are the baseline, so the first state change
        // brings only real differences. If another room is open, the baseline stays empty.
        if (open->state().roomId == room_.id)
            roomMembersSeen_ = open->state().members;
        connect(open, &ChatRoomViewModel::stateChanged, this,
                &ChatRoomInfoPanelState::followRoomMembers);
    }
}

// Compares the room's previous member list with its new one and applies the difference to
// members_. With before {A, B}, now {B, C} and a panel list of {A, B, D}, A is removed, C is
// appended and D stays, which gives {B, D, C}.
void ChatRoomInfoPanelState::followRoomMembers()
{
    const ChatRoomState &state = services_->room->state();
    // The baseline is forgotten while another room is open. When this room comes back, its members
    // all count as new, so they are added or updated and none is removed.
    if (closed_ || state.roomId != room_.id) {
        roomMembersSeen_.clear();
        return;
    }
    if (state.members == roomMembersSeen_)
        return;
    // Only what changed is applied: the panel's own list came from its own load and may hold
    // members the room's list has not seen yet.
    const QList<ChatMemberModel> before = std::exchange(roomMembersSeen_, state.members);
    bool touched = false;
    // Leaving is judged by id alone, so a member whose role or name changed still counts as
    // staying and is updated in the next loop.
    for (const ChatMemberModel &member : before) {
        const bool stays = std::ranges::any_of(
            state.members, [&member](const ChatMemberModel &now) { return now.id == member.id; });
        if (!stays && members_.removeIf([&member](const ChatMemberModel &entry) {
                return entry.id == member.id;
            }) > 0)
            touched = true;
    }
    // contains() compares whole members, so one that did not change in the room's list is skipped
    // even if the panel holds a different value. A role just changed here is therefore not set
    // back by an unrelated update.
    for (const ChatMemberModel &member : state.members) {
        if (before.contains(member))
            continue;
        const auto found = std::ranges::find_if(
            members_, [&member](const ChatMemberModel &entry) { return entry.id == member.id; });
        if (found == members_.end())
            members_.append(member);
        else if (*found != member)
            *found = member;
        else
            continue;
        touched = true;
    }
    // The whole merge gives one signal, and none when the panel already held everything.
    if (touched)
        Q_EMIT changed();
}

// Loads in sequence: members for every room, then links and requests for groups and channels. The
// links and requests are stored together, so neither list shows before both loads are over.
QCoro::Task<> ChatRoomInfoPanelState::open()
{
    if (!services_)
        co_return;
    QPointer<ChatRoomInfoPanelState> self(this);
    co_await reloadMembers();
    // self has to be tested before closed_: the latter is a field of an object that may have been
    // deleted while the load was waiting. The same order holds after the other waits below.
    if (!self || closed_ || !isGroupLike())
        co_return;
    linksLoading_ = true;
    requestsLoading_ = true;
    Q_EMIT changed();
    QList<ChatInviteLinkModel> links;
    QList<ChatJoinRequestModel> requests;
    // Each load has its own try, so a failure leaves that list empty and the other one is still
    // loaded.
    try {
        links = co_await services_->messages.getInviteLinks(room_.id);
    } catch (...) {
    }
    if (!self || closed_)
        co_return;
    try {
        requests = co_await services_->messages.getJoinRequests(room_.id);
    } catch (...) {
    }
    if (!self || closed_)
        co_return;
    inviteLinks_ = links;
    joinRequests_ = requests;
    linksLoading_ = false;
    requestsLoading_ = false;
    Q_EMIT changed();
}

// Replaces the whole list with the answer, unlike followRoomMembers, which applies differences. It
// runs when the panel opens and after a join request is approved.
QCoro::Task<> ChatRoomInfoPanelState::reloadMembers()
{
    if (!services_)
        co_return;
    QPointer<ChatRoomInfoPanelState> self(this);
    try {
        auto members = co_await services_->messages.getMembers(room_.id);
        if (!self || closed_)
            co_return;
        members_ = members;
        Q_EMIT changed();
    } catch (...) {
        // The list stays as it was.
    }
}

bool ChatRoomInfoPanelState::isGroupLike() const
{
    return room_.type == ChatRoomTypeModel::group || room_.type == ChatRoomTypeModel::channel;
}

// Finds the current user's entry in members_. An empty user id matches nobody; without that test
// it would match a member whose user id is empty too.
std::optional<ChatMemberModel> ChatRoomInfoPanelState::ownMember() const
{
    const QString userId = services_ ? services_->shell.currentUserId() : previewUserId_;
    for (const ChatMemberModel &member : members_)
        if (!userId.isEmpty() && member.user.id == userId)
            return member;
    return std::nullopt;
}

// Either source is enough: the loaded list, or the membership that came with the room, which can
// answer before the list has arrived.
bool ChatRoomInfoPanelState::isOwner() const
{
    const auto own = ownMember();
    return (own && own->role == kOwner) || (room_.membership && room_.membership->role == kOwner);
}

// An owner counts as an admin as well, so callers that need admin rights test only this.
bool ChatRoomInfoPanelState::isAdmin() const
{
    if (isOwner())
        return true;
    const auto own = ownMember();
    return (own && own->role == kAdmin) || (room_.membership && room_.membership->role == kAdmin);
}

// Other rooms than groups and channels have the members tab alone. Since isAdmin() reads the list,
// the requests tab can appear once the members are loaded.
QList<ChatRoomInfoPanelState::Tab> ChatRoomInfoPanelState::visibleTabs() const
{
    QList<Tab> tabs{Tab::members};
    if (isGroupLike()) {
        tabs.append(Tab::links);
        if (isAdmin())
            tabs.append(Tab::requests);
    }
    return tabs;
}

ChatRoomInfoPanelState::HeaderAction ChatRoomInfoPanelState::headerAction() const
{
    if (!isGroupLike())
        return HeaderAction::none;
    return isOwner() ? HeaderAction::deleteRoom : HeaderAction::leave;
}

// The group key is the one that takes a number, which subtitle() fills in. For the other rooms an
// online peer wins over the type's own text.
QString ChatRoomInfoPanelState::subtitleKey() const
{
    if (isGroupLike())
        return QStringLiteral("chat.members_count");
    if (room_.peer && room_.peer->online)
        return QStringLiteral("chat.online");
    return room_.type == ChatRoomTypeModel::convo ? QStringLiteral("chat.convo_topic")
                                                  : QStringLiteral("chat.direct_chat");
}

// The menu is for admins and owners, in groups and channels, and never on their own row or an
// owner's. An admin does get it on another admin.
bool ChatRoomInfoPanelState::showsMemberMenu(const ChatMemberModel &member) const
{
    const QString userId = services_ ? services_->shell.currentUserId() : previewUserId_;
    return isAdmin() && isGroupLike() && member.user.id != userId && member.role != kOwner;
}

// The current user is added on his own, because members_ may still be empty or lack him. An id may
// then stand twice, which does no harm to the contains() test in addCandidates.
QStringList ChatRoomInfoPanelState::addableExcludedIds() const
{
    QStringList ids;
    for (const ChatMemberModel &member : members_)
        ids.append(member.user.id);
    ids.append(services_ ? services_->shell.currentUserId() : previewUserId_);
    return ids;
}

void ChatRoomInfoPanelState::selectTab(Tab tab)
{
    selectedTab_ = tab;
    Q_EMIT changed();
}

void ChatRoomInfoPanelState::setMemberQuery(const QString &query)
{
    memberQuery_ = query;
    Q_EMIT changed();
}

// Closing the picker drops its search text, so it opens blank the next time. The colleagues are
// loaded at the first opening and kept for later ones.
void ChatRoomInfoPanelState::setAddMemberOpen(bool open)
{
    addMemberOpen_ = open;
    if (!open)
        addMemberText_.clear();
    Q_EMIT changed();
    // This comes after changed(), so the open picker is announced before the load starts. The two
    // flags prevent a second load while one runs or after one succeeded.
    if (open && !colleaguesLoaded_ && !colleaguesLoading_)
        loadColleagues();
}

void ChatRoomInfoPanelState::setAddMemberText(const QString &text)
{
    // An unchanged text gives no signal, so a field that writes its own text back does not set off
    // another round of updates.
    if (text == addMemberText_)
        return;
    addMemberText_ = text;
    Q_EMIT changed();
}

QCoro::Task<> ChatRoomInfoPanelState::loadColleagues()
{
    const QString workspace =
        services_ ? services_->shell.currentWorkspaceId().value_or(QString()) : QString();
    // Returning here leaves colleaguesLoaded_ as it was, so a later opening tries again once there
    // is a workspace.
    if (workspace.isEmpty() || !services_->loadColleagues)
        co_return;
    QPointer<ChatRoomInfoPanelState> self(this);
    colleaguesLoading_ = true;
    Q_EMIT changed();
    QList<WorkspaceMember> loaded;
    bool failed = false;
    try {
        loaded = co_await services_->loadColleagues(workspace);
    } catch (...) {
        failed = true;
    }
    if (!self || closed_)
        co_return;
    colleaguesLoading_ = false;
    // A failed load is tried again when the picker opens next time.
    colleaguesLoaded_ = !failed;
    // After a failure the list from before stays in place.
    if (!failed)
        colleagues_ =
            ChatScreenOpenings::newChatPeople(loaded, services_->shell.currentUserId(), QString());
    Q_EMIT changed();
}

// Takes the colleagues matching the picker's text and leaves out pending and removed ones and
// those already in the room. The colleague's key is compared with the members' user ids, so both
// must be the same kind of id.
QList<WorkspaceMember> ChatRoomInfoPanelState::addCandidates() const
{
    const QStringList excluded = addableExcludedIds();
    QList<WorkspaceMember> offered;
    for (const WorkspaceMember &colleague :
         ChatScreenOpenings::colleaguesMatching(colleagues_, addMemberText_))
        if (!colleague.isPending() && !colleague.isRemoved() &&
            !excluded.contains(ChatScreenOpenings::colleagueKey(colleague)))
            offered.append(colleague);
    return offered;
}

// Spaces around the query and letter case are ignored, and a match anywhere in one of the three
// names is enough: " TEA " becomes "tea" and finds "Steam". A blank query gives the full list.
QList<ChatMemberModel> ChatRoomInfoPanelState::filteredMembers() const
{
    const QString query = memberQuery_.trimmed().toLower();
    if (query.isEmpty())
        return members_;
    QList<ChatMemberModel> found;
    for (const ChatMemberModel &member : members_)
        if (member.user.name.toLower().contains(query) ||
            member.user.displayNameText.toLower().contains(query) ||
            member.user.usernameHandle.toLower().contains(query))
            found.append(member);
    return found;
}

// Activity is worked out anew at each call, so a link that has expired drops out when the rows are
// next read. The time comes from the services' clock when there is one.
QList<ChatInviteLinkModel> ChatRoomInfoPanelState::activeLinks() const
{
    const QDateTime now = services_ ? services_->now() : QDateTime::currentDateTimeUtc();
    QList<ChatInviteLinkModel> active;
    for (const ChatInviteLinkModel &link : inviteLinks_)
        if (chatInviteLinkIsActive(link, now))
            active.append(link);
    return active;
}

QString ChatRoomInfoPanelState::linkAddress(const ChatInviteLinkModel &link) const
{
    return chatInviteLinkAddress(services_ ? services_->webAppBaseUrl : QString(), room_.id,
                                 link.token);
}

QList<ChatJoinRequestModel> ChatRoomInfoPanelState::pendingRequests() const
{
    QList<ChatJoinRequestModel> pending;
    for (const ChatJoinRequestModel &request : joinRequests_)
        if (request.status == QLatin1String("pending"))
            pending.append(request);
    return pending;
}

// The signal is sent even when there are no translations; its text is then empty.
void ChatRoomInfoPanelState::toast(const char *key, ToastKind kind)
{
    const TranslationService *texts = translations();
    Q_EMIT toastRequested(texts ? texts->translate(QString::fromLatin1(key)) : QString(), kind);
}

void ChatRoomInfoPanelState::replaceMember(const ChatMemberModel &member)
{
    for (ChatMemberModel &entry : members_) {
        // Either id is enough. A person just added may already have come in through
        // followRoomMembers, and matching the user id as well keeps that person from getting a
        // second row.
        if (entry.id == member.id || entry.user.id == member.user.id) {
            // The answer may carry a shorter user record than the list.
            const ChatUserModel user =
                member.user.name.isEmpty() && member.user.displayNameText.isEmpty() ? entry.user
                                                                                    : member.user;
            // This assignment overwrites the entry's user too, so the user to keep is copied
            // before it and put back after it.
            entry = member;
            entry.user = user;
            Q_EMIT changed();
            return;
        }
    }
    members_.append(member);
    Q_EMIT changed();
}

// The id is taken by value because the coroutine goes on after its caller has returned, when a
// reference could dangle. If the call throws, the request stays in the list and no toast is shown.
QCoro::Task<> ChatRoomInfoPanelState::reviewRequest(QString requestId, bool approve)
{
    if (!services_)
        co_return;
    QPointer<ChatRoomInfoPanelState> self(this);
    try {
        co_await services_->messages.reviewJoinRequest(room_.id, requestId, approve);
    } catch (...) {
        co_return;
    }
    if (!self || closed_)
        co_return;
    joinRequests_.removeIf(
        [&requestId](const ChatJoinRequestModel &request) { return request.id == requestId; });
    toast(approve ? "chat.request_approved" : "chat.request_rejected",
          approve ? ToastKind::Success : ToastKind::Info);
    Q_EMIT changed();
    // The review call's result is not used here, so the members are loaded again to bring in the
    // person who was let in.
    if (approve)
        co_await reloadMembers();
}

QCoro::Task<> ChatRoomInfoPanelState::createLink()
{
    if (!services_)
        co_return;
    QPointer<ChatRoomInfoPanelState> self(this);
    try {
        auto link = co_await services_->messages.createInviteLink(room_.id);
        if (!self || closed_)
            co_return;
        // The new link goes to the front, so it is the first row.
        inviteLinks_.prepend(link);
    } catch (...) {
        co_return;
    }
    toast("chat.create_invite_link", ToastKind::Success);
    Q_EMIT changed();
}

// A false answer is treated like an exception: the link stays in the list and nothing is
// announced.
QCoro::Task<> ChatRoomInfoPanelState::revokeLink(QString linkId)
{
    if (!services_)
        co_return;
    QPointer<ChatRoomInfoPanelState> self(this);
    bool revoked = false;
    try {
        revoked = co_await services_->messages.revokeInviteLink(room_.id, linkId);
    } catch (...) {
        co_return;
    }
    if (!revoked || !self || closed_)
        co_return;
    inviteLinks_.removeIf([&linkId](const ChatInviteLinkModel &link) { return link.id == linkId; });
    toast("chat.invite_link_revoked", ToastKind::Info);
    Q_EMIT changed();
}

QCoro::Task<> ChatRoomInfoPanelState::addMember(QString userId)
{
    // adding_ lets one addition run at a time, so a second tap while the first is waiting does
    // nothing. It is cleared below for both outcomes, before the result is looked at.
    if (!services_ || adding_ || userId.isEmpty())
        co_return;
    QPointer<ChatRoomInfoPanelState> self(this);
    adding_ = true;
    Q_EMIT changed();
    std::optional<ChatMemberModel> added;
    try {
        added = co_await services_->messages.addMember(room_.id, userId);
    } catch (...) {
    }
    if (!self || closed_)
        co_return;
    adding_ = false;
    // added is empty when the call threw. The picker stays open with its text, so the user can try
    // again.
    if (!added) {
        toast("common.unknown_error", ToastKind::Error);
        Q_EMIT changed();
        co_return;
    }
    // An answer that names only the user is completed from the person the picker offered,
    // so that the new row is not blank.
    if (added->user.name.isEmpty() && added->user.displayNameText.isEmpty()) {
        // userId is the key that candidateRows handed out, so it is compared with the same key
        // here. The loop copies the list's name and picture and stops at the first match.
        for (const WorkspaceMember &colleague : std::as_const(colleagues_)) {
            if (ChatScreenOpenings::colleagueKey(colleague) != userId)
                continue;
            added->user.id = userId;
            added->user.name = colleague.name;
            added->user.avatar = colleague.avatarUrl.value_or(QString());
            break;
        }
    }
    // The names have to be filled in before this call: replaceMember appends an unknown member as
    // it is.
    replaceMember(*added);
    addMemberOpen_ = false;
    addMemberText_.clear();
    toast("chat.member_added", ToastKind::Success);
    Q_EMIT changed();
}

// An admin becomes "member", and any other role becomes admin. The member is a copy from the time
// of the tap, so the new role follows from what the row showed, even if the list changes during
// the call.
QCoro::Task<> ChatRoomInfoPanelState::toggleRole(ChatMemberModel member)
{
    if (!services_)
        co_return;
    QPointer<ChatRoomInfoPanelState> self(this);
    const QString role = member.role == kAdmin ? QStringLiteral("member") : kAdmin;
    try {
        auto updated = co_await services_->messages.updateMember(room_.id, member.id, role);
        if (!self || closed_)
            co_return;
        replaceMember(updated);
    } catch (...) {
        co_return;
    }
    toast("chat.role_updated", ToastKind::Success);
}

// Passes no role, only the opposite of the posting flag in the copy. The answer then replaces the
// entry, so the row shows what the service returned and not a guess.
QCoro::Task<> ChatRoomInfoPanelState::togglePosting(ChatMemberModel member)
{
    if (!services_)
        co_return;
    QPointer<ChatRoomInfoPanelState> self(this);
    try {
        auto updated = co_await services_->messages.updateMember(room_.id, member.id, std::nullopt,
                                                                 !member.canPost);
        if (!self || closed_)
            co_return;
        replaceMember(updated);
    } catch (...) {
        co_return;
    }
    toast("chat.posting_updated", ToastKind::Success);
}

QCoro::Task<> ChatRoomInfoPanelState::removeMember(ChatMemberModel member)
{
    if (!services_)
        co_return;
    QPointer<ChatRoomInfoPanelState> self(this);
    bool removed = false;
    try {
        removed = co_await services_->messages.removeMember(room_.id, member.id);
    } catch (...) {
        co_return;
    }
    // The row goes only after the service has confirmed the removal.
    if (!removed || !self || closed_)
        co_return;
    members_.removeIf([&member](const ChatMemberModel &entry) { return entry.id == member.id; });
    toast("chat.member_removed", ToastKind::Info);
    Q_EMIT changed();
}

// An owner's call passes true, in step with headerAction, which offers owners deletion and the
// others leaving. No field is read after the wait, so this coroutine needs no QPointer; its caller
// holds one.
QCoro::Task<bool> ChatRoomInfoPanelState::leaveOrDelete()
{
    if (!services_ || !isGroupLike())
        co_return false;
    const bool agreed = co_await services_->inbox.leaveRoom(room_.id, isOwner());
    co_return agreed;
}

// The services come first, then the QML engine this object belongs to. With neither the result is
// null, and the callers handle that.
const TranslationService *ChatRoomInfoPanelState::translations() const
{
    if (services_)
        return &services_->translations;
    if (QQmlEngine *engine = qmlEngine(this))
        return &EngineServices::of(engine).get<TranslationService>();
    return nullptr;
}

QString ChatRoomInfoPanelState::title() const
{
    const TranslationService *texts = translations();
    return texts ? chatRoomDisplayTitle(room_, *texts) : room_.title;
}

QString ChatRoomInfoPanelState::subtitle() const
{
    const TranslationService *texts = translations();
    if (!texts)
        return {};
    // The number is that of all members held here, not of those the search lets through.
    if (isGroupLike())
        return texts->translate(subtitleKey(), {QString::number(members_.size())});
    return texts->translate(subtitleKey());
}

QString ChatRoomInfoPanelState::avatarUrl() const
{
    return room_.peer ? room_.peer->avatar : room_.img;
}

QString ChatRoomInfoPanelState::headerActionName() const
{
    switch (headerAction()) {
    case HeaderAction::none:
        return QStringLiteral("none");
    case HeaderAction::leave:
        return QStringLiteral("leave");
    case HeaderAction::deleteRoom:
        return QStringLiteral("delete");
    }
    return {};
}

QString ChatRoomInfoPanelState::headerActionLabelKey() const
{
    switch (headerAction()) {
    case HeaderAction::none:
        return {};
    case HeaderAction::leave:
        return room_.type == ChatRoomTypeModel::channel ? QStringLiteral("chat.leave_channel")
                                                        : QStringLiteral("chat.leave_group");
    case HeaderAction::deleteRoom:
        return QStringLiteral("ai.delete_button");
    }
    return {};
}

// These names are also what setTabName and tabName use, so a renamed tab has to be changed in all
// three.
QStringList ChatRoomInfoPanelState::tabNames() const
{
    QStringList names;
    for (Tab tab : visibleTabs())
        names.append(tab == Tab::members ? QStringLiteral("members")
                     : tab == Tab::links ? QStringLiteral("links")
                                         : QStringLiteral("requests"));
    return names;
}

QVariantList ChatRoomInfoPanelState::tabList() const
{
    QVariantList list;
    for (const QString &name : tabNames())
        list.append(name);
    return list;
}

QString ChatRoomInfoPanelState::tabName() const
{
    switch (selectedTab_) {
    case Tab::members:
        return QStringLiteral("members");
    case Tab::links:
        return QStringLiteral("links");
    case Tab::requests:
        return QStringLiteral("requests");
    }
    return {};
}

void ChatRoomInfoPanelState::setTabName(const QString &name)
{
    // An unknown name selects the members tab, the one that every room has.
    if (name == QLatin1String("links"))
        selectTab(Tab::links);
    else if (name == QLatin1String("requests"))
        selectTab(Tab::requests);
    else
        selectTab(Tab::members);
}

// "id" is the member entry's id, which toggleMemberRole, toggleMemberPosting and removeMemberById
// look up. "userId" is the person's id, and the two must not be swapped.
QVariantList ChatRoomInfoPanelState::memberRows() const
{
    QVariantList rows;
    for (const ChatMemberModel &member : filteredMembers())
        rows.append(QVariantMap{{QStringLiteral("id"), member.id},
                                {QStringLiteral("userId"), member.user.id},
                                {QStringLiteral("name"), member.user.displayName(QString())},
                                {QStringLiteral("handle"), member.user.usernameHandle},
                                {QStringLiteral("avatarUrl"), member.user.avatar},
                                {QStringLiteral("role"), member.role},
                                {QStringLiteral("canPost"), member.canPost},
                                {QStringLiteral("showsMenu"), showsMemberMenu(member)}});
    return rows;
}

QVariantList ChatRoomInfoPanelState::linkRows() const
{
    QVariantList rows;
    for (const ChatInviteLinkModel &link : activeLinks())
        rows.append(QVariantMap{{QStringLiteral("id"), link.id},
                                {QStringLiteral("address"), linkAddress(link)},
                                {QStringLiteral("usageCount"), link.usageCount}});
    return rows;
}

QVariantList ChatRoomInfoPanelState::requestRows() const
{
    QVariantList rows;
    for (const ChatJoinRequestModel &request : pendingRequests())
        rows.append(QVariantMap{{QStringLiteral("id"), request.id},
                                {QStringLiteral("name"), request.user.displayName(QString())},
                                {QStringLiteral("handle"), request.user.usernameHandle},
                                {QStringLiteral("avatarUrl"), request.user.avatar}});
    return rows;
}

// "userId" is the colleague's key, the value addMember expects back. The second line of a row is
// the role title, or the identifier when there is no title.
QVariantList ChatRoomInfoPanelState::candidateRows() const
{
    QVariantList rows;
    for (const WorkspaceMember &colleague : addCandidates()) {
        const QString role = colleague.roleTitle.value_or(QString());
        rows.append(
            QVariantMap{{QStringLiteral("userId"), ChatScreenOpenings::colleagueKey(colleague)},
                        {QStringLiteral("name"), colleague.name},
                        {QStringLiteral("subtitle"), role.isEmpty() ? colleague.identifier : role},
                        {QStringLiteral("avatarUrl"), colleague.avatarUrl.value_or(QString())}});
    }
    return rows;
}

// Fills the panel from plain maps, read as the models' JSON, for use without services. Each list
// is cleared first, so a second call replaces the first one's data, and one signal covers it all.
// previewUserId_ is read only while there are no services.
void ChatRoomInfoPanelState::setPreview(const QVariantMap &room, const QVariantList &members,
                                        const QVariantList &links, const QVariantList &requests,
                                        const QString &currentUserId)
{
    room_ = ChatRoomModel::fromJson(QJsonObject::fromVariantMap(room));
    members_.clear();
    for (const QVariant &entry : members)
        members_.append(ChatMemberModel::fromJson(QJsonObject::fromVariantMap(entry.toMap())));
    inviteLinks_.clear();
    for (const QVariant &entry : links)
        inviteLinks_.append(
            ChatInviteLinkModel::fromJson(QJsonObject::fromVariantMap(entry.toMap())));
    joinRequests_.clear();
    for (const QVariant &entry : requests)
        joinRequests_.append(
            ChatJoinRequestModel::fromJson(QJsonObject::fromVariantMap(entry.toMap())));
    previewUserId_ = currentUserId;
    Q_EMIT changed();
}

// Returns a copy, so the coroutine started with it does not depend on the list, which may change
// while the call runs.
std::optional<ChatMemberModel> ChatRoomInfoPanelState::memberById(const QString &memberId) const
{
    for (const ChatMemberModel &member : members_)
        if (member.id == memberId)
            return member;
    return std::nullopt;
}

void ChatRoomInfoPanelState::copyLink(const QString &linkId)
{
    // An id that is not in the list does nothing and shows no toast.
    for (const ChatInviteLinkModel &link : std::as_const(inviteLinks_)) {
        if (link.id != linkId)
            continue;
        if (QGuiApplication::clipboard())
            QGuiApplication::clipboard()->setText(linkAddress(link));
        toast("chat.invite_link_copied", ToastKind::Success);
        return;
    }
}

void ChatRoomInfoPanelState::toggleMemberRole(const QString &memberId)
{
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without
    // being awaited. An id whose member has left the list meanwhile is ignored.
    if (const auto member = memberById(memberId))
        toggleRole(*member);
}

void ChatRoomInfoPanelState::toggleMemberPosting(const QString &memberId)
{
    if (const auto member = memberById(memberId))
        togglePosting(*member);
}

void ChatRoomInfoPanelState::removeMemberById(const QString &memberId)
{
    if (const auto member = memberById(memberId))
        removeMember(*member);
}

// Ties the panel's life to the dialog: it is released when the dialog is destroyed, or at once
// when there is no dialog.
void ChatRoomInfoPanelState::keepWith(QObject *dialog)
{
    if (!dialog)
        release();
    else
        connect(dialog, &QObject::destroyed, this, &ChatRoomInfoPanelState::release);
}

void ChatRoomInfoPanelState::release()
{
    close();
    released_ = true;
    // While a leave is running the deletion is put off, because left() or leaveFailed() still has
    // to be sent from this object. leaveOrDeleteRoom then does it.
    if (!leaving_)
        deleteLater();
}

void ChatRoomInfoPanelState::leaveOrDeleteRoom()
{
    // This has to be set before the coroutine starts, so that a release() during the wait finds
    // it.
    leaving_ = true;
    // The pointer is passed as a parameter and not captured: parameters are kept in the
    // coroutine's frame, while captures would go with the temporary lambda after its first
    // suspension.
    [](QPointer<ChatRoomInfoPanelState> self) -> QCoro::Task<> {
        const bool agreed = co_await self->leaveOrDelete();
        if (!self)
            co_return;
        self->leaving_ = false;
        // deleteLater() only schedules the deletion, so the object still lives for the signals
        // sent below.
        if (self->released_)
            self->deleteLater();
        if (agreed) {
            Q_EMIT self->left();
            co_return;
        }
        if (!self->services_)
            co_return;
        // The inbox's own error text is preferred; the general message stands in when it has none.
        const QString error = self->services_->inbox.state().error.value_or(QString());
        Q_EMIT self->leaveFailed(error.isEmpty()
                                     ? self->services_->translations.translate(
                                           QStringLiteral("chat.errors.leave_room_failed"))
                                     : error);
    }(this);
}

} // namespace vesk
