#pragma once

#include "ai/data/ai_prompt_attachment.h"
#include "chat/data/chat_draft_model.h"
#include "chat/data/chat_room_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>

#include <optional>

namespace vesk {

class ChatPageController;
class ChatRoomViewModel;

// The chat room as the owner of the composer: it keeps the message text and the staged
// attachments (in the page's actions, which send them), saves every text change as the room's
// draft and sends the typing notice, and hands both back to the composer after a send (a send
// that failed gives back what it did not send). It lives as long as the chat page: when
// another room is shown (or none, as after a workspace switch) the composer takes that room's
// draft; on "/projects/<id>/chat" (`projectId`) it opens the project's room, again after a
// workspace switch, and leaving it for "/chat" keeps only a selected room of no project.
class ChatRoomComposer : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The chat page makes it for its room")
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(QVariantList attachments READ attachmentValues NOTIFY changed)
    Q_PROPERTY(bool isSending READ isSending NOTIFY changed)
    Q_PROPERTY(QString projectId READ projectId WRITE setProjectId NOTIFY projectIdChanged)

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

    QString projectId() const { return projectId_; }
    void setProjectId(const QString &projectId);
    // The join prompt's button; `channelJoined` follows a join that went through.
    Q_INVOKABLE void joinChannel();

Q_SIGNALS:
    void changed();
    void projectIdChanged();
    void channelJoined(const QString &text);
    // A send is over: the message list shows its newest message.
    void scrollToEndRequested();

private:
    void followRoom();
    void onWorkspaceChanged(const QString &previous, const QString &current);
    void leaveProject();
    // On a project's chat, a changed project or room list that no longer shows the project's
    // room opens it again (not while an opening is under way).
    void keepProjectRoom(bool projectsChanged);
    void runProjectOpening(QCoro::Task<> opening);

    ChatRoomViewModel &room_;
    ChatPageController &page_;
    bool wasUploading_ = false;
    QString shownRoom_;
    std::optional<ChatDraftModel> seenServerDraft_;
    QString projectId_;
    QList<ChatRoomModel> seenRooms_;
    int projectOpenings_ = 0;
};

} // namespace vesk
