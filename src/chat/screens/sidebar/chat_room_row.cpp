#include "chat_room_row.h"

#include "chat/screens/chat_room_texts.h"
#include "chat_sidebar_list.h"

namespace vesk {

namespace {

bool isOneToOne(const ChatRoomModel &room)
{
    return room.type == ChatRoomTypeModel::direct || room.type == ChatRoomTypeModel::convo;
}

bool sentBy(const std::optional<ChatUserModel> &sender, const QString &userId)
{
    return sender && !userId.isEmpty() && sender->id == userId;
}

} // namespace

QString chatEntryTitle(const ChatRoomModel &entry, const std::optional<ChatShellProject> &project,
                       const std::function<QString(const ChatRoomModel &)> &displayTitle,
                       const std::function<bool(const QString &, const QString &)> &namesProject)
{
    if (project && (entry.title.trimmed().isEmpty() ||
                    (namesProject && namesProject(entry.title, project->name))))
        return project->name;
    return displayTitle ? displayTitle(entry) : entry.title;
}

ChatRoomRowRules::ChatRoomRowRules(const ChatRoomModel &entry, const ChatRowOpenRoom &open,
                                   QString userId)
    : entry_(entry), open_(open), userId_(std::move(userId))
{
    if (!open.roomId.isEmpty() && open.roomId == entry.id)
        newest_ = open.newest;
}

bool ChatRoomRowRules::isMine() const
{
    if (entry_.type == ChatRoomTypeModel::self)
        return true;
    if (newest_ && sentBy(newest_->sender, userId_))
        return true;
    if (sentBy(entry_.lastMessageSender, userId_))
        return true;
    return isOneToOne(entry_) && entry_.peer && entry_.lastMessageSender &&
           entry_.lastMessageSender->id != entry_.peer->id;
}

bool ChatRoomRowRules::isSeen() const
{
    if (!isMine())
        return false;
    if (entry_.type == ChatRoomTypeModel::self)
        return true;
    if (entry_.peerLastReadSeq && *entry_.peerLastReadSeq >= entry_.lastSeq)
        return true;
    if (entry_.lastMessageStatus == ChatMessageStatusModel::delivered)
        return true;
    if (open_.record && open_.record->id == entry_.id && open_.record->peerLastReadSeq &&
        *open_.record->peerLastReadSeq >= entry_.lastSeq)
        return true;
    return newest_ && sentBy(newest_->sender, userId_) &&
           newest_->status == ChatMessageStatusModel::delivered;
}

ChatRowTick ChatRoomRowRules::tick() const
{
    if (!isMine() || entry_.lastSeq <= 0)
        return ChatRowTick::none;
    return isSeen() ? ChatRowTick::seen : ChatRowTick::sent;
}

QString ChatRoomRowRules::preview(const ChatRowTexts &texts) const
{
    const QString stored = entry_.lastMessagePreview.trimmed();
    QString text;
    if (!newest_ || (entry_.lastSeq >= newest_->seq && !stored.isEmpty()) ||
        open_.newestPreview.isEmpty())
        text = stored;
    else
        text = open_.newestPreview;
    if (!text.isEmpty() || entry_.lastSeq <= 0)
        return text;
    if (isMine())
        return texts.yourMessage;
    const QString sender =
        entry_.lastMessageSender ? entry_.lastMessageSender->displayName(QString()) : QString();
    // The name isolated, so that the line takes its direction from the program's words and a
    // name's controls or length cannot take over the row.
    return sender.isEmpty() ? texts.message
                            : chatShownName(sender) + QStringLiteral(": ") + texts.message;
}

QString ChatRoomRowRules::time() const
{
    if (isPendingDirectId(entry_.id))
        return {};
    QDateTime when;
    if (newest_ && newest_->createdAt.isValid())
        when = newest_->createdAt;
    else if (entry_.lastMessageAt && entry_.lastMessageAt->isValid())
        when = *entry_.lastMessageAt;
    else
        when = entry_.updatedAt;
    if (!when.isValid())
        return {};
    return when.toLocalTime().toString(QStringLiteral("HH:mm"));
}

bool chatRoomIsGroupLike(const ChatRoomModel &room)
{
    return room.type == ChatRoomTypeModel::group || room.type == ChatRoomTypeModel::channel;
}

bool chatRoomOffersLeave(const ChatRoomModel &room)
{
    return chatRoomIsGroupLike(room);
}

double chatRoomMenuHeight(const ChatRoomModel &room)
{
    return chatRoomOffersLeave(room) ? 92 : 52;
}

QList<ChatRoomMenuEntry> chatRoomMenuEntries(const ChatRoomModel &room, bool canDelete,
                                             bool canLeave)
{
    QList<ChatRoomMenuEntry> entries;
    const bool groupLike = chatRoomIsGroupLike(room);
    const bool channel = room.type == ChatRoomTypeModel::channel;
    if (groupLike && room.projectId.value_or(QString()).isEmpty())
        entries.append({ChatRoomMenuAction::roomInfo, QStringLiteral("chat.room_info"),
                        QStringLiteral("assets/icons/common/info_square_outline.svg"), false});
    const bool leaveShown = groupLike && canLeave;
    if (leaveShown)
        entries.append(
            {ChatRoomMenuAction::leave,
             channel ? QStringLiteral("chat.leave_channel") : QStringLiteral("chat.leave_group"),
             QStringLiteral("assets/icons/common/logout_outline.svg"), true});
    if (!leaveShown && canDelete)
        entries.append({ChatRoomMenuAction::deleteChat, QStringLiteral("chat.delete_chat"),
                        QStringLiteral("assets/icons/common/delete_outline.svg"), true});
    return entries;
}

bool ChatMenuOpenGuard::tryOpen(qint64 nowMs)
{
    if (lastOpenedAt_ && nowMs - *lastOpenedAt_ < kQuietMs)
        return false;
    lastOpenedAt_ = nowMs;
    return true;
}

ChatRoomRemovalTexts chatRoomRemovalTexts(const ChatRoomModel &room)
{
    if (!chatRoomOffersLeave(room))
        return {QStringLiteral("delete_chat"),
                QStringLiteral("chat.delete_chat"),
                QStringLiteral("chat.delete_chat_confirm"),
                QStringLiteral("chat.delete_button"),
                QStringLiteral("chat.chat_deleted"),
                true};
    const bool channel = room.type == ChatRoomTypeModel::channel;
    return {QStringLiteral("leave_chat"),
            channel ? QStringLiteral("chat.leave_channel") : QStringLiteral("chat.leave_group"),
            channel ? QStringLiteral("chat.leave_channel_confirm")
                    : QStringLiteral("chat.leave_group_confirm"),
            QStringLiteral("chat.leave_button"),
            QStringLiteral("chat.chat_left"),
            false};
}

QString chatRemovalDialogTitle(const QString &translatedTitle, const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return translatedTitle;
    return translatedTitle + QStringLiteral(" «") + trimmed + QStringLiteral("»");
}

} // namespace vesk
