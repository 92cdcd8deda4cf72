#pragma once

#include "letter_thread.h"
#include "mail_screen_services.h"

#include "chat/screens/thread/chat_message_list_model.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickTextDocument>
#include <QVariantList>

#include <memory>

namespace vesk {

class LetterDetailNotifier;
class LettersSocketService;

// The open letter of the letter view: what the details panel, the toolbar and the thread
// panel show of the workspace's letter notifier, the letter's own socket while the view is
// open, the toolbar's actions, the links of the body, printing, and the thread's reply (text,
// reply target and staged files) sent through the notifier.
class LetterViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by MailScreens")
    Q_PROPERTY(QString workspaceId READ workspaceId CONSTANT)
    Q_PROPERTY(QString letterId READ letterId CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(bool isUpdating READ isUpdating NOTIFY stateChanged)
    Q_PROPERTY(bool isRefreshing READ isRefreshing NOTIFY stateChanged)
    Q_PROPERTY(bool hasLetter READ hasLetter NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    Q_PROPERTY(QString subject READ shownSubject NOTIFY stateChanged)
    // The cleaned body; for a body too long to lay out in place (bodyCut), the beginning of its
    // text, and wholeBodyText() gives all of it. A large body is cleaned off the GUI thread and
    // shows once it is ready (empty until then; the body before an edit stays until then).
    Q_PROPERTY(QString bodyHtml READ bodyHtml NOTIFY stateChanged)
    Q_PROPERTY(bool bodyCut READ bodyCut NOTIFY stateChanged)
    Q_PROPERTY(QString senderName READ shownSenderName NOTIFY stateChanged)
    Q_PROPERTY(QString senderAvatar READ senderAvatar NOTIFY stateChanged)
    Q_PROPERTY(QString dateText READ dateText NOTIFY stateChanged)
    // {name, url, contentType, size, kind}.
    Q_PROPERTY(QVariantList attachments READ attachments NOTIFY stateChanged)
    Q_PROPERTY(QString labelText READ labelText NOTIFY stateChanged)
    Q_PROPERTY(QString labelColor READ labelColor NOTIFY stateChanged)
    // {action, labelKey, icon, enabled}.
    Q_PROPERTY(QVariantList toolbar READ toolbar NOTIFY stateChanged)
    Q_PROPERTY(bool isPrinting READ isPrinting NOTIFY stateChanged)
    // The root letter's recipients: {name, initial, avatar, role}.
    Q_PROPERTY(QVariantList recipients READ recipients NOTIFY stateChanged)
    Q_PROPERTY(vesk::ChatMessageListModel *thread READ thread CONSTANT)
    Q_PROPERTY(QString draftText READ draftText WRITE setDraftText NOTIFY replyChanged)
    Q_PROPERTY(QString replyTargetId READ replyTargetId NOTIFY replyChanged)
    Q_PROPERTY(QString replyTargetName READ replyTargetName NOTIFY replyChanged)
    Q_PROPERTY(QString replyTargetText READ replyTargetText NOTIFY replyChanged)
    // The answered message as the wire writes it, for the shared reply bar; empty without one.
    Q_PROPERTY(QVariantMap replyTargetMessage READ replyTargetMessage NOTIFY replyChanged)
    Q_PROPERTY(QStringList stagedNames READ stagedNames NOTIFY replyChanged)
    // The staged attachments as the reply's composer takes them.
    Q_PROPERTY(QVariantList stagedAttachments READ stagedAttachments NOTIFY replyChanged)
    Q_PROPERTY(bool isSending READ isSending NOTIFY replyChanged)
    Q_PROPERTY(bool composerBusy READ composerBusy NOTIFY replyChanged)
    // The backend cannot be reached: the reply's send button waits for it.
    Q_PROPERTY(bool offline READ offline NOTIFY replyChanged)

public:
    LetterViewModel(QString workspaceId, QString letterId, MailScreenServices services,
                    QObject *parent = nullptr);
    ~LetterViewModel() override;

    const QString &workspaceId() const { return workspaceId_; }
    const QString &letterId() const { return letterId_; }
    bool isLoading() const;
    bool isUpdating() const;
    bool isRefreshing() const;
    bool hasLetter() const;
    QString errorText() const;
    QString subject() const;
    // The subject and the sender's name as shown: isolated, their direction controls visible.
    QString shownSubject() const;
    QString shownSenderName() const;
    QString bodyHtml() const;
    bool bodyCut() const;
    Q_INVOKABLE QString wholeBodyText() const;
    QString senderName() const;
    QString senderAvatar() const;
    QString dateText() const;
    QVariantList attachments() const;
    // The body's lines spaced at 1.8 of its text size (rich text has no line height of its own).
    Q_INVOKABLE void spaceBodyLines(QQuickTextDocument *document) const;
    QString labelText() const;
    QString labelColor() const;
    QVariantList toolbar() const;
    bool isPrinting() const { return isPrinting_; }
    QVariantList recipients() const;
    ChatMessageListModel *thread() { return &thread_; }
    QString draftText() const { return draftText_; }
    void setDraftText(const QString &text);
    QString replyTargetId() const { return replyTarget_ ? replyTarget_->id : QString(); }
    QString replyTargetName() const;
    QString replyTargetText() const;
    QVariantMap replyTargetMessage() const;
    QStringList stagedNames() const;
    QVariantList stagedAttachments() const;
    bool isSending() const { return isSending_; }
    bool composerBusy() const { return isSending_ || isUpdating(); }
    bool offline() const;
    LettersSocketService *socket() const { return socket_.get(); }
    LetterDetailNotifier &notifier() const;

    // Called once the view is shown: the letter reloads and its socket connects.
    Q_INVOKABLE void start();
    Q_INVOKABLE void reload();
    // The forwarding composer closed: a sent forward (the new letter's id) changes the letter
    // (its thread and counters), so it is loaded again; a cancelled one changes nothing.
    Q_INVOKABLE void forwardClosed(const QString &sentLetterId);
    Q_INVOKABLE void recordParaf(const QString &note);
    Q_INVOKABLE QString labelToEdit() const;
    Q_INVOKABLE QStringList selectedLabelKeys() const;
    // The value a picked preset sends (its name, or "" to remove the current label); null for
    // an unknown key.
    Q_INVOKABLE QVariant pickedLabel(const QString &presetKey) const;
    Q_INVOKABLE void changeLabel(const QString &label);
    Q_INVOKABLE void markUnread();
    Q_INVOKABLE void toggleArchive();
    Q_INVOKABLE void print();
    Q_INVOKABLE void showViewers();
    // The letter's recipients in the viewers dialog, under the given title, without times.
    Q_INVOKABLE void showRecipients(const QString &title);
    // Asks the view to open the forwarding composer of the loaded letter.
    Q_INVOKABLE void forward();
    // A tapped link of the body; true when it was opened.
    Q_INVOKABLE bool openLink(const QString &link);

    Q_INVOKABLE void setReplyTarget(const QString &messageId);
    // The same for the message list's row (a secondary click on a message answers it).
    Q_INVOKABLE void setReplyTargetRow(int row);
    Q_INVOKABLE void clearReplyTarget();
    // What the reply's composer stages and removes (records, or their JSON as maps).
    Q_INVOKABLE void stageAttachment(const QVariant &attachment);
    Q_INVOKABLE void unstageAttachment(const QVariant &attachment);
    Q_INVOKABLE void sendReply();

    QCoro::Task<bool> recordParafTask(QString note);
    QCoro::Task<bool> changeLabelTask(QString label);
    QCoro::Task<bool> markUnreadTask();
    QCoro::Task<bool> toggleArchiveTask();
    QCoro::Task<> sendReplyTask();
    // The workspace of the window changed: a letter of another workspace closes.
    void workspaceChanged(const QString &workspaceId);

Q_SIGNALS:
    void stateChanged();
    void replyChanged();
    // The view closes itself (a successful mark-unread, a workspace switch).
    void closeRequested();
    void viewersRequested(const QVariantList &viewers, const QString &title);
    // A sent reply: the composer takes the focus.
    void replySent();
    // The letter's subject and its sender's name for the forwarding composer.
    void forwardRequested(const QString &subject, const QString &senderName);

private:
    const LetterRecord *record() const;
    // Makes the thread's messages when the letter's thread changed: a short thread at once, a
    // long one on the pool (the messages before stay until then).
    void rebuildThread();
    QCoro::Task<> showThreadWhenReady(LetterDetail detail);
    // Makes the shown body of the letter's body when that changed: a small one at once, a
    // large one on the pool.
    void prepareBody();
    QCoro::Task<> showBodyWhenReady(QString body);
    void toast(const QString &text, int role) const;

    QString workspaceId_;
    QString letterId_;
    MailScreenServices services_;
    QPointer<LetterDetailNotifier> notifier_;
    ChatMessageListModel thread_;
    std::unique_ptr<LettersSocketService> socket_;
    bool isPrinting_ = false;
    QString draftText_;
    std::optional<ChatMessageModel> replyTarget_;
    QList<AiPromptAttachment> staged_;
    bool isSending_ = false;
    bool closing_ = false;
    // The letter and thread the shown thread is (or is being) made of.
    std::optional<LetterDetail> threadOf_;
    // The body the shown body is (or is being) made of, and the shown body.
    QString bodyOf_;
    QString shownBody_;
};

} // namespace vesk
