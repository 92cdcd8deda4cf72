#pragma once

#include "ai/data/ai_prompt_attachment.h"
#include "chat/data/chat_attachment_model.h"
#include "chat/data/chat_message_model.h"
#include "chat/screens/thread/chat_message_list_model.h"
#include "message_menu_rules.h"
#include "tasks/data/task_item.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class QClipboard;

namespace vesk {

class AppLogger;
class ChatAiLink;
class ChatRoomViewModel;
class ChatShellLink;
class TranslationService;

// What the actions on a message reach outside the list. Empty ones do nothing.
struct ChatMessageListServices
{
    const TranslationService &translations;
    // The open room in chat mode; none under a letter or a task.
    ChatRoomViewModel *room = nullptr;
    // The current workspace and the signed-in user.
    ChatShellLink *shell = nullptr;
    ChatAiLink *ai = nullptr;
    std::shared_ptr<AppLogger> logger{};
    // The local file of a finished download of the attachment, none otherwise.
    std::function<std::optional<QString>(const QString &attachmentId)> downloadedFile{};
    std::function<bool(const QString &path)> revealInFolder{};
    std::function<bool(const QString &text)> copyText{};
    // Files as the system clipboard carries them; throws when they cannot be put there.
    std::function<void(const QStringList &paths)> copyFiles{};
    // The message's files as the AI chat takes them (throws on a file that cannot be read).
    std::function<QCoro::Task<QList<AiPromptAttachment>>(QList<ChatAttachmentModel>)>
        loadAiAttachments{};
    std::function<QCoro::Task<TaskItem>(QString taskId, QString workspaceId)> getTask{};
    // Opens the task's detail dialog; `closed` runs when it closes.
    std::function<void(const QString &taskId, const TaskItem &task, std::function<void()> closed)>
        showTaskDetail{};
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTimeUtc(); };
};

// The actions of a message list: which entries a message's context menu offers and what each
// does — reply, forward, copy the text or the downloaded files, save them elsewhere, show
// them in their folder, delete, explain the message with AI — and opening the task a system
// line links to. The list's view owns it: an action that ends after the view has gone shows
// nothing. What needs a view (the forward dialog, the delete confirmation, the save dialog, a
// toast) is asked for by a signal.
class ChatMessageListState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the chat screens")
    // Set by the view: a composer is there.
    Q_PROPERTY(bool canPost READ canPost WRITE setCanPost NOTIFY changed)
    // Under a letter or a task: whether the host answers replies and deletes.
    Q_PROPERTY(bool hostReplies MEMBER hostReplies_ NOTIFY changed)
    Q_PROPERTY(bool hostDeletes MEMBER hostDeletes_ NOTIFY changed)
    // The list the view shows, where the messages are looked up first.
    Q_PROPERTY(
        vesk::ChatMessageListModel *listModel READ listModel WRITE setListModel NOTIFY changed)
    Q_PROPERTY(bool explaining READ isExplaining NOTIFY changed)

public:
    static constexpr int kMenuReopenMs = 250;
    static constexpr qsizetype kRecentConversations = 6;
    static constexpr double kMenuWidth = 200;
    static constexpr double kMenuEstimatedHeight = 340;

    ChatMessageListState(ChatMessageListServices services, MessageListMode mode,
                         QObject *parent = nullptr);
    ~ChatMessageListState() override;

    bool canPost() const { return canPost_; }
    void setCanPost(bool canPost);
    bool isExplaining() const { return explaining_; }
    MessageListMode mode() const { return mode_; }
    ChatMessageListModel *listModel() const { return listModel_; }
    void setListModel(ChatMessageListModel *model);
    const QSet<QString> &openingTaskIds() const { return openingTaskIds_; }

    // A secondary press on a regular bubble. Within 250 ms of the previous opening, or for a
    // message the list does not hold, an empty map; else the menu: messageId, sections (lists
    // of maps of action, labelKey, icon and variant), conversations (maps of id and title,
    // newest first, at most six), width and estimatedHeight.
    Q_INVOKABLE QVariantMap openMessageMenu(const QString &messageId);
    // A menu entry: "reply", "forward", "copyFile", "copyText", "explain", "explainIn" (with
    // the picked conversation's id), "saveAs", "showInFolder" or "delete".
    Q_INVOKABLE void runAction(const QString &action, const QString &messageId,
                               const QString &conversationId = QString());
    // A click on a system line that names a task.
    Q_INVOKABLE void openTask(const QString &taskId);
    // The delete confirmation was confirmed.
    Q_INVOKABLE void confirmDelete(const QString &messageId);
    // The save dialog's answer for the file asked about last.
    Q_INVOKABLE void saveTargetChosen(const QUrl &target);
    Q_INVOKABLE void saveTargetCancelled();
    // Where the save dialog starts: the name in the user's downloads folder.
    Q_INVOKABLE static QUrl saveTargetFor(const QString &suggestedName);

    // The messages' actions themselves.
    MessageMenuActions actionsFor(const ChatMessageModel &message) const;
    QStringList downloadedFiles(const ChatMessageModel &message) const;
    QList<AiConversationSearchHit> recentConversations() const;
    void reply(const ChatMessageModel &message);
    void copyText(const ChatMessageModel &message);
    void copyFiles(const ChatMessageModel &message);
    void saveAs(const ChatMessageModel &message);
    void showInFolder(const ChatMessageModel &message);
    QCoro::Task<> deleteMessage(QString messageId);
    QCoro::Task<> explainInAiChat(ChatMessageModel message,
                                  std::optional<QString> conversationId = std::nullopt);
    QCoro::Task<> openTaskFromMessage(QString taskId);

    std::optional<ChatMessageModel> findMessage(const QString &messageId) const;
    // The last part of a path, split at "/" and "\".
    static QString suggestedFileName(const QString &path);
    // The files on the system clipboard as a file manager puts them (file URLs).
    static void putFilesOnClipboard(QClipboard *clipboard, const QStringList &paths);

Q_SIGNALS:
    void changed();
    void toastRequested(const QString &text, int colorRole);
    void forwardRequested(const QString &messageId);
    // The delete confirmation with its dialog id and texts (translation keys).
    void deleteConfirmationRequested(const QString &messageId, const QVariantMap &dialog);
    // One save dialog at a time: `path` is the file to save, `suggestedName` its name.
    void saveTargetRequested(const QString &path, const QString &suggestedName);
    // Reply in a chat room puts the caret in the composer; under a letter or a task the host
    // takes the message (its wire form).
    void focusComposerRequested();
    void replyRequested(const QVariantMap &message);
    void deleteRequested(const QVariantMap &message);

private:
    void toast(const char *key, int colorRole);
    void askNextSaveTarget();
    QCoro::Task<> finishSave(QString path, QUrl target);
    QString currentWorkspace() const;

    ChatMessageListServices services_;
    MessageListMode mode_;
    bool canPost_ = true;
    bool hostReplies_ = false;
    bool hostDeletes_ = false;
    QPointer<ChatMessageListModel> listModel_;
    std::optional<QDateTime> lastMenuOpenedAt_;
    QSet<QString> openingTaskIds_;
    bool explaining_ = false;
    // The files still to save, the one asked about first.
    QStringList pendingSaves_;
    bool saveAsked_ = false;
};

} // namespace vesk
