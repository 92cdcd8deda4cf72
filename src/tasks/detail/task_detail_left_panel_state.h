#pragma once

#include "ai/data/ai_prompt_attachment.h"
#include "chat/screens/thread/chat_message_list_model.h"
#include "task_detail_screen_services.h"
#include "tasks/data/task_item.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

namespace vesk {

// The left panel of the task detail: the task's reports as a chat thread with a composer
// (replies, files, deletion), its history as a timeline, and its files grouped by sender and
// day. The composer's text, files and reply target survive tab changes and reloads; they are
// cleared by a send that went through or by another task.
class TaskDetailLeftPanelState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the task detail dialog's model")
    // 0 reports, 1 activities, 2 files.
    Q_PROPERTY(int selectedTab READ selectedTab WRITE selectTab NOTIFY tabChanged)
    Q_PROPERTY(int reportCount READ reportCount NOTIFY changed)
    Q_PROPERTY(vesk::ChatMessageListModel *thread READ thread CONSTANT)
    Q_PROPERTY(QString composerText READ composerText NOTIFY composerChanged)
    Q_PROPERTY(QVariantList stagedFiles READ stagedFileValues NOTIFY composerChanged)
    // The message answered ({} without one), as the reply banner takes it.
    Q_PROPERTY(QVariantMap replyTarget READ replyTarget NOTIFY composerChanged)
    Q_PROPERTY(bool hasReplyTarget READ hasReplyTarget NOTIFY composerChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY composerChanged)
    // The backend cannot be reached: the composer's send button waits for it.
    Q_PROPERTY(bool offline READ offline NOTIFY composerChanged)
    // Each {"key", "sender"…, "files" (chat attachments), "ids", "timeText", "time",
    // "dayHeader", "isTaskAttachment", "own"}. The two lists are notified only when their
    // content changes: a new list is a new model, and the page would lose its scroll position.
    Q_PROPERTY(QVariantList fileGroups READ fileGroupValues NOTIFY fileGroupsChanged)
    // Each {"id", "hasActor", "actorId", "actorName", "actorAvatar", "own", "dayHeader",
    // "time", "timeText", "parts", "values", "multiLine", "last"}.
    Q_PROPERTY(QVariantList activities READ activityValues NOTIFY activitiesChanged)
    // The file whose group is tinted for a moment (empty: none).
    Q_PROPERTY(QString highlightedAttachmentId READ highlightedAttachmentId NOTIFY highlightChanged)

public:
    explicit TaskDetailLeftPanelState(TaskDetailScreenServices services, QObject *parent = nullptr);
    ~TaskDetailLeftPanelState() override;

    // The dialog's task; another task clears the composer and shows the reports.
    void setInput(const TaskItem &task);
    const std::optional<TaskItem> &input() const { return input_; }
    // The tab the dialog asks for.
    void setRequestedTab(int tab);

    int selectedTab() const { return selectedTab_; }
    void selectTab(int tab);
    int reportCount() const;
    ChatMessageListModel *thread() const { return thread_; }
    ChatMessageListModel &threadModel() const { return *thread_; }
    QString composerText() const { return text_; }
    const QList<AiPromptAttachment> &stagedFiles() const { return staged_; }
    QVariantList stagedFileValues() const;
    QVariantMap replyTarget() const;
    bool hasReplyTarget() const { return replyTarget_.has_value(); }
    bool busy() const;
    bool offline() const;
    QVariantList fileGroupValues() const { return fileGroups_; }
    QVariantList activityValues() const { return activities_; }
    QString highlightedAttachmentId() const { return highlighted_; }

    Q_INVOKABLE void setComposerText(const QString &text);
    Q_INVOKABLE void addAttachment(const QVariant &attachment);
    void addStagedFile(const AiPromptAttachment &attachment);
    Q_INVOKABLE void removeAttachment(const QVariant &attachment);
    // The message of that id becomes the one the next comment answers.
    Q_INVOKABLE void replyTo(const QString &messageId);
    Q_INVOKABLE void cancelReply();
    // Whether that message may be deleted ("can_delete" of its comment).
    Q_INVOKABLE bool canDelete(const QString &messageId) const;
    Q_INVOKABLE void deleteComment(const QString &messageId);
    Q_INVOKABLE void send() { sendComment(); }
    QCoro::Task<> sendComment();
    // Shows the files tab with the attachment's group highlighted; the view brings the group
    // (focusRequested) into view and then calls focusShown, which starts the highlight's 2 s.
    Q_INVOKABLE void focusAttachment(const QString &attachmentId);
    Q_INVOKABLE void focusShown(int generation);
    // Where the files list scrolls to bring a group into view: the group stands at
    // kRevealAlignment of the free height (0 its top at the viewport's top, 1 its bottom at the
    // viewport's bottom), within the list's offsets.
    Q_INVOKABLE static double revealOffset(double itemTop, double itemHeight, double viewportHeight,
                                           double minOffset, double maxOffset);
    static constexpr double kRevealAlignment = 0.4;
    // The project chip's tap: the route of the project's tasks.
    Q_INVOKABLE void openProject(const QString &projectId);

    static constexpr int kHighlightMs = 2000;

Q_SIGNALS:
    void changed();
    void fileGroupsChanged();
    void activitiesChanged();
    void highlightChanged();
    void tabChanged();
    void composerChanged();
    // The dialog remembers the tab.
    void tabSelected(int tab);
    // The group at `groupIndex` of fileGroups is to be brought into view (-1: none).
    void focusRequested(int groupIndex, int generation);
    // A send went through: the composer takes the focus.
    void sent();
    // The project chip closes the dialog.
    void closeRequested();

private:
    void refresh();
    // Builds the two lists again and notifies those whose content changed.
    void updateLists();
    QVariantList buildFileGroups() const;
    QVariantList buildActivities() const;
    void setHighlighted(const QString &attachmentId);
    QString translated(const char *key) const;

    TaskDetailScreenServices services_;
    std::optional<TaskItem> input_{};
    int selectedTab_ = 0;
    ChatMessageListModel *thread_ = nullptr;
    QString text_{};
    QList<AiPromptAttachment> staged_{};
    std::optional<QString> replyTarget_{};
    bool sending_ = false;
    QString highlighted_{};
    QVariantList fileGroups_{};
    QVariantList activities_{};
    int focusGeneration_ = 0;
    QTimer highlightTimer_;
};

} // namespace vesk
