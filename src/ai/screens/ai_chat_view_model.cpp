#include "ai_chat_view_model.h"

#include "ai/data/ai_answer_stream.h"
#include "ai/data/ai_cache_service.h"
#include "ai/data/ai_conversation_repository.h"
#include "ai/data/ai_repository_maps.h"
#include "ai_pending_creation.h"
#include "ai_qml_values.h"
#include "ai_screens_services.h"
#include "ai_shell_link.h"
#include "core/i18n/translation_service.h"
#include "core/logging/app_logger.h"
#include "core/network/error_mapping.h"
#include "core/storage/secure_storage_service.h"
#include "project_ai_chat_view_model.h"

#include <QCoro/QCoroTimer>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <stdexcept>

namespace vesk {

namespace {

const QString kNew = QStringLiteral("new");
const QString kGlobal = QStringLiteral("global");
const QString kTag = QStringLiteral("[AiChatViewModel] ");
// How long a prompt asked before the shell has read the user's workspaces waits for them:
// looked at every 50 ms, for at most 10 s.
constexpr std::chrono::milliseconds kWorkspaceWaitStep{50};
constexpr int kWorkspaceWaitSteps = 200;

// A page that does not fit the open conversation or does not move back in time.
class HistoryPageError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

Timestamp timestampOf(const QDateTime &time)
{
    return Timestamp::fromDateTime(time);
}

bool isEmptyAnswer(const AiMessage &message)
{
    return message.role == AiMessageRoleModel::assistant && message.content.isEmpty() &&
           !message.isError;
}

QList<AiMessage> notStreaming(QList<AiMessage> messages, bool answersOnly)
{
    for (AiMessage &message : messages) {
        if (message.isStreaming && (!answersOnly || message.role == AiMessageRoleModel::assistant))
            message.isStreaming = false;
    }
    return messages;
}

// The page's messages that the open list lacks, in page order and each once, in front of it.
QList<AiMessage> mergeMessagesById(const QList<AiMessage> &page, const QList<AiMessage> &open,
                                   qsizetype *added)
{
    QSet<QString> seen;
    for (const AiMessage &message : open)
        seen.insert(message.id);
    QList<AiMessage> merged;
    for (const AiMessage &message : page) {
        if (message.id.isEmpty())
            throw HistoryPageError("Missing message ID");
        if (seen.contains(message.id))
            continue;
        seen.insert(message.id);
        merged.append(message);
    }
    *added = merged.size();
    merged.append(open);
    return merged;
}

} // namespace

QList<AiMessage> withoutEmptyAnswers(const QList<AiMessage> &messages)
{
    QList<AiMessage> kept;
    kept.reserve(messages.size());
    for (const AiMessage &message : messages) {
        if (!isEmptyAnswer(message))
            kept.append(message);
    }
    return kept;
}

AiChatViewModel::AiChatViewModel(AiScreensServices &services, ProjectAiChatViewModel &list,
                                 QObject *parent)
    : QObject(parent), services_(services), list_(list), messages_(this)
{
    connections_ << connect(&services_.shell, &AiShellLink::workspaceChanged, this,
                            &AiChatViewModel::onWorkspaceChanged);
    connections_ << connect(&list_, &ProjectAiChatViewModel::stateChanged, this,
                            &AiChatViewModel::onListModelsChanged);

    knewWorkspace_ = services_.shell.currentWorkspaceId().has_value();
    std::optional<QString> workspace = workspaceId();
    if (!workspace) {
        if (auto last = services_.storage.lastActiveWorkspaceId(); last && !last->isEmpty())
            workspace = last;
    }
    QList<AiModel> cached;
    if (workspace)
        cached = services_.cache.getCachedModels(*workspace).value_or(QList<AiModel>());
    followedListModels_ = list_.state().models;
    state_.models = initialModels(cached, list_.state().models);
    state_.selectedModel = initialSelection(state_.models);
}

QList<AiModel> AiChatViewModel::initialModels(const QList<AiModel> &cached,
                                              const QList<AiModel> &listModels)
{
    return cached.isEmpty() ? listModels : cached;
}

AiModel AiChatViewModel::initialSelection(const QList<AiModel> &models)
{
    return models.isEmpty() ? defaultAiModel() : models.first();
}

AiChatViewModel::~AiChatViewModel()
{
    dispose();
}

void AiChatViewModel::dispose()
{
    if (disposed_)
        return;
    disposed_ = true;
    for (const QMetaObject::Connection &connection : std::as_const(connections_))
        disconnect(connection);
    connections_.clear();
    cancelAnswer();
    finishPendingConversationCreation();
}

bool AiChatViewModel::isDraftConversationId(const QString &id)
{
    return id == kNew || id.startsWith(QLatin1String("chat_"));
}

QString AiChatViewModel::messageTimeText(const QDateTime &time)
{
    return QString::number(time.time().hour()) + QLatin1Char(':') +
           QStringLiteral("%1").arg(time.time().minute(), 2, 10, QLatin1Char('0'));
}

QString AiChatViewModel::titleOfPrompt(const QString &text)
{
    if (text.size() <= 30)
        return text;
    return text.left(30) + QStringLiteral("...");
}

std::optional<QString> AiChatViewModel::workspaceId() const
{
    if (auto current = services_.shell.currentWorkspaceId(); current && !current->isEmpty())
        return current;
    const QStringList workspaces = services_.shell.workspaceIds();
    if (!workspaces.isEmpty())
        return workspaces.first();
    return std::nullopt;
}

void AiChatViewModel::logInfo(const QString &line) const
{
    if (services_.logger)
        services_.logger->info(kTag + line);
}

void AiChatViewModel::logError(const QString &line, std::exception_ptr error) const
{
    if (!services_.logger)
        return;
    services_.logger->error(kTag + line,
                            error ? mapErrorToMessage(error, services_.translations) : QString());
}

void AiChatViewModel::setState(AiChatState state)
{
    if (disposed_)
        return;
    state_ = std::move(state);
    // The rows change before the state is told, so that a view reacting to the publish finds
    // them as the state has them.
    if (state_.conversation)
        messages_.setMessages(state_.conversation->id, state_.conversation->messages);
    else
        messages_.setMessages(QString(), {});
    Q_EMIT stateChanged();
}

AiModel AiChatViewModel::pickModel(const QList<AiModel> &models, const QString &id) const
{
    return models.isEmpty() ? state_.selectedModel : pickModelById(models, id);
}

void AiChatViewModel::onWorkspaceChanged(const QString &previous, const QString &current)
{
    if (previous == current || disposed_)
        return;
    // The workspaces read after signing in name the first one: a prompt asked before them
    // waits for it (sendPrompt) and is answered there; clearing the page would drop it.
    const bool first = !std::exchange(knewWorkspace_, knewWorkspace_ || !current.isEmpty());
    if (first && !current.isEmpty() && state_.isGenerating)
        return;
    ++loadGeneration_;
    cancelAnswer();
    if (current.isEmpty())
        return;
    QTimer::singleShot(0, this, [this, current] {
        if (disposed_)
            return;
        QList<AiModel> models;
        if (auto cached = services_.cache.getCachedModels(current))
            models = *cached;
        if (models.isEmpty())
            models = list_.state().models;
        AiChatState fresh;
        fresh.models = models;
        fresh.selectedModel = models.isEmpty() ? state_.selectedModel : models.first();
        // A list that answers with other models than these (or with some, where none were
        // known yet) is followed.
        followedListModels_ = models;
        setState(fresh);
        if (currentConversationId_)
            loadConversation(*currentConversationId_, true);
    });
}

void AiChatViewModel::onListModelsChanged()
{
    const QList<AiModel> &models = list_.state().models;
    if (models.isEmpty() || models == followedListModels_)
        return;
    followedListModels_ = models;
    QTimer::singleShot(0, this, [this, models] {
        if (disposed_)
            return;
        update({.models = models, .selectedModel = pickModelById(models, state_.selectedModel.id)});
    });
}

void AiChatViewModel::endSession()
{
    if (disposed_)
        return;
    ++loadGeneration_;
    ++stops_;
    cancelAnswer();
    currentConversationId_.reset();
    // The next user's list brings its models again, the same ones or not: they are taken.
    followedListModels_.clear();
    setState(AiChatState{});
}

void AiChatViewModel::cancelAnswer()
{
    ++answerSerial_;
    if (!answer_)
        return;
    std::unique_ptr<AiAnswerStream> stream = std::move(answer_);
    disconnect(stream.get(), nullptr, this, nullptr);
    stream->cancel();
    stream.release()->deleteLater();
}

void AiChatViewModel::startNewConversation(const AiNewConversation &draft)
{
    currentConversationId_ = kNew;
    ++loadGeneration_;
    cancelAnswer();
    const QList<AiModel> models = draft.models.value_or(state_.models);
    AiModel selected = state_.selectedModel;
    if (draft.selectedModel)
        selected = *draft.selectedModel;
    else if (state_.selectedModel.id.isEmpty() && !models.isEmpty())
        selected = models.first();

    const Timestamp now = timestampOf(services_.clock());
    AiConversation conversation;
    conversation.id = kNew;
    conversation.projectId = draft.scope;
    conversation.projectName = draft.projectName;
    conversation.projectColor = draft.projectColor;
    conversation.projectIcon = draft.projectIcon;
    conversation.title = services_.translations.translate(QStringLiteral("ai.ai_chat"));
    conversation.selectedModelId = selected.id;
    conversation.createdAt = now;
    conversation.updatedAt = now;
    conversation.formattedDate = services_.translations.translate(QStringLiteral("ai.date.today"));
    update({.isLoading = false,
            .conversation = conversation,
            .models = models,
            .selectedModel = selected,
            .promptText = QString(),
            .stagedAttachments = draft.stagedAttachments.value_or(QList<AiPromptAttachment>{}),
            .isGenerating = false,
            .isLoadingOlder = false,
            .clearTaggedProject = true,
            .clearHistoryError = true,
            .clearErrorMessage = true});
}

QCoro::Task<> AiChatViewModel::loadConversation(QString conversationId, bool forceRefresh)
{
    if (disposed_)
        co_return;
    QPointer<AiChatViewModel> self(this);
    currentConversationId_ = conversationId;
    logInfo(
        QStringLiteral("Loading AI conversation \"%1\" (forceRefresh: %2)...")
            .arg(conversationId, forceRefresh ? QStringLiteral("true") : QStringLiteral("false")));
    const std::optional<AiConversation> &open = state_.conversation;

    if (!forceRefresh && !conversationId.isEmpty() && conversationId != kNew && open &&
        open->id == conversationId && (state_.isGenerating || !open->messages.isEmpty())) {
        if (state_.isLoading)
            update({.isLoading = false});
        co_return;
    }

    std::optional<quint64> generation;
    const std::optional<QString> workspace = workspaceId();
    try {
        if (conversationId.isEmpty() || conversationId == kNew) {
            if (!forceRefresh && ((open && !open->messages.isEmpty()) || state_.isGenerating)) {
                if (state_.isLoading)
                    update({.isLoading = false});
                co_return;
            }
            generation = ++loadGeneration_;
            update({.isLoadingOlder = false, .clearHistoryError = true});
            QList<AiModel> models =
                co_await services_.conversations.getAvailableModels(workspace, forceRefresh);
            if (!self || disposed_ || loadGeneration_ != *generation)
                co_return;
            if (models.isEmpty())
                models = state_.models;
            const AiModel selected = pickModel(models, state_.selectedModel.id);
            const std::optional<ProjectModel> project = services_.shell.selectedProject();
            const Timestamp now = timestampOf(services_.clock());
            AiConversation draft;
            draft.id = kNew;
            draft.projectId = project ? project->id : kGlobal;
            draft.projectName =
                project ? project->name
                        : services_.translations.translate(QStringLiteral("ai.public_chat"));
            if (project) {
                draft.projectColor = project->color;
                draft.projectIcon = project->icon;
            }
            draft.title = services_.translations.translate(QStringLiteral("ai.ai_chat"));
            draft.selectedModelId = selected.id;
            draft.createdAt = now;
            draft.updatedAt = now;
            draft.formattedDate = services_.translations.translate(QStringLiteral("ai.date.today"));
            update({.isLoading = false,
                    .conversation = draft,
                    .models = models,
                    .selectedModel = selected,
                    .isGenerating = false});
            co_return;
        }

        generation = ++loadGeneration_;
        update({.isLoadingOlder = false, .clearHistoryError = true, .clearUnavailable = true});
        // Held in memory it is there at once; its file is read off the GUI thread, while the
        // page shows that it loads.
        QCoro::Task<std::optional<AiConversation>> reading =
            services_.cache.loadCachedConversation(conversationId);
        if (!reading.isReady()) {
            const bool otherOpen = state_.conversation && state_.conversation->id != conversationId;
            update({.isLoading = true, .clearConversation = otherOpen, .clearErrorMessage = true});
        }
        std::optional<AiConversation> cached = co_await std::move(reading);
        if (!self || disposed_ || loadGeneration_ != *generation)
            co_return;
        if (cached && cached->historyWorkspaceId != workspace)
            cached.reset();
        if (!cached) {
            const bool otherOpen = state_.conversation && state_.conversation->id != conversationId;
            update({.isLoading = true, .clearConversation = otherOpen, .clearErrorMessage = true});
        } else {
            update({.isLoading = false, .conversation = *cached, .clearErrorMessage = true});
            if (!forceRefresh)
                co_return;
        }

        QList<AiModel> models =
            co_await services_.conversations.getAvailableModels(workspace, forceRefresh);
        if (!self || disposed_ || loadGeneration_ != *generation)
            co_return;
        const std::optional<AiConversation> loaded =
            co_await services_.conversations.getConversation(conversationId, workspace);
        if (!self || disposed_ || loadGeneration_ != *generation)
            co_return;
        if (models.isEmpty())
            models = state_.models;
        const AiModel selected =
            pickModel(models, loaded ? loaded->selectedModelId : state_.selectedModel.id);
        std::optional<AiConversation> shown = state_.conversation;
        if (loaded) {
            QList<AiMessage> messages;
            for (const AiMessage &message : withoutEmptyAnswers(loaded->messages))
                messages.append(normalizeLoadedMessage(message, *loaded, models, selected));
            shown = loaded->copyWith({.messages = messages});
        }
        AiChatState::Changes changes{
            .isLoading = false, .models = models, .selectedModel = selected};
        // Nothing to show: the page says so and offers to ask again, instead of waiting on.
        if (!shown) {
            changes.errorMessage =
                services_.translations.translate(QStringLiteral("ai.conversation_unavailable"));
            changes.unavailableConversationId = conversationId;
        }
        AiChatState next = state_.copyWith(changes);
        next.conversation = shown;
        setState(next);
        logInfo(QStringLiteral("AI conversation \"%1\" loaded with %2 messages.")
                    .arg(conversationId)
                    .arg(loaded ? loaded->messages.size() : 0));
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!self || disposed_ || (generation && loadGeneration_ != *generation))
            co_return;
        logError(QStringLiteral("Failed to load AI conversation"), error);
        AiChatState::Changes changes{.isLoading = false};
        if (!state_.conversation) {
            changes.errorMessage = mapErrorToMessage(error, services_.translations);
            if (!conversationId.isEmpty() && conversationId != kNew)
                changes.unavailableConversationId = conversationId;
        }
        update(changes);
    }
}

QCoro::Task<> AiChatViewModel::sendPrompt(std::optional<QString> prompt)
{
    if (disposed_)
        co_return;
    QPointer<AiChatViewModel> self(this);
    if (services_.shell.isOffline()) {
        update(
            {.errorMessage = services_.translations.translate(QStringLiteral("ai.offline_guard"))});
        co_return;
    }
    const QString text = prompt.value_or(state_.promptText).trimmed();
    if (text.isEmpty() && state_.stagedAttachments.isEmpty() && !state_.taggedProject)
        co_return;
    if (state_.isGenerating)
        co_return;

    const QDateTime now = services_.clock();
    const Timestamp nowStamp = timestampOf(now);
    const QString ms = QString::number(now.toMSecsSinceEpoch());
    const QList<AiPromptAttachment> attachments = state_.stagedAttachments;
    std::optional<QString> workspace = workspaceId();
    const std::optional<AiSignedInUser> user = services_.shell.currentUser();
    const std::optional<ProjectModel> tagged = state_.taggedProject;
    const std::optional<ProjectModel> project = tagged ? tagged : services_.shell.selectedProject();
    const AiModel model = state_.selectedModel;
    // Taken now: a conversation opened meanwhile must not receive this answer, and a stop
    // pressed while the conversation is created ends the prompt there.
    const quint64 generation = loadGeneration_;
    const quint64 stops = stops_;

    QString title = titleOfPrompt(text);
    if (text.isEmpty())
        title = attachments.isEmpty()
                    ? services_.translations.translate(QStringLiteral("ai.ai_chat"))
                    : attachments.first().name;

    if (tagged)
        services_.shell.selectProject(*tagged);

    AiConversation target;
    if (state_.conversation) {
        target = *state_.conversation;
        if (isDraftConversationId(target.id)) {
            target.projectId =
                project ? project->id : (target.projectId.isEmpty() ? kGlobal : target.projectId);
            target.projectName =
                project
                    ? std::optional<QString>(project->name)
                    : (target.projectName
                           ? target.projectName
                           : services_.translations.translate(QStringLiteral("ai.public_chat")));
            if (project && project->color)
                target.projectColor = project->color;
            if (project && project->icon)
                target.projectIcon = project->icon;
        }
    } else {
        target.id = kNew;
        target.projectId = project ? project->id : kGlobal;
        target.projectName =
            project ? project->name
                    : services_.translations.translate(QStringLiteral("ai.public_chat"));
        if (project) {
            target.projectColor = project->color;
            target.projectIcon = project->icon;
        }
        target.title = title;
        target.selectedModelId = model.id;
        target.createdAt = nowStamp;
        target.formattedDate = services_.translations.translate(QStringLiteral("ai.date.today"));
        if (user) {
            target.createdById = user->id;
            target.createdByName = user->name;
            target.createdByAvatar = user->avatar;
        }
    }

    AiMessage asked;
    asked.id = QStringLiteral("msg_%1_user").arg(ms);
    asked.role = AiMessageRoleModel::user;
    asked.content = text;
    asked.createdAt = nowStamp;
    asked.formattedTime = messageTimeText(now);
    asked.attachments = attachments;
    if (user) {
        asked.senderId = user->id;
        asked.senderName = user->name;
        asked.senderAvatar = user->avatar;
    }
    AiMessage placeholder;
    placeholder.id = QStringLiteral("msg_%1_assistant").arg(ms);
    placeholder.role = AiMessageRoleModel::assistant;
    placeholder.modelId = model.id;
    placeholder.modelName = model.displayName();
    placeholder.createdAt = nowStamp;
    placeholder.formattedTime = messageTimeText(now);
    placeholder.isStreaming = true;

    target.messages.append(asked);
    target.messages.append(placeholder);
    target.updatedAt = nowStamp;
    update({.conversation = target,
            .promptText = QString(),
            .stagedAttachments = QList<AiPromptAttachment>{},
            .isGenerating = true,
            .clearTaggedProject = true});

    // A prompt asked the moment the window signed in can come before the shell has read the
    // user's workspaces: the conversation is made in the workspace that then becomes current
    // (made without one, it would be found in none). The prompt's bubbles show meanwhile; a
    // user whose workspaces never come is answered without one after the wait.
    for (int step = 0; !workspace && step < kWorkspaceWaitSteps; ++step) {
        co_await QCoro::sleepFor(kWorkspaceWaitStep);
        if (!self || disposed_ || stops_ != stops)
            co_return;
        workspace = workspaceId();
    }

    if (!isDraftConversationId(target.id)) {
        services_.cache.cacheConversation(target);
    } else {
        const QString draftId = target.id;
        startPendingConversationCreation();
        try {
            const AiConversation created = co_await services_.conversations.createConversation(
                attachments, workspace, text, model.id, target.projectId);
            if (!created.id.isEmpty() && created.id != kNew) {
                target.id = created.id;
                target.title = created.title;
                // A stop while the conversation was made abandons this prompt: a draft sent
                // again after it is another conversation.
                if (self && !disposed_ && loadGeneration_ == generation && stops_ == stops &&
                    state_.conversation && state_.conversation->id == draftId) {
                    currentConversationId_ = created.id;
                    update({.conversation = state_.conversation->copyWith(
                                {.id = created.id, .title = created.title})});
                }
            }
        } catch (...) {
            const std::exception_ptr error = std::current_exception();
            if (self && services_.logger)
                services_.logger->warning(
                    kTag +
                    QStringLiteral("Failed to pre-create conversation on server; "
                                   "proceeding with client stream: ") +
                    mapErrorToMessage(error, services_.translations));
        }
        finishPendingConversationCreation();
    }
    if (!self || disposed_ || stops_ != stops)
        co_return;
    if (loadGeneration_ != generation) {
        // Another conversation was opened while this one was being created: the prompt still
        // goes to its own conversation, whose answer is not shown here, and the input is free.
        logInfo(QStringLiteral("Prompt for \"%1\" answered in the background: another "
                               "conversation was opened.")
                    .arg(target.id));
        if (!answer_)
            settleOvertakenAnswer();
        if (!isDraftConversationId(target.id))
            QCoro::connect(
                answerInBackground(placeholder.id, target, model.id, text, attachments, workspace),
                this, [] {});
        co_return;
    }

    cancelAnswer();
    AnswerTarget answer{.conversationId = target.id,
                        .workspaceId = workspace,
                        .userMessageId = asked.id,
                        .placeholderId = placeholder.id,
                        .projectId = target.projectId,
                        .generation = generation};
    const quint64 serial = answerSerial_;
    try {
        std::unique_ptr<AiAnswerStream> stream = co_await services_.conversations.streamAnswer(
            placeholder.id, target.id, model.id, text, attachments, workspace);
        if (!self || disposed_ || serial != answerSerial_) {
            stream.reset();
            co_return;
        }
        subscribe(std::move(stream), answer);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (self && !disposed_ && serial == answerSerial_)
            onAnswerError(answer, mapErrorToMessage(error, services_.translations));
    }
}

void AiChatViewModel::subscribe(std::unique_ptr<AiAnswerStream> stream, const AnswerTarget &target)
{
    cancelAnswer();
    const quint64 serial = answerSerial_;
    answer_ = std::move(stream);
    AiAnswerStream *raw = answer_.get();
    connect(raw, &AiAnswerStream::message, this, [this, target, serial](const AiMessage &message) {
        if (serial != answerSerial_)
            return;
        if (target.regeneration)
            onRegenerateEvent(target, message);
        else
            onAnswerEvent(target, message);
    });
    // Queued: the stream is let go in the handler, which must not happen inside its own signal.
    connect(
        raw, &AiAnswerStream::closed, this,
        [this, target, serial] {
            if (serial != answerSerial_)
                return;
            cancelAnswer();
            if (target.regeneration)
                onRegenerateDone(target);
            else
                onAnswerDone(target);
        },
        Qt::QueuedConnection);
    raw->start();
}

bool AiChatViewModel::isCurrent(const AnswerTarget &target) const
{
    return !disposed_ && loadGeneration_ == target.generation;
}

bool AiChatViewModel::isShownAnswer(const AnswerTarget &target) const
{
    return isCurrent(target) && state_.conversation &&
           state_.conversation->id == target.conversationId;
}

QCoro::Task<> AiChatViewModel::answerInBackground(QString placeholderId,
                                                  AiConversation conversation, QString modelId,
                                                  QString text,
                                                  QList<AiPromptAttachment> attachments,
                                                  std::optional<QString> workspace)
{
    QPointer<AiChatViewModel> self(this);
    std::unique_ptr<AiAnswerStream> stream;
    try {
        stream = co_await services_.conversations.streamAnswer(
            placeholderId, conversation.id, modelId, text, attachments, workspace);
    } catch (...) {
        co_return;
    }
    if (!self || disposed_ || !stream)
        co_return;
    AiAnswerStream *raw = stream.release();
    raw->setParent(this);
    const QString projectId = conversation.projectId;
    connect(raw, &AiAnswerStream::closed, this, [this, raw, projectId] {
        raw->deleteLater();
        if (!disposed_)
            list_.reloadConversations(projectId, true);
    });
    raw->start();
}

QList<AiMessage> AiChatViewModel::placeAnswer(QList<AiMessage> messages, const AiMessage &message,
                                              const QString &placeholderId) const
{
    qsizetype at = -1;
    for (qsizetype i = 0; i < messages.size() && at < 0; ++i) {
        if (messages.at(i).id == message.id)
            at = i;
    }
    for (qsizetype i = 0; i < messages.size() && at < 0; ++i) {
        const AiMessage &m = messages.at(i);
        if (m.id == placeholderId ||
            (m.role == AiMessageRoleModel::assistant && m.isStreaming && m.content.isEmpty()))
            at = i;
    }
    if (at < 0)
        messages.append(message);
    else
        messages[at] = message;
    return messages;
}

void AiChatViewModel::onAnswerEvent(const AnswerTarget &target, AiMessage message)
{
    if (!isShownAnswer(target))
        return;
    if (!message.modelId || message.modelId->isEmpty())
        message.modelId = state_.selectedModel.id;
    if (!message.modelName || message.modelName->isEmpty())
        message.modelName = state_.selectedModel.displayName();
    QList<AiMessage> messages =
        placeAnswer(state_.conversation->messages, message, target.placeholderId);
    if (message.serverUserMessageId && !message.serverUserMessageId->isEmpty()) {
        for (AiMessage &m : messages) {
            if (m.id == target.userMessageId)
                m.id = *message.serverUserMessageId;
        }
        QSet<QString> seen;
        QList<AiMessage> unique;
        for (const AiMessage &m : std::as_const(messages)) {
            if (seen.contains(m.id))
                continue;
            seen.insert(m.id);
            unique.append(m);
        }
        messages = unique;
    }
    update({.conversation = state_.conversation->copyWith(
                {.updatedAt = timestampOf(services_.clock()), .messages = messages}),
            .isGenerating = message.isStreaming});
}

void AiChatViewModel::onAnswerError(const AnswerTarget &target, const QString &error)
{
    if (!isCurrent(target))
        return;
    if (services_.logger)
        services_.logger->error(kTag + QStringLiteral("Error during AI streaming"), error);
    AiChatState::Changes changes{.isGenerating = false, .errorMessage = error};
    if (state_.conversation)
        changes.conversation = state_.conversation->copyWith(
            {.messages = withoutEmptyAnswers(state_.conversation->messages)});
    update(changes);
}

void AiChatViewModel::settleOvertakenAnswer()
{
    if (!disposed_ && state_.isGenerating)
        update({.isGenerating = false});
}

QCoro::Task<> AiChatViewModel::onAnswerDone(AnswerTarget target)
{
    if (disposed_)
        co_return;
    if (!isShownAnswer(target)) {
        settleOvertakenAnswer();
        co_return;
    }
    QPointer<AiChatViewModel> self(this);
    if (!state_.conversation) {
        update({.isGenerating = false});
    } else {
        const AiConversation finished = state_.conversation->copyWith(
            {.messages = notStreaming(withoutEmptyAnswers(state_.conversation->messages), false)});
        update({.conversation = finished, .isGenerating = false});
        services_.cache.cacheConversation(finished);
        const QString id = finished.id;
        if (!id.isEmpty() && id != kNew) {
            try {
                const std::optional<AiConversation> fresh =
                    co_await services_.conversations.getConversation(id, target.workspaceId);
                if (!self || !isCurrent(target))
                    co_return;
                if (fresh && !fresh->title.isEmpty() && state_.conversation &&
                    state_.conversation->id == id)
                    update(
                        {.conversation = state_.conversation->copyWith({.title = fresh->title})});
            } catch (...) {
                const std::exception_ptr error = std::current_exception();
                if (!self || !isCurrent(target))
                    co_return;
                if (services_.logger)
                    services_.logger->warning(
                        kTag + QStringLiteral("Failed to refresh conversation title: ") +
                        mapErrorToMessage(error, services_.translations));
            }
        }
        if (!finished.messages.isEmpty())
            rememberConversationPreview(id, finished.messages.last().content);
    }
    const QString projectId =
        state_.conversation ? state_.conversation->projectId : target.projectId;
    list_.reloadConversations(projectId, true);
}

void AiChatViewModel::rememberConversationPreview(const QString &conversationId,
                                                  const QString &text)
{
    services_.maps.rememberConversationPreview(conversationId, text);
}

QCoro::Task<> AiChatViewModel::regenerateResponse()
{
    if (disposed_ || !state_.conversation || state_.conversation->messages.isEmpty() ||
        state_.isGenerating)
        co_return;
    QPointer<AiChatViewModel> self(this);
    const QDateTime now = services_.clock();
    const AiModel model = state_.selectedModel;
    AiMessage placeholder;
    placeholder.id = QStringLiteral("msg_%1_assistant").arg(now.toMSecsSinceEpoch());
    placeholder.role = AiMessageRoleModel::assistant;
    placeholder.modelId = model.id;
    placeholder.modelName = model.displayName();
    placeholder.createdAt = timestampOf(now);
    placeholder.formattedTime = messageTimeText(now);
    placeholder.isStreaming = true;

    QList<AiMessage> messages = state_.conversation->messages;
    if (messages.last().role == AiMessageRoleModel::assistant)
        messages.removeLast();
    messages.append(placeholder);
    const AiConversation conversation = state_.conversation->copyWith({.messages = messages});
    update({.conversation = conversation, .isGenerating = true});

    cancelAnswer();
    const quint64 serial = answerSerial_;
    const AnswerTarget target{.conversationId = conversation.id,
                              .workspaceId = conversation.historyWorkspaceId,
                              .userMessageId = QString(),
                              .placeholderId = placeholder.id,
                              .projectId = conversation.projectId,
                              .generation = loadGeneration_,
                              .regeneration = true};
    try {
        std::unique_ptr<AiAnswerStream> stream = co_await services_.conversations.regenerateAnswer(
            placeholder.id, conversation.id, model.id);
        if (!self || disposed_ || serial != answerSerial_)
            co_return;
        if (!isCurrent(target)) {
            settleOvertakenAnswer();
            co_return;
        }
        subscribe(std::move(stream), target);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (self && !disposed_ && serial == answerSerial_)
            onRegenerateError(target, mapErrorToMessage(error, services_.translations));
    }
}

void AiChatViewModel::onRegenerateEvent(const AnswerTarget &target, AiMessage message)
{
    if (!isCurrent(target) || !state_.conversation ||
        state_.conversation->id != target.conversationId)
        return;
    if (!message.modelId || message.modelId->isEmpty())
        message.modelId = state_.selectedModel.id;
    if (!message.modelName || message.modelName->isEmpty())
        message.modelName = state_.selectedModel.displayName();
    update({.conversation = state_.conversation->copyWith(
                {.messages =
                     placeAnswer(state_.conversation->messages, message, target.placeholderId)}),
            .isGenerating = message.isStreaming});
}

void AiChatViewModel::onRegenerateError(const AnswerTarget &target, const QString &error)
{
    if (!isCurrent(target))
        return;
    if (services_.logger)
        services_.logger->error(kTag + QStringLiteral("Error during AI regeneration streaming"),
                                error);
    AiChatState::Changes changes{.isGenerating = false, .errorMessage = error};
    if (state_.conversation)
        changes.conversation = state_.conversation->copyWith(
            {.messages = withoutEmptyAnswers(state_.conversation->messages)});
    update(changes);
}

void AiChatViewModel::onRegenerateDone(const AnswerTarget &target)
{
    if (!isCurrent(target)) {
        settleOvertakenAnswer();
        return;
    }
    AiChatState::Changes changes{.isGenerating = false};
    if (state_.conversation)
        changes.conversation = state_.conversation->copyWith(
            {.messages = notStreaming(withoutEmptyAnswers(state_.conversation->messages), false)});
    update(changes);
}

void AiChatViewModel::stopGeneration()
{
    ++stops_;
    cancelAnswer();
    if (state_.conversation && !state_.conversation->messages.isEmpty()) {
        update({.conversation = state_.conversation->copyWith(
                    {.messages =
                         notStreaming(withoutEmptyAnswers(state_.conversation->messages), true)}),
                .isGenerating = false});
        return;
    }
    update({.isGenerating = false});
}

QCoro::Task<> AiChatViewModel::deleteConversation(QString conversationId)
{
    if (disposed_)
        co_return;
    QPointer<AiChatViewModel> self(this);
    const quint64 generation = loadGeneration_;
    try {
        const bool deleted = co_await services_.conversations.deleteConversation(conversationId);
        if (!deleted)
            throw std::runtime_error("the server did not delete the conversation");
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (self && !disposed_) {
            logError(QStringLiteral("Failed to delete conversation"), error);
            emit conversationDeleteFailed(conversationId,
                                          mapErrorToMessage(error, services_.translations));
        }
        co_return;
    }
    if (!self || disposed_)
        co_return;
    if (loadGeneration_ == generation) {
        currentConversationId_.reset();
        stopGeneration();
        ++loadGeneration_;
        update({.isLoadingOlder = false, .clearConversation = true, .clearHistoryError = true});
    }
    list_.removeConversation(conversationId);
    logInfo(QStringLiteral("Deleted AI conversation: ") + conversationId);
    emit conversationDeleted(conversationId);
}

QCoro::Task<> AiChatViewModel::loadOlderMessages()
{
    if (disposed_ || !state_.conversation || state_.isLoading || state_.isLoadingOlder ||
        state_.conversation->hasMoreBefore != true)
        co_return;
    const QString cursor = state_.conversation->oldestMessageId.value_or(QString());
    if (cursor.isEmpty()) {
        update({.historyError =
                    services_.translations.translate(QStringLiteral("ai.history.invalid_page"))});
        co_return;
    }
    QPointer<AiChatViewModel> self(this);
    const quint64 generation = loadGeneration_;
    const QString id = state_.conversation->id;
    const std::optional<QString> workspace = state_.conversation->historyWorkspaceId;
    update({.isLoadingOlder = true, .clearHistoryError = true});
    try {
        const AiConversation page =
            co_await services_.conversations.getConversationPage(workspace, id, cursor);
        if (!self || disposed_ || loadGeneration_ != generation)
            co_return;
        if (!state_.conversation || state_.conversation->id != id)
            co_return;
        if (page.id != id || page.historyWorkspaceId != workspace)
            throw HistoryPageError("History page belongs to a different context");
        if (!page.hasMoreBefore)
            throw HistoryPageError("History page has no paging flag");
        const QString oldest = page.oldestMessageId.value_or(QString());
        const bool advanced = page.messages.isEmpty() ? page.hasMoreBefore == false
                                                      : (!oldest.isEmpty() && oldest != cursor);
        if (!advanced)
            throw HistoryPageError("History cursor did not advance");
        qsizetype added = 0;
        const QList<AiMessage> merged =
            mergeMessagesById(page.messages, state_.conversation->messages, &added);
        if (added == 0 && *page.hasMoreBefore)
            throw HistoryPageError("History page contains no earlier messages");
        const AiConversation conversation =
            state_.conversation->copyWith({.messages = merged,
                                           .hasMoreBefore = page.hasMoreBefore,
                                           .oldestMessageId = page.oldestMessageId});
        update({.conversation = conversation,
                .isLoadingOlder = false,
                .historyRevision = state_.historyRevision + 1});
        services_.cache.cacheConversation(conversation);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!self || disposed_ || loadGeneration_ != generation)
            co_return;
        QString text;
        try {
            std::rethrow_exception(error);
        } catch (const HistoryPageError &e) {
            text = QString::fromUtf8(e.what());
        } catch (...) {
            text = mapErrorToMessage(error, services_.translations);
        }
        if (services_.logger)
            services_.logger->error(kTag + QStringLiteral("Failed to load older AI messages"),
                                    text);
        update({.isLoadingOlder = false,
                .historyError =
                    services_.translations.translate(QStringLiteral("ai.history.load_failed"))});
    }
}

QCoro::Task<> AiChatViewModel::setMessageReaction(QString messageId, std::optional<bool> isLiked,
                                                  std::optional<bool> isDisliked)
{
    if (disposed_)
        co_return;
    // A like takes a dislike back and the other way round.
    if (isLiked == true && !isDisliked)
        isDisliked = false;
    if (isDisliked == true && !isLiked)
        isLiked = false;
    if (isLiked == true && isDisliked == true)
        isDisliked = false;
    if (state_.conversation) {
        QList<AiMessage> messages = state_.conversation->messages;
        for (AiMessage &message : messages) {
            if (message.id == messageId)
                message = message.copyWith({.isLiked = isLiked, .isDisliked = isDisliked});
        }
        update({.conversation = state_.conversation->copyWith({.messages = messages})});
    }
    co_await services_.conversations.setReaction(messageId, isLiked == true, isDisliked == true);
}

void AiChatViewModel::removeMessage(const QString &messageId)
{
    if (!state_.conversation)
        return;
    QList<AiMessage> messages = state_.conversation->messages;
    messages.removeIf([&messageId](const AiMessage &m) { return m.id == messageId; });
    update({.conversation = state_.conversation->copyWith({.messages = messages})});
}

void AiChatViewModel::selectModel(const AiModel &model)
{
    if (model.isDisabled)
        return;
    logInfo(QStringLiteral("Selected AI model: ") + model.displayName());
    update({.selectedModel = model});
}

void AiChatViewModel::toggleModelPin(const QString &modelId)
{
    QList<AiModel> models = state_.models;
    for (AiModel &model : models) {
        if (model.id == modelId)
            model = model.copyWith(!model.isPinned);
    }
    AiModel selected = state_.selectedModel;
    if (selected.id == modelId)
        selected = selected.copyWith(!selected.isPinned);
    update({.models = models, .selectedModel = selected});
}

void AiChatViewModel::tagProject(const ProjectModel &project)
{
    logInfo(QStringLiteral("Tagged project: ") + project.name);
    update({.taggedProject = project});
}

void AiChatViewModel::clearTaggedProject()
{
    update({.clearTaggedProject = true});
}

void AiChatViewModel::addStagedAttachment(const AiPromptAttachment &attachment)
{
    QList<AiPromptAttachment> staged = state_.stagedAttachments;
    staged.append(attachment);
    update({.stagedAttachments = staged});
}

void AiChatViewModel::removeStagedAttachment(const QString &attachmentId)
{
    QList<AiPromptAttachment> staged = state_.stagedAttachments;
    staged.removeIf([&attachmentId](const AiPromptAttachment &a) { return a.id == attachmentId; });
    update({.stagedAttachments = staged});
}

void AiChatViewModel::clearAttachments()
{
    update({.stagedAttachments = QList<AiPromptAttachment>{}});
}

void AiChatViewModel::setPromptText(const QString &text)
{
    update({.promptText = text});
}

QVariantMap AiChatViewModel::conversationValue() const
{
    return aiConversationValue(state_.conversation);
}

QVariantList AiChatViewModel::modelValues() const
{
    return aiModelValues(state_.models);
}

QVariantMap AiChatViewModel::selectedModelValue() const
{
    return aiModelValue(state_.selectedModel);
}

QVariantList AiChatViewModel::stagedAttachmentValues() const
{
    return aiAttachmentValues(state_.stagedAttachments);
}

QVariantMap AiChatViewModel::taggedProjectValue() const
{
    return aiProjectValue(state_.taggedProject);
}

void AiChatViewModel::openConversation(const QString &conversationId, bool forceRefresh)
{
    loadConversation(conversationId, forceRefresh);
}

void AiChatViewModel::openNewConversation(const QString &scope, const QString &projectName,
                                          const QString &projectColor, const QString &projectIcon)
{
    AiNewConversation draft;
    if (!scope.isEmpty())
        draft.scope = scope;
    if (!projectName.isEmpty())
        draft.projectName = projectName;
    if (QColor color(projectColor); !projectColor.isEmpty() && color.isValid())
        draft.projectColor = color;
    if (!projectIcon.isEmpty())
        draft.projectIcon = projectIcon;
    startNewConversation(draft);
}

void AiChatViewModel::send(const QString &text)
{
    sendPrompt(text.isEmpty() ? std::nullopt : std::optional<QString>(text));
}

void AiChatViewModel::addStagedAttachmentValue(const QVariant &attachment)
{
    if (attachment.canConvert<AiPromptAttachment>())
        addStagedAttachment(attachment.value<AiPromptAttachment>());
}

void AiChatViewModel::selectConversationProject()
{
    if (!state_.conversation)
        return;
    const AiConversation &conversation = *state_.conversation;
    if (conversation.projectId.isEmpty() || conversation.projectId == kGlobal)
        return;
    const TranslationService &translations = services_.translations;
    ProjectModel fallback;
    fallback.id = conversation.projectId;
    fallback.workspaceId = services_.shell.currentWorkspaceId().value_or(QString());
    fallback.name = conversation.projectName.value_or(QString());
    if (fallback.name.isEmpty())
        fallback.name = translations.translate(QStringLiteral("projects.title"));
    fallback.color = conversation.projectColor.value_or(QColor(0x3D, 0x43, 0x51));
    fallback.currentUserRole = translations.translate(QStringLiteral("workspace.manager"));
    fallback.membersCount = 16;
    services_.shell.selectProjectById(fallback.id, fallback);
}

void AiChatViewModel::tagProjectValue(const QVariantMap &project)
{
    const QString id = project.value(QStringLiteral("id")).toString();
    if (id.isEmpty())
        return;
    ProjectModel model;
    model.id = id;
    model.name =
        project.value(QStringLiteral("title"), project.value(QStringLiteral("name"))).toString();
    if (const QString icon = project.value(QStringLiteral("icon")).toString(); !icon.isEmpty())
        model.icon = icon;
    if (const QColor color = QColor::fromString(project.value(QStringLiteral("color")).toString());
        color.isValid())
        model.color = color;
    tagProject(model);
}

void AiChatViewModel::regenerate()
{
    regenerateResponse();
}

void AiChatViewModel::requestDelete(const QString &conversationId)
{
    deleteConversation(conversationId);
}

void AiChatViewModel::loadOlder()
{
    loadOlderMessages();
}

void AiChatViewModel::react(const QString &messageId, const QVariant &isLiked,
                            const QVariant &isDisliked)
{
    auto flag = [](const QVariant &value) -> std::optional<bool> {
        if (!value.isValid() || value.isNull())
            return std::nullopt;
        return value.toBool();
    };
    setMessageReaction(messageId, flag(isLiked), flag(isDisliked));
}

void AiChatViewModel::selectModelById(const QString &modelId)
{
    for (const AiModel &model : std::as_const(state_.models)) {
        if (model.id == modelId) {
            selectModel(model);
            return;
        }
    }
}

const Provider<AiChatViewModel> aiChatViewModelProvider{
    QStringLiteral("aiChatViewModelProvider"),
    [](ProviderContainer &c) {
        AiScreensServices &services = c.read(aiScreensServicesProvider);
        ProjectAiChatViewModel &list = c.read(projectAiChatViewModelProvider);
        return std::make_shared<AiChatViewModel>(services, list);
    },
    [](AiChatViewModel &viewModel) { viewModel.dispose(); }};

} // namespace vesk
