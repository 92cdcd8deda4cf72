#include "ai/screens/pages/ai_page_attachments.h"

#include "ai/data/ai_attachment_service.h"
#include "ai/screens/ai_chat_view_model.h"
#include "ai/screens/project_ai_chat_view_model.h"
#include "core/logging/app_logger.h"

namespace vesk {

AiPageAttachments::AiPageAttachments(QObject *parent)
    : QObject(parent), dialog_(std::make_unique<AiFileDialogRequest>())
{
    connect(dialog_.get(), &AiFileDialogRequest::requested, this,
            &AiPageAttachments::fileDialogRequested);
}

AiPageAttachments::~AiPageAttachments() = default;

void AiPageAttachments::setChat(AiChatViewModel *chat)
{
    if (chat_ == chat)
        return;
    chat_ = chat;
    Q_EMIT targetChanged();
}

void AiPageAttachments::setHistory(ProjectAiChatViewModel *history)
{
    if (history_ == history)
        return;
    history_ = history;
    Q_EMIT targetChanged();
}

void AiPageAttachments::setShown(bool shown)
{
    if (shown_ == shown)
        return;
    shown_ = shown;
    Q_EMIT shownChanged();
}

void AiPageAttachments::stage(const QList<AiPromptAttachment> &attachments)
{
    for (const AiPromptAttachment &attachment : attachments) {
        if (history_)
            history_->addStagedAttachment(attachment);
        else if (chat_)
            chat_->addStagedAttachment(attachment);
    }
}

QCoro::Task<> AiPageAttachments::pick(bool imagesOnly)
{
    QPointer<AiPageAttachments> self(this);
    if (!logger_)
        logger_ = AppLogger::create();
    std::shared_ptr<AppLogger> logger = logger_;
    AiFileDialog &dialog = dialogOverride_ ? *dialogOverride_ : *dialog_;
    const QList<AiPromptAttachment> picked =
        co_await AiAttachmentService::pickFiles(*this, dialog, *logger, imagesOnly);
    if (!self || !shown_)
        co_return;
    stage(picked);
}

QCoro::Task<> AiPageAttachments::dropFiles(QList<QUrl> addresses)
{
    QList<AiDroppedFile> files;
    for (const QUrl &address : std::as_const(addresses))
        if (address.isLocalFile())
            files.append({address.toLocalFile(), std::nullopt, std::nullopt});
    if (files.isEmpty())
        co_return;
    QPointer<AiPageAttachments> self(this);
    // The targets outlive the page: what was dropped is staged even when it has gone.
    QPointer<AiChatViewModel> chat = chat_;
    QPointer<ProjectAiChatViewModel> history = history_;
    const QList<AiPromptAttachment> dropped =
        co_await AiAttachmentService::fromDroppedFiles(*this, files);
    for (const AiPromptAttachment &attachment : dropped) {
        if (history)
            history->addStagedAttachment(attachment);
        else if (chat)
            chat->addStagedAttachment(attachment);
    }
}

void AiPageAttachments::pickImages()
{
    QCoro::connect(pick(true), this, [] {});
}

void AiPageAttachments::pickFiles()
{
    QCoro::connect(pick(false), this, [] {});
}

void AiPageAttachments::drop(const QList<QUrl> &addresses)
{
    QCoro::connect(dropFiles(addresses), this, [] {});
}

void AiPageAttachments::answerFileDialog(const QList<QUrl> &addresses)
{
    dialog_->answer(addresses);
}

} // namespace vesk
