/*
 * Keeps the history list, its search, the models and the prompt in one state, which setState
 * replaces as a whole and announces. Shell signals and public calls start coroutines that show
 * cached rows where they can and then ask the repository. Loads and searches each have a
 * generation counter: starting a new one raises it, and an answer that comes back with an older
 * number is dropped. The object can be destroyed or disposed during a wait, so a coroutine checks
 * its QPointer first and disposed_ second before it touches a member again.
 */
#include "project_ai_chat_view_model.h"

#include "ai/data/ai_cache_service.h"
#include "ai/data/ai_chat_repository.h"
#include "ai/data/dio_ai_chat_repository.h"
#include "ai_pending_creation.h"
#include "ai_qml_values.h"
#include "ai_screens_services.h"
#include "ai_shell_link.h"
#include "core/i18n/translation_service.h"
#include "core/logging/app_logger.h"
#include "core/network/error_mapping.h"
#include "core/storage/secure_storage_service.h"

#include <QPointer>

#include <stdexcept>

namespace vesk {

namespace {

const QString kTag = QStringLiteral("[ProjectAiChatViewModel] ");

QString flag(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

ProjectAiChatViewModel::ProjectAiChatViewModel(AiScreensServices &services, QObject *parent)
    : QObject(parent), services_(services)
{
    searchDebounceTimer_.setSingleShot(true);
    searchDebounceTimer_.setTimerType(Qt::PreciseTimer);
    searchDebounceTimer_.setInterval(kSearchDelayMs);
    // pendingSearch_ holds just the latest request, and each new query restarts the timer. Three
    // keystrokes within the delay therefore lead to one server search, for the third text.
    connect(&searchDebounceTimer_, &QTimer::timeout, this, [this] {
        const PendingSearch search = pendingSearch_;
        runServerSearch(search.generation, search.workspace, search.scope, search.query);
    });

    AiShellLink &shell = services_.shell;
    connections_ << connect(
        &shell, &AiShellLink::selectedProjectChanged, this, [this](const QString &projectId) {
            // The search is cancelled before the workspace check, so hits of the former project
            // are dropped even when no reload follows.
            searchDebounceTimer_.stop();
            ++searchGeneration_;
            if (services_.shell.currentWorkspaceId() != state_.workspaceId)
                return;
            const std::optional<QString> scope =
                projectId.isEmpty() ? std::nullopt : std::optional<QString>(projectId);
            // The zero timer lets the signal's other handlers finish before the reload starts.
            // Destroying the view model cancels the timer; the disposed_ check covers a disposal
            // in between.
            QTimer::singleShot(0, this, [this, scope] {
                if (!disposed_)
                    reloadConversations(scope);
            });
        });
    connections_ << connect(&shell, &AiShellLink::workspaceChanged, this,
                            [this](const QString &, const QString &current) {
                                if (current.isEmpty())
                                    return;
                                searchDebounceTimer_.stop();
                                ++searchGeneration_;
                                // Forced, so that neither cached rows nor a load already in flight
                                // is reused after the workspace change.
                                QTimer::singleShot(0, this, [this] {
                                    if (!disposed_)
                                        loadInitialData(true);
                                });
                            });
    connections_ << connect(&shell, &AiShellLink::startupCheckApprovedChanged, this,
                            [this](bool approved) {
                                if (!approved)
                                    return;
                                // loadInitialData gives up while the startup check is not
                                // approved, so this signal is what lets a refused load happen
                                // after all. It is not forced and may join a load that is already
                                // running.
                                QTimer::singleShot(0, this, [this] {
                                    if (!disposed_)
                                        loadInitialData();
                                });
                            });

    const std::optional<QString> workspace = workspaceId(true);
    // The constructor writes state_ directly, without stateChanged, because nothing can be
    // connected to the new object yet. Cached rows go into both lists, as there is no query to
    // filter by.
    state_.workspaceId = workspace;
    if (workspace) {
        if (auto cached = services_.cache.getCachedConversations(*workspace, scopeKey(scope()))) {
            state_.conversations = *cached;
            state_.filteredConversations = *cached;
        }
        if (auto models = services_.cache.getCachedModels(*workspace)) {
            state_.models = *models;
            if (!models->isEmpty())
                state_.selectedModel = models->first();
        }
    }
    // An empty cached list counts as nothing to show, just like a missing one.
    state_.isLoading = state_.conversations.isEmpty();
}

ProjectAiChatViewModel::~ProjectAiChatViewModel()
{
    dispose();
}

void ProjectAiChatViewModel::endSession()
{
    if (disposed_)
        return;
    // A running request is not cancelled. A load or search that is waiting for its server answer
    // finds its generation outdated and does not write the result into the reset state. The shell
    // connections stay, unlike in dispose, so the view model can load again.
    ++loadGeneration_;
    ++searchGeneration_;
    searchDebounceTimer_.stop();
    pendingSearch_ = {};
    // Keeps the next load from joining the old flight. The coroutine that started it holds its own
    // pointer and still lands it for those who wait.
    inFlightLoad_.reset();
    followedWorkspace_.clear();
    setState(ProjectAiChatState{});
}

void ProjectAiChatViewModel::dispose()
{
    if (disposed_)
        return;
    // Set first, so that setState refuses changes from here on and a second call returns at once.
    disposed_ = true;
    searchDebounceTimer_.stop();
    ++searchGeneration_;
    for (const QMetaObject::Connection &connection : std::as_const(connections_))
        disconnect(connection);
    connections_.clear();
}

// Tries the shell's current workspace, then the first one in its list, then, if asked, the stored
// one. With no current workspace, the list [w1, w2] and w2 stored, the result is w1. Initial loads
// allow the stored id; reloads and the handling of a failure do not.
std::optional<QString> ProjectAiChatViewModel::workspaceId(bool withStoredFallback) const
{
    if (auto current = services_.shell.currentWorkspaceId(); current && !current->isEmpty())
        return current;
    const QStringList workspaces = services_.shell.workspaceIds();
    if (!workspaces.isEmpty())
        return workspaces.first();
    if (withStoredFallback) {
        if (auto last = services_.storage.lastActiveWorkspaceId(); last && !last->isEmpty())
            return last;
    }
    return std::nullopt;
}

std::optional<QString> ProjectAiChatViewModel::scope() const
{
    if (auto project = services_.shell.selectedProject(); project && !project->id.isEmpty())
        return project->id;
    return std::nullopt;
}

// Serves as the cache key only; the repository gets the optional itself. A missing and an empty
// project id share the key "global".
QString ProjectAiChatViewModel::scopeKey(const std::optional<QString> &scope)
{
    return scope && !scope->isEmpty() ? *scope : QStringLiteral("global");
}

void ProjectAiChatViewModel::logInfo(const QString &line) const
{
    if (services_.logger)
        services_.logger->info(kTag + line);
}

void ProjectAiChatViewModel::logError(const QString &line, std::exception_ptr error) const
{
    if (services_.logger)
        services_.logger->error(kTag + line, mapErrorToMessage(error, services_.translations));
}

// Emits for each accepted state without comparing it to the old one. A disposed view model keeps
// its last state and stays silent.
void ProjectAiChatViewModel::setState(ProjectAiChatState state)
{
    if (disposed_)
        return;
    state_ = std::move(state);
    Q_EMIT stateChanged();
}

void ProjectAiChatViewModel::resetSearch()
{
    searchDebounceTimer_.stop();
    ++searchGeneration_;
    // The query and the shown rows are left alone on purpose: a load filters its new rows by that
    // query, and rerunSearch sends it again afterwards.
    update({.isSearching = false,
            .isLocalSearch = true,
            .searchLimitReached = false,
            .clearSearchError = true});
}

QCoro::Task<> ProjectAiChatViewModel::loadInitialData(bool forceRefresh)
{
    if (disposed_)
        co_return;
    if (!services_.shell.startupCheckApproved()) {
        if (services_.logger)
            services_.logger->warning(QStringLiteral(
                "ProjectAiChatViewModel: Aborting loadInitialData because app startup check is "
                "not approved."));
        co_return;
    }
    // Workspace and project are read once here and passed on by value, so a switch during the load
    // does not change what is fetched.
    const std::optional<QString> workspace = workspaceId(true);
    const std::optional<QString> projectScope = scope();
    // A second unforced call for the same workspace and project waits for the running load instead
    // of sending the requests twice. A forced call starts its own load and takes over the entry.
    if (!forceRefresh && inFlightLoad_ && inFlightLoad_->workspace == workspace &&
        inFlightLoad_->scope == projectScope) {
        co_await joinFlight(inFlightLoad_->flight);
        co_return;
    }
    resetSearch();
    const quint64 generation = ++loadGeneration_;
    auto flight = std::make_shared<RequestFlight<bool>>();
    inFlightLoad_ = InFlightLoad{flight, workspace, projectScope};
    QPointer<ProjectAiChatViewModel> self(this);
    co_await loadData(forceRefresh, workspace, projectScope, generation);
    // The flight is a local shared pointer, so it is landed even when the view model is gone;
    // otherwise the callers that joined it would wait forever. A failed fetch is handled inside
    // loadData, so they get true in that case too.
    flight->land(true, nullptr);
    // A forced load may have put its own flight here meanwhile. If A is overtaken by B, A's end
    // must not remove B's entry.
    if (self && inFlightLoad_ && inFlightLoad_->flight == flight)
        inFlightLoad_.reset();
}

QCoro::Task<> ProjectAiChatViewModel::loadData(bool forceRefresh, std::optional<QString> workspace,
                                               std::optional<QString> projectScope,
                                               quint64 generation)
{
    QPointer<ProjectAiChatViewModel> self(this);
    // The listed rows stay in place during this wait; they are cleared or replaced by cached ones
    // only below.
    co_await awaitPendingConversationCreation();
    if (!self || disposed_)
        co_return;
    logInfo(QStringLiteral("Loading Project AI Chat initial data (forceRefresh: %1)...")
                .arg(flag(forceRefresh)));
    const QString key = scopeKey(projectScope);
    // Without a workspace there is no cache to look in, but the repository is still asked, with an
    // empty workspace.
    if (!workspace) {
        update({.isLoading = true,
                .conversations = QList<AiConversationSearchHit>{},
                .filteredConversations = QList<AiConversationSearchHit>{},
                .clearWorkspaceId = true});
    } else {
        std::optional<QList<AiConversationSearchHit>> cached;
        if (!forceRefresh)
            cached = services_.cache.getCachedConversations(*workspace, key);
        // The workspace id describes the shown rows, so it is cleared together with them and set
        // again when rows arrive. A forced load skips the cache and therefore also ends up here.
        if (!cached || cached->isEmpty())
            update({.isLoading = true,
                    .conversations = QList<AiConversationSearchHit>{},
                    .filteredConversations = QList<AiConversationSearchHit>{},
                    .clearWorkspaceId = true});
        else
            update({.isLoading = false,
                    .workspaceId = workspace,
                    .conversations = *cached,
                    .filteredConversations = filterConversations(*cached, state_.searchQuery)});
    }
    try {
        const QList<AiConversationSearchHit> rows =
            co_await services_.chats.getConversations(projectScope, workspace);
        if (!self || disposed_)
            co_return;
        QList<AiModel> answer =
            co_await services_.chats.getAvailableModels(workspace, forceRefresh);
        if (!self || disposed_)
            co_return;
        // An empty answer keeps the models already known and is not written to the cache.
        QList<AiModel> models = !answer.isEmpty() ? answer : state_.models;
        // Saved before the generation check: the answer is stored under the workspace it was asked
        // for, so it is still useful when a newer load has made the rows outdated.
        if (!answer.isEmpty() && workspace)
            services_.cache.saveModels(*workspace, answer);
        if (loadGeneration_ != generation)
            co_return;
        // The new list holds new AiModel values, so the selection is looked up by its id rather
        // than kept as it was. With no models at all the old selection stays.
        const AiModel selected = models.isEmpty() ? state_.selectedModel
                                                  : pickModelById(models, state_.selectedModel.id);
        update({.isLoading = false,
                .workspaceId = workspace,
                .selectedModel = selected,
                .models = models,
                .conversations = rows,
                .filteredConversations = filterConversations(rows, state_.searchQuery)});
        // resetSearch cancelled the server search when the load began. With "plan" still typed,
        // the new rows are first shown filtered locally, then the server is asked again.
        rerunSearch();
        logInfo(QStringLiteral("Project AI Chat loaded: %1 conversations, %2 models.")
                    .arg(rows.size())
                    .arg(models.size()));
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        // The failure of an outdated load is neither logged nor shown, since a newer load decides
        // what the list displays.
        if (!self || disposed_ || loadGeneration_ != generation)
            co_return;
        logError(QStringLiteral("Failed to load project AI chat data"), error);
        ProjectAiChatState::Changes changes{.isLoading = false, .workspaceId = workspaceId(false)};
        // An empty optional in the changes would keep the old id, so having no workspace has to be
        // stated through the flag.
        if (!changes.workspaceId)
            changes.clearWorkspaceId = true;
        // An unforced load that showed cached rows fails without this text, and the rows stay. A
        // forced one has emptied them above, so its failure does set it.
        if (state_.conversations.isEmpty())
            changes.errorMessage = mapErrorToMessage(error, services_.translations);
        update(changes);
    }
}

void ProjectAiChatViewModel::rerunSearch()
{
    if (!state_.searchQuery.trimmed().isEmpty())
        searchConversations(state_.searchQuery);
}

void ProjectAiChatViewModel::searchConversations(const QString &query)
{
    if (disposed_)
        return;
    searchDebounceTimer_.stop();
    // Makes the answer to an earlier text outdated even if its request is already running: after
    // "pla" and then "plan", late hits for "pla" are ignored. This also happens when the query
    // becomes blank.
    const quint64 generation = ++searchGeneration_;
    const QString trimmed = query.trimmed();
    // The server is asked only for a query with content, through this repository type and while
    // online. In the other cases the local filter is the whole search.
    const bool server = !trimmed.isEmpty() &&
                        dynamic_cast<DioAiChatRepository *>(&services_.chats) != nullptr &&
                        !services_.shell.isOffline();
    // Local matches are shown at once, before the delay and the request, and isSearching tells
    // that server hits may still replace them.
    update({.filteredConversations = filterConversations(state_.conversations, query),
            .isSearching = server,
            .isLocalSearch = true,
            .searchLimitReached = false,
            .searchQuery = query,
            .clearSearchError = true});
    if (!server)
        return;
    // When the shell names no workspace, the search uses the one the listed rows belong to.
    std::optional<QString> workspace = services_.shell.currentWorkspaceId();
    if (!workspace || workspace->isEmpty())
        workspace = state_.workspaceId;
    // The project is fixed now, not when the timer fires, so the request matches the query's
    // moment. The trimmed text is sent while the state keeps it as typed.
    pendingSearch_ = {generation, workspace, scope(), trimmed};
    searchDebounceTimer_.start();
}

QCoro::Task<> ProjectAiChatViewModel::runServerSearch(quint64 generation,
                                                      std::optional<QString> workspace,
                                                      std::optional<QString> projectScope,
                                                      QString query)
{
    QPointer<ProjectAiChatViewModel> self(this);
    try {
        const QList<AiConversationSearchHit> hits =
            co_await services_.chats.searchConversations(workspace, projectScope, query);
        if (!self || disposed_ || searchGeneration_ != generation)
            co_return;
        // Server hits replace the shown rows only. The full conversations list stays untouched, so
        // the next query is filtered over all loaded rows and not over these hits.
        update({.filteredConversations = hits,
                .isSearching = false,
                .isLocalSearch = false,
                .searchLimitReached = hits.size() >= kSearchHitLimit});
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!self || disposed_ || searchGeneration_ != generation)
            co_return;
        logError(QStringLiteral("AI conversation search failed"), error);
        // The local matches remain in filteredConversations, so the user keeps a usable list
        // beside the error text.
        update({.isSearching = false,
                .isLocalSearch = true,
                .searchError =
                    services_.translations.translate(QStringLiteral("ai.history.search_failed"))});
    }
}

QCoro::Task<> ProjectAiChatViewModel::reloadConversations(std::optional<QString> projectScope,
                                                          bool forceRefresh)
{
    if (disposed_)
        co_return;
    QPointer<ProjectAiChatViewModel> self(this);
    co_await awaitPendingConversationCreation();
    if (!self || disposed_)
        co_return;
    resetSearch();
    // The number is taken after the wait, not before it. Of two reloads that waited together, the
    // one that resumes last is the newer and its answer counts.
    const quint64 generation = ++loadGeneration_;
    // An empty id means the global space, which the repository is given as a missing scope.
    if (projectScope && projectScope->isEmpty())
        projectScope.reset();
    const std::optional<QString> workspace = workspaceId(false);
    if (workspace) {
        const std::optional<QList<AiConversationSearchHit>> cached =
            services_.cache.getCachedConversations(*workspace, scopeKey(projectScope));
        if (!cached || cached->isEmpty()) {
            update({.isLoading = true,
                    .conversations = QList<AiConversationSearchHit>{},
                    .filteredConversations = QList<AiConversationSearchHit>{},
                    .clearWorkspaceId = true});
        } else {
            update({.isLoading = false,
                    .workspaceId = workspace,
                    .conversations = *cached,
                    .filteredConversations = filterConversations(*cached, state_.searchQuery)});
            // Cached rows are enough for an unforced reload and no list request is sent, whereas
            // loadData goes on to the server after showing them. A forced reload shows the cached
            // rows while it fetches new ones.
            if (!forceRefresh) {
                rerunSearch();
                co_return;
            }
        }
    }
    try {
        const QList<AiConversationSearchHit> rows =
            co_await services_.chats.getConversations(projectScope, workspace);
        if (!self || disposed_ || loadGeneration_ != generation)
            co_return;
        update({.isLoading = false,
                .workspaceId = workspace,
                .conversations = rows,
                .filteredConversations = filterConversations(rows, state_.searchQuery)});
        rerunSearch();
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!self || disposed_ || loadGeneration_ != generation)
            co_return;
        logError(QStringLiteral("Failed to reload conversations"), error);
        ProjectAiChatState::Changes changes{.isLoading = false, .workspaceId = workspaceId(false)};
        if (!changes.workspaceId)
            changes.clearWorkspaceId = true;
        update(changes);
    }
}

void ProjectAiChatViewModel::removeConversation(const QString &conversationId)
{
    // Takes the rows by value, so the state's own lists are not changed in place. Both lists need
    // it: the shown one may hold server hits that are missing from conversations.
    auto without = [&conversationId](QList<AiConversationSearchHit> rows) {
        rows.removeIf([&conversationId](const AiConversationSearchHit &row) {
            return row.id == conversationId;
        });
        return rows;
    };
    update({.conversations = without(state_.conversations),
            .filteredConversations = without(state_.filteredConversations)});
}

QCoro::Task<> ProjectAiChatViewModel::deleteConversation(QString conversationId)
{
    if (disposed_)
        co_return;
    QPointer<ProjectAiChatViewModel> self(this);
    try {
        const bool deleted = co_await services_.chats.deleteConversation(conversationId);
        // Turns a refusal into an exception, so that it takes the same path as a network error:
        // log, signal, row kept.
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
    // The row goes only once the server has confirmed. The signal follows the removal, so its
    // receivers already find the list without the conversation.
    removeConversation(conversationId);
    logInfo(QStringLiteral("Deleted AI conversation: ") + conversationId);
    emit conversationDeleted(conversationId);
}

void ProjectAiChatViewModel::selectModel(const AiModel &model)
{
    // selectModelById passes through here as well, so a disabled model cannot be chosen by its id
    // either.
    if (model.isDisabled)
        return;
    logInfo(QStringLiteral("Selected AI model: ") + model.displayName());
    update({.selectedModel = model});
}

void ProjectAiChatViewModel::toggleModelPin(const QString &modelId)
{
    QList<AiModel> models = state_.models;
    for (AiModel &model : models) {
        if (model.id == modelId) {
            model = model.copyWith(!model.isPinned);
            logInfo(QStringLiteral("Toggled pin for model %1: %2")
                        .arg(model.displayName(), flag(model.isPinned)));
        }
    }
    // The selected model is a separate copy, not a reference into the list. Without its own flip
    // it would show the old pin state next to the changed list entry.
    AiModel selected = state_.selectedModel;
    if (selected.id == modelId)
        selected = selected.copyWith(!selected.isPinned);
    update({.selectedModel = selected, .models = models});
}

void ProjectAiChatViewModel::setPromptText(const QString &text)
{
    update({.promptText = text});
}

void ProjectAiChatViewModel::addStagedAttachment(const AiPromptAttachment &attachment)
{
    logInfo(
        QStringLiteral("Added staged attachment: %1 (%2)").arg(attachment.name, attachment.type));
    QList<AiPromptAttachment> staged = state_.stagedAttachments;
    staged.append(attachment);
    update({.stagedAttachments = staged});
}

void ProjectAiChatViewModel::removeStagedAttachment(const QString &attachmentId)
{
    logInfo(QStringLiteral("Removed staged attachment: ") + attachmentId);
    QList<AiPromptAttachment> staged = state_.stagedAttachments;
    // Adding does not check for duplicates, so this removes each attachment with the id, not just
    // the first.
    staged.removeIf([&attachmentId](const AiPromptAttachment &a) { return a.id == attachmentId; });
    update({.stagedAttachments = staged});
}

void ProjectAiChatViewModel::clearPrompt()
{
    // Text and attachments go in one change, so no state in between has one without the other.
    // Models and selection stay for the next prompt.
    update({.promptText = QString(), .stagedAttachments = QList<AiPromptAttachment>{}});
}

void ProjectAiChatViewModel::clearTaggedProject()
{
    logInfo(QStringLiteral("Cleared tagged project in prompt"));
}

// This getter and those after it convert the current state on each call and store nothing, so a
// reader has to ask again after stateChanged.
QVariantMap ProjectAiChatViewModel::selectedModelValue() const
{
    return aiModelValue(state_.selectedModel);
}

QVariantList ProjectAiChatViewModel::modelValues() const
{
    return aiModelValues(state_.models);
}

QVariantList ProjectAiChatViewModel::conversationValues() const
{
    return aiSearchHitValues(state_.conversations);
}

QVariantList ProjectAiChatViewModel::filteredValues() const
{
    return aiSearchHitValues(state_.filteredConversations);
}

QVariantList ProjectAiChatViewModel::stagedAttachmentValues() const
{
    return aiAttachmentValues(state_.stagedAttachments);
}

void ProjectAiChatViewModel::load(bool forceRefresh)
{
    // The returned task is dropped here and in the similar wrappers below. A QCoro task starts at
    // once and runs on without its handle, so the outcome arrives through the state or a signal.
    loadInitialData(forceRefresh);
}

void ProjectAiChatViewModel::reload(const QString &scope, bool forceRefresh)
{
    reloadConversations(scope.isEmpty() ? std::nullopt : std::optional<QString>(scope),
                        forceRefresh);
}

void ProjectAiChatViewModel::requestDelete(const QString &conversationId)
{
    deleteConversation(conversationId);
}

void ProjectAiChatViewModel::selectModelById(const QString &modelId)
{
    for (const AiModel &model : std::as_const(state_.models)) {
        if (model.id == modelId) {
            selectModel(model);
            // Leaving at once matters: selectModel replaces the state, and with it the list this
            // loop walks. An unknown id changes nothing.
            return;
        }
    }
}

// The second callback ends the view model through dispose, so its coroutines stop even if a shared
// pointer elsewhere keeps it alive. The destructor's later call then does nothing.
const Provider<ProjectAiChatViewModel> projectAiChatViewModelProvider{
    QStringLiteral("projectAiChatViewModelProvider"),
    [](ProviderContainer &c) {
        return std::make_shared<ProjectAiChatViewModel>(c.read(aiScreensServicesProvider));
    },
    [](ProjectAiChatViewModel &viewModel) { viewModel.dispose(); }};

} // namespace vesk
