/*
 * Sends the user's text and files to the open room and joins the user to a channel. A send first
 * publishes a temporary message, then awaits the server and either puts the answer in its place or
 * marks it failed. sendText feeds its pieces one by one to sendTextMessage; sendWithAttachments
 * uploads the files in turn and then sends one message naming them. During an await the view model
 * can be destroyed or show another room, so each coroutine keeps the room id and the workspace,
 * load generation or upload token it started with, and checks them before it touches room_ again.
 */
#include "chat_room_sender.h"

#include "chat/data/chat_cache_service.h"
#include "chat/data/chat_messages_repository.h"
#include "chat/screens/chat_inbox_view_model.h"
#include "chat_room_rules.h"
#include "chat_room_view_model.h"
#include "chat_sent_files.h"
#include "core/network/cancel_token.h"
#include "core/network/error_mapping.h"

#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QUuid>

#include <vector>

namespace vesk {

namespace {

// An empty workspace becomes none, so the repository gets no scope instead of an empty one.
std::optional<QString> nonEmpty(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

ChatRoomSender::ChatRoomSender(ChatRoomViewModel &room) : room_(room) {}

QString ChatRoomSender::newTemporaryId(const char *prefix) const
{
    // The services may bring their own id generator; an empty function means a random UUID.
    const auto &make = room_.services().newUuid;
    return QString::fromLatin1(prefix) +
           (make ? make() : QUuid::createUuid().toString(QUuid::WithoutBraces));
}

// Fills the gaps of the server's answer from what was shown while sending; otherwise the message
// could lose its sender or its quoted text at the moment it is accepted.
ChatMessageModel ChatRoomSender::completed(ChatMessageModel sent,
                                           const QString &localReplyPreview) const
{
    if (!sent.sender)
        sent.sender = room_.localSender();
    if (sent.replyToId && sent.replyPreview.isEmpty() && !localReplyPreview.isEmpty())
        sent.replyPreview = localReplyPreview;
    return sent;
}

// Swaps the temporary message for the final one. The socket may have brought the final one first,
// and then the temporary one is only removed: with final id 42, both [41, temp] and [41, temp, 42]
// become [41, 42]. When the list holds neither, nothing is added.
QList<ChatMessageModel> ChatRoomSender::settle(const QList<ChatMessageModel> &messages,
                                               const QString &temporaryId,
                                               const ChatMessageModel &final)
{
    bool arrived = false;
    for (const ChatMessageModel &message : messages)
        arrived = arrived || message.id == final.id;
    QList<ChatMessageModel> settled;
    for (const ChatMessageModel &message : messages) {
        if (message.id != temporaryId)
            settled.append(message);
        else if (!arrived)
            settled.append(final);
    }
    return settled;
}

// Follows a send accepted while its room is still shown: the read mark moves to the user's own
// message, and the inbox row takes it as the last one.
void ChatRoomSender::afterAccepted(const QString &roomId, const ChatMessageModel &message)
{
    room_.markRead(message.seq);
    ChatInboxViewModel &inbox = room_.services().inbox;
    inbox.applyLastMessage(message.seq, room_.previewText(message), roomId,
                           message.sender ? message.sender : room_.localSender(), message.createdAt,
                           message.status);
    // An answer that is already delivered also moves the peer's read position in the inbox.
    if (message.status == ChatMessageStatusModel::delivered)
        inbox.applyPeerReadSeq(message.seq, roomId);
}

// Goes through updateMessage with the room id, not through the state, because the shown list may
// belong to another room by now.
void ChatRoomSender::markFailed(const QString &roomId, const QString &temporaryId)
{
    room_.updateMessage(roomId, temporaryId, [](const ChatMessageModel &message) {
        return message.copyWith({.status = ChatMessageStatusModel::failed});
    });
}

// Answers the text that was not sent, or none when nothing is left. If the second of three pieces
// fails, the second and third come back joined. The text is taken by value, as a reference could
// dangle once the coroutine suspends.
QCoro::Task<std::optional<QString>> ChatRoomSender::sendText(QString text)
{
    const QString roomId = room_.state().roomId;
    const quint64 generation = room_.loadGeneration();
    QStringList pieces;
    // A forward may go without words of its own. Splitting an empty text gives no pieces, so one
    // empty piece is made to carry it.
    if (text.trimmed().isEmpty() && room_.state().forwardMessage)
        pieces.append(QString());
    else
        pieces = ChatRoomRules::splitForSending(text);
    // Turns null when the view model is destroyed, which can happen during any await; room_ must
    // not be used after that.
    QPointer<ChatRoomViewModel> self(&room_);
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (!self)
            co_return std::nullopt;
        // A switch to another room stops the pieces; what was not sent goes back to its owner.
        if (!room_.isCurrentLoad(roomId, generation))
            co_return pieces.mid(i).join(QString());
        // One at a time, so the pieces reach the server in order and a failure stops those behind
        // it. The first piece takes the reply and the forward along, as publishing it clears both.
        const bool sent = co_await sendTextMessage(pieces.at(i));
        if (!self)
            co_return std::nullopt;
        if (!sent)
            co_return pieces.mid(i).join(QString());
    }
    co_return std::nullopt;
}

// True lets sendText go on to the next piece, false makes it hand the text back. A piece accepted
// after a room switch counts as sent.
QCoro::Task<bool> ChatRoomSender::sendTextMessage(QString piece)
{
    const ChatRoomState &state = room_.state();
    const QString roomId = state.roomId;
    // A piece goes as it was cut: the spaces and line breaks at a cut belong to the text.
    const QString body = piece;
    // A long text can contain a piece of nothing but spaces; it is skipped with true, so the
    // pieces after it still go out.
    if (roomId.isEmpty() || (body.trimmed().isEmpty() && !state.forwardMessage))
        co_return true;

    ChatMessageModel temporary;
    temporary.id = newTemporaryId("temp-");
    temporary.roomId = roomId;
    // A provisional number that puts the message last: 21 after a last seq of 20, and 1 when no
    // seq is known. The server's number replaces it with the answer.
    temporary.seq = state.lastSeq().value_or(0) + 1;
    temporary.sender = room_.localSender();
    temporary.messageType = ChatMessageTypeModel::text;
    temporary.status = ChatMessageStatusModel::sending;
    temporary.body = body;
    if (state.replyTo) {
        temporary.replyToId = state.replyTo->id;
        const QString preview = room_.previewText(*state.replyTo);
        // A message that yields no preview text is quoted by its body.
        temporary.replyPreview = !preview.isEmpty() ? preview : state.replyTo->body;
    }
    if (state.forwardMessage) {
        temporary.forwardOfId = state.forwardMessage->id;
        if (state.forwardMessage->sender)
            temporary.forwardFromUserName =
                state.forwardMessage->sender->displayName(room_.translate("common.user"));
        // The forwarded attachments are only for the message shown meanwhile; the request carries
        // just the forwarded message's id.
        temporary.attachments = state.forwardMessage->attachments;
    }
    temporary.metadata = {{QStringLiteral("local_outgoing"), true}};
    temporary.createdAt = QDateTime::currentDateTime();

    const QString workspace = room_.currentWorkspace();
    const quint64 generation = room_.loadGeneration();
    QList<ChatMessageModel> messages = state.messages;
    messages.append(temporary);
    // Reply and forward are cleared now and not on success, so that a message written while this
    // one is under way does not repeat them. The temporary message already holds their ids.
    room_.publish({.messages = messages,
                   .clearReplyTo = true,
                   .clearForwardMessage = true,
                   .clearError = true});

    QPointer<ChatRoomViewModel> self(&room_);
    // The captured references point at locals of the coroutine, which live on across its awaits.
    // self is tested first, since the other checks use room_.
    const auto current = [&] {
        return self && room_.isCurrentLoad(roomId, generation) &&
               room_.currentWorkspace() == workspace;
    };
    // A send overtaken by a room switch still settles its message in the room it was sent in.
    const auto sameWorkspace = [&] {
        return self && !room_.isDisposed() && room_.currentWorkspace() == workspace;
    };
    const std::optional<QString> scope = nonEmpty(workspace);
    try {
        auto answer = co_await room_.services().messages.sendMessage(
            roomId, body, temporary.forwardOfId, temporary.replyToId, scope);
        // The server has the message even though nobody is left to show it, so this is no failure.
        if (!self)
            co_return true;
        const ChatMessageModel sent = completed(answer, temporary.replyPreview);
        if (!current()) {
            // After a change of workspace the message is left alone, as the room belongs to the
            // one before.
            if (sameWorkspace())
                room_.updateMessage(roomId, temporary.id,
                                    [sent](const ChatMessageModel &) { return sent; });
            co_return true;
        }
        // Takes the list from the state anew: messages may have arrived during the await, and the
        // copy made before it would drop them.
        room_.publish({.messages = settle(room_.state().messages, temporary.id, sent)});
        room_.persistMessages(roomId);
        afterAccepted(roomId, sent);
        co_return true;
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (!self)
            co_return false;
        if (!current()) {
            if (sameWorkspace())
                markFailed(roomId, temporary.id);
            co_return false;
        }
        // The failed message stays in the thread with its text; only its status changes, and the
        // error is shown along with it.
        QList<ChatMessageModel> failed = room_.state().messages;
        for (ChatMessageModel &message : failed)
            if (message.id == temporary.id)
                message.status = ChatMessageStatusModel::failed;
        room_.publish({.messages = failed,
                       .error = room_.translate("chat.errors.send_message_failed") +
                                QStringLiteral(": ") +
                                mapErrorToMessage(failure, room_.services().translations)});
        room_.persistMessages(roomId);
    }
    co_return false;
}

// Answers true only when the message was accepted and this upload is still the current one; a
// message accepted after a room switch is settled in its room but answers false. temporaryFiles
// names those of the given files that will not outlast the send.
QCoro::Task<bool> ChatRoomSender::sendWithAttachments(QString firstFile, QStringList moreFiles,
                                                      QString caption, QString sendType,
                                                      QStringList temporaryFiles)
{
    const ChatRoomState &state = room_.state();
    const QString roomId = state.roomId;
    // One upload at a time: the state has a single set of progress fields.
    if (roomId.isEmpty() || state.isUploading || room_.isDisposed())
        co_return false;
    const QString workspace = room_.currentWorkspace();
    const std::shared_ptr<CancelToken> token = room_.startUpload();
    QPointer<ChatRoomViewModel> self(&room_);
    // Tied to the upload token and the room id, not to the load generation, so reloading the same
    // room does not abandon a running upload. A token other than this one means the upload is no
    // longer the current one.
    const auto current = [&] {
        return self && !room_.isDisposed() && room_.uploadToken() == token &&
               room_.state().roomId == roomId && room_.currentWorkspace() == workspace;
    };
    const auto sameWorkspace = [&] {
        return self && !room_.isDisposed() && room_.currentWorkspace() == workspace;
    };

    const QStringList files = QStringList{firstFile} + moreFiles;
    ChatMessageModel temporary;
    temporary.id = newTemporaryId("temp-file-");
    temporary.roomId = roomId;
    temporary.seq = state.lastSeq().value_or(0) + 1;
    temporary.sender = room_.localSender();
    temporary.messageType = chatMessageTypeFromText(sendType);
    temporary.status = ChatMessageStatusModel::sending;
    temporary.body = caption;
    if (state.replyTo) {
        temporary.replyToId = state.replyTo->id;
        temporary.replyPreview = room_.previewText(*state.replyTo);
    }
    if (state.forwardMessage)
        temporary.forwardOfId = state.forwardMessage->id;
    const bool images = sendType == QLatin1String("photo") || sendType == QLatin1String("image");
    for (qsizetype i = 0; i < files.size(); ++i) {
        ChatAttachmentModel placeholder;
        // The index keeps the ids apart: the temporary id followed by -0, -1 and so on.
        placeholder.id = temporary.id + QLatin1Char('-') + QString::number(i);
        // The local path, so the shown message points at the file on disk while it uploads.
        placeholder.fileUrl = files.at(i);
        placeholder.kind = images ? ChatAttachmentKindModel::image : ChatAttachmentKindModel::file;
        placeholder.fileName = displayFileName(ChatRoomRules::lastPathSegment(files.at(i)));
        temporary.attachments.append(placeholder);
    }
    temporary.metadata = {{QStringLiteral("local_outgoing"), true}};
    temporary.createdAt = QDateTime::currentDateTime();

    QList<ChatMessageModel> messages = state.messages;
    messages.append(temporary);
    // The progress stays unknown until a callback brings a total above zero.
    room_.publish({.messages = messages,
                   .isUploading = true,
                   .uploadProgress = 0.0,
                   .uploadSentBytes = 0,
                   .uploadTotalBytes = 0,
                   .uploadProgressKnown = false,
                   .uploadFileName = ChatRoomRules::lastPathSegment(firstFile),
                   .clearReplyTo = true,
                   .clearForwardMessage = true,
                   .clearError = true});

    // To be called only while current() holds, as it edits the shown room's list. Without an error
    // text it clears the error, so a cancelled upload is not reported as a failure.
    const auto failInShownRoom = [&](std::optional<QString> error) {
        QList<ChatMessageModel> failed = room_.state().messages;
        for (ChatMessageModel &message : failed)
            if (message.id == temporary.id)
                message.status = ChatMessageStatusModel::failed;
        ChatRoomState::Changes changes{.messages = failed, .isUploading = false};
        if (error)
            changes.error = error;
        else
            changes.clearError = true;
        room_.publish(changes);
    };

    const std::optional<QString> scope = nonEmpty(workspace);
    bool result = false;
    try {
        QList<ChatAttachmentModel> uploaded;
        QHash<QString, QString> localFileOf;
        // Uploads run one after another, so the ids are sent in the order the files were given.
        for (const QString &file : files) {
            // The callback must not be called after the coroutine has ended, because the copied
            // current still refers to its locals.
            const auto progress = [&room = room_, token, current, roomId](qint64 sent,
                                                                          qint64 total) {
                Q_UNUSED(roomId);
                if (!current() || token->isCancelled())
                    return;
                // The progress is that of the single file, so it starts over with the next: 300 of
                // 1200 bytes gives 0.25. Without a total it stays 0 and is marked unknown.
                const bool known = total > 0;
                room.publish(
                    {.uploadProgress = known ? qBound(0.0, double(sent) / double(total), 1.0) : 0.0,
                     .uploadSentBytes = sent,
                     .uploadTotalBytes = known ? total : 0,
                     .uploadProgressKnown = known});
            };
            const ChatMessagesRepository::SendProgress onProgress = progress;
            auto answer =
                co_await room_.services().messages.uploadAttachment(file, scope, token, onProgress);
            uploaded.append(answer);
            // The file is noted under both ids the answer can have, as the attachment in the sent
            // message may be matched by either one.
            localFileOf.insert(answer.id, file);
            if (answer.driveFileId)
                localFileOf.insert(*answer.driveFileId, file);
            // Leaves the remaining files alone; what kind of end it was is sorted out after the
            // loop.
            if (!current() || token->isCancelled())
                break;
        }
        if (!current()) {
            if (sameWorkspace())
                markFailed(roomId, temporary.id);
        } else if (token->isCancelled()) {
            failInShownRoom(std::nullopt);
        } else {
            // The bytes are up, but the message itself is still to be sent, so isUploading stays
            // true.
            room_.publish({.uploadProgress = 1.0, .uploadProgressKnown = true});
            QStringList ids;
            // The drive id is preferred, and the attachment's own id serves when there is none.
            for (const ChatAttachmentModel &attachment : std::as_const(uploaded))
                ids.append(attachment.driveFileId.value_or(attachment.id));
            const std::optional<QStringList> driveIds = ids;
            auto answer = co_await room_.services().messages.sendMessage(
                roomId, caption, temporary.forwardOfId, temporary.replyToId, scope, sendType,
                driveIds);
            if (self) {
                ChatMessageModel final = completed(answer, temporary.replyPreview);
                // An answer without attachments would leave the message empty, so the uploaded
                // ones are used.
                QList<ChatAttachmentModel> attachments =
                    final.attachments.isEmpty() ? uploaded : final.attachments;
                // A shared pointer of its own keeps the service alive through the awaits below,
                // even if the view model goes.
                std::shared_ptr<ChatSentFiles> sentFiles = room_.services().sentFiles;
                // Looks under the drive id first, then under the attachment's id; an empty path
                // means it matches no file of this send.
                const auto localFile = [&localFileOf](const ChatAttachmentModel &attachment) {
                    return localFileOf.value(attachment.driveFileId.value_or(attachment.id),
                                             localFileOf.value(attachment.id));
                };
                // A file staged for this send only (a pasted picture or text) is gone when the
                // send ends: its bytes are kept now, and the message neither points at it nor
                // counts it as downloaded, so that copying, saving or showing it later never
                // meets a missing file.
                std::vector<QCoro::Task<>> keeping;
                for (ChatAttachmentModel &attachment : attachments) {
                    const QString path = localFile(attachment);
                    if (path.isEmpty())
                        continue;
                    const bool temporaryFile = temporaryFiles.contains(path);
                    QStringList aliases{attachment.driveFileId.value_or(QString()),
                                        attachment.fileUrl, attachment.thumbnailUrl,
                                        attachment.previewUrlText};
                    // The path of a temporary file is no alias, since it will soon lead nowhere.
                    if (!temporaryFile)
                        aliases.append(path);
                    if (sentFiles) {
                        // QCoro tasks start running when called, so keeping one of the user's
                        // lasting files goes on without being awaited. Only the temporary files
                        // hold up the send, because they are gone after it.
                        QCoro::Task<> kept = sentFiles->keepFile(attachment.id, aliases, path);
                        if (temporaryFile)
                            keeping.push_back(std::move(kept));
                    }
                    if (attachment.fileUrl.isEmpty() && !temporaryFile)
                        attachment.fileUrl = path;
                }
                // They have all been started by now, so the waits overlap instead of adding up.
                for (QCoro::Task<> &kept : keeping)
                    co_await std::move(kept);
                // These awaits give the view model another chance to go, so it is checked again
                // before room_ is used.
                if (!self)
                    co_return result;
                final.attachments = attachments;
                if (sentFiles) {
                    for (const ChatAttachmentModel &attachment : std::as_const(attachments)) {
                        const QString path = localFile(attachment);
                        if (path.isEmpty() || temporaryFiles.contains(path))
                            continue;
                        // The server's size counts when it gave one of at least 1 byte; otherwise
                        // the local file is measured.
                        const qint64 size =
                            attachment.fileSize >= 1 ? attachment.fileSize : QFileInfo(path).size();
                        sentFiles->markDownloaded(attachment.id, size, path);
                    }
                }
                // Asked after the last await, as the room may have been switched while files were
                // being kept.
                if (current()) {
                    room_.publish({.messages = settle(room_.state().messages, temporary.id, final),
                                   .isUploading = false,
                                   .clearReplyTo = true,
                                   .clearForwardMessage = true});
                    afterAccepted(roomId, final);
                    result = true;
                } else if (sameWorkspace()) {
                    room_.updateMessage(roomId, temporary.id,
                                        [final](const ChatMessageModel &) { return final; });
                }
            }
        }
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (self) {
            if (!current()) {
                if (sameWorkspace())
                    markFailed(roomId, temporary.id);
            } else if (token->isCancelled()) {
                // A cancelled upload can also end in an exception; it is treated like the cancel
                // above, without an error text.
                failInShownRoom(std::nullopt);
            } else {
                failInShownRoom(room_.translate("chat.errors.upload_attachment_failed") +
                                QStringLiteral(": ") +
                                mapErrorToMessage(failure, room_.services().translations));
            }
        }
    }
    // Reached by every outcome except a destroyed view model. The token is passed along, as
    // another upload may have begun since.
    if (self)
        room_.clearUploadToken(token);
    co_return result;
}

QCoro::Task<bool> ChatRoomSender::joinChannel()
{
    // A copy, because the state's room can change during the await.
    const std::optional<ChatRoomModel> room = room_.state().room;
    const QString userId = room_.currentUserId();
    if (!room || room->id.isEmpty() || userId.isEmpty())
        co_return false;
    const QString roomId = room->id;
    QPointer<ChatRoomViewModel> self(&room_);
    try {
        auto member = co_await room_.services().messages.addMember(roomId, userId);
        // The server has added the user, but the answer belongs to a room no longer shown, so its
        // members and membership are left alone.
        if (!self || room_.isDisposed() || room_.state().roomId != roomId)
            co_return false;
        // The socket's "member.added" may have brought the member already.
        QList<ChatMemberModel> members = room_.state().members;
        members.removeIf([&member](const ChatMemberModel &m) { return m.id == member.id; });
        members.append(member);
        ChatRoomState::Changes changes{.members = members};
        // The room is read from the state anew, so changes that came in meanwhile are kept and
        // only the membership is replaced.
        if (const std::optional<ChatRoomModel> &shown = room_.state().room) {
            ChatRoomMembershipModel membership;
            membership.role = member.role;
            membership.status = member.status;
            membership.canPost = member.canPost;
            // The server's answer supplies role, status and posting right; the remaining fields
            // get the starting values of a fresh membership.
            membership.lastReadSeq = 0;
            membership.notificationsEnabled = true;
            membership.isPinned = false;
            membership.unreadCount = 0;
            changes.room = shown->copyWith({.membership = membership});
        }
        room_.publish(changes);
        room_.services().inbox.loadRooms(true);
        co_return true;
    } catch (...) {
        // The error is not published; the caller only learns that joining failed.
        co_return false;
    }
}

} // namespace vesk
