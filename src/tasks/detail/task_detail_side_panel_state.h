#pragma once

#include "task_detail_screen_services.h"
#include "tasks/data/task_item.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QQmlEngine>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

namespace vesk {

// The side panel of the task detail: the task's title, description, properties, checklist and
// files, with its header actions (status, share, edit, delete). In edit mode every change stays
// in working values until one save sends them together; the save then reloads the task. Outside
// edit mode a checklist tick or the status box goes to the server at once (through the
// notifier, which reverts a refusal).
//
// The working values follow the task outside edit mode and while editing without changes, so a
// reload never throws away what the user typed.
class TaskDetailSidePanelState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the task detail dialog's model")
    Q_PROPERTY(QString taskId READ taskId NOTIFY changed)
    Q_PROPERTY(bool canEdit READ canEdit NOTIFY changed)
    Q_PROPERTY(bool canChangeStatus READ canChangeStatus NOTIFY changed)
    // The server's can_delete; where it says nothing, can_edit.
    Q_PROPERTY(bool canDelete READ canDelete NOTIFY changed)
    Q_PROPERTY(bool editing READ editing NOTIFY changed)
    // Editing and allowed to edit.
    Q_PROPERTY(bool editMode READ editMode NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    // The detail is loading the task afresh.
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)
    Q_PROPERTY(bool hasChanges READ hasChanges NOTIFY changed)
    // The shown task: "title", "description" (trimmed), "done", "createdText", "assignees",
    // "labels", "attachments" (chat attachments), "hasProject", "columnTitle".
    Q_PROPERTY(QVariant shown READ shownValue NOTIFY changed)
    Q_PROPERTY(QString titleText READ titleText NOTIFY changed)
    Q_PROPERTY(QString descriptionText READ descriptionText NOTIFY changed)
    // "low" … "urgent", or "none".
    Q_PROPERTY(QString priority READ priorityWord NOTIFY changed)
    Q_PROPERTY(QString dueDate READ dueDateText NOTIFY changed)
    // The due date's words, or "tasks.select_date" when there is none.
    Q_PROPERTY(QString dueDateCaption READ dueDateCaption NOTIFY changed)
    Q_PROPERTY(bool hasReminder READ hasReminder NOTIFY changed)
    Q_PROPERTY(QDateTime reminderAt READ reminderAt NOTIFY changed)
    // {"id", "name", "icon", "color"}, or empty when the shell holds no such project.
    Q_PROPERTY(QVariant project READ projectValue NOTIFY changed)
    Q_PROPERTY(QVariantList projects READ projects NOTIFY changed)
    Q_PROPERTY(bool showsListRow READ showsListRow NOTIFY changed)
    // {"id", "title", "color"} of the current list; empty without one.
    Q_PROPERTY(QVariant currentList READ currentListValue NOTIFY changed)
    Q_PROPERTY(QString listTitle READ listTitle NOTIFY changed)
    Q_PROPERTY(QVariantList lists READ lists NOTIFY changed)
    // Each {"id", "title", "done"}.
    Q_PROPERTY(QVariantList checklist READ checklistValues NOTIFY changed)
    Q_PROPERTY(int checklistDone READ checklistDone NOTIFY changed)
    Q_PROPERTY(bool addingChecklistItem READ addingChecklistItem NOTIFY changed)
    Q_PROPERTY(QVariantList tags READ tagValues NOTIFY changed)
    Q_PROPERTY(QStringList tagIds READ tagIds NOTIFY changed)
    Q_PROPERTY(QVariantList workspaceTags READ workspaceTags NOTIFY changed)
    Q_PROPERTY(QVariantList assignees READ assigneeValues NOTIFY changed)
    // The people the assignee picker offers.
    Q_PROPERTY(QVariantList people READ people NOTIFY changed)

public:
    explicit TaskDetailSidePanelState(TaskDetailScreenServices services, QObject *parent = nullptr);

    // The dialog's task (the shown one): the first call starts the panel, later ones follow
    // the rules of a reload (same task) or a switch (another task).
    void setInput(const TaskItem &task);
    const std::optional<TaskItem> &input() const { return input_; }
    // The task the panel shows: the task as edit mode found it, else the state's task of the
    // same id, else the input.
    std::optional<TaskItem> shownTask() const;

    QString taskId() const { return input_ ? input_->id : QString(); }
    bool canEdit() const { return input_ && input_->canEdit; }
    bool canChangeStatus() const { return input_ && input_->canChangeStatus; }
    bool canDelete() const { return input_ && input_->canDelete.value_or(input_->canEdit); }
    bool editing() const { return editing_; }
    bool editMode() const { return editing_ && canEdit(); }
    bool busy() const;
    bool refreshing() const;
    bool hasChanges() const;

    QVariantMap shown() const;
    QVariant shownValue() const { return shown(); }
    QVariant projectValue() const { return project(); }
    QVariant currentListValue() const { return currentList(); }
    QString titleText() const { return title_; }
    QString descriptionText() const { return description_; }
    QString priorityWord() const;
    QString dueDateText() const { return dueDate_.value_or(QString()); }
    QString dueDateCaption() const;
    bool hasReminder() const { return reminder_.has_value(); }
    QDateTime reminderAt() const { return reminder_.value_or(QDateTime()); }
    QVariantMap project() const;
    QVariantList projects() const;
    bool showsListRow() const;
    QVariantMap currentList() const;
    QString listTitle() const;
    QVariantList lists() const;
    QVariantList checklistValues() const;
    int checklistDone() const;
    bool addingChecklistItem() const { return addingChecklistItem_; }
    QVariantList tagValues() const;
    QStringList tagIds() const;
    QVariantList workspaceTags() const;
    QVariantList assigneeValues() const;
    QVariantList people() const;

    const QList<TaskChecklistItem> &checklist() const { return checklist_; }
    const QSet<QString> &deletedChecklistIds() const { return deletedChecklistIds_; }
    const QSet<QString> &newChecklistIds() const { return newChecklistIds_; }
    const std::optional<QString> &columnId() const { return columnId_; }
    const std::optional<QDateTime> &storedReminder() const { return storedReminder_; }

    Q_INVOKABLE void startEditing();
    Q_INVOKABLE void cancelEditing();
    Q_INVOKABLE void setTitleText(const QString &text);
    Q_INVOKABLE void setDescriptionText(const QString &text);
    Q_INVOKABLE void setPriority(const QString &word);
    // A picked day; its first ten characters as "yyyy-MM-dd".
    Q_INVOKABLE void setDueDay(const QDateTime &day);
    Q_INVOKABLE void clearDueDate();
    // The reminder chip's pick: false (and no change) when it is not in the future.
    Q_INVOKABLE bool pickReminder(const QDateTime &day, int hour, int minute);
    void setReminder(const std::optional<QDateTime> &reminder);
    Q_INVOKABLE void clearReminder() { setReminder(std::nullopt); }
    Q_INVOKABLE void setProject(const QString &projectId);
    Q_INVOKABLE void setColumn(const QString &columnId);
    // The picker's choice: removed when chosen already, else appended.
    Q_INVOKABLE void toggleAssignee(const QVariantMap &person);
    Q_INVOKABLE void removeAssignee(const QString &personId);
    Q_INVOKABLE void toggleTag(const QString &tagId);
    Q_INVOKABLE void removeTag(const QString &tagId);
    // Asks for a new workspace tag; tagCreated() answers with it (null when it failed).
    Q_INVOKABLE void createTag(const QString &title, const QString &color);
    Q_INVOKABLE void editTag(const QString &tagId, const QString &title, const QString &color);
    Q_INVOKABLE void deleteTag(const QString &tagId);
    Q_INVOKABLE void toggleChecklistItem(const QString &itemId);
    Q_INVOKABLE void removeChecklistItem(const QString &itemId);
    Q_INVOKABLE void openNewChecklistItem();
    Q_INVOKABLE void cancelNewChecklistItem();
    // False (the field stays open) for a blank title.
    Q_INVOKABLE bool addChecklistItem(const QString &title);
    Q_INVOKABLE void setDone(bool done);
    Q_INVOKABLE void copyLink();
    // The avatar stack's overflow bubble: every assignee of the shown task.
    Q_INVOKABLE void showAllAssignees();
    // After the confirmation: closeRequested() follows a delete the server took.
    Q_INVOKABLE void deleteConfirmed();
    Q_INVOKABLE void save() { saveNow(); }
    QCoro::Task<> saveNow();
    QCoro::Task<bool> deleteNow();

    // "<web host>/tasks?task=<id>".
    static QString taskLink(const QString &webHost, const QString &taskId);

Q_SIGNALS:
    void changed();
    void tagCreated(const QVariant &tag);
    void closeRequested();

private:
    void loadStoredReminder();
    // Whether the detail still holds this panel's task; says so with a toast when it does not.
    bool holdsTask() const;
    void copyFrom(const TaskItem &task, bool texts);
    void onDetailChanged();
    void toast(const QString &text, int role) const;
    QString translated(const char *key) const;

    TaskDetailScreenServices services_;
    std::optional<TaskItem> input_{};
    bool editing_ = false;
    std::optional<TaskItem> taskAtEditStart_{};
    std::optional<QString> projectId_{};
    std::optional<QDateTime> reminder_{};
    std::optional<QDateTime> storedReminder_{};
    bool reminderChanged_ = false;
    std::optional<TaskPriority> priority_{};
    std::optional<QString> dueDate_{};
    std::optional<QString> columnId_{};
    QString title_{};
    QString description_{};
    bool addingChecklistItem_ = false;
    bool saving_ = false;
    QList<TaskChecklistItem> checklist_{};
    QList<TaskLabel> tags_{};
    QList<TaskUser> assignees_{};
    QSet<QString> deletedChecklistIds_{};
    QSet<QString> newChecklistIds_{};
    std::optional<QString> lastError_{};
};

} // namespace vesk
