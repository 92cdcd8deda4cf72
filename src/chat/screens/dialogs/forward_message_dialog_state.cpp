/*
 * Builds the rows of a picker from the inbox's rooms and the loaded workspace people, and sends a
 * message into the picked one. The rows are not stored: targets() rebuilds them from the room
 * list, the people and the search each time, while the picked row is kept as a copy, so a later
 * search can hide it without losing the choice. forward() works on that copy, creates a room first
 * when it stands for a person, brings the shared room view to that room and sends through it. The
 * busy flag spans this run and blocks both select() and a second run.
 */
#include "forward_message_dialog_state.h"

#include "chat/data/create_chat_room_request.h"
#include "chat/screens/chat_inbox_view_model.h"
#include "chat/screens/chat_room_texts.h"
#include "chat/screens/chat_shell_link.h"
#include "chat/screens/room/chat_room_view_model.h"
#include "core/i18n/translation_service.h"
#include "ui_kit/theme/app_colors.h"

#include <QPointer>
#include <QSet>

#include <stdexcept>

namespace vesk {

namespace {

bool oneToOne(const ChatRoomModel &room)
{
    return room.type == ChatRoomTypeModel::direct || room.type == ChatRoomTypeModel::convo;
}

// The user id when it is set and not empty, else the member's own id. The same value finds the
// person's existing room, forms the row key and addresses the new direct room, so these uses must
// agree.
QString personId(const WorkspaceMember &member)
{
    const QString user = member.userId.value_or(QString());
    return user.isEmpty() ? member.id : user;
}

} // namespace

ForwardMessageDialogState::ForwardMessageDialogState(ForwardMessageDialogServices services,
                                                     ChatMessageModel message, QObject *parent)
    : QObject(parent), services_(std::move(services)), message_(std::move(message))
{}

QString ForwardMessageDialogState::roomTypeLabel(const ChatRoomModel &room,
                                                 const TranslationService &translations)
{
    switch (room.type) {
    case ChatRoomTypeModel::group:
        return translations.translate(QStringLiteral("modules.chat.room_types.group"));
    case ChatRoomTypeModel::channel:
        return translations.translate(QStringLiteral("modules.chat.room_types.channel"));
    default:
        return translations.translate(QStringLiteral("modules.chat.room_types.direct"));
    }
}

QList<ForwardTarget> ForwardMessageDialogState::buildTargets(const QList<ChatRoomModel> &rooms,
                                                             const QList<WorkspaceMember> &members,
                                                             const QString &search,
                                                             const TranslationService &translations)
{
    QList<ForwardTarget> rows;
    QSet<QString> peers;
    for (const ChatRoomModel &room : rooms) {
        if (room.type == ChatRoomTypeModel::self)
            continue;
        ForwardTarget row;
        row.key = QStringLiteral("room_") + room.id;
        row.title = chatRoomDisplayTitle(room, translations);
        row.subtitle = roomTypeLabel(room, translations);
        row.avatarUrl = chatRoomAvatarUrl(room, [](const QString &source) { return source; });
        row.room = room;
        rows.append(row);
    }
    // People already reached through a one-to-one room get no row of their own. With a direct or
    // convo room whose peer id is "u7", the person "u7" appears just as that room and no
    // "member_u7" row is made.
    for (const ChatRoomModel &room : rooms)
        if (oneToOne(room) && room.peer && !room.peer->id.isEmpty())
            peers.insert(room.peer->id);
    for (const WorkspaceMember &member : members) {
        const QString id = personId(member);
        if (peers.contains(id))
            continue;
        ForwardTarget row;
        row.key = QStringLiteral("member_") + id;
        row.title = member.name;
        const QString role = member.roleTitle.value_or(QString());
        row.subtitle = role.isEmpty() ? member.identifier : role;
        row.avatarUrl = member.avatarUrl.value_or(QString());
        row.online = member.isOnline;
        row.member = member;
        rows.append(row);
    }
    // The search runs over rooms and people alike, after both are collected. " Ann " becomes "ann"
    // and keeps a row titled "Joanna"; blank text keeps all rows.
    const QString query = search.trimmed().toLower();
    if (!query.isEmpty())
        rows.removeIf([&](const ForwardTarget &row) {
            return !row.title.toLower().contains(query) && !row.subtitle.toLower().contains(query);
        });
    return rows;
}

// A body of " Hi " with an empty note gives "Hi" without a trailing blank line; two empty inputs
// give an empty string.
QString ForwardMessageDialogState::forwardText(const QString &body, const QString &note)
{
    QStringList parts;
    for (const QString &part : {body.trimmed(), note.trimmed()})
        if (!part.isEmpty())
            parts.append(part);
    return parts.join(QStringLiteral("\n\n"));
}

QList<ForwardTarget> ForwardMessageDialogState::targets() const
{
    return buildTargets(services_.inbox.state().rooms, members_, search_, services_.translations);
}

QVariantList ForwardMessageDialogState::targetRows() const
{
    QVariantList rows;
    for (const ForwardTarget &row : targets())
        rows.append(QVariantMap{{QStringLiteral("key"), row.key},
                                {QStringLiteral("title"), row.title},
                                {QStringLiteral("subtitle"), row.subtitle},
                                {QStringLiteral("avatarUrl"), row.avatarUrl},
                                {QStringLiteral("online"), row.online},
                                {QStringLiteral("isPerson"), row.member.has_value()},
                                {QStringLiteral("selected"), row.key == selectedKey()}});
    return rows;
}

QVariantMap ForwardMessageDialogState::previewValue() const
{
    // A sender without a usable name falls back to the name the message was forwarded from; if
    // that is absent too, the name stays empty.
    QString name = message_.sender ? message_.sender->displayName(QString()) : QString();
    if (name.trimmed().isEmpty())
        name = message_.forwardFromUserName.value_or(QString());
    const auto tr = [this](const char *key) {
        return services_.translations.translate(QString::fromLatin1(key));
    };
    return {{QStringLiteral("senderName"), name.trimmed()},
            {QStringLiteral("text"),
             chatMessagePreviewText(message_, {tr("chat.voice_message"), tr("chat.video"),
                                               tr("chat.photo"), tr("chat.attachment_file")})}};
}

void ForwardMessageDialogState::keepWith(QObject *dialog)
{
    if (dialog) {
        setParent(dialog);
        return;
    }
    // deleteLater() frees the object only once control is back in the event loop, so closed_ is
    // set first to stop a load that resumes before then.
    closed_ = true;
    deleteLater();
}

void ForwardMessageDialogState::setSearchText(const QString &text)
{
    if (search_ == text)
        return;
    search_ = text;
    Q_EMIT changed();
}

void ForwardMessageDialogState::setNoteText(const QString &text)
{
    if (note_ == text)
        return;
    note_ = text;
    Q_EMIT changed();
}

// Searches the rows as currently filtered, so an unknown key, or one the search hides, leaves the
// old selection in place.
void ForwardMessageDialogState::select(const QString &key)
{
    if (busy_)
        return;
    for (const ForwardTarget &row : targets()) {
        if (row.key == key) {
            selected_ = row;
            Q_EMIT changed();
            return;
        }
    }
}

QCoro::Task<> ForwardMessageDialogState::loadWorkspaceMembers()
{
    const QString workspace = services_.shell.currentWorkspaceId().value_or(QString());
    const QString userId = services_.shell.currentUserId();
    if (workspace.isEmpty() || !services_.loadMembers)
        co_return;
    // The object may be deleted while the load is suspended, which turns this pointer null. Test
    // self before closed_, since reading the member needs a living object.
    QPointer<ForwardMessageDialogState> self(this);
    QList<WorkspaceMember> loaded;
    try {
        loaded = co_await services_.loadMembers(workspace);
    } catch (...) {
        // Only the rooms are offered then.
        co_return;
    }
    if (!self || closed_)
        co_return;
    loaded.removeIf([&](const WorkspaceMember &member) {
        return member.userId.value_or(QString()) == userId || member.id == userId;
    });
    members_ = loaded;
    Q_EMIT changed();
}

// Clears busy_ before changed() so that views reading canForward again find it true; the selection
// and the note stay for another try.
void ForwardMessageDialogState::fail(const char *key)
{
    busy_ = false;
    Q_EMIT changed();
    Q_EMIT toastRequested(services_.translations.translate(QString::fromLatin1(key)),
                          ColorRole::Error);
}

void ForwardMessageDialogState::submit()
{
    QCoro::connect(forward(), this, [](bool) {});
}

QCoro::Task<bool> ForwardMessageDialogState::forward()
{
    if (!selected_ || busy_ || closed_)
        co_return false;
    busy_ = true;
    Q_EMIT changed();
    // A copy in the coroutine's frame, valid even if the object is deleted during an await.
    const ForwardTarget target = *selected_;
    QPointer<ForwardMessageDialogState> self(this);
    const auto shown = [&] { return self && !closed_; };

    std::optional<ChatRoomModel> room = target.room;
    if (!room && target.member) {
        CreateChatRoomRequest request = CreateChatRoomRequest::direct(personId(*target.member));
        request.title = QString();
        request.description = QString();
        request.projectId = QString();
        room = co_await services_.inbox.createRoom(request);
        if (!room) {
            if (shown())
                fail("chat.errors.create_room_failed");
            co_return false;
        }
    }
    if (!shown())
        co_return false;
    try {
        if (!room)
            throw std::runtime_error("No forwarding destination.");
        ChatRoomViewModel &roomView = services_.room;
        if (roomView.state().roomId != room->id) {
            services_.inbox.selectRoom(*room);
            // The opening is started but not awaited. A QCoro task runs at once up to its first
            // suspension, and the check below requires that the room view names this room by then;
            // otherwise the message could go into another room.
            QCoro::connect(roomView.openRoom(room->id), &roomView, [] {});
        }
        if (roomView.state().roomId != room->id)
            throw std::runtime_error("The forwarding destination changed.");
        roomView.setForwardMessage(message_);
        const std::optional<QString> unsent =
            co_await roomView.sendText(forwardText(message_.body, note_));
        // Closed or deleted during the send: the outcome is still returned, but no member is
        // changed and no signal raised.
        if (!shown())
            co_return !unsent;
        // The view's error counts only while it still shows this room; after a switch it would
        // concern another one.
        if (unsent || (roomView.state().roomId == room->id && roomView.state().error))
            throw std::runtime_error("The forward was not sent.");
    } catch (...) {
        if (shown())
            fail("chat.errors.send_message_failed");
        co_return false;
    }
    // Set before finished() so that another forward() returns at its first check and a people load
    // still under way is dropped.
    closed_ = true;
    busy_ = false;
    Q_EMIT changed();
    Q_EMIT finished();
    co_return true;
}

} // namespace vesk
