#pragma once

#include "project_ai_chat_state.h"

#include "core/network/request_flight.h"
#include "core/providers/provider_container.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace vesk {

struct AiScreensServices;

// The AI start page's conversation history of the current workspace and the selected project
// (the global space without one), the models it offers and its prompt. It shows the cached
// list at once and then the server's, filters the list locally as the user types and asks the
// server 300 ms after the last keystroke. It starts over when the workspace changes, reloads
// the list of a newly selected project, and loads nothing before the start-up release check
// approved this version. Loads and reloads wait for a conversation being created on the
// server, so that they list it.
//
// Loads and reloads take a turn of the load generation, searches (and everything that makes a
// search answer stale) one of the search generation; late answers are dropped. After dispose
// nothing is published.
class ProjectAiChatViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("One per window, made by the window's start")
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(QString workspaceId READ workspaceIdValue NOTIFY stateChanged)
    Q_PROPERTY(QVariantMap selectedModel READ selectedModelValue NOTIFY stateChanged)
    Q_PROPERTY(QVariantList models READ modelValues NOTIFY stateChanged)
    Q_PROPERTY(QVariantList conversations READ conversationValues NOTIFY stateChanged)
    // The rows to show (ai_qml_values.h): the local filter's or the server search's.
    Q_PROPERTY(QVariantList filteredConversations READ filteredValues NOTIFY stateChanged)
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY stateChanged)
    Q_PROPERTY(bool isLocalSearch READ isLocalSearch NOTIFY stateChanged)
    Q_PROPERTY(QString searchError READ searchError NOTIFY stateChanged)
    Q_PROPERTY(bool searchLimitReached READ searchLimitReached NOTIFY stateChanged)
    Q_PROPERTY(QString searchQuery READ searchQuery NOTIFY stateChanged)
    Q_PROPERTY(QString promptText READ promptText WRITE setPromptText NOTIFY stateChanged)
    Q_PROPERTY(QVariantList stagedAttachments READ stagedAttachmentValues NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)

public:
    static constexpr int kSearchDelayMs = 300;
    static constexpr int kSearchHitLimit = 50;

    explicit ProjectAiChatViewModel(AiScreensServices &services, QObject *parent = nullptr);
    ~ProjectAiChatViewModel() override;

    const ProjectAiChatState &state() const { return state_; }

    // Shared with a load of the same workspace and scope that runs, unless forced. Never fails.
    QCoro::Task<> loadInitialData(bool forceRefresh = false);
    void searchConversations(const QString &query);
    // Never fails.
    QCoro::Task<> reloadConversations(std::optional<QString> scope = {}, bool forceRefresh = false);
    void removeConversation(const QString &conversationId);
    QCoro::Task<> deleteConversation(QString conversationId);
    void selectModel(const AiModel &model);
    void toggleModelPin(const QString &modelId);
    void setPromptText(const QString &text);
    void addStagedAttachment(const AiPromptAttachment &attachment);
    void removeStagedAttachment(const QString &attachmentId);
    void clearPrompt();
    void clearTaggedProject();

    // The user signed out: loads and searches under way are dropped and the list is emptied.
    void endSession();
    void dispose();
    bool isDisposed() const { return disposed_; }

    // For views.
    bool isLoading() const { return state_.isLoading; }
    QString workspaceIdValue() const { return state_.workspaceId.value_or(QString()); }
    QVariantMap selectedModelValue() const;
    QVariantList modelValues() const;
    QVariantList conversationValues() const;
    QVariantList filteredValues() const;
    bool isSearching() const { return state_.isSearching; }
    bool isLocalSearch() const { return state_.isLocalSearch; }
    QString searchError() const { return state_.searchError.value_or(QString()); }
    bool searchLimitReached() const { return state_.searchLimitReached; }
    QString searchQuery() const { return state_.searchQuery; }
    QString promptText() const { return state_.promptText; }
    QVariantList stagedAttachmentValues() const;
    QString errorMessage() const { return state_.errorMessage.value_or(QString()); }
    // The operations above as views start them; an empty scope is the global space.
    Q_INVOKABLE void load(bool forceRefresh = false);
    Q_INVOKABLE void search(const QString &query) { searchConversations(query); }
    Q_INVOKABLE void reload(const QString &scope = QString(), bool forceRefresh = false);
    Q_INVOKABLE void requestDelete(const QString &conversationId);
    Q_INVOKABLE void selectModelById(const QString &modelId);
    Q_INVOKABLE void toggleModelPinById(const QString &modelId) { toggleModelPin(modelId); }
    Q_INVOKABLE void removeStagedAttachmentById(const QString &id) { removeStagedAttachment(id); }
    Q_INVOKABLE void clearPromptFields() { clearPrompt(); }
    // An attachment as the prompt input hands it over (an AiPromptAttachment); anything else
    // is ignored.
    Q_INVOKABLE void addStagedAttachmentValue(const QVariant &attachment)
    {
        if (attachment.canConvert<AiPromptAttachment>())
            addStagedAttachment(attachment.value<AiPromptAttachment>());
    }

Q_SIGNALS:
    void stateChanged();
    // A deletion asked for here, once the server agreed to it or refused it.
    void conversationDeleted(const QString &conversationId);
    void conversationDeleteFailed(const QString &conversationId, const QString &message);

private:
    std::optional<QString> workspaceId(bool withStoredFallback) const;
    std::optional<QString> scope() const;
    static QString scopeKey(const std::optional<QString> &scope);
    void resetSearch();
    QCoro::Task<> loadData(bool forceRefresh, std::optional<QString> workspace,
                           std::optional<QString> scope, quint64 generation);
    QCoro::Task<> runServerSearch(quint64 generation, std::optional<QString> workspace,
                                  std::optional<QString> scope, QString query);
    void rerunSearch();
    void logInfo(const QString &line) const;
    void logError(const QString &line, std::exception_ptr error) const;
    void setState(ProjectAiChatState state);
    void update(const ProjectAiChatState::Changes &changes) { setState(state_.copyWith(changes)); }

    AiScreensServices &services_;
    ProjectAiChatState state_;
    QTimer searchDebounceTimer_;
    struct PendingSearch
    {
        quint64 generation = 0;
        std::optional<QString> workspace;
        std::optional<QString> scope;
        QString query;
    };
    PendingSearch pendingSearch_;
    quint64 searchGeneration_ = 0;
    quint64 loadGeneration_ = 0;
    struct InFlightLoad
    {
        std::shared_ptr<RequestFlight<bool>> flight;
        std::optional<QString> workspace;
        std::optional<QString> scope;
    };
    std::optional<InFlightLoad> inFlightLoad_;
    QString followedScope_;
    QString followedWorkspace_;
    QList<QMetaObject::Connection> connections_;
    bool disposed_ = false;
};

extern const Provider<ProjectAiChatViewModel> projectAiChatViewModelProvider;

} // namespace vesk
