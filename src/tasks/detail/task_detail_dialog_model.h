#pragma once

#include "task_detail_left_panel_state.h"
#include "task_detail_screen_services.h"
#include "task_detail_side_panel_state.h"
#include "tasks/data/task_item.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace vesk {

// One task detail dialog: which card it shows (the task, the not-found card or the loading
// card), the tab of its left panel and of its narrow layout, and its two panels, both fed the
// task it shows: the notifier's task when it is this dialog's, else the record the opener
// passed, else none.
class TaskDetailDialogModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the window's task dialog opener")
    Q_PROPERTY(QString taskId READ taskId CONSTANT)
    // "task", "notFound" or "loading".
    Q_PROPERTY(QString view READ view NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(int leftTab READ leftTab NOTIFY changed)
    // 0 details, 1 chat and reports.
    Q_PROPERTY(int narrowTab READ narrowTab WRITE setNarrowTab NOTIFY changed)
    Q_PROPERTY(vesk::TaskDetailSidePanelState *sidePanel READ sidePanelObject CONSTANT)
    Q_PROPERTY(vesk::TaskDetailLeftPanelState *leftPanel READ leftPanelObject CONSTANT)

public:
    TaskDetailDialogModel(TaskDetailScreenServices services, QString taskId,
                          std::optional<TaskItem> initialTask, QObject *parent = nullptr);
    ~TaskDetailDialogModel() override;

    QString taskId() const { return taskId_; }
    std::optional<TaskItem> shownTask() const;
    QString view() const;
    QString errorText() const;
    bool isLoading() const;
    int leftTab() const { return leftTab_; }
    int narrowTab() const { return narrowTab_; }
    void setNarrowTab(int tab);
    TaskDetailSidePanelState &sidePanel() const { return *side_; }
    TaskDetailLeftPanelState &leftPanel() const { return *left_; }
    TaskDetailSidePanelState *sidePanelObject() const { return side_; }
    TaskDetailLeftPanelState *leftPanelObject() const { return left_; }

    // After the dialog's first frame: the opener's record, then the load.
    Q_INVOKABLE void start();
    Q_INVOKABLE void retry();
    // The side panel's files link: the files tab, in the narrow layout too.
    Q_INVOKABLE void openFiles();
    // What the dialog closes with from the side panel: the shown task's JSON object.
    Q_INVOKABLE QVariant result() const;

Q_SIGNALS:
    void changed();

private:
    void follow();

    TaskDetailScreenServices services_;
    QString taskId_;
    std::optional<TaskItem> initialTask_;
    int leftTab_ = 0;
    int narrowTab_ = 0;
    TaskDetailSidePanelState *side_ = nullptr;
    TaskDetailLeftPanelState *left_ = nullptr;
};

} // namespace vesk
