/*
 * Makes the state objects behind the chat page's sidebar, dialogs, message list and composer, and
 * turns the open room's state into values that QML can bind to. The shared view models come from
 * getters in services_; connectRoom and connectInbox hook up their change signals once. The
 * property readers test roomConnected_ and inboxConnected_ before they call a getter, so reading a
 * property early starts nothing and gives an empty or hidden value. After that, each stateChanged
 * of the room makes the bindings read the view model again; apart from the offline flag, no copy
 * of that state is kept here.
 */
#include "chat_screens.h"

#include "core/locale/bidi_text.h"

#include "chat/screens/chat_inbox_services.h"
#include "chat/screens/chat_inbox_view_model.h"
#include "chat/screens/chat_selected_room.h"
#include "chat/screens/chat_shell_link.h"
#include "chat/screens/composer/chat_room_composer.h"
#include "chat/screens/details/chat_room_header_chip.h"
#include "chat/screens/room/chat_room_state.h"
#include "chat/screens/room/chat_room_view_model.h"
#include "chat/screens/sidebar/chat_sidebar_state.h"
#include "chat_page_controller.h"
#include "chat_page_layout.h"
#include "core/i18n/translation_service.h"

#include <QDir>
#include <QGuiApplication>
#include <QPointer>
#include <QVariantList>

namespace vesk {

ChatScreens::ChatScreens(ChatScreensServices services, QObject *parent)
    : QObject(parent), services_(std::move(services))
{}

ChatScreens::~ChatScreens() = default;

void ChatScreens::connectRoom()
{
    // Callers can run this before every use of the room: the flag keeps a second call from
    // connecting again, which would emit each signal twice per change.
    if (roomConnected_ || !services_.room)
        return;
    roomConnected_ = true;
    connect(&services_.room(), &ChatRoomViewModel::stateChanged, this,
            &ChatScreens::openRoomChanged);
    // The header chip is built from the room's state as well as the inbox's, so a room change
    // announces both signals.
    connect(&services_.room(), &ChatRoomViewModel::stateChanged, this,
            &ChatScreens::headerChipChanged);
    // The chip takes its selected room from the inbox, so connecting the room alone would leave it
    // hidden.
    connectInbox();
}

void ChatScreens::connectInbox()
{
    if (inboxConnected_ || !services_.inbox)
        return;
    inboxConnected_ = true;
    connect(&services_.inbox(), &ChatInboxViewModel::stateChanged, this,
            &ChatScreens::headerChipChanged);
}

QVariant ChatScreens::headerChip() const
{
    // A hidden chip is a map with "shown" alone, so QML has to test that key before it reads the
    // others.
    if (!inboxConnected_)
        return QVariantMap{{QStringLiteral("shown"), false}};
    const std::optional<ChatRoomModel> selected = services_.inbox().state().selectedRoom();
    if (!selected)
        return QVariantMap{{QStringLiteral("shown"), false}};
    // With no room connected the chip is built from the inbox's record and this empty state; being
    // static, it outlives the reference bound to it.
    static const ChatRoomState noRoom;
    const ChatRoomState &state = roomConnected_ ? services_.room().state() : noRoom;
    ChatInboxServices &inbox = services_.inboxServices();
    const ChatRoomHeaderChip chip =
        ChatRoomHeaderChip::of(*selected, state, inbox.shell.currentUserId(), inbox.translations);
    // An empty name, from a missing or nameless peer, makes previewTitle fall back to the chip's
    // title.
    const QString peerName = chip.peer ? chip.peer->displayName(QString()) : QString();
    return QVariantMap{
        {QStringLiteral("shown"), true},
        {QStringLiteral("roomId"), chip.roomId},
        {QStringLiteral("title"), chip.title},
        {QStringLiteral("avatarUrl"), chip.avatarUrl},
        {QStringLiteral("isSelf"), chip.isSelf},
        {QStringLiteral("isProject"), chip.isProject},
        {QStringLiteral("oneToOne"), chip.oneToOne},
        {QStringLiteral("online"), chip.online},
        {QStringLiteral("topic"), chip.topic},
        {QStringLiteral("typingText"), chip.typingText},
        {QStringLiteral("presenceText"), chip.presenceText},
        {QStringLiteral("tappable"), chip.tappable},
        {QStringLiteral("opensDetails"), chip.tap == ChatRoomHeaderChip::Tap::roomDetails},
        {QStringLiteral("opensPreview"), chip.tap == ChatRoomHeaderChip::Tap::avatarPreview},
        {QStringLiteral("previewTitle"), peerName.isEmpty() ? chip.title : isolatedText(peerName)},
        {QStringLiteral("tooltipKey"), chip.tooltipKey}};
}

void ChatScreens::requestRoomDetails(const QString &roomId)
{
    Q_EMIT roomDetailsRequested(roomId);
}

QString ChatScreens::openRoomId() const
{
    return roomConnected_ ? services_.room().state().roomId : QString();
}

ChatSidebarModel *ChatScreens::newSidebar(QObject *owner)
{
    // Done even when there is no room getter, so that a sidebar on its own already brings the
    // header chip to life.
    connectInbox();
    ChatInboxServices &inbox = services_.inboxServices();
    ChatSidebarServices services{
        services_.inbox(),        inbox.shell,         inbox.storage, inbox.translations,
        services_.selectedRoom(), services_.category()};
    services.loadMembers = services_.loadMembers;
    // Without a room getter, resetRoom and openRoom are left as ChatSidebarServices made them.
    if (services_.room) {
        connectRoom();
        ChatRoomViewModel *room = &services_.room();
        // The lambdas hold plain pointers to the room and the translations, so both must outlive
        // the sidebar state that keeps them.
        services.resetRoom = [room] { room->reset(); };
        const TranslationService *texts = &inbox.translations;
        // Each call builds a fresh snapshot of the open room, so the sidebar sees the state of
        // that moment and not of its own creation.
        services.openRoom = [room, texts] {
            ChatRowOpenRoom open;
            const ChatRoomState &state = room->state();
            open.roomId = state.roomId;
            open.record = state.room;
            // last() must not be called on an empty list; a room without messages keeps the
            // default newest and newestPreview. The last entry is taken as the newest, so the list
            // has to run from old to new.
            if (!state.messages.isEmpty()) {
                open.newest = state.messages.last();
                const auto tr = [texts](const char *key) {
                    return texts->translate(QString::fromLatin1(key));
                };
                // The labels are matched by position: voice, video, photo, then file.
                open.newestPreview = chatMessagePreviewText(
                    state.messages.last(), {tr("chat.voice_message"), tr("chat.video"),
                                            tr("chat.photo"), tr("chat.attachment_file")});
            }
            return open;
        };
    }
    auto *model = new ChatSidebarModel(owner);
    auto *state = new ChatSidebarState(std::move(services), model);
    model->attach(state);
    // Picks go through pickRoom and not straight to openRoom, because the page also needs the
    // roomPicked signal to change its route.
    connect(model, &ChatSidebarModel::roomSelected, this, &ChatScreens::pickRoom);
    return model;
}

NewChatDialogState *ChatScreens::newNewChatDialog(QObject *owner, const QString &initialPeerId)
{
    ChatInboxServices &inbox = services_.inboxServices();
    NewChatDialogServices services{services_.inbox(), inbox.shell, inbox.translations,
                                   services_.loadMembers};
    // QML passes an empty string for "no peer", which becomes nullopt here so that it is not
    // looked up as an id.
    auto *state = new NewChatDialogState(
        std::move(services),
        initialPeerId.isEmpty() ? std::nullopt : std::optional<QString>(initialPeerId), owner);
    state->loadMembers();
    // The finished dialog leads to openRoom, which ignores an empty id and, unlike a sidebar pick,
    // emits no roomPicked.
    connect(state, &NewChatDialogState::finished, this, &ChatScreens::openRoom);
    return state;
}

ChatRoomInfoPanelState *ChatScreens::newRoomDetails(QObject *owner, const QString &roomId)
{
    ChatInboxViewModel &inbox = services_.inbox();
    // The panel starts from the inbox's record of the room, so details can be shown for a room
    // that is not the open one.
    for (const ChatRoomModel &room : inbox.state().rooms) {
        if (room.id != roomId)
            continue;
        ChatInboxServices &services = services_.inboxServices();
        ChatRoomInfoPanelServices panel{services.messages, inbox, services.shell,
                                        services.translations, services_.webAppBaseUrl};
        panel.loadColleagues = services_.loadMembers;
        // The room view model is optional for the panel and is passed without connectRoom, so
        // opening details does not change what the page's properties follow.
        if (services_.room)
            panel.room = &services_.room();
        return new ChatRoomInfoPanelState(std::move(panel), room, owner);
    }
    return nullptr;
}

ChatMessageListState *ChatScreens::newMessageListState(QObject *owner)
{
    // Both getters are needed; the caller gets null if either is unset.
    if (!services_.room || !services_.inboxServices)
        return nullptr;
    connectRoom();
    ChatInboxServices &inbox = services_.inboxServices();
    ChatMessageListServices actions{inbox.translations};
    actions.room = &services_.room();
    actions.shell = &inbox.shell;
    actions.logger = inbox.logger;
    // The window's hook runs last, when room, shell and logger are already filled in, and before
    // the services are moved into the state.
    if (services_.completeMessageActions)
        services_.completeMessageActions(actions);
    return new ChatMessageListState(std::move(actions), MessageListMode::chat, owner);
}

ForwardMessageDialogState *ChatScreens::newForwardDialog(QObject *owner, const QString &messageId)
{
    if (!services_.room || !services_.inboxServices)
        return nullptr;
    ChatRoomViewModel &room = services_.room();
    // Only messages now in the room's state are searched, so an older message that has not been
    // loaded gives null.
    for (const ChatMessageModel &message : room.state().messages) {
        if (message.id != messageId)
            continue;
        ChatInboxServices &inbox = services_.inboxServices();
        auto *state = new ForwardMessageDialogState(
            {services_.inbox(), room, inbox.shell, inbox.translations, services_.loadMembers},
            message, owner);
        // The dialog's state is returned while its members are still loading; the empty callback
        // means nothing here waits for the result.
        QCoro::connect(state->loadWorkspaceMembers(), state, [] {});
        return state;
    }
    return nullptr;
}

void ChatScreens::openRoom(const QString &roomId)
{
    if (!services_.room || roomId.isEmpty())
        return;
    // Connected before the room is opened, so that the very first state change of the opening
    // already reaches the bindings.
    connectRoom();
    services_.room().openRoom(roomId);
}

void ChatScreens::pickRoom(const QString &roomId)
{
    // Stays empty when the inbox does not know the room or the room has no project.
    QString projectId;
    if (services_.inbox)
        for (const ChatRoomModel &room : services_.inbox().state().rooms)
            if (room.id == roomId)
                projectId = room.projectId.value_or(QString());
    // Emitted before the room is opened, so directly connected listeners have handled the route by
    // the time the room's state changes.
    Q_EMIT roomPicked(roomId, projectId);
    openRoom(roomId);
}

void ChatScreens::followThread(ChatMessageListModel *list)
{
    // Meant to be called once per list: each call adds its own connections and its own memory of
    // what was shown.
    if (!list || !services_.room)
        return;
    connectRoom();
    ChatRoomViewModel *room = &services_.room();
    QPointer<ChatMessageListModel> target(list);
    // Most room changes leave the messages alone (typing, upload ticks, the composer's
    // preview): the list is told only when the room or its message list changed. A state
    // that keeps its messages shares the very list it had, so comparing the shared data is
    // enough and costs nothing.
    struct Shown
    {
        QString roomId;
        // Holding the list here shares its data, which makes the address comparison below
        // reliable: a change to the room's list has to detach to a new buffer, and the old address
        // cannot be reused while this copy lives.
        QList<ChatMessageModel> messages;
        // False until the first push; without it an empty room would equal these defaults and the
        // list would never get its first values.
        bool any = false;
    };
    auto shown = std::make_shared<Shown>();
    const auto push = [room, target, shown] {
        if (!target)
            return;
        const ChatRoomState &state = room->state();
        // In a one-to-one room both people's letter avatars take their colour from the room,
        // as the room's own avatar does.
        const bool oneToOne = state.room && (state.room->type == ChatRoomTypeModel::direct ||
                                             state.room->type == ChatRoomTypeModel::convo);
        // Set before the early return, since the room's record can arrive or change while its
        // messages stay the same.
        target->setOneToOneRoomId(oneToOne ? state.roomId : QString());
        // A typing notice keeps room id, data address and size, so the push ends here. An appended
        // message moves the shared list to a new buffer, so the list is told.
        if (shown->any && shown->roomId == state.roomId &&
            shown->messages.constData() == state.messages.constData() &&
            shown->messages.size() == state.messages.size())
            return;
        shown->any = true;
        shown->roomId = state.roomId;
        shown->messages = state.messages;
        // The key goes first, so the messages arrive under the room they belong to.
        target->setThreadKey(state.roomId);
        target->setMessages(state.messages);
    };
    // The list is the connection's context, so the connection ends with it.
    connect(room, &ChatRoomViewModel::stateChanged, list, push);
    // Shows a room that was already open, for which no further stateChanged may come.
    push();
    // The own messages show the signed-in user, and follow a new name or picture.
    if (!services_.inboxServices)
        return;
    ChatShellLink *shell = &services_.inboxServices().shell;
    const auto showUser = [shell, target] {
        if (!target)
            return;
        const std::optional<ChatUserModel> user = shell->currentUser();
        // With nobody signed in, the name and picture are set to empty strings, which clears those
        // of the previous user.
        target->setCurrentUserId(shell->currentUserId());
        target->setCurrentUser(user ? user->displayName(QString()) : QString(),
                               user ? user->avatar : QString());
    };
    connect(shell, &ChatShellLink::currentUserChanged, list, showUser);
    showUser();
}

QString ChatScreens::suggestedPeerId() const
{
    // The sidebar's selection comes first, but only if it yields a peer: with a group selected and
    // a direct room with "u7" open, the search goes on and returns "u7".
    if (const auto &room = services_.selectedRoom().room())
        if (const auto peer = ChatPageController::directPeerId(*room))
            return *peer;
    if (!roomConnected_)
        return {};
    const std::optional<ChatRoomModel> &open = services_.room().state().room;
    if (open)
        if (const auto peer = ChatPageController::directPeerId(*open))
            return *peer;
    return {};
}

QString ChatScreens::currentUserId() const
{
    return services_.inboxServices ? services_.inboxServices().shell.currentUserId() : QString();
}

void ChatScreens::setPageVisible(bool visible)
{
    if (!services_.room)
        return;
    connectRoom();
    ChatRoomViewModel *room = &services_.room();
    // The application's return to the front counts as focus while the page is shown; going
    // to the back, hidden or suspended as its loss.
    disconnect(lifecycle_);
    // The old connection is dropped first on every call, so showing the page twice leaves one
    // handler and hiding it leaves none. Disconnecting the initial, empty handle does nothing.
    if (visible && qGuiApp)
        lifecycle_ = connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
                             [room](Qt::ApplicationState state) {
                                 room->setActive(state == Qt::ApplicationActive);
                             });
    // Visibility and focus are reported separately: this call leaves the active flag as
    // setWindowActive or the handler above last set it.
    room->setRoomVisible(visible);
}

void ChatScreens::setWindowActive(bool active)
{
    if (!services_.room)
        return;
    connectRoom();
    services_.room().setActive(active);
}

ChatRoomComposer *ChatScreens::newComposer(QObject *owner)
{
    if (!services_.room || !services_.inboxServices)
        return nullptr;
    connectRoom();
    ChatInboxServices &inbox = services_.inboxServices();
    // The hooks are needed to build the page controller, and the controller to build the composer,
    // so the hooks share a box that is filled at the end. They do nothing while it is empty or
    // once the composer is gone, because QPointer then reads null.
    auto composer = std::make_shared<QPointer<ChatRoomComposer>>();
    ChatPageHooks hooks;
    hooks.showSuccessToast = [composer](const QString &text) {
        if (*composer)
            Q_EMIT(*composer)->channelJoined(text);
    };
    hooks.scrollToEnd = [composer] {
        if (*composer)
            Q_EMIT(*composer)->scrollToEndRequested();
    };
    auto *page = new ChatPageController(services_.room(), services_.inbox(), inbox.shell,
                                        inbox.translations, std::move(hooks), QDir::tempPath());
    auto *made = new ChatRoomComposer(services_.room(), *page, owner);
    // The controller is made without a parent because the composer does not exist yet; from here
    // on it is deleted with it.
    page->setParent(made);
    *composer = made;
    return made;
}

void ChatScreens::openRouteRoom(const QString &roomId)
{
    if (roomId.isEmpty() || !services_.inbox)
        return;
    connectInbox();
    // The inbox is connected before the selection changes, so the header chip follows at once.
    // Without a room getter the selection still takes place and openRoom returns early.
    services_.inbox().selectRoomId(roomId);
    openRoom(roomId);
}

std::optional<ChatRoomModel> ChatScreens::shownRoom() const
{
    // The room view's own record wins; until it has one, the inbox's selected room stands in.
    if (roomConnected_ && services_.room().state().room)
        return services_.room().state().room;
    if (inboxConnected_)
        return services_.inbox().state().selectedRoom();
    return std::nullopt;
}

QString ChatScreens::bottomArea() const
{
    const std::optional<ChatRoomModel> room = shownRoom();
    // No room gives an empty string here, before the layout is asked.
    if (!room)
        return {};
    switch (ChatPageLayout::bottomArea(room)) {
    case ChatPageLayout::BottomArea::composer:
        return QStringLiteral("composer");
    case ChatPageLayout::BottomArea::joinPrompt:
        return QStringLiteral("join");
    case ChatPageLayout::BottomArea::readOnlyNotice:
        return QStringLiteral("readOnly");
    }
    return {};
}

QVariantMap ChatScreens::preview() const
{
    // A room the user cannot post in shows no preview, even if a reply or forward is still set.
    if (!roomConnected_ || !ChatPageLayout::canPost(shownRoom()))
        return {{QStringLiteral("shown"), false}};
    const ChatRoomState &state = services_.room().state();
    // A reply hides a forward when both are set; cancelPreview follows the same order.
    const std::optional<ChatMessageModel> &message =
        state.replyTo ? state.replyTo : state.forwardMessage;
    if (!message)
        return {{QStringLiteral("shown"), false}};
    // The message is passed as the map form of its JSON, and isReply false means a forward.
    return {{QStringLiteral("shown"), true},
            {QStringLiteral("isReply"), state.replyTo.has_value()},
            {QStringLiteral("message"), message->toJson().toVariantMap()}};
}

QString ChatScreens::replyTargetId() const
{
    if (!roomConnected_ || !services_.room().state().replyTo)
        return {};
    return services_.room().state().replyTo->id;
}

bool ChatScreens::isLoading() const
{
    return roomConnected_ && services_.room().state().isLoading;
}

bool ChatScreens::isLoadingOlder() const
{
    return roomConnected_ && services_.room().state().isLoadingOlder;
}

void ChatScreens::setOffline(bool offline)
{
    // The signal is emitted only on a real change, so repeated reports of the same state cause no
    // work in the bindings.
    if (offline == offline_)
        return;
    offline_ = offline;
    Q_EMIT offlineChanged();
}

void ChatScreens::cancelPreview()
{
    if (!roomConnected_)
        return;
    ChatRoomViewModel &room = services_.room();
    // One call drops only the preview that is showing, the reply before the forward.
    if (room.state().replyTo)
        room.setReplyTo(std::nullopt);
    else
        room.setForwardMessage(std::nullopt);
}

void ChatScreens::messageListScrolled(double offset, double maxExtent)
{
    if (!roomConnected_)
        return;
    ChatRoomViewModel &room = services_.room();
    // shouldLoadOlder gets the room's state along with the scroll position, and the load is
    // started without waiting for it.
    if (ChatPageController::shouldLoadOlder(room.state(), offset, maxExtent))
        QCoro::connect(room.loadOlderMessages(), this, [] {});
}

bool ChatScreens::compactWindow(double windowWidth)
{
    return ChatPageLayout::isCompact(windowWidth);
}

QVariantMap ChatScreens::bottomColumn(double areaWidth)
{
    // The column is unpacked into a map so that QML can read its three numbers by name.
    const ChatPageLayout::Column column = ChatPageLayout::bottomColumn(areaWidth);
    return {{QStringLiteral("x"), column.x},
            {QStringLiteral("width"), column.width},
            {QStringLiteral("gutter"), column.gutter}};
}

double ChatScreens::bottomInset(bool compact, double windowBottomPadding)
{
    return ChatPageLayout::bottomInset(compact, windowBottomPadding);
}

} // namespace vesk
