/*
 * Decides which rooms and people the sidebar lists and what a tap, a search or a removal does.
 * rebuild is the centre: it reads the inbox, the shell, the filter, the query and the focus,
 * replaces entries_ and people_, and emits changed; signals of the services lead to it, and so do
 * the actions that change the focus or the query. A person in focus ties together focusedPeerId_,
 * the workspace it belongs to and the collapse to return to, which openRoom and leavePersonFocus
 * set as a group. Tasks that wait for the server check after the wait that the state still exists
 * and is not disposed before they touch it.
 */
#include "chat_sidebar_state.h"

#include "chat/screens/chat_inbox_view_model.h"
#include "chat/screens/chat_project_rooms.h"
#include "chat/screens/chat_room_texts.h"
#include "chat/screens/chat_selected_room.h"
#include "chat/screens/chat_shell_link.h"
#include "core/i18n/translation_service.h"
#include "core/storage/secure_storage_service.h"

#include <QPointer>

namespace vesk {

// The chosen filter lives in this holder and not in ChatSidebarState, which reads it afresh in
// rebuild and hears of changes through categoryChanged.
const Provider<ChatFilterCategoryHolder> chatFilterCategoryProvider{
    QStringLiteral("chatFilterCategoryProvider"),
    [](ProviderContainer &) { return std::make_shared<ChatFilterCategoryHolder>(); }};

namespace {

// The rules take the projects as they are now and keep a pointer to the translations, so they are
// made anew for each use and must not outlive the service.
ChatProjectRooms projectRulesOf(const ChatShellLink &shell, const TranslationService &translations)
{
    const TranslationService *texts = &translations;
    return ChatProjectRooms(shell.projects(), [texts](const QString &name) {
        return TranslationService::fill(texts->translate(QStringLiteral("chat.project_chat_title")),
                                        {name}, {});
    });
}

} // namespace

ChatSidebarState::ChatSidebarState(ChatSidebarServices services, QObject *parent)
    : QObject(parent), services_(std::move(services))
{
    // The stored collapse must be read before the focus below, which saves it and then opens the
    // sidebar.
    collapse_.isCollapsed = services_.storage.isChatSidebarCollapsed();
    // A person's chat that was already selected puts the sidebar straight into focus. With a
    // stored collapse of true, collapsedBeforeFocus_ becomes true and the sidebar opens; leaving
    // the focus collapses it again.
    if (const auto &room = services_.selectedRoom.room()) {
        focusedPeerId_ = room->directPeerId();
        if (focusedPeerId_) {
            focusWorkspaceId_ = room->businessId;
            collapsedBeforeFocus_ = collapse_.isCollapsed;
            collapse_.isCollapsed = false;
        }
    }
    // The connections are kept so that dispose can cut them while the object itself lives on.
    connections_ << connect(&services_.inbox, &ChatInboxViewModel::stateChanged, this,
                            &ChatSidebarState::rebuild)
                 << connect(&services_.category, &ChatFilterCategoryHolder::categoryChanged, this,
                            &ChatSidebarState::rebuild)
                 << connect(&services_.shell, &ChatShellLink::workspaceChanged, this,
                            &ChatSidebarState::rebuild)
                 << connect(&services_.shell, &ChatShellLink::projectsChanged, this,
                            &ChatSidebarState::rebuild)
                 << connect(&services_.shell, &ChatShellLink::onlineProjectMembersChanged, this,
                            &ChatSidebarState::rebuild)
                 // Titles such as the focused person's direct conversation are texts of the
                 // language: they are written again when it changes.
                 << connect(&services_.translations, &TranslationService::languageChanged, this,
                            &ChatSidebarState::rebuild);
    // Fills the lists at once, so a model that attaches finds rows without waiting for a first
    // signal.
    rebuild();
}

ChatSidebarState::~ChatSidebarState()
{
    dispose();
}

// Ends all activity before the object is destroyed. The flag stops rebuild and the tasks still
// waiting, which no disconnect can reach. A second call, as from the destructor, finds no
// connections left.
void ChatSidebarState::dispose()
{
    disposed_ = true;
    for (const QMetaObject::Connection &connection : std::as_const(connections_))
        disconnect(connection);
    connections_.clear();
}

ChatFilterCategory ChatSidebarState::category() const
{
    return services_.category.category();
}

void ChatSidebarState::setCategory(ChatFilterCategory category)
{
    services_.category.setCategory(category);
}

// Called for each new width, so it tells the views only when the collapse really flips. Unlike
// toggleCollapsed it stores nothing: a narrow window does not overwrite the user's choice.
void ChatSidebarState::applyWindowWidth(int windowWidth, bool navigationExpanded)
{
    const bool before = collapse_.isCollapsed;
    collapse_.applyWidth(ChatSidebarCollapse::availableWidth(windowWidth, navigationExpanded));
    if (before != collapse_.isCollapsed && !disposed_)
        Q_EMIT changed();
}

void ChatSidebarState::toggleCollapsed()
{
    // The user's own choice is stored, and the constructor reads it back.
    services_.storage.setChatSidebarCollapsed(collapse_.toggle());
    if (!disposed_)
        Q_EMIT changed();
}

void ChatSidebarState::setSearchText(const QString &text)
{
    // Spaces at the ends do not count: typing a space after "plan" gives the same query and no
    // rebuild.
    const QString query = text.trimmed();
    if (query == searchQuery_)
        return;
    searchQuery_ = query;
    rebuild();
}

void ChatSidebarState::clearSearch()
{
    setSearchText(QString());
}

// Moves the focus to fit a room; selecting the room in the inbox is left to the caller. A person's
// chat enters or switches the focus, and another room ends it.
void ChatSidebarState::openRoom(const ChatRoomModel &room)
{
    const std::optional<QString> peer = room.directPeerId();
    if (peer) {
        // Saved only on entering the focus. Going from one person to the next would otherwise save
        // the opened sidebar, and leaving would no longer bring the collapse back.
        if (!focusedPeerId_)
            collapsedBeforeFocus_ = collapse_.isCollapsed;
        focusedPeerId_ = peer;
        focusWorkspaceId_ = room.businessId;
        collapse_.isCollapsed = false;
        // Cleared directly, not through setSearchText, which would skip the rebuild for an already
        // empty query and run a second one for another.
        searchQuery_.clear();
        rebuild();
        services_.selectedRoom.setRoom(room);
        return;
    }
    if (focusedPeerId_)
        leavePersonFocus();
}

// The focus fields are cleared before the rebuild, which reads them to choose between the full
// list and the person's.
void ChatSidebarState::leavePersonFocus()
{
    services_.selectedRoom.setRoom(std::nullopt);
    focusedPeerId_.reset();
    focusWorkspaceId_.reset();
    collapse_.isCollapsed = collapsedBeforeFocus_;
    searchQuery_.clear();
    rebuild();
}

// Gives nothing both for a room without a project and for a project the shell does not know;
// callers that must tell the two apart look at projectId themselves.
std::optional<ChatShellProject> ChatSidebarState::projectOf(const ChatRoomModel &entry) const
{
    const QString id = entry.projectId.value_or(QString());
    if (id.isEmpty())
        return std::nullopt;
    for (const ChatShellProject &project : services_.shell.projects())
        if (project.id == id)
            return project;
    return std::nullopt;
}

// In the focused person's panel the name would only repeat the focus, so their direct chat gets a
// general label and a room of another type shows its own title. Tiles and dialogs pass false and
// get the full name.
QString ChatSidebarState::entryTitle(const ChatRoomModel &entry, bool forRow) const
{
    // The test of focusedPeerId_ itself is needed: without a focus, two empty ids would compare
    // equal and each room without a person would match.
    if (forRow && focusedPeerId_ && entry.directPeerId() == focusedPeerId_) {
        if (entry.type == ChatRoomTypeModel::direct)
            return services_.translations.translate(QStringLiteral("chat.direct_conversation"));
        return entry.title;
    }
    const ChatProjectRooms rules = projectRulesOf(services_.shell, services_.translations);
    const TranslationService &translations = services_.translations;
    // The lambdas refer to locals of this method, so they are good only for the length of this
    // call.
    return chatEntryTitle(
        entry, projectOf(entry),
        [&translations](const ChatRoomModel &room) {
            return chatRoomDisplayTitle(room, translations);
        },
        [&rules](const QString &title, const QString &name) {
            return rules.titleNamesProject(title, name);
        });
}

// Searches the panel first, then the people rail, so a room in both is found as the panel's entry.
std::optional<ChatRoomModel> ChatSidebarState::entry(const QString &id) const
{
    for (const QList<ChatRoomModel> *list : {&entries_, &people_})
        for (const ChatRoomModel &room : *list)
            if (room.id == id)
                return room;
    return std::nullopt;
}

// Works from scratch on each call, so it does not matter which signal led here. It emits changed
// without comparing; ChatSidebarModel finds out what really differs.
void ChatSidebarState::rebuild()
{
    if (disposed_)
        return;
    const std::optional<QString> workspace = services_.shell.currentWorkspaceId();
    // A focus belongs to the workspace it began in and is dropped when the shell moves to another.
    // A missing id and an empty one count as the same workspace, so the focus survives that
    // difference.
    if (focusedPeerId_ && focusWorkspaceId_.value_or(QString()) != workspace.value_or(QString())) {
        focusedPeerId_.reset();
        focusWorkspaceId_.reset();
    }
    const ChatProjectRooms rules = projectRulesOf(services_.shell, services_.translations);
    const TranslationService &translations = services_.translations;
    ChatSidebarListInput input;
    input.rooms = services_.inbox.state().rooms;
    input.category = category();
    input.query = searchQuery_;
    input.focusedPeerId = focusedPeerId_;
    input.projects = services_.shell.projects();
    if (workspace && membersWorkspaceId_ == workspace)
        input.members = workspaceMembers_;
    input.currentUserId = services_.shell.currentUserId();
    input.workspaceId = workspace.value_or(QString());
    input.now = QDateTime::currentDateTimeUtc();
    input.displayTitle = [&translations](const ChatRoomModel &room) {
        return chatRoomDisplayTitle(room, translations);
    };
    input.titleNamesProject = [&rules](const QString &title, const QString &name) {
        return rules.titleNamesProject(title, name);
    };
    entries_ = buildChatSidebarList(input);
    // Outside a focus there is no people rail, and its list is emptied so that entry does not find
    // old tiles.
    people_ = focusedPeerId_ ? buildChatPeopleList(input.rooms) : QList<ChatRoomModel>{};
    // Members matter only to a search across people, so they are asked for no earlier than that.
    // The lists above are ready first; a rebuild follows when the members arrive.
    if (!searchQuery_.isEmpty() && !focusedPeerId_)
        loadMembersIfNeeded();
    Q_EMIT changed();
}

void ChatSidebarState::loadMembersIfNeeded()
{
    const QString workspace = services_.shell.currentWorkspaceId().value_or(QString());
    if (workspace.isEmpty() || !services_.loadMembers)
        return;
    if (membersWorkspaceId_ == workspace && !workspaceMembers_.isEmpty())
        return;
    // Another load for this workspace is under way.
    if (membersWorkspaceId_ == workspace && membersLoading_)
        return;
    membersWorkspaceId_ = workspace;
    loadMembers(workspace);
}

QCoro::Task<> ChatSidebarState::loadMembers(QString workspaceId)
{
    // The state may be destroyed during the wait. The guard turns null then, and no member may be
    // read before it is checked.
    QPointer<ChatSidebarState> self(this);
    membersLoading_ = true;
    QList<WorkspaceMember> members;
    // A failed load ends here and does not reach the caller, who does not wait for the task. The
    // lists stay as they are, and a later rebuild may ask again.
    try {
        members = co_await services_.loadMembers(workspaceId);
    } catch (...) {
        // The people search then offers nobody.
        if (self)
            membersLoading_ = false;
        co_return;
    }
    if (!self || disposed_)
        co_return;
    membersLoading_ = false;
    // The answer may come too late: when w1 was asked for and the sidebar has since asked for w2,
    // the members of w1 are dropped.
    if (membersWorkspaceId_ != workspaceId)
        co_return;
    workspaceMembers_ = members;
    rebuild();
}

// Tells rooms the inbox has from entries that the sidebar lists without one, such as a project
// whose chat is not made yet.
bool ChatSidebarState::inboxHolds(const QString &roomId) const
{
    const QList<ChatRoomModel> &rooms = services_.inbox.state().rooms;
    return std::any_of(rooms.cbegin(), rooms.cend(),
                       [&roomId](const ChatRoomModel &room) { return room.id == roomId; });
}

// Keeps the shell's project in step with the opened room. A project the shell does not know leaves
// its selection untouched, while a room without a project clears it.
void ChatSidebarState::selectProjectOf(const ChatRoomModel &entry)
{
    const QString projectId = entry.projectId.value_or(QString());
    if (projectId.isEmpty()) {
        services_.shell.clearSelectedProject();
        return;
    }
    if (projectOf(entry))
        services_.shell.selectProject(projectId);
}

// For a project entry without a room in the inbox. The name is taken before the wait, from the
// project or else from the entry's title. Without a room in the answer nothing is selected.
QCoro::Task<> ChatSidebarState::openProjectRoom(ChatRoomModel entry)
{
    QPointer<ChatSidebarState> self(this);
    const std::optional<ChatShellProject> project = projectOf(entry);
    const QString name = project ? project->name : entry.title;
    const auto room =
        co_await services_.inbox.ensureProjectRoom(entry.projectId.value_or(QString()), name);
    if (room && self && !disposed_)
        Q_EMIT roomSelected(*room);
}

// Takes one of three ways: a person without a room yet gets one found or made, a room that can be
// opened is selected at once, and a project entry goes through openProjectRoom. The entry is taken
// by value because the lists it came from may be rebuilt during the wait.
QCoro::Task<> ChatSidebarState::tapRow(ChatRoomModel entry)
{
    QPointer<ChatSidebarState> self(this);
    if (isPendingDirectId(entry.id)) {
        // The person's id is taken from the peer, else from the focus, else from the entry's own
        // id: after the prefix is cut, an entry made for "u7" leaves "u7".
        QString personId = entry.peer ? entry.peer->id.trimmed() : QString();
        if (personId.isEmpty())
            personId = focusedPeerId_.value_or(QString());
        if (personId.isEmpty())
            personId = entry.id.mid(kPendingDirectPrefix.size());
        std::optional<ChatRoomModel> room;
        // The entry may be older than the inbox. Looking for an existing direct room first avoids
        // asking for a second one with the same person; some rooms name the person only in
        // dmPeerId, so both are compared.
        for (const ChatRoomModel &candidate : services_.inbox.state().rooms) {
            if (candidate.type != ChatRoomTypeModel::direct)
                continue;
            if (candidate.directPeerId() == personId ||
                candidate.dmPeerId.value_or(QString()) == personId) {
                room = candidate;
                break;
            }
        }
        if (!room)
            room = co_await services_.inbox.createRoom(CreateChatRoomRequest::direct(personId));
        if (!room || !self || disposed_)
            co_return;
        // The inbox selects the room before listeners hear of it, so that they find it selected.
        // The focus moves last, with a rebuild that already sees the selection.
        services_.inbox.selectRoom(*room);
        Q_EMIT roomSelected(*room);
        openRoom(*room);
        co_return;
    }
    // Inside a focus a tap on a row keeps the person in focus. openRoom would end the focus for a
    // room that is no person's chat.
    if (!focusedPeerId_)
        openRoom(entry);
    selectProjectOf(entry);
    const bool noProject = entry.projectId.value_or(QString()).isEmpty();
    // A room without a project opens even if the inbox does not hold it; a room of a project must
    // be held there. A pending project entry has no room and always goes on to openProjectRoom.
    if (!isPendingProjectId(entry.id) && (noProject || inboxHolds(entry.id))) {
        services_.inbox.selectRoom(entry);
        Q_EMIT roomSelected(entry);
        co_return;
    }
    co_await openProjectRoom(entry);
}

// Unlike tapRow it moves the focus even when one is set, since a tile stands for switching to
// another person. An entry with neither a room in the inbox nor a project changes only the focus
// and the shell's project.
QCoro::Task<> ChatSidebarState::tapTile(ChatRoomModel entry)
{
    openRoom(entry);
    selectProjectOf(entry);
    if (!isPendingProjectId(entry.id) && inboxHolds(entry.id)) {
        services_.inbox.selectRoom(entry);
        Q_EMIT roomSelected(entry);
        co_return;
    }
    if (!entry.projectId.value_or(QString()).isEmpty())
        co_await openProjectRoom(entry);
}

// Covers both leaving and deleting; the texts of the room carry the difference, with forAll passed
// on to the inbox.
QCoro::Task<> ChatSidebarState::removeRoom(ChatRoomModel entry)
{
    QPointer<ChatSidebarState> self(this);
    const ChatRoomRemovalTexts texts = chatRoomRemovalTexts(entry);
    const QString success = services_.translations.translate(texts.successKey);
    // Noted before the wait, because the selection may be another by the time the server answers.
    const bool wasSelected = services_.inbox.state().selectedRoomId == entry.id;
    if (isPendingProjectId(entry.id) || !inboxHolds(entry.id)) {
        // The server never had it.
        if (wasSelected) {
            services_.inbox.clearSelectedRoom();
            if (services_.resetRoom)
                services_.resetRoom();
            services_.shell.clearSelectedProject();
        }
        // The user sees the same success as for a real removal, though no request was sent.
        if (!disposed_)
            Q_EMIT toastRequested(success, false);
        co_return;
    }
    ChatInboxViewModel &inbox = services_.inbox;
    const bool agreed = co_await inbox.leaveRoom(entry.id, texts.forAll);
    if (!self || disposed_)
        co_return;
    // Nothing is reset after a refusal, so an open room stays open. The inbox's own error text is
    // shown when there is one, else a general one.
    if (!agreed) {
        const QString error = inbox.state().error.value_or(QString());
        Q_EMIT toastRequested(error.isEmpty() ? services_.translations.translate(
                                                    QStringLiteral("chat.errors.leave_room_failed"))
                                              : error,
                              true);
        co_return;
    }
    // Only the room that was open takes the room view and the shell's project with it; removing
    // another leaves both alone.
    if (wasSelected) {
        if (services_.resetRoom)
            services_.resetRoom();
        services_.shell.clearSelectedProject();
    }
    Q_EMIT toastRequested(success, false);
}

} // namespace vesk
