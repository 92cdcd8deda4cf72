#pragma once

#include "ai_chat_state.h"
#include "messages/ai_message_list_model.h"

#include "core/providers/provider_container.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace vesk {

class AiAnswerStream;
class ProjectAiChatViewModel;
struct AiScreensServices;

// What a new conversation's draft starts with: the project it belongs to ("global" for the
// workspace-wide space) and, when given, the models, the selected model and staged attachments.
struct AiNewConversation
{
    QString scope = QStringLiteral("global");
    std::optional<QString> projectName{};
    std::optional<QColor> projectColor{};
    std::optional<QString> projectIcon{};
    std::optional<QList<AiModel>> models{};
    std::optional<AiModel> selectedModel{};
    std::optional<QList<AiPromptAttachment>> stagedAttachments{};
};

// The one AI conversation open in the main window and what the prompt input holds for the
// next prompt: the models and the selected one, the prompt text, the staged attachments and
// the tagged project. It opens conversations from the cache and the server, starts drafts
// (id "new"), sends prompts and merges the streamed answer into the open conversation, stops
// and regenerates answers, pages in older messages, deletes conversations and keeps reactions
// and model choices.
//
// Every load, new draft, completed delete and workspace switch raises the load generation;
// asynchronous continuations and the answer handlers compare it and drop results that a newer
// step overtook. After dispose nothing is published.
class AiChatViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("One per window, made by the window's start")
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    // The open conversation (ai_qml_values.h) without its messages; an empty map for none.
    Q_PROPERTY(QVariantMap conversation READ conversationValue NOTIFY stateChanged)
    // The open conversation's messages, kept in step with every publish (row by row, so that
    // a streamed token changes one row's text and nothing else).
    Q_PROPERTY(vesk::AiMessageListModel *messages READ messages CONSTANT)
    Q_PROPERTY(QVariantList models READ modelValues NOTIFY stateChanged)
    Q_PROPERTY(QVariantMap selectedModel READ selectedModelValue NOTIFY stateChanged)
    Q_PROPERTY(QString promptText READ promptText WRITE setPromptText NOTIFY stateChanged)
    Q_PROPERTY(QVariantList stagedAttachments READ stagedAttachmentValues NOTIFY stateChanged)
    Q_PROPERTY(QVariantMap taggedProject READ taggedProjectValue NOTIFY stateChanged)
    Q_PROPERTY(bool isGenerating READ isGenerating NOTIFY stateChanged)
    Q_PROPERTY(bool isLoadingOlder READ isLoadingOlder NOTIFY stateChanged)
    Q_PROPERTY(QString historyError READ historyError NOTIFY stateChanged)
    Q_PROPERTY(int historyRevision READ historyRevision NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    // The conversation that could not be loaded ("" for none), so the page shows why.
    Q_PROPERTY(QString unavailableConversationId READ unavailableConversationId NOTIFY stateChanged)

public:
    AiChatViewModel(AiScreensServices &services, ProjectAiChatViewModel &list,
                    QObject *parent = nullptr);
    ~AiChatViewModel() override;

    const AiChatState &state() const { return state_; }
    AiMessageListModel *messages() { return &messages_; }
    quint64 loadGeneration() const { return loadGeneration_; }
    const std::optional<QString> &currentConversationId() const { return currentConversationId_; }
    bool hasAnswerStream() const { return answer_ != nullptr; }

    void startNewConversation(const AiNewConversation &draft = AiNewConversation());
    // Never fails; a failure shows in the state.
    QCoro::Task<> loadConversation(QString conversationId, bool forceRefresh = false);
    // Completes once the answer stream is subscribed (or nothing was sent).
    QCoro::Task<> sendPrompt(std::optional<QString> prompt = {});
    QCoro::Task<> regenerateResponse();
    void stopGeneration();
    QCoro::Task<> deleteConversation(QString conversationId);
    QCoro::Task<> loadOlderMessages();
    QCoro::Task<> setMessageReaction(QString messageId, std::optional<bool> isLiked = {},
                                     std::optional<bool> isDisliked = {});
    void removeMessage(const QString &messageId);
    void selectModel(const AiModel &model);
    void toggleModelPin(const QString &modelId);
    void tagProject(const ProjectModel &project);
    void clearTaggedProject();
    void addStagedAttachment(const AiPromptAttachment &attachment);
    void removeStagedAttachment(const QString &attachmentId);
    void clearAttachments();
    void setPromptText(const QString &text);
    // The trimmed text becomes the conversation's row snippet in the history list.
    void rememberConversationPreview(const QString &conversationId, const QString &text);

    // The user signed out: the answer stream in flight is cancelled, loads are dropped and the
    // open conversation is forgotten, so that the next user's session never asks for it.
    void endSession();
    void dispose();
    bool isDisposed() const { return disposed_; }

    // For views.
    bool isLoading() const { return state_.isLoading; }
    QVariantMap conversationValue() const;
    QVariantList modelValues() const;
    QVariantMap selectedModelValue() const;
    QString promptText() const { return state_.promptText; }
    QVariantList stagedAttachmentValues() const;
    QVariantMap taggedProjectValue() const;
    bool isGenerating() const { return state_.isGenerating; }
    bool isLoadingOlder() const { return state_.isLoadingOlder; }
    QString historyError() const { return state_.historyError.value_or(QString()); }
    int historyRevision() const { return state_.historyRevision; }
    QString errorMessage() const { return state_.errorMessage.value_or(QString()); }
    QString unavailableConversationId() const
    {
        return state_.unavailableConversationId.value_or(QString());
    }
    // The operations above as views start them; a project of an empty scope is "global".
    Q_INVOKABLE void openConversation(const QString &conversationId, bool forceRefresh = false);
    Q_INVOKABLE void openNewConversation(const QString &scope = QString(),
                                         const QString &projectName = QString(),
                                         const QString &projectColor = QString(),
                                         const QString &projectIcon = QString());
    // An empty text sends the prompt field's text.
    Q_INVOKABLE void send(const QString &text = QString());
    Q_INVOKABLE void regenerate();
    Q_INVOKABLE void stop() { stopGeneration(); }
    Q_INVOKABLE void requestDelete(const QString &conversationId);
    Q_INVOKABLE void loadOlder();
    // An undefined flag keeps its value.
    Q_INVOKABLE void react(const QString &messageId, const QVariant &isLiked,
                           const QVariant &isDisliked);
    Q_INVOKABLE void removeMessageById(const QString &messageId) { removeMessage(messageId); }
    Q_INVOKABLE void selectModelById(const QString &modelId);
    Q_INVOKABLE void toggleModelPinById(const QString &modelId) { toggleModelPin(modelId); }
    Q_INVOKABLE void removeStagedAttachmentById(const QString &id) { removeStagedAttachment(id); }
    Q_INVOKABLE void clearStagedAttachments() { clearAttachments(); }
    Q_INVOKABLE void untagProject() { clearTaggedProject(); }
    // An attachment as the prompt input hands it over (an AiPromptAttachment); anything else
    // is ignored.
    Q_INVOKABLE void addStagedAttachmentValue(const QVariant &attachment);
    // A project as the prompt input's menus give it: "id", "title" or "name", "icon", "color".
    Q_INVOKABLE void tagProjectValue(const QVariantMap &project);
    // Makes the open conversation's project the shell's selected one; a project the shell
    // cannot find stands in as a record made from what the conversation carries of it.
    Q_INVOKABLE void selectConversationProject();

    // "new" and "chat_..." are drafts the server does not know.
    static bool isDraftConversationId(const QString &id);
    // "9:05": the hour without a leading zero.
    static QString messageTimeText(const QDateTime &time);
    // A prompt as the title of the conversation it starts: at most 30 UTF-16 code units, a
    // longer one cut and followed by "...".
    static QString titleOfPrompt(const QString &text);
    // The models a conversation page starts with: the workspace's cached ones, else the
    // conversation list's; and the one it selects among them at first.
    static QList<AiModel> initialModels(const QList<AiModel> &cached,
                                        const QList<AiModel> &listModels);
    static AiModel initialSelection(const QList<AiModel> &models);

Q_SIGNALS:
    void stateChanged();
    // A delete the server agreed to, and one it refused or never answered (with the message to
    // show): a view reports the deletion only after the first.
    void conversationDeleted(const QString &conversationId);
    void conversationDeleteFailed(const QString &conversationId, const QString &message);

private:
    // What one streamed answer belongs to.
    struct AnswerTarget
    {
        QString conversationId;
        std::optional<QString> workspaceId;
        QString userMessageId;
        QString placeholderId;
        QString projectId;
        quint64 generation = 0;
        bool regeneration = false;
    };

    std::optional<QString> workspaceId() const;
    void onWorkspaceChanged(const QString &previous, const QString &current);
    void onListModelsChanged();
    void cancelAnswer();
    bool isCurrent(const AnswerTarget &target) const;
    // Current, and the conversation shown is the one the answer is for.
    bool isShownAnswer(const AnswerTarget &target) const;
    // A prompt whose conversation is no longer shown still gets its answer on the server; the
    // stream runs to its end unseen and the history list is reloaded after it.
    QCoro::Task<> answerInBackground(QString placeholderId, AiConversation conversation,
                                     QString modelId, QString text,
                                     QList<AiPromptAttachment> attachments,
                                     std::optional<QString> workspace);
    void subscribe(std::unique_ptr<AiAnswerStream> stream, const AnswerTarget &target);
    void onAnswerEvent(const AnswerTarget &target, AiMessage message);
    void onAnswerError(const AnswerTarget &target, const QString &error);
    QCoro::Task<> onAnswerDone(AnswerTarget target);
    void onRegenerateEvent(const AnswerTarget &target, AiMessage message);
    void onRegenerateError(const AnswerTarget &target, const QString &error);
    void onRegenerateDone(const AnswerTarget &target);
    // An answer that a newer load overtook ends without touching the open conversation.
    void settleOvertakenAnswer();
    QList<AiMessage> placeAnswer(QList<AiMessage> messages, const AiMessage &message,
                                 const QString &placeholderId) const;
    void logInfo(const QString &line) const;
    void logError(const QString &line, std::exception_ptr error = nullptr) const;
    AiModel pickModel(const QList<AiModel> &models, const QString &id) const;
    void setState(AiChatState state);
    void update(const AiChatState::Changes &changes) { setState(state_.copyWith(changes)); }

    AiScreensServices &services_;
    ProjectAiChatViewModel &list_;
    AiChatState state_;
    AiMessageListModel messages_;
    quint64 loadGeneration_ = 0;
    std::optional<QString> currentConversationId_;
    std::unique_ptr<AiAnswerStream> answer_;
    // Raised whenever the subscription is replaced or dropped; a handler of an older one
    // (a queued close, say) does nothing.
    quint64 answerSerial_ = 0;
    // Raised by every stop, so that a send still creating its conversation streams nothing.
    quint64 stops_ = 0;
    QList<AiModel> followedListModels_;
    QList<QMetaObject::Connection> connections_;
    // Whether the shell has named a workspace since this view model was made: the first one
    // it names after signing in is where the prompts asked meanwhile belong, not a switch.
    bool knewWorkspace_ = false;
    bool disposed_ = false;
};

extern const Provider<AiChatViewModel> aiChatViewModelProvider;

// The messages without the answers that carry neither text nor an error: a placeholder that
// never received a word goes, a failed answer stays with its error text.
QList<AiMessage> withoutEmptyAnswers(const QList<AiMessage> &messages);

} // namespace vesk
