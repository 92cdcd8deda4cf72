#pragma once

#include "ai/data/ai_prompt_attachment.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>

namespace vesk {

class ChatPageController;
class ChatRoomViewModel;

// The chat room as the owner of the composer: it keeps the message text and the staged
// attachments (in the page's actions, which send them), saves every text change as the room's
// draft and sends the typing notice, and hands both back to the composer after a send (a send
// that failed gives back what it did not send).
class ChatRoomComposer : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The chat page makes it for its room")
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(QVariantList attachments READ attachmentValues NOTIFY changed)
    Q_PROPERTY(bool isSending READ isSending NOTIFY changed)

public:
    ChatRoomComposer(ChatRoomViewModel &room, ChatPageController &page, QObject *parent = nullptr);

    QString text() const;
    QList<AiPromptAttachment> attachments() const;
    QVariantList attachmentValues() const;
    bool isSending() const;

    // The composer's change callback.
    Q_INVOKABLE void setText(const QString &text);
    Q_INVOKABLE void addAttachment(const QVariant &attachment);
    Q_INVOKABLE void removeAttachment(const QVariant &attachment);
    Q_INVOKABLE void send();
    QCoro::Task<> sendNow();
    // The room shown changed: its draft comes into the composer, staged files are dropped.
    Q_INVOKABLE void showRoom();

Q_SIGNALS:
    void changed();

private:
    ChatRoomViewModel &room_;
    ChatPageController &page_;
    bool wasUploading_ = false;
};

} // namespace vesk
