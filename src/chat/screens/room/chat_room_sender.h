#pragma once

#include "chat/data/chat_message_model.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

namespace vesk {

class ChatRoomViewModel;

// The write side of the room view model: text, files and joining a channel. Sends are
// optimistic: the message shows at once with a "temp-" (text) or "temp-file-" (files)
// identifier in the sending state and is replaced by the server's copy, or turns failed.
//
// A text send is tied to the room, load generation and workspace it started with, a file send
// to its cancellation token as well. A send whose room was switched away still settles its
// temporary message in that room's remembered state (failed, or the server's copy), so nothing
// stays "sending" and nothing shows twice; the open room's lists are never touched by it.
class ChatRoomSender
{
public:
    explicit ChatRoomSender(ChatRoomViewModel &room);

    // The text in pieces of at most 4096 code points; returns what was not sent after a failed
    // piece (that piece and the later ones), or after a switch to another room stopped the
    // pieces, else none.
    QCoro::Task<std::optional<QString>> sendText(QString text);
    // True when the server took the piece (or there was nothing to send).
    QCoro::Task<bool> sendTextMessage(QString piece);
    // sendType: "image" or "file". True when the message was sent and shown. The
    // `temporaryFiles` go when the send is over: their bytes are kept before it ends, and they
    // are neither the messages' local copies nor recorded as downloads.
    QCoro::Task<bool> sendWithAttachments(QString firstFile, QStringList moreFiles, QString caption,
                                          QString sendType, QStringList temporaryFiles = {});
    QCoro::Task<bool> joinChannel();

    // The open room's list with the temporary message replaced by the server's, or removed
    // when the server's came first (through the socket).
    static QList<ChatMessageModel> settle(const QList<ChatMessageModel> &messages,
                                          const QString &temporaryId,
                                          const ChatMessageModel &final);

private:
    QString newTemporaryId(const char *prefix) const;
    ChatMessageModel completed(ChatMessageModel sent, const QString &localReplyPreview) const;
    void afterAccepted(const QString &roomId, const ChatMessageModel &message);
    void markFailed(const QString &roomId, const QString &temporaryId);

    ChatRoomViewModel &room_;
};

} // namespace vesk
