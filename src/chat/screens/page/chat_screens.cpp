#include "chat_screens.h"

#include "chat/screens/chat_inbox_services.h"
#include "chat/screens/chat_inbox_view_model.h"
#include "chat/screens/chat_selected_room.h"
#include "chat/screens/chat_shell_link.h"
#include "chat/screens/details/chat_room_header_chip.h"
#include "chat/screens/room/chat_room_state.h"
#include "chat/screens/room/chat_room_view_model.h"
#include "chat/screens/sidebar/chat_sidebar_state.h"
#include "chat_page_controller.h"
#include "core/i18n/translation_service.h"

#include <QPointer>
#include <QVariantList>

namespace vesk {

ChatScreens::ChatScreens(ChatScreensServices services, QObject *parent)
    : QObject(parent), services_(std::move(services))
{}

ChatScreens::~ChatScreens() = default;

void ChatScreens::connectRoom()
{
    if (roomConnected_ || !services_.room)
        return;
    roomConnected_ = true;
    connect(&services_.room(), &ChatRoomViewModel::stateChanged, this,
            &ChatScreens::openRoomChanged);
    connect(&services_.room(), &ChatRoomViewModel::stateChanged, this,
            &ChatScreens::headerChipChanged);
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
    if (!inboxConnected_)
        return QVariantMap{{QStringLiteral("shown"), false}};
    const std::optional<ChatRoomModel> selected = services_.inbox().state().selectedRoom();
    if (!selected)
        return QVariantMap{{QStringLiteral("shown"), false}};
    static const ChatRoomState noRoom;
    const ChatRoomState &state = roomConnected_ ? services_.room().state() : noRoom;
    ChatInboxServices &inbox = services_.inboxServices();
    const ChatRoomHeaderChip chip =
        ChatRoomHeaderChip::of(*selected, state, inbox.shell.currentUserId(), inbox.translations);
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
    connectInbox();
    ChatInboxServices &inbox = services_.inboxServices();
    ChatSidebarServices services{
        services_.inbox(),        inbox.shell,         inbox.storage, inbox.translations,
        services_.selectedRoom(), services_.category()};
    services.loadMembers = services_.loadMembers;
    if (services_.room) {
        connectRoom();
        ChatRoomViewModel *room = &services_.room();
        services.resetRoom = [room] { room->reset(); };
        const TranslationService *texts = &inbox.translations;
        services.openRoom = [room, texts] {
            ChatRowOpenRoom open;
            const ChatRoomState &state = room->state();
            open.roomId = state.roomId;
            open.record = state.room;
            if (!state.messages.isEmpty()) {
                open.newest = state.messages.last();
                const auto tr = [texts](const char *key) {
                    return texts->translate(QString::fromLatin1(key));
                };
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
    connect(model, &ChatSidebarModel::roomSelected, this, &ChatScreens::openRoom);
    return model;
}

NewChatDialogState *ChatScreens::newNewChatDialog(QObject *owner, const QString &initialPeerId)
{
    ChatInboxServices &inbox = services_.inboxServices();
    NewChatDialogServices services{services_.inbox(), inbox.shell, inbox.translations,
                                   services_.loadMembers};
    auto *state = new NewChatDialogState(
        std::move(services),
        initialPeerId.isEmpty() ? std::nullopt : std::optional<QString>(initialPeerId), owner);
    state->loadMembers();
    connect(state, &NewChatDialogState::finished, this, &ChatScreens::openRoom);
    return state;
}

ChatRoomInfoPanelState *ChatScreens::newRoomDetails(QObject *owner, const QString &roomId)
{
    ChatInboxViewModel &inbox = services_.inbox();
    for (const ChatRoomModel &room : inbox.state().rooms) {
        if (room.id != roomId)
            continue;
        ChatInboxServices &services = services_.inboxServices();
        return new ChatRoomInfoPanelState({services.messages, inbox, services.shell,
                                           services.translations, services_.webAppBaseUrl},
                                          room, owner);
    }
    return nullptr;
}

void ChatScreens::openRoom(const QString &roomId)
{
    if (!services_.room || roomId.isEmpty())
        return;
    connectRoom();
    services_.room().openRoom(roomId);
}

void ChatScreens::followThread(ChatMessageListModel *list)
{
    if (!list || !services_.room)
        return;
    connectRoom();
    ChatRoomViewModel *room = &services_.room();
    QPointer<ChatMessageListModel> target(list);
    const auto push = [room, target] {
        if (!target)
            return;
        QVariantList messages;
        for (const ChatMessageModel &message : room->state().messages)
            messages.append(message.toJson().toVariantMap());
        target->setThreadKey(room->state().roomId);
        target->setMessagesJson(messages);
    };
    connect(room, &ChatRoomViewModel::stateChanged, list, push);
    push();
}

QString ChatScreens::suggestedPeerId() const
{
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
    services_.room().setRoomVisible(visible);
}

} // namespace vesk
