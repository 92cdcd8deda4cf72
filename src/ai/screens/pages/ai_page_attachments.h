#pragma once

#include "ai/data/ai_attachment_platform.h"
#include "ai/data/ai_file_dialog_request.h"
#include "ai/data/ai_prompt_attachment.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QUrl>

#include <memory>

namespace vesk {

class AiChatViewModel;
class AppLogger;
class ProjectAiChatViewModel;

// The files an AI page takes in: pictures or files picked through the page's open-file dialog
// and files dropped anywhere on the page, converted by the attachment service and staged, in
// order, with the start page's prompt (`history` set) or else the open conversation's
// (`chat`). Picks are staged only while the page is shown; dropped files also when it has gone
// meanwhile, since the staged attachments outlive the page.
class AiPageAttachments : public QObject, private AiAttachmentContext
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vesk::AiChatViewModel *chat READ chat WRITE setChat NOTIFY targetChanged)
    Q_PROPERTY(
        vesk::ProjectAiChatViewModel *history READ history WRITE setHistory NOTIFY targetChanged)
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)

public:
    explicit AiPageAttachments(QObject *parent = nullptr);
    ~AiPageAttachments() override;

    AiChatViewModel *chat() const { return chat_; }
    void setChat(AiChatViewModel *chat);
    ProjectAiChatViewModel *history() const { return history_; }
    void setHistory(ProjectAiChatViewModel *history);
    bool shown() const { return shown_; }
    void setShown(bool shown);

    // Test seams: the dialog picks read from and the logger of failed picks.
    void setFileDialogSource(AiFileDialog *dialog) { dialogOverride_ = dialog; }
    void setLogger(std::shared_ptr<AppLogger> logger) { logger_ = std::move(logger); }

    QCoro::Task<> pick(bool imagesOnly);
    QCoro::Task<> dropFiles(QList<QUrl> addresses);

    Q_INVOKABLE void pickImages();
    Q_INVOKABLE void pickFiles();
    // Local files only; other addresses are left out.
    Q_INVOKABLE void drop(const QList<QUrl> &addresses);
    // The page's open-file dialog closed: the chosen files, none when cancelled.
    Q_INVOKABLE void answerFileDialog(const QList<QUrl> &addresses);

Q_SIGNALS:
    void targetChanged();
    void shownChanged();
    // The page opens its open-file dialog for several files of these extensions (none: any).
    void fileDialogRequested(const QStringList &extensions);
    void errorNoticeRequested(const QString &key);

private:
    bool isShown() const override { return shown_; }
    void showErrorNotice(const QString &key) override { Q_EMIT errorNoticeRequested(key); }
    void stage(const QList<AiPromptAttachment> &attachments);

    QPointer<AiChatViewModel> chat_;
    QPointer<ProjectAiChatViewModel> history_;
    bool shown_ = true;
    std::unique_ptr<AiFileDialogRequest> dialog_;
    AiFileDialog *dialogOverride_ = nullptr;
    std::shared_ptr<AppLogger> logger_;
};

} // namespace vesk
