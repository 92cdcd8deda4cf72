/*
 * Builds the messages and attachments the thread tests start from, filling in only the fields
 * those tests usually need. Other fields keep the model's defaults, so a test sets special ones,
 * such as metadata or a deletion time, on the returned copy.
 */
#pragma once

#include "chat/data/chat_message_model.h"

#include <QDateTime>
#include <QJsonObject>

namespace vesk::test {

// A message of a thread: a text by `senderId` (no sender record when empty) at a local time.
inline ChatMessageModel threadMessage(const QString &id, const QString &senderId,
                                      const QDateTime &at = QDateTime(QDate(2025, 5, 3),
                                                                      QTime(10, 0)),
                                      const QString &body = QStringLiteral("hello"))
{
    ChatMessageModel m;
    m.id = id;
    m.body = body;
    m.createdAt = at;
    // An empty id leaves the sender unset instead of storing a sender with an empty id.
    if (!senderId.isEmpty()) {
        ChatUserModel sender;
        sender.id = senderId;
        sender.displayNameText = QStringLiteral("Name ") + senderId;
        m.sender = sender;
    }
    return m;
}

inline ChatAttachmentModel threadAttachment(const QString &id, const QString &fileName,
                                            ChatAttachmentKindModel kind)
{
    ChatAttachmentModel a;
    a.id = id;
    a.fileName = fileName;
    a.kind = kind;
    return a;
}

} // namespace vesk::test
