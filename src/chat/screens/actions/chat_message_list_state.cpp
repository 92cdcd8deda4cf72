#include "chat_message_list_state.h"

#include "chat/screens/chat_shell_link.h"
#include "chat/screens/room/chat_room_view_model.h"
#include "chat/screens/thread/chat_bubble_layout.h"
#include "chat/screens/thread/chat_message_list_model.h"
#include "chat_ai_link.h"
#include "core/i18n/translation_service.h"
#include "core/logging/app_logger.h"
#include "core/network/api_error.h"
#include "media/media_files.h"
#include "ui_kit/theme/app_colors.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QStandardPaths>
#include <QVariantList>

#include <exception>
#include <stdexcept>

namespace vesk {

namespace {

QString describe(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
    }
    return QStringLiteral("unknown error");
}

std::optional<int> httpStatus(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ApiError &error) {
        if (error.response())
            return error.status();
    } catch (...) {
    }
    return std::nullopt;
}

} // namespace

ChatMessageListState::ChatMessageListState(ChatMessageListServices services, MessageListMode mode,
                                           QObject *parent)
    : QObject(parent), services_(std::move(services)), mode_(mode)
{}

ChatMessageListState::~ChatMessageListState() = default;

void ChatMessageListState::setCanPost(bool canPost)
{
    if (canPost_ == canPost)
        return;
    canPost_ = canPost;
    Q_EMIT changed();
}

void ChatMessageListState::setListModel(ChatMessageListModel *model)
{
    if (listModel_ == model)
        return;
    listModel_ = model;
    Q_EMIT changed();
}

void ChatMessageListState::toast(const char *key, int colorRole)
{
    Q_EMIT toastRequested(services_.translations.translate(QString::fromLatin1(key)), colorRole);
}

QString ChatMessageListState::currentWorkspace() const
{
    return services_.shell ? services_.shell->currentWorkspaceId().value_or(QString()) : QString();
}

std::optional<ChatMessageModel> ChatMessageListState::findMessage(const QString &messageId) const
{
    if (listModel_)
        for (const ChatMessageModel &message : listModel_->messages())
            if (message.id == messageId)
                return message;
    if (services_.room)
        for (const ChatMessageModel &message : services_.room->state().messages)
            if (message.id == messageId)
                return message;
    return std::nullopt;
}

QStringList ChatMessageListState::downloadedFiles(const ChatMessageModel &message) const
{
    QStringList paths;
    if (!services_.downloadedFile)
        return paths;
    for (const ChatAttachmentModel &attachment : message.attachments)
        if (const std::optional<QString> path = services_.downloadedFile(attachment.id))
            paths.append(*path);
    return paths;
}

MessageMenuActions ChatMessageListState::actionsFor(const ChatMessageModel &message) const
{
    MessageMenuContext context;
    context.mode = mode_;
    context.canPost = canPost_;
    if (services_.room && mode_ == MessageListMode::chat)
        context.room = services_.room->state().room;
    context.currentUserId = services_.shell ? services_.shell->currentUserId() : QString();
    context.hostReplies = hostReplies_;
    context.hostDeletes = hostDeletes_;
    context.hasDownloadedFiles = !downloadedFiles(message).isEmpty();
    return MessageMenuRules::actionsFor(message, context);
}

QList<AiConversationSearchHit> ChatMessageListState::recentConversations() const
{
    return services_.ai ? MessageMenuRules::recent(services_.ai->conversations())
                        : QList<AiConversationSearchHit>();
}

QVariantMap ChatMessageListState::openMessageMenu(const QString &messageId)
{
    const QDateTime now = services_.clock();
    if (lastMenuOpenedAt_ && lastMenuOpenedAt_->msecsTo(now) < kMenuReopenMs)
        return {};
    const std::optional<ChatMessageModel> message = findMessage(messageId);
    if (!message || ChatBubbleLayout::kindOf(*message) != ChatBubbleKind::Regular)
        return {};
    lastMenuOpenedAt_ = now;

    const QList<AiConversationSearchHit> conversations = recentConversations();
    QVariantList sections;
    for (const QList<MessageMenuEntry> &section :
         MessageMenuRules::sections(*message, actionsFor(*message), conversations.size())) {
        QVariantList entries;
        for (const MessageMenuEntry &entry : section)
            entries.append(QVariantMap{{QStringLiteral("action"), entry.action},
                                       {QStringLiteral("labelKey"), entry.labelKey},
                                       {QStringLiteral("icon"), entry.icon},
                                       {QStringLiteral("variant"), entry.variant}});
        sections.append(QVariant(entries));
    }
    QVariantList offered;
    for (const AiConversationSearchHit &hit : conversations)
        offered.append(
            QVariantMap{{QStringLiteral("id"), hit.id}, {QStringLiteral("title"), hit.title}});
    return {{QStringLiteral("messageId"), messageId},
            {QStringLiteral("sections"), sections},
            {QStringLiteral("conversations"), offered},
            {QStringLiteral("width"), kMenuWidth},
            {QStringLiteral("estimatedHeight"), kMenuEstimatedHeight}};
}

void ChatMessageListState::runAction(const QString &action, const QString &messageId,
                                     const QString &conversationId)
{
    const std::optional<ChatMessageModel> message = findMessage(messageId);
    if (!message)
        return;
    if (action == QLatin1String("reply"))
        reply(*message);
    else if (action == QLatin1String("forward"))
        Q_EMIT forwardRequested(messageId);
    else if (action == QLatin1String("copyText"))
        copyText(*message);
    else if (action == QLatin1String("copyFile"))
        copyFiles(*message);
    else if (action == QLatin1String("saveAs"))
        saveAs(*message);
    else if (action == QLatin1String("showInFolder"))
        showInFolder(*message);
    else if (action == QLatin1String("explain"))
        QCoro::connect(explainInAiChat(*message), this, [] {});
    else if (action == QLatin1String("explainIn") && !conversationId.isEmpty())
        QCoro::connect(explainInAiChat(*message, conversationId), this, [] {});
    else if (action == QLatin1String("delete"))
        Q_EMIT deleteConfirmationRequested(
            messageId,
            {{QStringLiteral("dialogId"), QStringLiteral("delete_message_") + messageId},
             {QStringLiteral("title"), QStringLiteral("chat.delete_message")},
             {QStringLiteral("message"), QStringLiteral("chat.delete_message_confirm")},
             {QStringLiteral("confirmLabel"), QStringLiteral("chat.delete_message_button")},
             {QStringLiteral("successMessage"), QStringLiteral("chat.message_deleted")}});
}

void ChatMessageListState::reply(const ChatMessageModel &message)
{
    if (mode_ == MessageListMode::chat) {
        if (services_.room)
            services_.room->setReplyTo(message);
    } else {
        Q_EMIT replyRequested(message.toJson().toVariantMap());
    }
    Q_EMIT focusComposerRequested();
}

void ChatMessageListState::copyText(const ChatMessageModel &message)
{
    const bool copied = services_.copyText && services_.copyText(message.body);
    if (copied)
        toast("chat.text_copied", ColorRole::Success);
}

void ChatMessageListState::copyFiles(const ChatMessageModel &message)
{
    const QStringList paths = downloadedFiles(message);
    if (paths.isEmpty() || !services_.copyFiles)
        return;
    try {
        services_.copyFiles(paths);
    } catch (...) {
        if (services_.logger)
            services_.logger->error(QStringLiteral("ChatMessageListState: copy files error"),
                                    describe(std::current_exception()));
        return;
    }
    toast("chat.file_copied", ColorRole::Success);
}

void ChatMessageListState::saveAs(const ChatMessageModel &message)
{
    pendingSaves_.append(downloadedFiles(message));
    askNextSaveTarget();
}

void ChatMessageListState::askNextSaveTarget()
{
    // One dialog at a time: the next file is asked about once the last one is answered.
    while (!saveAsked_ && !pendingSaves_.isEmpty()) {
        const QString path = pendingSaves_.first();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            pendingSaves_.removeFirst();
            toast("image_preview.save_failed", ColorRole::Error);
            continue;
        }
        saveAsked_ = true;
        Q_EMIT saveTargetRequested(path, suggestedFileName(path));
    }
}

void ChatMessageListState::saveTargetChosen(const QUrl &target)
{
    if (!saveAsked_ || pendingSaves_.isEmpty())
        return;
    const QString path = pendingSaves_.takeFirst();
    // The next dialog waits for this copy, which runs off the GUI thread.
    finishSave(path, target);
}

QCoro::Task<> ChatMessageListState::finishSave(QString path, QUrl target)
{
    const QPointer<ChatMessageListState> self(this);
    // Named first: GCC 12 mishandles temporaries that live across a co_await.
    QCoro::Task<bool> copying = MediaFiles::copyFile(path, target);
    const bool saved = co_await std::move(copying);
    if (!self)
        co_return;
    saveAsked_ = false;
    if (saved)
        toast("image_preview.saved_success", ColorRole::Success);
    else
        toast("image_preview.save_failed", ColorRole::Error);
    askNextSaveTarget();
}

void ChatMessageListState::saveTargetCancelled()
{
    if (!saveAsked_ || pendingSaves_.isEmpty())
        return;
    pendingSaves_.removeFirst();
    saveAsked_ = false;
    askNextSaveTarget();
}

QUrl ChatMessageListState::saveTargetFor(const QString &suggestedName)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    return QUrl::fromLocalFile(QDir(folder).filePath(suggestedName));
}

void ChatMessageListState::showInFolder(const ChatMessageModel &message)
{
    if (!services_.revealInFolder)
        return;
    for (const QString &path : downloadedFiles(message))
        services_.revealInFolder(path);
}

void ChatMessageListState::openTask(const QString &taskId)
{
    QCoro::connect(openTaskFromMessage(taskId), this, [] {});
}

void ChatMessageListState::confirmDelete(const QString &messageId)
{
    QCoro::connect(deleteMessage(messageId), this, [] {});
}

QCoro::Task<> ChatMessageListState::deleteMessage(QString messageId)
{
    if (mode_ != MessageListMode::chat) {
        if (const std::optional<ChatMessageModel> message = findMessage(messageId))
            Q_EMIT deleteRequested(message->toJson().toVariantMap());
        co_return;
    }
    if (!services_.room)
        co_return;
    QPointer<ChatMessageListState> self(this);
    QPointer<ChatRoomViewModel> room(services_.room);
    const bool deleted = co_await services_.room->deleteMessage(messageId);
    if (!self)
        co_return;
    // Told only once the server has answered: a refused delete leaves the message standing.
    if (deleted) {
        toast("chat.message_deleted", ColorRole::Info);
        co_return;
    }
    QString error = room ? room->state().error.value_or(QString()) : QString();
    if (error.isEmpty())
        error =
            services_.translations.translate(QStringLiteral("chat.errors.delete_message_failed"));
    Q_EMIT toastRequested(error, ColorRole::Error);
}

QCoro::Task<> ChatMessageListState::explainInAiChat(ChatMessageModel message,
                                                    std::optional<QString> conversationId)
{
    if (explaining_ || !services_.ai)
        co_return;
    ChatAiLink &ai = *services_.ai;
    if (ai.isGenerating()) {
        toast("chat.ai_busy", ColorRole::Error);
        co_return;
    }
    explaining_ = true;
    Q_EMIT changed();
    const QString workspace = currentWorkspace();
    QPointer<ChatMessageListState> self(this);
    const auto finish = [&] {
        if (!self)
            return;
        explaining_ = false;
        Q_EMIT changed();
    };
    const auto moved = [&] { return !self || currentWorkspace() != workspace; };

    try {
        QList<AiPromptAttachment> attachments;
        if (services_.loadAiAttachments && !message.attachments.isEmpty())
            attachments = co_await services_.loadAiAttachments(message.attachments);
        if (moved()) {
            finish();
            co_return;
        }
        if (ai.isGenerating()) {
            toast("chat.ai_busy", ColorRole::Error);
            finish();
            co_return;
        }
        if (message.body.trimmed().isEmpty() && attachments.isEmpty()) {
            toast("chat.ai_explanation_failed", ColorRole::Error);
            finish();
            co_return;
        }
        const ChatAiOpened opened = co_await ai.openConversation(conversationId);
        if (moved()) {
            finish();
            co_return;
        }
        if (opened.failed || !opened.conversationId ||
            (conversationId && *opened.conversationId != *conversationId)) {
            toast("chat.ai_explanation_failed", ColorRole::Error);
            finish();
            co_return;
        }
        const QString prompt =
            services_.translations.translate(QStringLiteral("chat.ai_explanation_prompt")) +
            QStringLiteral("\n\n") + message.body;
        ai.stageAttachments(attachments);
        ai.navigate(QStringLiteral("/ai/conversation/") +
                    conversationId.value_or(QStringLiteral("new")));
        co_await ai.sendPrompt(prompt);
    } catch (...) {
        if (self) {
            if (services_.logger)
                services_.logger->warning(QStringLiteral("ChatMessageListState: explain error"),
                                          describe(std::current_exception()));
            toast("chat.ai_explanation_failed", ColorRole::Error);
        }
    }
    finish();
}

QCoro::Task<> ChatMessageListState::openTaskFromMessage(QString taskId)
{
    if (taskId.isEmpty() || openingTaskIds_.contains(taskId))
        co_return;
    openingTaskIds_.insert(taskId);
    const QString workspace = currentWorkspace();
    QPointer<ChatMessageListState> self(this);
    const auto done = [self, taskId] {
        if (self)
            self->openingTaskIds_.remove(taskId);
    };
    if (!services_.getTask) {
        done();
        co_return;
    }
    try {
        const TaskItem task = co_await services_.getTask(taskId, workspace);
        if (self && currentWorkspace() == workspace && services_.showTaskDetail) {
            // The id stays taken until the dialog closes: a second click meanwhile opens nothing.
            services_.showTaskDetail(taskId, task, done);
            co_return;
        }
    } catch (...) {
        const std::optional<int> status = httpStatus(std::current_exception());
        if (self)
            toast(status == 404 || status == 410 ? "tasks.task_not_found" : "common.unknown_error",
                  ColorRole::Error);
    }
    done();
}

QString ChatMessageListState::suggestedFileName(const QString &path)
{
    QString name = path;
    const qsizetype cut =
        std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    return cut >= 0 ? name.mid(cut + 1) : name;
}

void ChatMessageListState::putFilesOnClipboard(QClipboard *clipboard, const QStringList &paths)
{
    if (!clipboard)
        throw std::runtime_error("No clipboard");
    QList<QUrl> urls;
    for (const QString &path : paths) {
        if (!QFileInfo::exists(path))
            throw std::runtime_error("Missing file");
        urls.append(QUrl::fromLocalFile(path));
    }
    auto *data = new QMimeData;
    data->setUrls(urls);
    clipboard->setMimeData(data);
}

} // namespace vesk
